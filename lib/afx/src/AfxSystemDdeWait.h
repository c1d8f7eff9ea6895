#ifndef AFX_SYSTEM_DDE_WAIT_H
#define AFX_SYSTEM_DDE_WAIT_H

#include <windows.h>

#include "AfxWindowLife.h"

// The system's own wait in a DDE call (a synchronous transaction, a
// disconnect waiting for the peer's terminate, an instance's end) wakes
// only for posted messages, and runs the messages other programs send to
// this thread only when it wakes. A peer that sends to us before it
// answers (opening a conversation of its own, reading one of our windows)
// would wait on us while we wait on it, until the system gave up seconds
// later. While one of these is held, a helper thread posts this thread an
// empty message at short intervals: each wakes the system's wait, whose
// look at the queue runs what was sent meanwhile. The empty messages left
// over are taken off the queue when the call has returned.
//
// It also marks the call as a modal wait (CModalWait).
class CAfxSystemDdeWait {
public:
    CAfxSystemDdeWait();
    ~CAfxSystemDdeWait();
    CAfxSystemDdeWait(const CAfxSystemDdeWait&) = delete;
    CAfxSystemDdeWait& operator=(const CAfxSystemDdeWait&) = delete;

private:
    static DWORD WINAPI Wake(void* self);

    CModalWait m_wait;
    DWORD m_waiter;
    HANDLE m_done = nullptr;
    HANDLE m_waker = nullptr;
    volatile LONG m_posted = 0;
};

#endif
