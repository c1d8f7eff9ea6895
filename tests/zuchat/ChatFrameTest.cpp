// The chat frame on a real window with the resource library's background
// picture: tiled over the whole client area at every size, the tab row laid
// out again on every resize, and the frame in the application's window list
// while it exists.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Afx.h"
#include "AppPalette.h"
#include "AppWindowList.h"
#include "ChatFrame.h"
#include "ChatPane.h"
#include "ChatTabRow.h"
#include "DialogTestSupport.h"
#include "Dib.h"

namespace {

struct RecordingList : CAppWindowList {
    std::vector<const CWnd*> added, removed;
    void AddWindow(CWnd* wnd) override { added.push_back(wnd); }
    void RemoveWindow(CWnd* wnd) override { removed.push_back(wnd); }
};

class ChatFrameTest : public ResourceLibraryTest {
protected:
    void SetUp() override {
        ResourceLibraryTest::SetUp();
        if (HasFatalFailure()) return;
        theAppPalette.SetResource(454);
        ZuSetAppWindowList(&list_);
        LPCSTR cls = AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1));
        ASSERT_TRUE(parent_.CreateEx(WS_EX_TOPMOST, cls, "chat frame", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300,
                                     nullptr, nullptr));
        frame_ = new CChatFrame;
        frame_->SetTabRow(&tabRow_);
        // As the splitter makes its panes: through the window's own Create.
        CWnd* pane = frame_;
        ASSERT_TRUE(pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + 150, 10 + 100), &parent_,
                                 100, nullptr));
        // The tile as the system itself loads the library's bitmap.
        tile_ = ::LoadBitmapA(library_, MAKEINTRESOURCEA(CChatFrame::BackgroundBitmapId));
        ASSERT_NE(tile_, nullptr);
        BITMAP info;
        ::GetObjectA(tile_, sizeof info, &info);
        tileWidth_ = info.bmWidth;
        tileHeight_ = info.bmHeight;
    }

    void TearDown() override {
        if (frame_ && frame_->m_hWnd) frame_->DestroyWindow();  // deletes the frame
        parent_.DestroyWindow();
        if (tile_) ::DeleteObject(tile_);
        ZuSetAppWindowList(nullptr);
        ZuMediaSetResourceModule(nullptr);
        AfxSetResourceHandle(nullptr);
    }

    // Pixels of the frame that differ from the tile at the same place, on
    // a grid over the whole client area.
    int DifferingFromTiles(int width, int height) {
        frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        HDC frameDc = ::GetDC(frame_->m_hWnd);
        HDC tileDc = ::CreateCompatibleDC(frameDc);
        HGDIOBJ old = ::SelectObject(tileDc, tile_);
        int differing = 0, compared = 0;
        for (int y = 0; y < height; y += 3)
            for (int x = 0; x < width; x += 5) {
                ++compared;
                differing += ::GetPixel(frameDc, x, y) != ::GetPixel(tileDc, x % tileWidth_, y % tileHeight_);
            }
        // The last row and column too: tiles are not clipped short.
        for (int x = 0; x < width; ++x)
            differing += ::GetPixel(frameDc, x, height - 1) != ::GetPixel(tileDc, x % tileWidth_, (height - 1) % tileHeight_);
        for (int y = 0; y < height; ++y)
            differing += ::GetPixel(frameDc, width - 1, y) != ::GetPixel(tileDc, (width - 1) % tileWidth_, y % tileHeight_);
        ::SelectObject(tileDc, old);
        ::DeleteDC(tileDc);
        ::ReleaseDC(frame_->m_hWnd, frameDc);
        EXPECT_GT(compared, 100);
        return differing;
    }

    RecordingList list_;
    CChatTabRow tabRow_;
    CWnd parent_;
    CChatFrame* frame_ = nullptr;
    HBITMAP tile_ = nullptr;
    int tileWidth_ = 0, tileHeight_ = 0;
};

TEST_F(ChatFrameTest, TilesTheBackgroundPictureAtEverySize) {
    ASSERT_LT(tileWidth_, 150);
    ASSERT_LT(tileHeight_, 100);
    EXPECT_EQ(0, DifferingFromTiles(150, 100));
    frame_->SetWindowPos(nullptr, 0, 0, 333, 217, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(0, DifferingFromTiles(333, 217));
    // The tile is not one flat colour, so a fill would not pass for it.
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, tile_);
    int colours = 0;
    for (int x = 1; x < tileWidth_; ++x) colours += ::GetPixel(dc, x, x % tileHeight_) != ::GetPixel(dc, 0, 0);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    EXPECT_GT(colours, 0);
}

TEST_F(ChatFrameTest, ResizingLaysTheTabRowOutAgain) {
    ASSERT_TRUE(tabRow_.Create(frame_));
    auto rowRect = [&] {
        CRect row;
        tabRow_.GetWindowRect(&row);
        frame_->ScreenToClient(&row);
        return row;
    };
    frame_->SetWindowPos(nullptr, 0, 0, 200, 120, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    CRect client;
    frame_->GetClientRect(&client);
    EXPECT_EQ(CRect(0, client.bottom - tabRow_.GetRowHeight(), client.right, client.bottom), rowRect());
    // The room pane fills the rest above the tabs.
    CRect pane;
    tabRow_.GetRoomPane()->GetWindowRect(&pane);
    frame_->ScreenToClient(&pane);
    EXPECT_EQ(CRect(0, 0, client.right, client.bottom - tabRow_.GetRowHeight()), pane);
    // Without a tab row the frame sizes alone.
    const CRect before = rowRect();
    frame_->SetTabRow(nullptr);
    frame_->SetWindowPos(nullptr, 0, 0, 220, 140, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    EXPECT_EQ(before, rowRect());
}

TEST_F(ChatFrameTest, InTheWindowListWhileItExists) {
    ASSERT_EQ(1u, list_.added.size());
    EXPECT_EQ(frame_, list_.added[0]);
    const CWnd* address = frame_;
    frame_->DestroyWindow();
    frame_ = nullptr;
    ASSERT_EQ(1u, list_.removed.size());
    EXPECT_EQ(address, list_.removed[0]);
}

}  // namespace
