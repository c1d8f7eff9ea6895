// The gesture button on a real window under Wine, with the resource
// library's faces: the default face, a gesture's thumbnail from a file we
// write, the face again after a bad file, the pressed and raised frames,
// the greyed face and the focus mark, read back as pixels.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "AppWindowList.h"
#include "Dib.h"
#include "Gesture.h"
#include "GestureButton.h"
#include "GestureTestFiles.h"

namespace {

const int kSize = 40;
const COLORREF kBack = RGB(0, 128, 0);

struct RecordingList : CAppWindowList {
    std::vector<CWnd*> added, removed;
    void AddWindow(CWnd* wnd) override { added.push_back(wnd); }
    void RemoveWindow(CWnd* wnd) override { removed.push_back(wnd); }
};

typedef std::vector<COLORREF> Pixels;

class GestureButtonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library_ = ::LoadLibraryA("..\\..\\zures\\zures.dll"); }

    void SetUp() override {
        ASSERT_NE(library_, nullptr) << "zures.dll not found";
        ZuMediaSetResourceModule(library_);
        ZuSetAppWindowList(&list_);
        folder_ = MakeEmptyFolder("button_gestures");
        LPCSTR cls = AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1));
        ASSERT_TRUE(parent_.CreateEx(WS_EX_TOPMOST, cls, "gesture button", WS_POPUP | WS_VISIBLE, 100, 100, 120,
                                     80, nullptr, nullptr));
        button_ = new CGestureButton;
        ASSERT_TRUE(button_->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 10 + kSize, 10 + kSize),
                                    &parent_, 100));
        button_->SetBackColor(kBack);
        Redraw();
    }

    void TearDown() override {
        AfxDeleteLater(button_);
        parent_.DestroyWindow();
        ZuSetAppWindowList(nullptr);
        ZuMediaSetResourceModule(nullptr);
    }

    void Redraw() {
        button_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }

    // The button's pixels, row by row.
    Pixels Capture() {
        Pixels pixels;
        HDC dc = ::GetDC(button_->m_hWnd);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) pixels.push_back(::GetPixel(dc, x, y) & 0xFFFFFF);
        ::ReleaseDC(button_->m_hWnd, dc);
        return pixels;
    }

    static COLORREF At(const Pixels& pixels, int x, int y) { return pixels[y * kSize + x]; }

    // Pixels of the square the picture goes in, centred 2 pixels inside the
    // button, that differ from the background.
    static int PictureCount(const Pixels& pixels, int size, int shift, bool (*test)(COLORREF)) {
        const int left = 2 + (kSize - 4 - size) / 2 + shift;
        int count = 0;
        for (int y = left; y < left + size; ++y)
            for (int x = left; x < left + size; ++x) count += test(At(pixels, x, y));
        return count;
    }

    static bool Yellow(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 180 && GetBValue(c) < 140; }
    static bool Grey(COLORREF c) {
        return c != kBack && GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && GetRValue(c) > 90;
    }

    // What the thumbnail looks like drawn into a 20 x 20 square over the
    // background with the library's transparent colour.
    Pixels ExpectedThumbnail(const GestureFileSpec& spec) {
        CDib picture(0);
        EXPECT_TRUE(picture.LoadMemory(spec.thumbnail.data(), spec.thumbnail.size()));
        typedef unsigned long(__cdecl * GetColorFn)(unsigned);
        GetColorFn getColor = (GetColorFn)(void*)::GetProcAddress(library_, "GetColor");
        picture.SetTransparentColor(1, (COLORREF)getColor(0));
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 20, 20);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        HBRUSH back = ::CreateSolidBrush(kBack);
        const RECT all = {0, 0, 20, 20};
        ::FillRect(dc, &all, back);
        ::DeleteObject(back);
        picture.Draw(dc, all);
        Pixels pixels;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) pixels.push_back(::GetPixel(dc, x, y) & 0xFFFFFF);
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        ::ReleaseDC(nullptr, screen);
        return pixels;
    }

    static HMODULE library_;
    RecordingList list_;
    std::string folder_;
    CWnd parent_;
    CGestureButton* button_ = nullptr;
};

HMODULE GestureButtonTest::library_ = nullptr;

TEST_F(GestureButtonTest, ShowsTheDefaultFaceUntilAGestureLoads) {
    EXPECT_FALSE(button_->HasGesture());
    const Pixels face = Capture();
    // The 12 x 12 face in the middle; the library's transparent colour
    // around it lets the background through.
    EXPECT_GT(PictureCount(face, 12, 0, Yellow), 20);
    EXPECT_EQ(kBack, At(face, 14, 14));  // the face's transparent corner
    EXPECT_EQ(kBack, At(face, 5, 5));

    GestureFileSpec wave = MakeTypicalGesture("Wave", 7);
    WriteFileBytes(folder_ + "/wave.zua", MakeGestureFile(wave));
    button_->SetGesture("Wave", "WAVE", folder_.c_str());
    EXPECT_TRUE(button_->HasGesture());
    EXPECT_EQ("Wave", button_->GetGesture());
    Redraw();
    const Pixels shown = Capture();
    const Pixels expected = ExpectedThumbnail(wave);
    int differing = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) differing += At(shown, 10 + x, 10 + y) != expected[y * 20 + x];
    EXPECT_EQ(0, differing) << "the thumbnail is not drawn 20 x 20 in the middle";

    // A file that is not a gesture, a missing file, a thumbnail that is no
    // picture and an empty name all leave no gesture and the face.
    WriteFileBytes(folder_ + "/junk.zua", Bytes(300, 'x'));
    GestureFileSpec noPicture = MakeTypicalGesture("Blank", 8);
    noPicture.thumbnail = Bytes(40, 'y');
    WriteFileBytes(folder_ + "/blank.zua", MakeGestureFile(noPicture));
    const char* bad[][2] = {{"Junk", "junk"}, {"Gone", "gone"}, {"Blank", "blank"}, {"Up", "../wave"}, {"", "wave"}};
    for (const auto& entry : bad) {
        button_->SetGesture("Wave", "wave", folder_.c_str());
        button_->SetGesture(entry[0], entry[1], folder_.c_str());
        SCOPED_TRACE(entry[1]);
        EXPECT_FALSE(button_->HasGesture());
        EXPECT_EQ("", button_->GetGesture());
        Redraw();
        const Pixels now = Capture();
        int differing = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i] != face[i]) {
                if (differing < 5) ADD_FAILURE() << "pixel " << i % kSize << "," << i / kSize << " " << std::hex << now[i] << " " << face[i];
                ++differing;
            }
        }
        EXPECT_EQ(0, differing);
    }
}

TEST_F(GestureButtonTest, RaisedPressedGreyedAndFocusedFrames) {
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF;
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF;
    const COLORREF black = RGB(0, 0, 0);
    const int last = kSize - 1;

    // Raised: light top and left, shadow then black bottom and right, inside
    // an edge in the background colour while the button has no focus.
    Pixels raised = Capture();
    EXPECT_EQ(kBack, At(raised, 0, 0));
    EXPECT_EQ(kBack, At(raised, last, last));
    EXPECT_EQ(highlight, At(raised, 1, 1));
    EXPECT_EQ(highlight, At(raised, 1, 20));
    EXPECT_EQ(shadow, At(raised, last - 2, 20));
    EXPECT_EQ(shadow, At(raised, 20, last - 2));
    EXPECT_EQ(black, At(raised, last - 1, 20));
    EXPECT_EQ(black, At(raised, 20, last - 1));
    EXPECT_GT(PictureCount(raised, 12, 0, Yellow), 20);

    // Pressed: a shadow line along the top and left only; the face moves a
    // pixel right and down.
    button_->SendMessage(BM_SETSTATE, TRUE, 0);
    Redraw();
    Pixels pressed = Capture();
    EXPECT_EQ(shadow, At(pressed, 1, 1));
    EXPECT_EQ(shadow, At(pressed, 20, 1));
    EXPECT_EQ(kBack, At(pressed, last - 1, 20));
    EXPECT_EQ(kBack, At(pressed, 20, last - 2));
    int moved = 0;
    for (int y = 0; y < kSize - 1; ++y)
        for (int x = 0; x < kSize - 1; ++x)
            if (Yellow(At(raised, x, y))) moved += Yellow(At(pressed, x + 1, y + 1));
    EXPECT_EQ(PictureCount(raised, 12, 0, Yellow), moved);
    button_->SendMessage(BM_SETSTATE, FALSE, 0);

    // Disabled: the greyed face, no yellow.
    button_->EnableWindow(FALSE);
    Redraw();
    Pixels greyed = Capture();
    EXPECT_EQ(0, PictureCount(greyed, 12, 0, Yellow));
    EXPECT_GT(PictureCount(greyed, 12, 0, Grey), 20);
    button_->EnableWindow(TRUE);

    // Focus: a black edge and the dotted mark 3 pixels inside; losing it
    // takes both away again.
    parent_.SetForegroundWindow();
    button_->SetFocus();
    Redraw();
    Pixels focused = Capture();
    EXPECT_EQ(black, At(focused, 0, 0));
    EXPECT_EQ(black, At(focused, last, 20));
    int marked = 0;
    for (int x = 3; x < kSize - 3; ++x) marked += At(focused, x, 3) != kBack;
    EXPECT_GT(marked, 5);
    parent_.SetFocus();
    Pixels unfocused = Capture();
    EXPECT_EQ(kBack, At(unfocused, 0, 0));
    for (int x = 4; x < kSize - 4; ++x) EXPECT_EQ(kBack, At(unfocused, x, 3)) << x;
}

TEST_F(GestureButtonTest, JoinsAndLeavesTheApplicationsWindowList) {
    ASSERT_EQ(1u, list_.added.size());
    EXPECT_EQ(button_, list_.added[0]);
    CGestureButton* second = new CGestureButton;
    const CWnd* secondAddress = second;
    AfxDeleteLater(second);
    ASSERT_EQ(2u, list_.added.size());
    ASSERT_EQ(1u, list_.removed.size());
    EXPECT_EQ(secondAddress, list_.removed[0]);
    // Without an application nothing is kept, and nothing breaks.
    ZuSetAppWindowList(nullptr);
    CGestureButton alone;
    EXPECT_FALSE(alone.HasGesture());
}

}  // namespace
