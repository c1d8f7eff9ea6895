/*
 * Posts to the constructing thread from a helper thread until the destructor sets an event, then
 * clears up what it left. The object must end on the thread that built it, because PeekMessageA
 * reads only the caller's queue.
 */
#include "AfxWakeWhileWaiting.h"

namespace {

// Short beside the system's seconds of waiting, long beside a message's work.
const DWORD kWakeMs = 50;

}  // namespace

CAfxWakeWhileWaiting::CAfxWakeWhileWaiting() : m_waiter(::GetCurrentThreadId()) {
    m_done = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (m_done) m_waker = ::CreateThread(nullptr, 0, Wake, this, 0, nullptr);
}

CAfxWakeWhileWaiting::~CAfxWakeWhileWaiting() {
    // Joining the helper first means nothing still uses the event when it is closed, and m_posted
    // is final.
    if (m_waker) {
        ::SetEvent(m_done);
        ::WaitForSingleObject(m_waker, INFINITE);
        ::CloseHandle(m_waker);
    }
    if (m_done) ::CloseHandle(m_done);
    MSG msg;
    for (LONG left = m_posted; left > 0 && ::PeekMessageA(&msg, (HWND)-1, WM_NULL, WM_NULL, PM_REMOVE); --left) {
    }
}

DWORD WINAPI CAfxWakeWhileWaiting::Wake(void* param) {
    CAfxWakeWhileWaiting* self = static_cast<CAfxWakeWhileWaiting*>(param);
    while (::WaitForSingleObject(self->m_done, kWakeMs) == WAIT_TIMEOUT)
        if (::PostThreadMessageA(self->m_waiter, WM_NULL, 0, 0)) ::InterlockedIncrement(&self->m_posted);
    return 0;
}
