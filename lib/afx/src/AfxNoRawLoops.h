#ifndef AFX_NO_RAW_LOOPS_H
#define AFX_NO_RAW_LOOPS_H

// Forced into every target-only source of the programs and their libraries
// (never into lib/afx, tests, fuzz targets, benchmarks or tools): the system
// calls that run a message loop inside the caller, or wait on another
// program while this thread takes the messages sent to it, do not compile
// there. The framework marks each such wait (CModalWait), so a window whose
// handler waits in it is neither destroyed nor freed under it; a raw call
// would skip that. Each refused call names the framework call to use.
//
// Two ways of refusing, because some names are also members:
// - A name no framework class or program object uses as a member is
//   poisoned: any later mention of it (a call, a pointer, an alias macro,
//   the system's own macro spelling of it) ends the compile.
// - TrackPopupMenu, MessageBoxA/W and GetMessageA/W are also the names of
//   members (CMenu::TrackPopupMenu, CWnd::MessageBox, a protocol message's
//   GetMessage), which a class's own scope finds first and which stay
//   allowed. For the global function a second declaration, deleted and
//   differing only in a defaulted last parameter, is added: every call of
//   the global name is ambiguous and fails, and the note names the
//   framework call in the extra parameter's type. A pointer to it without
//   a function type fails the same way; one cast to its exact type would
//   not, which is why the other names are poisoned.
//
// SendMessage itself stays allowed: to our own windows it is a plain call
// and the compiler cannot tell whose window a handle is. A send that waits
// on another program goes through AfxSendToOtherProgram, and the calls it
// would be written with otherwise (SendMessageTimeout, a broadcast) are
// poisoned.

// A window's plain delete is out of its callers' reach here as everywhere
// (see CWnd): the class reads the same in every file, program or not.

#include <windows.h>
#include <commdlg.h>
#include <ddeml.h>
#include <prsht.h>
#include <shellapi.h>

// The types whose names the compiler shows beside a refused call.
struct Use_AfxTrackPopupMenu_or_CMenu_TrackPopupMenu {};
struct Use_AfxShowMessageBox_or_CWnd_MessageBox {};
struct Use_AfxPumpOneMessage {};

BOOL TrackPopupMenu(HMENU, UINT, int, int, int, HWND, const RECT*,
                    Use_AfxTrackPopupMenu_or_CMenu_TrackPopupMenu = {}) = delete;
// The runtime's warning box, shown before a program hands its warnings to
// the framework, is the one raw box; its file alone is built without this.
#ifndef AFX_RAW_WARNING_BOX
int MessageBoxA(HWND, LPCSTR, LPCSTR, UINT, Use_AfxShowMessageBox_or_CWnd_MessageBox = {}) = delete;
int MessageBoxW(HWND, LPCWSTR, LPCWSTR, UINT, Use_AfxShowMessageBox_or_CWnd_MessageBox = {}) = delete;
#endif
BOOL GetMessageA(LPMSG, HWND, UINT, UINT, Use_AfxPumpOneMessage = {}) = delete;
// Not a loop, but a rule of the same kind: a window's handler sees only the
// timers the window set through the framework, so every timer is set there
// (CWnd::SetTimer, or AfxSetThreadTimer for one of the thread).
// The runtime's socket task keeps a plain window of its own, below the
// framework; only its file may set timers directly.
#ifndef AFX_RAW_WINDOW_TIMERS
struct Use_CWnd_SetTimer_or_AfxSetThreadTimer {};
struct Use_CWnd_KillTimer_or_AfxKillThreadTimer {};
UINT_PTR SetTimer(HWND, UINT_PTR, UINT, TIMERPROC, Use_CWnd_SetTimer_or_AfxSetThreadTimer = {}) = delete;
BOOL KillTimer(HWND, UINT_PTR, Use_CWnd_KillTimer_or_AfxKillThreadTimer = {}) = delete;
#endif
BOOL GetMessageW(LPMSG, HWND, UINT, UINT, Use_AfxPumpOneMessage = {}) = delete;

// Poisoning a name the system headers define as a macro draws a warning
// each time; this header is the system's interface here, so it is quiet.
#pragma GCC system_header

// A popup menu with its extended parameters: AfxTrackPopupMenu.
#pragma GCC poison TrackPopupMenuEx
// Boxes: AfxShowMessageBox (AfxMessageBox.h) or CWnd::MessageBox.
#pragma GCC poison MessageBoxEx MessageBoxExA MessageBoxExW
#pragma GCC poison MessageBoxIndirect MessageBoxIndirectA MessageBoxIndirectW
// Choosers: AfxGetFileName or CFileDialog; a colour or font chooser would
// come as a framework call first.
#pragma GCC poison GetOpenFileName GetOpenFileNameA GetOpenFileNameW
#pragma GCC poison GetSaveFileName GetSaveFileNameA GetSaveFileNameW
#pragma GCC poison ChooseColor ChooseColorA ChooseColorW ChooseFont ChooseFontA ChooseFontW
// DDE with a peer: AfxDdeClientTransaction, AfxDdeConnect, AfxDdeDisconnect,
// AfxDdeUninitialize. Each sends to the peer and waits for its answer.
#pragma GCC poison DdeClientTransaction DdeConnect DdeConnectList DdeReconnect
#pragma GCC poison DdeDisconnect DdeDisconnectList DdeUninitialize
// Message pumps: AfxPumpMessagesFor, AfxPumpOneMessage, AfxDropQueuedMessages,
// AfxPumpPaintsAndWindow.
#pragma GCC poison DispatchMessage DispatchMessageA DispatchMessageW
#pragma GCC poison PeekMessage PeekMessageA PeekMessageW
// Modal dialogs and property sheets: CDialog::DoModal, CPropertySheet::DoModal.
#pragma GCC poison DialogBox DialogBoxA DialogBoxW DialogBoxParam DialogBoxParamA DialogBoxParamW
#pragma GCC poison DialogBoxIndirect DialogBoxIndirectA DialogBoxIndirectW
#pragma GCC poison DialogBoxIndirectParam DialogBoxIndirectParamA DialogBoxIndirectParamW
#pragma GCC poison PropertySheet PropertySheetA PropertySheetW
// Sends that wait on another program: AfxSendToOtherProgram.
#pragma GCC poison SendMessageTimeout SendMessageTimeoutA SendMessageTimeoutW
#pragma GCC poison BroadcastSystemMessage BroadcastSystemMessageA BroadcastSystemMessageW
// The shell, which may start a program, ask a DDE server or show its own
// box: AfxShellExecute.
#pragma GCC poison ShellExecute ShellExecuteA ShellExecuteW ShellExecuteEx ShellExecuteExA ShellExecuteExW
// An object another program serves (COM's local server) is not refused
// here: its contexts are declared by the COM headers, which would have to
// come first into every source, and those define words (small, hyper,
// interface) that program names use. Calls into one are held in a
// CAfxOtherProgramCall (AfxOtherPrograms.h), which marks the wait.

#endif
