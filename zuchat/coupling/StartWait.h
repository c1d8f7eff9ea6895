#ifndef ZUCHAT_START_WAIT_H
#define ZUCHAT_START_WAIT_H

// Waiting for an outside program a command started: the program's windows
// keep answering meanwhile, but the wait must neither eat a request to quit
// nor let the user start the same command a second time on top of it.
#include <windows.h>

// Dispatches this thread's messages for up to ms milliseconds. False as
// soon as a quit request arrives: it is posted again, so the message loop
// still ends the program once the waiting command has returned.
bool PumpMessagesWhileWaiting(DWORD ms);

// Marks a command as running for the guard's life. A second guard on the
// same flag meanwhile is not entered: that command is refused.
class CStartWaitGuard {
public:
    explicit CStartWaitGuard(bool* running) : m_running(running), m_entered(!*running) { *running = true; }
    ~CStartWaitGuard() {
        if (m_entered) *m_running = false;
    }
    bool Entered() const { return m_entered; }
    CStartWaitGuard(const CStartWaitGuard&) = delete;
    CStartWaitGuard& operator=(const CStartWaitGuard&) = delete;

private:
    bool* m_running;
    bool m_entered;
};

#endif
