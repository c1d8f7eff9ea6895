// The tool-button row as a real window: refused buttons, the disabled look
// without a disabled picture, a press released elsewhere, buttons that act
// on button-down, the end picture of wide rows, the status text of the
// button under the mouse; the pane stack that lays
// bars out side by side.
#include "ButtonRow.h"
#include "PaneStack.h"
#include "ZuStatusBar.h"
#include "AfxLocalMessage.h"
#include "ChatWindowsSupport.h"

namespace {

const UINT kHot = 282, kNormal = 286, kPressed = 280;

class ButtonRowTest : public ChatWindowsTest {
protected:
    void SetUp() override {
        ChatWindowsTest::SetUp();
        ASSERT_TRUE(row_.Create(&frame));
        ASSERT_EQ(1, row_.AddButton(501, kHot, kNormal, 0, kPressed));
        ASSERT_EQ(1, row_.AddButton(502, kHot, kNormal, 0, kPressed));
        row_.SetWindowPos(nullptr, 0, 0, 300, row_.GetRowHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
        Drain();
    }
    void TearDown() override {
        row_.DestroyWindow();
        Drain();
        ChatWindowsTest::TearDown();
    }
    void Drain() {
        MSG msg;
        while (::PeekMessageA(&msg, frame.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
        }
    }
    UINT PostedCommand() {
        MSG msg;
        return ::PeekMessageA(&msg, frame.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE) ? LOWORD(msg.wParam) : 0;
    }
    LPARAM At(int index) {
        const RECT r = row_.GetButton(index)->m_rect;
        return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    COLORREF Pixel(int index) {
        row_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const RECT r = row_.GetButton(index)->m_rect;
        HDC dc = ::GetDC(row_.m_hWnd);
        COLORREF sum = 0;
        for (int y = r.top; y < r.bottom; y += 2)
            for (int x = r.left; x < r.right; x += 2) sum = sum * 31 + ::GetPixel(dc, x, y);
        ::ReleaseDC(row_.m_hWnd, dc);
        return sum;
    }
    CButtonRow row_;
};

TEST_F(ButtonRowTest, RefusedButtons) {
    struct Case {
        UINT id, hot, normal, pressed;
    } cases[] = {
        {501, kHot, kNormal, kPressed},  // the command has a button
        {503, 9999, kNormal, kPressed},  // no hot picture
        {504, kHot, 9999, kPressed},     // no normal picture
        {505, kHot, kNormal, 9999},      // no pressed picture
    };
    for (const Case& c : cases) EXPECT_EQ(0, row_.AddButton(c.id, c.hot, c.normal, 0, c.pressed)) << c.id;
    EXPECT_EQ(2, row_.GetItemCount());
    // The second button starts where the first ends.
    EXPECT_EQ(row_.GetButton(0)->m_rect.right, row_.GetButton(1)->m_rect.left);
}

TEST_F(ButtonRowTest, ADisabledButtonWithoutItsPictureStillLooksDisabled) {
    const COLORREF enabled = Pixel(0);
    row_.SetButtonEnabled(2, 501, FALSE);
    const COLORREF disabled = Pixel(0);
    EXPECT_NE(enabled, disabled);
    row_.SetButtonEnabled(2, 501, TRUE);
    EXPECT_EQ(enabled, Pixel(0));
}

TEST_F(ButtonRowTest, APressReleasedOverAnotherButtonSendsNothing) {
    row_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(0));
    row_.SendMessage(WM_LBUTTONUP, 0, At(1));
    EXPECT_EQ(0u, PostedCommand());
    row_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(1));
    row_.SendMessage(WM_LBUTTONUP, 0, At(1));
    EXPECT_EQ(502u, PostedCommand());
}

TEST_F(ButtonRowTest, HidingTheRowDuringAPressSendsNothing) {
    row_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(0));
    EXPECT_TRUE(row_.GetButton(0)->m_isHot);
    row_.Show(FALSE);
    EXPECT_FALSE(row_.GetButton(0)->m_isHot);
    EXPECT_FALSE(row_.GetButton(0)->m_isPressed);
    row_.Show(TRUE);
    row_.SendMessage(WM_LBUTTONUP, 0, At(0));
    EXPECT_EQ(0u, PostedCommand());
}

TEST_F(ButtonRowTest, AButtonOfStyle2ActsOnButtonDown) {
    // Sent at once (not posted): the command has run when the press returns.
    row_.SetUserValue(2, 502, CButtonRowItem::FlagOnDown);
    row_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(1));
    EXPECT_FALSE(row_.GetButton(1)->m_isPressed);
    row_.SendMessage(WM_LBUTTONUP, 0, At(1));
    EXPECT_EQ(0u, PostedCommand());
}

TEST_F(ButtonRowTest, TheEndPictureShowsOnlyAbove704Pixels) {
    CDib tile(1), end(1);
    ASSERT_TRUE(tile.LoadResource(AfxGetResourceHandle(), 465));
    ASSERT_TRUE(end.LoadResource(AfxGetResourceHandle(), kHot));
    // The suite's frame is widened for the row, and narrowed again after.
    frame.SetWindowPos(nullptr, 0, 0, 800, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The right-most 94 pixels, with and without an end picture.
    auto endPixels = [&](int width, CDib* endPicture) {
        row_.SetBackgrounds(&tile, endPicture);
        row_.SetWindowPos(nullptr, 0, 0, width, row_.GetRowHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
        row_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = ::GetDC(row_.m_hWnd);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < row_.GetRowHeight(); y += 3)
            for (int x = width - CButtonRow::EndPictureWidth; x < width; x += 3) pixels.push_back(::GetPixel(dc, x, y));
        ::ReleaseDC(row_.m_hWnd, dc);
        return pixels;
    };
    EXPECT_EQ(endPixels(704, nullptr), endPixels(704, &end));
    EXPECT_NE(endPixels(705, nullptr), endPixels(705, &end));
    row_.SetBackgrounds(nullptr, nullptr);
    frame.SetWindowPos(nullptr, 0, 0, 460, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}


TEST_F(ButtonRowTest, TheHoveredButtonsStatusTextShowsInItsFramesStatusBar) {
    // A frame of its own, clear of the suite's top-most one.
    CFrameWnd* main = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(main->CreateEx(WS_EX_TOPMOST, nullptr, "bar frame", WS_POPUP | WS_VISIBLE, 40, 380, 400, 120,
                               nullptr, nullptr));
    CZuStatusBar status;
    ASSERT_TRUE(status.Create(main));
    CButtonRow row;
    ASSERT_TRUE(row.Create(main));
    const UINT guidedTours = 1325;
    ASSERT_EQ(1, row.AddButton(guidedTours, kHot, kNormal, 0, kPressed));
    row.SetWindowPos(nullptr, 0, 0, 300, row.GetRowHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
    main->SetForegroundWindow();
    main->SetActiveWindow();
    Pump(50);
    CString expected;
    ASSERT_TRUE(expected.LoadString(guidedTours));
    expected = expected.Left(expected.Find('\n') >= 0 ? expected.Find('\n') : expected.GetLength());
    ASSERT_FALSE(expected.IsEmpty());

    const RECT r = row.GetButton(0)->m_rect;
    row.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_EQ(std::string((LPCSTR)expected), (LPCSTR)status.GetShownText());
    EXPECT_TRUE(row.GetButton(0)->m_isHot);
    EXPECT_EQ(row.m_hWnd, ::GetCapture());
    // Off the buttons: the idle prompt, which shows the default text.
    row.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r.right + 20, (r.top + r.bottom) / 2));
    EXPECT_EQ(std::string(), (LPCSTR)status.GetShownText());
    EXPECT_FALSE(row.GetButton(0)->m_isHot);
    EXPECT_NE(row.m_hWnd, ::GetCapture());

    row.DestroyWindow();
    status.DestroyWindow();
    main->DestroyWindow();
}

// -- the pane stack ------------------------------------------------------------

class PaneStackTest : public ChatWindowsTest {
protected:
    void SetUp() override {
        ChatWindowsTest::SetUp();
        ASSERT_TRUE(stack_.Create(&frame));
        // Bars of three sizes; each answers its own size as its band.
        const SIZE sizes[] = {{100, 20}, {50, 30}, {80, 10}};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(bars_[i].Create(&frame, 0));
            bars_[i].SetWindowPos(nullptr, 0, 0, sizes[i].cx, sizes[i].cy, SWP_NOZORDER | SWP_NOACTIVATE);
            ASSERT_EQ(1, stack_.AddPane(&bars_[i]));
            ASSERT_EQ(stack_.m_hWnd, ::GetParent(bars_[i].m_hWnd));
        }
    }
    void TearDown() override {
        for (CItemRowBar& bar : bars_) bar.DestroyWindow();
        stack_.DestroyWindow();
        ChatWindowsTest::TearDown();
    }
    // The frame's layout pass over a free rectangle; answers what is left.
    RECT SizeParent(RECT free) {
        AFX_SIZEPARENTPARAMS layout{free};
        AfxSendLocal(stack_.m_hWnd, WM_SIZEPARENT, 0, layout);
        return layout.rect;
    }
    RECT InStack(CWnd& wnd) {
        CRect r;
        wnd.GetWindowRect(&r);
        stack_.ScreenToClient(&r);
        return r;
    }
    CPaneStack stack_;
    CItemRowBar bars_[3];
};

TEST_F(PaneStackTest, BarsSitSideBySideAndTheLastTakesTheRest) {
    const RECT left = SizeParent(RECT{0, 0, 460, 300});
    // The stack takes a band as high as its tallest bar, the whole width.
    EXPECT_EQ(30, left.top);
    EXPECT_EQ(300, left.bottom);
    EXPECT_EQ(30, stack_.GetHeight());
    CRect stack;
    stack_.GetClientRect(&stack);
    EXPECT_EQ(460, stack.Width());
    EXPECT_EQ(30, stack.Height());
    struct Case {
        int bar, left, right, height;
    } cases[] = {
        {0, 0, 100, 20},    // its own width
        {1, 102, 152, 30},  // two pixels after the first
        {2, 154, 460, 10},  // the last takes the rest of the width
    };
    for (const Case& c : cases) {
        const RECT r = InStack(bars_[c.bar]);
        EXPECT_EQ(c.left, r.left) << c.bar;
        EXPECT_EQ(0, r.top) << c.bar;
        EXPECT_EQ(c.right, r.right) << c.bar;
        EXPECT_EQ(c.height, r.bottom - r.top) << c.bar;
    }
    // Placement and layout asked with an address, as another program
    // could, place nothing.
    for (CWnd* wnd : {(CWnd*)&stack_, (CWnd*)&bars_[0]}) {
        EXPECT_EQ(0, wnd->SendMessage(ZU_WM_PLACEBAR, 0, 0x1234));
        EXPECT_EQ(0, wnd->SendMessage(WM_SIZEPARENT, 0, 0x1234));
    }
    EXPECT_EQ(100, InStack(bars_[0]).right);
    // A bar wider than what is left gets only what is left.
    bars_[1].SetWindowPos(nullptr, 0, 0, 500, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SizeParent(RECT{0, 0, 460, 300});
    EXPECT_EQ(460 - 102, InStack(bars_[1]).right - InStack(bars_[1]).left);
}

TEST_F(PaneStackTest, TheBandNeverShrinksAndAHiddenStackTakesNothing) {
    SizeParent(RECT{0, 0, 460, 300});
    bars_[1].ShowWindow(SW_HIDE);
    EXPECT_EQ(30, SizeParent(RECT{0, 0, 460, 300}).top);
    stack_.ShowWindow(SW_HIDE);
    EXPECT_EQ(0, stack_.GetHeight());
    EXPECT_EQ(0, SizeParent(RECT{0, 0, 460, 300}).top);
}

TEST_F(PaneStackTest, AButtonRowInTheStackLeavesTheLayoutToIt) {
    // A bar of the frame takes its strip itself; one in the stack does not.
    CButtonRow row;
    ASSERT_TRUE(row.Create(&frame));
    ASSERT_EQ(1, row.AddButton(501, kHot, kNormal, 0, kPressed));
    AFX_SIZEPARENTPARAMS layout{RECT{0, 0, 460, 300}};
    AfxSendLocal(row.m_hWnd, WM_SIZEPARENT, 0, layout);
    EXPECT_EQ(row.GetBandHeight(), layout.rect.top);
    row.SetOptions(row.GetOptions() | CItemRowBar::OptNoFrameLayout);
    layout.rect = RECT{0, 0, 460, 300};
    AfxSendLocal(row.m_hWnd, WM_SIZEPARENT, 0, layout);
    EXPECT_EQ(0, layout.rect.top);
    row.DestroyWindow();
}

}  // namespace
