#ifndef AFX_NESTED_LOOPS_H
#define AFX_NESTED_LOOPS_H

#include <windows.h>
#include <commdlg.h>
#include <ddeml.h>

// The nested message loops the framework does not run itself: a popup
// menu's tracking, the system's file chooser, a synchronous DDE transaction
// and a wait that pumps messages. Each marks its loop as a modal call, so a
// window whose handler waits in it is neither destroyed nor freed under it
// (see CModalWait). Programs call these, never the system calls directly.

// Tracks a popup menu owned by owner. Answers the chosen command (with
// TPM_RETURNCMD) or the system's result, and 0 when the owner window went
// or began closing while the menu was open: nothing chosen then reaches it.
UINT AfxTrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner, LPCRECT rect = nullptr);

// Ends the popup menu open now when window or a window inside it (a
// child, an owned popup: AfxIsInside) owns it.
void AfxEndMenuOf(HWND window);

// The system's open (open TRUE) or save chooser over ofn; a test's handler
// (AfxSetFileDialogHandler) answers instead when one is installed. TRUE
// when a file was chosen.
BOOL AfxGetFileName(BOOL open, OPENFILENAMEA* ofn);

// A DDE client transaction; a synchronous one (any time-out but
// TIMEOUT_ASYNC) waits in a nested loop, which takes what other programs
// send meanwhile (CAfxSystemDdeWait).
HDDEDATA AfxDdeClientTransaction(LPBYTE data, DWORD size, HCONV conversation, HSZ item, UINT format, UINT type,
                                 DWORD timeout, LPDWORD result);

// Waits at most ms milliseconds for done, an asynchronous DDE transaction's
// answer that the program's DDE callback sets. Meanwhile it runs what the
// system's own wait for a synchronous one leaves waiting under Wine: the
// messages other programs send (a peer opening a conversation, a window
// read from another program), besides every DDE message. A peer that sends
// to this thread while it waits for this thread's answer, as a busy
// browser does, is then not left waiting on each other until a time-out.
// TRUE when done was set.
BOOL AfxWaitForDdeAnswer(const bool& done, DWORD ms);

// Runs this thread's messages for ms milliseconds. FALSE when the program
// was told to quit (the quit message is posted again for the outer loop).
BOOL AfxPumpMessagesFor(DWORD ms);

// Runs this thread's messages until event is signalled or ms milliseconds
// passed. TRUE when it was signalled; FALSE on the time limit or when the
// program was told to quit (the quit message is posted again for the outer
// loop).
BOOL AfxPumpMessagesUntil(HANDLE event, DWORD ms);

// Waits for one message of this thread and runs it. FALSE when it was the
// quit message (posted again for the outer loop).
BOOL AfxPumpOneMessage();

// Runs the queued paints and at most max of window's own messages, without
// waiting: a start-up wait that lets nothing else in yet.
void AfxPumpPaintsAndWindow(HWND window, int max);

// Takes at most max queued messages first..last of window (null: any
// window of this thread) off the queue without running them, and without
// waiting; answers how many. Messages other programs send (WM_COPYDATA, a
// DDE peer's) are run inside, as in any wait for messages: a handler
// calling it waits in a nested loop.
int AfxDropQueuedMessages(HWND window, UINT first, UINT last, int max);

#endif
