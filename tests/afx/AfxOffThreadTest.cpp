// Work that waits on another party, run off the window thread: its end
// (or its time limit) comes back as a message the thread's loop runs, a
// message another program posts to the framework's window ends nothing,
// the jobs running at once are bounded, each kind by its quota too, and a
// waiting thread runs its
// messages meanwhile.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>

#include "AfxOffThread.h"

namespace {

const UINT kJobDone = WM_APP + 0x3f0;

// Runs this thread's messages until done or ms passed; true when done.
bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
    const DWORD begin = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - begin >= ms) return false;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

// A job held until released: what a silent party does.
struct Gate {
    HANDLE open = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ~Gate() { ::CloseHandle(open); }
    void Release() { ::SetEvent(open); }
    std::function<void()> Job() {
        HANDLE event = open;
        return [event] { ::WaitForSingleObject(event, 30000); };
    }
};

HWND Sink() { return ::FindWindowExA(HWND_MESSAGE, nullptr, "AfxOffThreadSink", nullptr); }

TEST(AfxOffThread, AnEndedJobIsToldFromTheLoopWithItsResult) {
    auto result = std::make_shared<int>(0);
    int told = 0;
    bool finished = false;
    ASSERT_TRUE(AfxRunOffThread([result] { *result = 42; }, 10000, [&](bool f) {
        ++told;
        finished = f;
    }));
    // Never inside the call: the loop tells it.
    EXPECT_EQ(told, 0);
    ASSERT_TRUE(PumpUntil([&] { return told > 0; }, 10000));
    EXPECT_TRUE(finished);
    EXPECT_EQ(*result, 42);
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(told, 1);
}

TEST(AfxOffThread, ASilentPartyIsGivenUpOnAtTheLimitAndItsLateEndRunsNothing) {
    Gate gate;
    int told = 0;
    bool finished = true;
    const DWORD begin = ::GetTickCount();
    ASSERT_TRUE(AfxRunOffThread(gate.Job(), 300, [&](bool f) {
        ++told;
        finished = f;
    }));
    ASSERT_TRUE(PumpUntil([&] { return told > 0; }, 10000));
    EXPECT_FALSE(finished);
    EXPECT_GE(::GetTickCount() - begin, 250u);
    gate.Release();
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(told, 1);
}

TEST(AfxOffThread, MessagesAnotherProgramPostsToTheSinkEndNothing) {
    Gate gate;
    int told = 0;
    ASSERT_TRUE(AfxRunOffThread(gate.Job(), 20000, [&](bool) { ++told; }));
    HWND sink = Sink();
    ASSERT_NE(sink, nullptr);
    // Every small token, as an end and as a time limit.
    for (WPARAM token = 0; token < 256; ++token) {
        ::PostMessageA(sink, kJobDone, token, 0);
        ::PostMessageA(sink, WM_TIMER, token, 0);
    }
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(told, 0);
    gate.Release();
    EXPECT_TRUE(PumpUntil([&] { return told > 0; }, 10000));
}

// A party that never answers holds a few places, never every one: the
// pool is bounded, and each kind of work by its quota, so one kind at its
// quota leaves room for the others.
TEST(AfxOffThread, JobsRunningAtOnceAreBoundedAndEachKindByItsQuota) {
    // Static: the jobs' threads let go of their places after the test.
    static AfxOffThreadQuota one(1);
    static AfxOffThreadQuota greedy(AfxMaxOffThreadJobs);
    Gate gate;
    int told = 0;
    auto count = [&](bool) { ++told; };
    ASSERT_TRUE(AfxRunOffThread(one, gate.Job(), 20000, count));
    EXPECT_FALSE(AfxRunOffThread(one, [] {}, 20000, count));
    // Work that names no quota shares half the pool.
    for (int i = 0; i < AfxMaxOffThreadJobs / 2; ++i) ASSERT_TRUE(AfxRunOffThread(gate.Job(), 20000, count)) << i;
    EXPECT_FALSE(AfxRunOffThread([] {}, 20000, count));
    // The rest of the pool, and no more, even for a kind with room left.
    const int rest = AfxMaxOffThreadJobs - 1 - AfxMaxOffThreadJobs / 2;
    for (int i = 0; i < rest; ++i) ASSERT_TRUE(AfxRunOffThread(greedy, gate.Job(), 20000, count)) << i;
    EXPECT_FALSE(AfxRunOffThread(greedy, [] {}, 20000, count));
    EXPECT_FALSE(AfxWaitOffThread(greedy, [] {}, 1000));
    gate.Release();
    ASSERT_TRUE(PumpUntil([&] { return told == AfxMaxOffThreadJobs; }, 10000));
    // Room is back by the time the ends are told.
    EXPECT_TRUE(AfxWaitOffThread(one, [] {}, 1000));
}

// A kind that runs one job at a time starts its next one from the done
// callback of the last (records sent in order): the place is free by then,
// every time, or the chain stops with work still queued.
TEST(AfxOffThread, ADoneCallbackStartsTheKindsNextJobInItsPlace) {
    static AfxOffThreadQuota one(1);
    const int kChain = 300;
    int done = 0, refused = 0;
    std::function<void(bool)> next = [&](bool) {
        if (++done < kChain && !AfxRunOffThread(one, [] {}, 20000, next)) ++refused;
    };
    ASSERT_TRUE(AfxRunOffThread(one, [] {}, 20000, next));
    PumpUntil([&] { return done == kChain || refused > 0; }, 60000);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(done, kChain);
    // A waiter that ends with the job finds its place free too.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(AfxWaitOffThread(one, [] {}, 10000)) << i;
}

LRESULT CALLBACK CountingProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) ++*reinterpret_cast<int*>(::GetWindowLongPtrA(wnd, GWLP_USERDATA));
    return ::DefWindowProcA(wnd, message, wParam, lParam);
}

TEST(AfxOffThread, AWaitRunsTheThreadsMessagesAndEndsWithTheJobOrItsLimit) {
    WNDCLASSA cls = {};
    cls.lpfnWndProc = CountingProc;
    cls.hInstance = ::GetModuleHandleA(nullptr);
    cls.lpszClassName = "AfxOffThreadTestWindow";
    ::RegisterClassA(&cls);
    HWND wnd = ::CreateWindowExA(0, cls.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance,
                                 nullptr);
    ASSERT_NE(wnd, nullptr);
    int seen = 0;
    ::SetWindowLongPtrA(wnd, GWLP_USERDATA, (LONG_PTR)&seen);
    // Posted while the job runs: taken before the job ends.
    EXPECT_TRUE(AfxWaitOffThread(
        [wnd] {
            ::PostMessageA(wnd, WM_APP, 0, 0);
            ::Sleep(300);
        },
        10000));
    EXPECT_EQ(seen, 1);
    Gate silent;
    const DWORD begin = ::GetTickCount();
    EXPECT_FALSE(AfxWaitOffThread(silent.Job(), 300));
    EXPECT_GE(::GetTickCount() - begin, 250u);
    silent.Release();
    ::DestroyWindow(wnd);
}

}  // namespace
