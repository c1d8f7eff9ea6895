// Messages another thread or program sends or posts to this thread's windows
// carry nothing the windows take on trust. Any program on the desktop can
// post or send any window any message; the system copies the records of its
// own window messages between programs, but not those of its controls, nor
// does it check a timer's procedure, a device context or a drop it did not
// make. So, on the thread that runs the program's windows:
// - a system control (status bar, tab row, list, tree, edit, ...) takes
//   from another thread or program only the control messages that carry no
//   address and touch no item data; its own thread's calls go through as
//   they are;
// - a dialog (the system's property sheets, file choosers and boxes, and
//   the program's own) takes from another thread or program no message
//   between WM_USER and WM_APP, the range the system's dialog procedures
//   read addresses for, but the default button's, a sheet's button press
//   (numbers only) and the private ones the dialog's own message map
//   handles;
// - the messages only the system sends a window from its own thread with a
//   device context, a notification record or a drop (WM_ERASEBKGND,
//   WM_CTLCOLOR..., WM_NOTIFY, WM_PRINT..., WM_DROPFILES) reach no window
//   when they come from anywhere else;
// - a WM_TIMER whose procedure is not one this program set is dropped
//   before the system would call it.
#pragma once

#include <windows.h>

// Starts the refusals on the calling thread, the one that makes the
// program's windows; each control and dialog made on it afterwards is
// guarded.
void AfxRefuseOutsideMessages();

// A timer procedure the program sets (CWnd::SetTimer, AfxSetThreadTimer):
// the system's WM_TIMER for it still runs it.
void AfxNoteTimerProcedure(TIMERPROC proc);

// Whether a message sent to one of the program's own windows came from
// another thread and is one the system only ever sends from this one.
bool AfxRefusedFromOutside(HWND window, UINT message);
