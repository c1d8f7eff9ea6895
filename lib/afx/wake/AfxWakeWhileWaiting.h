#ifndef AFX_WAKE_WHILE_WAITING_H
#define AFX_WAKE_WHILE_WAITING_H

#include <windows.h>

// The system's own wait in a DDE call (a synchronous transaction, a
// disconnect waiting for the peer's terminate, an instance's end) wakes
// only for posted messages, and runs the messages other programs send to
// this thread only when it wakes. A peer that sends to us before it
// answers (opening a conversation of its own, reading or moving one of our
// windows) would wait on us while we wait on it, until the system gave up
// seconds later. While one of these is held, a helper thread posts this
// thread an empty message at short intervals: each wakes the system's
// wait, whose look at the queue runs what was sent meanwhile. The empty
// messages left over are taken off the queue when it ends, no more than
// were posted, so that another program's stay.
class CAfxWakeWhileWaiting {
public:
    CAfxWakeWhileWaiting();
    ~CAfxWakeWhileWaiting();
    CAfxWakeWhileWaiting(const CAfxWakeWhileWaiting&) = delete;
    CAfxWakeWhileWaiting& operator=(const CAfxWakeWhileWaiting&) = delete;

private:
    static DWORD WINAPI Wake(void* self);

    DWORD m_waiter;
    HANDLE m_done = nullptr;
    HANDLE m_waker = nullptr;
    volatile LONG m_posted = 0;
};

#endif
