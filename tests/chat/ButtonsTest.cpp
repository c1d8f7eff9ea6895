// The flat button's face read back as pixels (the bitmap left or right of
// the caption at its "@", the greyed bitmap with embossed text when
// disabled) and the image button driven with mouse messages.
#include "ChatWindowsSupport.h"
#include "FlatButton.h"
#include "ImageButton.h"

namespace {

// Checks two button classes by what they really do in a window: the flat button by counting
// coloured pixels in each half of its painted face, the image button by its state number and the
// WM_COMMAND messages it leaves in the queue. Both fixtures put the button under test on the
// shared frame and destroy it before the base fixture tears down. Mouse input is sent directly, so
// the state can be read as soon as each call returns, while commands are collected from the queue
// afterwards.
const COLORREF kFill = RGB(0, 0, 160);
const int kWidth = 120, kHeight = 30;
const UINT kFace = 282, kGreyFace = 286;

// The blue limit keeps white from passing, so embossed highlights are not taken for the bitmap;
// the fill, with no red or green, fails at once.
bool Yellowish(COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) > 180 && GetBValue(c) < 120; }

class FlatButtonFace : public ChatWindowsTest {
protected:
    void Make(const char* caption, BOOL enabled) {
        const DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | (enabled ? 0 : WS_DISABLED);
        HWND wnd = ::CreateWindowA("BUTTON", caption, style, 10, 10, kWidth, kHeight, frame.m_hWnd, (HMENU)500,
                                   ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(button.SubclassWindow(wnd));
        button.SetBitmapsAndColors(kFace, kGreyFace, kFill, kFill);
        button.EnableBitmap(TRUE);
        // Forces the paint to happen inside this call, because the tests read the face back from
        // the screen.
        button.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump(30);
    }
    // Pixels of one half of the face (left or right of the middle).
    int Count(bool left, bool (*test)(COLORREF)) {
        HDC dc = ::GetDC(button.m_hWnd);
        int n = 0;
        // Three pixels are skipped at each outer edge to keep the border out of the count: the
        // left half covers x 3 to 59, the right half 60 to 116.
        for (int y = 3; y < kHeight - 3; ++y)
            for (int x = left ? 3 : kWidth / 2; x < (left ? kWidth / 2 : kWidth - 3); ++x)
                n += test(::GetPixel(dc, x, y) & 0xFFFFFF);
        ::ReleaseDC(button.m_hWnd, dc);
        return n;
    }
    void TearDown() override {
        if (button.m_hWnd) button.DestroyWindow();
        ChatWindowsTest::TearDown();
    }
    CFlatButton button;
};

TEST_F(FlatButtonFace, AnAtFirstDrawsTheBitmapLeftOfTheText) {
    Make("@Send", TRUE);
    EXPECT_GT(Count(true, Yellowish), 10);
    EXPECT_EQ(Count(false, Yellowish), 0);
}

TEST_F(FlatButtonFace, AnAtLastDrawsTheBitmapRightOfTheText) {
    Make("Send@", TRUE);
    EXPECT_EQ(Count(true, Yellowish), 0);
    EXPECT_GT(Count(false, Yellowish), 10);
}

TEST_F(FlatButtonFace, DisabledShowsTheGreyBitmapAndEmbossedText) {
    Make("Send@", FALSE);
    EXPECT_EQ(Count(true, Yellowish) + Count(false, Yellowish), 0);
    // Static so that the lambda below can use it without a capture; only a captureless lambda
    // converts to the plain function pointer Count takes.
    static COLORREF shadow;
    shadow = ::GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF;
    EXPECT_GT(Count(true, [](COLORREF c) { return c == RGB(255, 255, 255); }), 3);
    EXPECT_GT(Count(true, [](COLORREF c) { return c == shadow; }), 3);
    // The grey face in the right half.
    EXPECT_GT(Count(false, [](COLORREF c) { return c != kFill && GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && c != 0; }), 10);
}

class ImageButtonMouse : public ChatWindowsTest {
protected:
    void SetUp() override {
        ChatWindowsTest::SetUp();
        ASSERT_TRUE(button.Create(&frame, 20, 20, 60, 60, 321, FALSE, TRUE));
        ASSERT_EQ(button.SetBitmapIds(kFace, kGreyFace, kFace, kGreyFace), 1);
        Pump(20);
    }
    void TearDown() override {
        if (button.m_hWnd) button.DestroyWindow();
        ChatWindowsTest::TearDown();
    }
    // Empties the frame's queue of WM_COMMAND while counting those with this button's id and
    // handle, so a second call counts only newer clicks.
    int Commands() {
        int n = 0;
        MSG msg;
        while (::PeekMessageA(&msg, frame.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            n += LOWORD(msg.wParam) == 321 && (HWND)msg.lParam == button.m_hWnd;
        return n;
    }
    CImageButton button;
};

TEST_F(ImageButtonMouse, AClickInsidePostsTheCommandToTheParent) {
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(button.GetState(), 1);
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, 6));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(6, 6));
    EXPECT_EQ(button.GetState(), 0);
    EXPECT_EQ(Commands(), 1);
}

TEST_F(ImageButtonMouse, AClickAlsoPostsTheCommandToTheMainWindow) {
    // Constructing the application object makes it MFC's current one, which is how its m_pMainWnd
    // can be found during the click.
    CWinApp app("image button test");
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = &main;
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(6, 6));
    // Cleared before the window is destroyed, since MFC can post a quit message when the thread's
    // main window goes away.
    app.m_pMainWnd = nullptr;
    // The main window gets the bare command, the parent the button's too.
    int toMain = 0;
    MSG msg;
    while (::PeekMessageA(&msg, main.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        toMain += LOWORD(msg.wParam) == 321 && msg.lParam == 0;
    EXPECT_EQ(toMain, 1);
    EXPECT_EQ(Commands(), 1);
    main.DestroyWindow();
}

TEST_F(ImageButtonMouse, PressDragOutAndReleaseSendsNothing) {
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 200));
    // Leaving the button shows it released although the mouse button is still down.
    EXPECT_EQ(button.GetState(), 0);
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 200));
    EXPECT_EQ(button.GetState(), 0);
    EXPECT_EQ(Commands(), 0);
    EXPECT_NE(::GetCapture(), button.m_hWnd);
}

TEST_F(ImageButtonMouse, ADisabledButtonIgnoresTheMouseUntilEnabled) {
    button.Enable(FALSE);
    EXPECT_EQ(button.GetState(), 3);
    // SendMessage reaches even a disabled window, so it is the button itself that must ignore the
    // press.
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(button.GetState(), 3);
    EXPECT_EQ(Commands(), 0);
    button.Enable(TRUE);
    EXPECT_EQ(button.GetState(), 0);
    EXPECT_EQ(button.SetState(0), 0);
}

TEST_F(ImageButtonMouse, OneUnloadableNameLeavesNoPictures) {
    EXPECT_TRUE(button.HasPicture(0));
    // The first picture can be loaded, but the failure of the second must leave all four states
    // empty, including those set up earlier.
    EXPECT_EQ(button.SetBitmapIds(kFace, 9999, 0, 0), 0);
    for (int state = 0; state < 4; ++state) EXPECT_FALSE(button.HasPicture(state)) << state;
    EXPECT_EQ(button.SetBitmaps(nullptr, nullptr, nullptr, nullptr), 0);
}

}  // namespace
