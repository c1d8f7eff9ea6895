// Panes floated in their own frames and made tabs again, under Wine.
#include "ChatWindowsSupport.h"

namespace {

class Floating : public ChatWindowsTest {};

// Starts from zeros, so if no rectangle is filled in, the comparisons run against 0 and not
// against stray values.
RECT FrameRect(CDetachedChatDlg* pane) {
    RECT r = {0, 0, 0, 0};
    pane->GetFrameRect(&r);
    return r;
}

TEST_F(Floating, AMovedFrameReopensWhereItWasLeft) {
    CChatPane* pane = MakePane(CDetachedChatDlg::KindGroup, 77);
    ASSERT_NE(pane, nullptr);
    pane->SetDetached(TRUE);
    Pump(30);
    ASSERT_TRUE(pane->IsDetached());
    // Detaching moves the same pane window under the frame; no second pane is made.
    EXPECT_EQ(::GetParent(pane->m_hWnd), pane->GetFrame()->m_hWnd);
    ::SetWindowPos(pane->GetFrame()->m_hWnd, nullptr, 230, 170, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pane->SetDetached(FALSE);
    Pump(30);
    // The frame object outlives its window, so GetFrame() can still be used after reattaching and
    // only the handle is empty.
    EXPECT_FALSE(pane->GetFrame()->m_hWnd);
    EXPECT_EQ(::GetParent(pane->m_hWnd), frame.m_hWnd);
    EXPECT_EQ(tabs.calls.back(), "reattach");
    pane->SetDetached(TRUE);
    Pump(30);
    EXPECT_EQ(FrameRect(pane).left, 230);
    EXPECT_EQ(FrameRect(pane).top, 170);
}

// The first float and return leave a known rectangle. The second return happens while maximised;
// if that size were saved, the next float would open as large as the screen.
TEST_F(Floating, ReattachingAMaximisedFrameKeepsTheOldRectangle) {
    CChatPane* pane = MakePane(CDetachedChatDlg::KindGroup, 78);
    ASSERT_NE(pane, nullptr);
    pane->SetDetached(TRUE);
    Pump(30);
    ::SetWindowPos(pane->GetFrame()->m_hWnd, nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pane->SetDetached(FALSE);
    // A copy, because the pane's own rectangle may change in the second round.
    const RECT before = pane->GetFloatRect();
    pane->SetDetached(TRUE);
    Pump(30);
    pane->GetFrame()->ShowWindow(SW_MAXIMIZE);
    Pump(30);
    pane->SetDetached(FALSE);
    EXPECT_TRUE(::EqualRect(&before, &pane->GetFloatRect()));
}

// Each pane stays detached, so the tab host counts its frame when it places the next. The step
// must exceed a caption's height in both directions.
TEST_F(Floating, ThreeFirstDetachesCascade) {
    std::vector<RECT> frames;
    for (int i = 0; i < 3; ++i) {
        CChatPane* pane = MakePane(CDetachedChatDlg::KindGroup, 80 + i);
        ASSERT_NE(pane, nullptr);
        pane->SetDetached(TRUE);
        Pump(30);
        frames.push_back(FrameRect(pane));
    }
    const int caption = ::GetSystemMetrics(SM_CYCAPTION);
    for (int i = 1; i < 3; ++i) {
        EXPECT_GT(frames[i].left, frames[i - 1].left + caption) << i;
        EXPECT_GT(frames[i].top, frames[i - 1].top + caption) << i;
    }
}

TEST_F(Floating, ClosingAFrameMakesAGroupPaneATabAndEndsAnInstantMessage) {
    CChatPane* group = MakePane(CDetachedChatDlg::KindGroup, 90);
    CChatPane* im = MakePane(CDetachedChatDlg::KindIm, 91);
    ASSERT_TRUE(group && im);
    group->SetDetached(TRUE);
    im->SetDetached(TRUE);
    Pump(30);
    group->GetFrame()->SendMessage(WM_CLOSE);
    // The group pane's return may need queued messages, so it gets up to 200 ms; the instant
    // message's removal is expected as soon as SendMessage returns.
    Pump(200, [&] { return !group->IsDetached(); });
    EXPECT_FALSE(group->IsDetached());
    im->GetFrame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(tabs.calls.back(), "remove 91");
}

TEST_F(Floating, TheAttentionFlagOfAPaneInViewStaysClear) {
    CChatPane* shown = MakePane(CDetachedChatDlg::KindRoom);
    CChatPane* hidden = MakePane(CDetachedChatDlg::KindGroup, 95);
    ASSERT_TRUE(shown && hidden);
    hidden->ShowWindow(SW_HIDE);
    // Drops what creating and hiding the panes recorded, so the checks below see only the calls
    // SetState causes.
    tabs.calls.clear();
    shown->SetState(TRUE);
    EXPECT_FALSE(shown->GetState());
    EXPECT_TRUE(tabs.calls.empty());
    hidden->SetState(TRUE);
    EXPECT_TRUE(hidden->GetState());
    EXPECT_EQ(tabs.calls, std::vector<std::string>{"attention"});
}

}  // namespace
