#include "AfxNestedLoops.h"

#include <dde.h>

#include "AfxInside.h"
#include "AfxSystemDdeWait.h"
#include "AfxWindowLife.h"
#include "AfxWnd.h"

namespace {

// The window owning the popup menu open now, so that closing it ends the
// menu (one menu tracks at a time).
thread_local HWND t_menuOwner = nullptr;

BOOL RunMessage(const MSG& msg) {
    if (msg.message == WM_QUIT) {
        ::PostQuitMessage((int)msg.wParam);
        return FALSE;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
    return TRUE;
}

}  // namespace

UINT AfxTrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner, LPCRECT rect) {
    if (!menu) return 0;
    HWND outer = t_menuOwner;
    t_menuOwner = owner;
    UINT chosen;
    {
        CModalWait wait;
        chosen = (UINT)::TrackPopupMenu(menu, flags, x, y, 0, owner, rect);
    }
    t_menuOwner = outer;
    // The owner is looked up again by its handle: a gone window's object is
    // not read.
    if (owner && !::IsWindow(owner)) return 0;
    CWnd* wnd = owner ? CWnd::FromHandlePermanent(owner) : nullptr;
    if (wnd && wnd->IsClosing()) return 0;
    return chosen;
}

void AfxEndMenuOf(HWND window) {
    if (!t_menuOwner || !window) return;
    if (t_menuOwner == window || AfxIsInside(window, t_menuOwner)) ::EndMenu();
}

HDDEDATA AfxDdeClientTransaction(LPBYTE data, DWORD size, HCONV conversation, HSZ item, UINT format, UINT type,
                                 DWORD timeout, LPDWORD result) {
    if (timeout == TIMEOUT_ASYNC)
        return ::DdeClientTransaction(data, size, conversation, item, format, type, timeout, result);
    CAfxSystemDdeWait wait;
    return ::DdeClientTransaction(data, size, conversation, item, format, type, timeout, result);
}

BOOL AfxWaitForDdeAnswer(const bool& done, DWORD ms) {
    CModalWait wait;
    const DWORD begin = ::GetTickCount();
    for (;;) {
        MSG msg;
        // Peeking runs the sent messages whatever the filter; of the posted
        // ones only the DDE messages run, as in the system's own wait.
        while (!done && ::PeekMessageA(&msg, nullptr, WM_DDE_FIRST, WM_DDE_LAST, PM_REMOVE)) ::DispatchMessageA(&msg);
        if (done) return TRUE;
        const DWORD spent = ::GetTickCount() - begin;
        if (spent >= ms) return FALSE;
        const DWORD left = ms - spent;
        // A wake for a message already seen does not come again: a short
        // wait each round looks anew.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 50 ? left : 50, QS_POSTMESSAGE | QS_SENDMESSAGE);
    }
}

BOOL AfxPumpMessagesFor(DWORD ms) {
    CModalWait wait;
    const DWORD begin = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!RunMessage(msg)) return FALSE;
        const DWORD spent = ::GetTickCount() - begin;
        if (spent >= ms) return TRUE;
        const DWORD left = ms - spent;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 50 ? left : 50, QS_ALLINPUT);
    }
}

BOOL AfxPumpMessagesUntil(HANDLE event, DWORD ms) {
    CModalWait wait;
    const DWORD begin = ::GetTickCount();
    for (;;) {
        // What it waits for is looked at before every message, and after
        // the last: a wake by a message says nothing of the event.
        if (::WaitForSingleObject(event, 0) == WAIT_OBJECT_0) return TRUE;
        MSG msg;
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!RunMessage(msg)) return FALSE;
            continue;
        }
        const DWORD spent = ::GetTickCount() - begin;
        if (spent >= ms) return FALSE;
        const DWORD left = ms - spent;
        // A wake for a message already seen does not come again: a short
        // wait each round looks anew.
        ::MsgWaitForMultipleObjects(1, &event, FALSE, left < 50 ? left : 50, QS_ALLINPUT);
    }
}

BOOL AfxPumpOneMessage() {
    CModalWait wait;
    MSG msg;
    const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
        ::PostQuitMessage(got == 0 ? (int)msg.wParam : 0);
        return FALSE;
    }
    return RunMessage(msg);
}

void AfxPumpPaintsAndWindow(HWND window, int max) {
    CModalWait wait;
    MSG msg;
    // A window that never validates keeps giving WM_PAINT: a round runs a
    // bounded number.
    for (int n = 0; n < max && ::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++n)
        ::DispatchMessageA(&msg);
    for (int n = 0; n < max && window && ::IsWindow(window) && ::PeekMessageA(&msg, window, 0, 0, PM_REMOVE); ++n)
        ::DispatchMessageA(&msg);
}

int AfxDropQueuedMessages(HWND window, UINT first, UINT last, int max) {
    CModalWait wait;
    MSG msg;
    int dropped = 0;
    while (dropped < max && ::PeekMessageA(&msg, window, first, last, PM_REMOVE)) {
        // A quit taken off the queue is put back for the loop that ends on it.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        ++dropped;
    }
    return dropped;
}
