#ifndef AFX_OFF_THREAD_H
#define AFX_OFF_THREAD_H

#include <windows.h>

#include <functional>

// Work that waits on another party (a web host, a registration server, a
// window of another program) runs on a thread of its own, so that this
// thread keeps answering its windows and the programs that send to them
// however long the other party stays silent.
//
// The job owns everything it touches (copies, or state it shares through
// a std::shared_ptr): it may run on after its caller stopped waiting, and
// what it does then is never used. Its thread ends when the job returns.
//
// The system gives no safe way to stop a thread, so a job given up on keeps
// its place until it returns: every job bounds its own waits by its limit
// (a download's total time, a send's time-out), so no place is held for
// ever. At most AfxMaxOffThreadJobs run at once, those given up on
// included, and each kind of work at most its quota of them; past either a
// job is refused, so a party that never answers holds a few threads, never
// one per request, and never the places other kinds of work need.
const int AfxMaxOffThreadJobs = 8;

// The places one kind of work may hold at once; every caller of that kind
// passes the same (static) quota.
struct AfxOffThreadQuota {
    explicit AfxOffThreadQuota(LONG mostAtOnce) : most(mostAtOnce) {}
    const LONG most;
    volatile LONG running = 0;
};

// The quota of the work that names none: half the pool, shared.
AfxOffThreadQuota& AfxUnnamedOffThreadWork();

// Starts job. done runs later on this thread, from its message loop:
// done(true) once the job has returned, done(false) when limitMs passed
// first. The job's end is told to this thread by a token in a message of
// the framework's own window, which runs done only for a job that really
// ended; a message another program posts there runs nothing. False when
// the job was refused (done never runs).
bool AfxRunOffThread(AfxOffThreadQuota& quota, std::function<void()> job, DWORD limitMs,
                     std::function<void(bool finished)> done);
inline bool AfxRunOffThread(std::function<void()> job, DWORD limitMs, std::function<void(bool finished)> done) {
    return AfxRunOffThread(AfxUnnamedOffThreadWork(), std::move(job), limitMs, std::move(done));
}

// Runs job the same way and waits for it here, running this thread's
// messages meanwhile (a nested loop, marked as every framework loop is).
// TRUE when the job returned within limitMs; FALSE on the time limit, a
// refusal or the quit message (posted again for the outer loop).
BOOL AfxWaitOffThread(AfxOffThreadQuota& quota, std::function<void()> job, DWORD limitMs);
inline BOOL AfxWaitOffThread(std::function<void()> job, DWORD limitMs) {
    return AfxWaitOffThread(AfxUnnamedOffThreadWork(), std::move(job), limitMs);
}

// Sends message to target, a window of another program, from a job's own
// thread, waiting at most timeoutMs (flags: SMTO_*). The window thread
// sends through AfxSendToOtherProgram, which marks its wait; a job's
// thread has no loop to mark. FALSE when it was not delivered in time.
BOOL AfxSendFromOffThread(HWND target, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs);

#endif
