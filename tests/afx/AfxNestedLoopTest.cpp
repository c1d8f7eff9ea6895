// Windows taken down while one of their handlers, or a handler of a
// window inside them, waits in a nested loop of each kind the framework
// marks (AfxLoopDriver.h): the handler must find its object still there
// and IsClosing() set, and the object goes only after the handler
// returned.
#include <string>
#include <vector>

#include "AfxLoopDriver.h"

namespace {

class NestedLoopTest : public LoopTestBase, public testing::WithParamInterface<Loop> {
protected:
    Loop LoopUnderTest() const override { return GetParam(); }
};

TEST_P(NestedLoopTest, WindowDestroyedUnderItsOwnLoopGoesAfterItsHandler) {
    Probe* window = Make("W", true);
    g_action = [window] { window->DestroyWindow(); };
    window->SendMessage(kRunLoop);
    EXPECT_TRUE(g_acted);
    EXPECT_EQ(g_log, (std::vector<std::string>{"W waits", "W returns closing=1", "W freed"}));
}

TEST_P(NestedLoopTest, OwnersDeleteLaterWaitsForTheHandler) {
    Probe* window = Make("W", false);
    g_action = [window] { AfxDeleteLater(window); };
    window->SendMessage(kRunLoop);
    EXPECT_TRUE(g_acted);
    EXPECT_EQ(g_log, (std::vector<std::string>{"W waits", "W returns closing=1", "W freed"}));
}

// A pane that frees its controls: one control's handler waits in the loop.
TEST_P(NestedLoopTest, WindowContainingAWaitingChildIsFreedAfterTheChildsHandler) {
    for (bool deleteLater : {false, true}) {
        Restart();
        Probe* pane = Make("P", !deleteLater);
        Probe* control = Make("C", false, pane);
        pane->m_child = control;
        if (deleteLater)
            g_action = [pane] { AfxDeleteLater(pane); };
        else
            g_action = [pane] { pane->DestroyWindow(); };
        control->SendMessage(kRunLoop);
        EXPECT_TRUE(g_acted);
        EXPECT_EQ(g_log, (std::vector<std::string>{"C waits", "C returns closing=1", "P freed", "C freed"}))
            << (deleteLater ? "the owner let go of the pane" : "the pane was destroyed");
    }
}

// The pane is destroyed while a control's handler waits: the control keeps
// its window until the handler has returned (a menu it owns ends as menus
// do, telling it), the pane is out of sight meanwhile and goes afterwards.
TEST_P(NestedLoopTest, WindowContainingAWaitingChildIsDestroyedAfterTheChildsHandler) {
    Probe* pane = Make("P", true);
    Probe* control = Make("C", false, pane);
    pane->m_child = control;
    control->m_logWindow = true;
    const HWND paneWindow = pane->m_hWnd;
    bool hidden = false;
    g_action = [pane, &hidden] {
        pane->DestroyWindow();
        hidden = ::IsWindow(pane->m_hWnd) && !::IsWindowVisible(pane->m_hWnd);
    };
    control->SendMessage(kRunLoop);
    EXPECT_TRUE(g_acted);
    EXPECT_TRUE(hidden) << "the pane still showed while it waited to go";
    EXPECT_FALSE(::IsWindow(paneWindow));
    std::vector<std::string> expected = {"C waits"};
    if (GetParam() == Loop::PopupMenu) expected.push_back("C menu ended");
    for (const char* line : {"C returns closing=1 window=1", "P freed", "C freed"}) expected.push_back(line);
    EXPECT_EQ(g_log, expected);
}

// The loop runs in another window's handler, called from W's: W waits too.
TEST_P(NestedLoopTest, OuterHandlerOfAnotherWindowHoldsItsWindow) {
    Probe* window = Make("W", true);
    Probe* other = Make("X", true);
    g_action = [window] { window->DestroyWindow(); };
    window->SendMessage(kForward, (WPARAM)other->m_hWnd);
    EXPECT_TRUE(g_acted);
    EXPECT_EQ(g_log, (std::vector<std::string>{"W waits", "X waits", "X returns closing=0", "W returns closing=1",
                                               "W freed"}));
    other->DestroyWindow();
}

// The loop runs in a nested handler of the same window: the window goes
// when the outer handler has returned too.
TEST_P(NestedLoopTest, OuterHandlerOfTheSameWindowHoldsIt) {
    Probe* window = Make("W", true);
    g_action = [window] { window->DestroyWindow(); };
    window->SendMessage(kForward, (WPARAM)window->m_hWnd);
    EXPECT_TRUE(g_acted);
    EXPECT_EQ(g_log, (std::vector<std::string>{"W waits", "W waits", "W returns closing=1", "W returns closing=1",
                                               "W freed"}));
}

// Another window's handler runs the loop for W and holds W across it (a
// pane's menu for one of its members); W's owner lets go of it meanwhile,
// where no handler of W runs: W is still there to read after the loop, and
// goes once control is back outside every handler and loop.
TEST_P(NestedLoopTest, ALoopRunForAWindowOutsideItsHandlersHoldsItsObject) {
    Probe* window = Make("W", false);
    Probe* pane = Make("X", true);
    pane->m_onBehalf = window;
    g_action = [window] { AfxDeleteLater(window); };
    pane->SendMessage(kRunLoop);
    EXPECT_TRUE(g_acted);
    EXPECT_EQ(g_log, (std::vector<std::string>{"X waits", "W read closing=1", "X returns closing=0", "W freed"}));
    pane->DestroyWindow();
}

// Without any loop: a control's handler lets go of its pane, or a popup's
// handler of its owner, and reads its own object afterwards.
class LetGoFromInsideTest : public LoopTestBase, public testing::WithParamInterface<bool> {
protected:
    Loop LoopUnderTest() const override { return Loop::DoModal; }  // no loop runs
};

TEST_P(LetGoFromInsideTest, OuterWindowLetGoFromAHandlerInsideItIsFreedAfterThatHandler) {
    const bool owned = GetParam();
    Probe* outer = Make("P", false);
    Probe* inner = owned ? Make("I", false, nullptr, outer) : Make("I", false, outer);
    outer->m_child = inner;
    g_action = [outer] { AfxDeleteLater(outer); };
    inner->SendMessage(kActHere);
    EXPECT_EQ(g_log, (std::vector<std::string>{"I waits", "I returns closing=1", "P freed", "I freed"}));
}

INSTANTIATE_TEST_SUITE_P(Inside, LetGoFromInsideTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OwnedPopup" : "Child");
                         });

INSTANTIATE_TEST_SUITE_P(Loops, NestedLoopTest, testing::ValuesIn(AllLoops()),
                         [](const testing::TestParamInfo<Loop>& info) { return std::string(LoopName(info.param)); });

}  // namespace
