#ifndef TMY_OWNED_WINDOW_H
#define TMY_OWNED_WINDOW_H

#include <windows.h>

// The programs' own hidden windows (the socket task, the framework's
// queues) are held through a handle for the whole run and end only through
// their owner's DestroyWindow. Any program on the desktop can post a close
// to them, and the system's default answer to one destroys the window,
// leaving the holder posting to a dead handle. Their procedures answer such
// a message 0 before anything else sees it.
inline bool TmyIsOutsideClose(UINT message, WPARAM wParam) {
    return message == WM_CLOSE || (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE);
}

#endif
