// The boxes that wait for the message loop: a warning a library says once
// per run and must not lose gets past a full queue and a drop of the
// session's boxes, and opens as a real box once the program's loop is over,
// its quit still posted.
#include <windows.h>

#include <string>
#include <vector>

#include "AfxBoxQueue.h"
#include "AfxTestSupport.h"

namespace {

const char kKeptCaption[] = "Kept warning";
std::vector<std::string> g_answered;

// Runs inside the box's own loop: reads the box as a user sees it and
// answers it.
void CALLBACK AnswerKeptBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = ::FindWindowA("#32770", kKeptCaption);
    if (!box) return;
    char text[200] = {};
    ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    g_answered.push_back(text);
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST(BoxQueueTest, AKeptWarningOutlivesAFullQueueADropAndTheEndOfTheLoop) {
    for (std::size_t i = 0; i < AfxMaxWaitingBoxes; ++i) ASSERT_TRUE(AfxQueueMessageBox("waits", "Box", MB_OK));
    EXPECT_FALSE(AfxQueueMessageBox("one too many", "Box", MB_OK));
    EXPECT_FALSE(AfxQueueLibraryWarning("Library", "a warning that may go", false));
    ASSERT_TRUE(AfxQueueLibraryWarning(kKeptCaption, "Settings not saved", false, true));
    // The session's boxes go; the kept one stays.
    AfxDropWaitingBoxes();
    EXPECT_EQ(1u, AfxWaitingBoxCount());
    EXPECT_TRUE(AfxQueueMessageBox("the queue has room again", "Box", MB_OK));
    AfxDropWaitingBoxes();

    // The program's loop ended on a quit still posted (it posted it again
    // after taking it, as a nested loop does).
    ::PostQuitMessage(7);
    g_answered.clear();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, AnswerKeptBox);
    AfxOpenKeptBoxes();
    ::KillTimer(nullptr, timer);
    ASSERT_EQ(1u, g_answered.size());
    EXPECT_EQ("Settings not saved", g_answered[0]);
    EXPECT_EQ(0u, AfxWaitingBoxCount());
    // The quit is the program's still.
    MSG quit;
    ASSERT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, quit.wParam);
    // Nothing kept: nothing opens.
    AfxOpenKeptBoxes();
    EXPECT_EQ(1u, g_answered.size());
}

TEST(BoxQueueTest, ABoxThatSaysWhatAnotherSaysWaitsOnceAndOpensOnceAtATime) {
    // A peer repeating one message: its box waits once; another box waits
    // beside it.
    std::vector<std::string> opened;
    auto box = [&](const std::string& what) { return [&opened, what] { opened.push_back(what); }; };
    ASSERT_TRUE(AfxQueueBox(box("not now"), "not now"));
    EXPECT_FALSE(AfxQueueBox(box("not now"), "not now"));
    EXPECT_TRUE(AfxQueueBox(box("gone"), "gone"));
    // Boxes without a key are never taken for each other.
    EXPECT_TRUE(AfxQueueBox([&] { opened.push_back("plain"); }));
    EXPECT_TRUE(AfxQueueBox([&] { opened.push_back("plain"); }));
    EXPECT_EQ(4u, AfxWaitingBoxCount());
    ASSERT_TRUE(PumpUntil(10000, [&] { return AfxWaitingBoxCount() == 0 && opened.size() == 4; }));
    EXPECT_EQ((std::vector<std::string>{"not now", "gone", "plain", "plain"}), opened);
    // Once it opened, the next one of its kind waits again.
    EXPECT_TRUE(AfxQueueBox(box("not now"), "not now"));
    EXPECT_FALSE(AfxQueueBox(box("not now"), "not now"));
    ASSERT_TRUE(PumpUntil(10000, [&] { return opened.size() == 5; }));
}

}  // namespace
