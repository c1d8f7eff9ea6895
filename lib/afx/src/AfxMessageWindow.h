#ifndef AFX_MESSAGE_WINDOW_H
#define AFX_MESSAGE_WINDOW_H

#include <windows.h>

// A message-only window of the calling thread, of a class of its own
// (registered on first use) with proc as its window procedure: what the
// framework's queues post their own messages to. Null when it could not
// be made. A close posted from outside never reaches proc: the window ends
// only through its owner's DestroyWindow.
HWND AfxCreateMessageWindow(const char* className, WNDPROC proc);

#endif
