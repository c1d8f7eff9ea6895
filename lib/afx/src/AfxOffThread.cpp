#include "AfxOffThread.h"

#include <map>
#include <memory>

#include "AfxMessageWindow.h"
#include "AfxNestedLoops.h"

namespace {

// One job, shared by its thread and by whoever waits for it: the last of
// the two to let go frees it.
struct Job {
    std::function<void()> work;
    AfxOffThreadQuota* quota = nullptr;
    HANDLE ended = nullptr;  // manual reset, set once work has returned
    HWND sink = nullptr;     // told of the end when not 0
    UINT token = 0;
    ~Job() {
        if (ended) ::CloseHandle(ended);
    }
};

volatile LONG g_running = 0;

void Release(AfxOffThreadQuota* quota) {
    ::InterlockedDecrement(&quota->running);
    ::InterlockedDecrement(&g_running);
}

const UINT kJobDone = WM_APP + 0x3f0;

DWORD WINAPI RunJob(void* parameter) {
    std::unique_ptr<std::shared_ptr<Job>> held(static_cast<std::shared_ptr<Job>*>(parameter));
    Job& job = **held;
    job.work();
    // The work's own copies go here, not in whichever thread lets go last.
    job.work = nullptr;
    // The place goes back before anyone hears of the end: whoever is told
    // (a done callback, a waiter) may start the kind's next job at once,
    // and with a quota of one it would otherwise find the place still held
    // and be refused, leaving what queues behind it waiting for ever.
    Release(job.quota);
    ::SetEvent(job.ended);
    if (job.sink) ::PostMessageA(job.sink, kJobDone, job.token, 0);
    return 0;
}

// Takes a place in the pool and in the quota; false when either is full.
bool Take(AfxOffThreadQuota* quota) {
    if (::InterlockedIncrement(&g_running) > AfxMaxOffThreadJobs) {
        ::InterlockedDecrement(&g_running);
        return false;
    }
    if (::InterlockedIncrement(&quota->running) > quota->most) {
        ::InterlockedDecrement(&quota->running);
        ::InterlockedDecrement(&g_running);
        return false;
    }
    return true;
}

// Starts work on a thread of its own; null when refused.
std::shared_ptr<Job> Start(AfxOffThreadQuota& quota, std::function<void()> work, HWND sink, UINT token) {
    if (!Take(&quota)) return nullptr;
    auto job = std::make_shared<Job>();
    job->quota = &quota;
    job->work = std::move(work);
    job->ended = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    job->sink = sink;
    job->token = token;
    auto* handed = new std::shared_ptr<Job>(job);
    HANDLE thread = job->ended ? ::CreateThread(nullptr, 0, RunJob, handed, 0, nullptr) : nullptr;
    if (!thread) {
        delete handed;
        Release(&quota);
        return nullptr;
    }
    ::CloseHandle(thread);
    return job;
}

// -- the jobs whose end comes back as a message ------------------------------------------

struct Waiting {
    std::shared_ptr<Job> job;
    std::function<void(bool)> done;
    DWORD begin;
    DWORD limit;
};

// Of this (the window) thread only.
std::map<UINT, Waiting> g_waiting;
UINT g_lastToken = 0;
HWND g_sink = nullptr;

void Finish(HWND sink, UINT token, bool told) {
    auto found = g_waiting.find(token);
    if (found == g_waiting.end()) return;
    // The message alone proves nothing: only a job that really ended ends
    // its wait as done, and only a time limit that really passed ends it
    // as given up. A job that ended as its time ran out counts as done.
    const Waiting& waiting = found->second;
    const bool ended = ::WaitForSingleObject(waiting.job->ended, 0) == WAIT_OBJECT_0;
    if (!ended && (told || ::GetTickCount() - waiting.begin < waiting.limit)) return;
    std::function<void(bool)> done = std::move(found->second.done);
    g_waiting.erase(found);
    ::KillTimer(sink, token);
    done(ended);
}

LRESULT CALLBACK SinkProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kJobDone) {
        Finish(wnd, (UINT)wParam, true);
        return 0;
    }
    if (message == WM_TIMER) {
        Finish(wnd, (UINT)wParam, false);
        return 0;
    }
    return ::DefWindowProcA(wnd, message, wParam, lParam);
}

HWND Sink() {
    if (!g_sink || !::IsWindow(g_sink)) g_sink = AfxCreateMessageWindow("AfxOffThreadSink", SinkProc);
    return g_sink;
}

}  // namespace

AfxOffThreadQuota& AfxUnnamedOffThreadWork() {
    // Never destroyed: a job's thread may let go of its place during exit.
    static AfxOffThreadQuota* unnamed = new AfxOffThreadQuota(AfxMaxOffThreadJobs / 2);
    return *unnamed;
}

bool AfxRunOffThread(AfxOffThreadQuota& quota, std::function<void()> job, DWORD limitMs,
                     std::function<void(bool finished)> done) {
    HWND sink = Sink();
    if (!sink) return false;
    // Tokens wrap round; one still waiting is never given again.
    UINT token = ++g_lastToken;
    while (!token || g_waiting.count(token)) token = ++g_lastToken;
    std::shared_ptr<Job> started = Start(quota, std::move(job), sink, token);
    if (!started) return false;
    if (!limitMs) limitMs = 1;
    Waiting& waiting = g_waiting[token] = Waiting{started, std::move(done), ::GetTickCount(), limitMs};
    // Without its timer the wait could last for ever: the job is given up
    // on at once, and done(false) comes from the queue as it would later.
    if (!::SetTimer(sink, token, limitMs, nullptr)) {
        waiting.limit = 0;
        ::PostMessageA(sink, WM_TIMER, token, 0);
    }
    return true;
}

BOOL AfxWaitOffThread(AfxOffThreadQuota& quota, std::function<void()> job, DWORD limitMs) {
    std::shared_ptr<Job> started = Start(quota, std::move(job), nullptr, 0);
    if (!started) return FALSE;
    return AfxPumpMessagesUntil(started->ended, limitMs);
}

BOOL AfxSendFromOffThread(HWND target, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs) {
    DWORD_PTR answer = 0;
    return target && ::SendMessageTimeoutA(target, message, wParam, lParam, flags, timeoutMs, &answer) != 0;
}
