/*
 * Waits once for input, then dispatches queued messages until none is left.
 */
#include <windows.h>

#include "ProbeLoop.h"

void ProbePump(int ms) {
    // New input ends the wait before ms is up.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(ms), QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
