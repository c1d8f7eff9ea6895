#ifndef AFX_MESSAGEBOX_H
#define AFX_MESSAGEBOX_H

// Every message box of the framework and the programs goes through
// AfxShowMessageBox. A test installs a handler that sees the box and gives
// the answer (IDOK, IDYES, ...) instead of a modal box appearing on screen.
#include <windows.h>

typedef int (*AfxMessageBoxHandler)(HWND owner, const char* caption, const char* text, UINT type);

// Installs handler (null restores real boxes); returns the previous one.
AfxMessageBoxHandler AfxSetMessageBoxHandler(AfxMessageBoxHandler handler);

// Shows text with caption and the MB_* type through the installed handler, or
// as a real message box owned by owner.
int AfxShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// The application's boxes: captioned with its title, owned by the main
// window's active pop-up; routed through CWinApp::DoMessageBox.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = (UINT)-1);

#endif
