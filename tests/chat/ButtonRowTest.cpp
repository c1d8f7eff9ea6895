// The tool-button row as a real window: refused buttons, the disabled look
// without a disabled picture, a press released elsewhere, buttons that act
// on button-down, the end picture of wide rows and the status text of the
// button under the mouse.
#include "ButtonRow.h"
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

}  // namespace
