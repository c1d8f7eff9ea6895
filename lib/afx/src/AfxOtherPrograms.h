#ifndef AFX_OTHER_PROGRAMS_H
#define AFX_OTHER_PROGRAMS_H

#include <windows.h>
#include <ddeml.h>

#include "AfxWindowLife.h"

// Waits on another program. While this thread waits for another program's
// answer, the system runs the messages other programs send to it (a DDE
// peer's, WM_COPYDATA) and COM runs a loop of its own: each call below is
// marked as a modal wait (CModalWait), as a box is, so a window whose
// handler waits in it is neither destroyed nor freed under it. Programs
// call these, never the system calls (AfxNoRawLoops.h refuses those).

// Sends message to target, a window of another program, and waits at most
// timeoutMs for it (flags: SMTO_*). FALSE when it was not delivered or
// timed out; result receives the answer when given.
BOOL AfxSendToOtherProgram(HWND target, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                           DWORD_PTR* result = nullptr);

// Asks the shell to carry out verb on file (it may start a program, ask a
// DDE server or open a document), without the shell's own error box. TRUE
// when the shell did.
BOOL AfxShellExecute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);

// A DDE conversation's start and end, and an instance's end (which ends
// its conversations): each waits on the peers' answers. The end's waits
// take what other programs send meanwhile (CAfxSystemDdeWait); the start
// sends to every program's windows, which takes it anyway.
HCONV AfxDdeConnect(DWORD instance, HSZ service, HSZ topic, PCONVCONTEXT context);
BOOL AfxDdeDisconnect(HCONV conversation);
BOOL AfxDdeUninitialize(DWORD instance);

// A call into an object another program serves (an out-of-process COM
// server), from its creation to its last call: hold one around each.
// Contexts() names the server contexts that reach one.
class CAfxOtherProgramCall {
public:
    CAfxOtherProgramCall() = default;
    // inProcess with the local server added: an in-process server is taken
    // first, another program's when there is none.
    DWORD Contexts(DWORD inProcess) const;

private:
    CModalWait m_wait;
};

#endif
