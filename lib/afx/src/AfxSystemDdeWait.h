#ifndef AFX_SYSTEM_DDE_WAIT_H
#define AFX_SYSTEM_DDE_WAIT_H

#include "AfxWakeWhileWaiting.h"
#include "AfxWindowLife.h"

// Held around every wait the system's DDE library does itself: the
// waiting thread is woken to run what other programs send it
// (CAfxWakeWhileWaiting), and the call is marked as a modal wait
// (CModalWait).
class CAfxSystemDdeWait {
private:
    CModalWait m_wait;
    CAfxWakeWhileWaiting m_awake;
};

#endif
