#include "ListStoreTimer.h"

#include <windows.h>

#include "AfxMessageWindow.h"
#include "AfxWnd.h"
#include "ListStoreClient.h"
#include "PwUiTrace.h"

namespace {

// A timer of a message-only window of the store's own: its WM_TIMER
// carries no procedure, which every message loop of the thread lets
// through to the window.
const UINT_PTR kPaceTimer = 1;

// Made on first use on the window thread, kept for the run: the window
// goes with the thread.
CWnd* g_paceWindow = nullptr;

LRESULT CALLBACK PaceProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kPaceTimer) {
        // One shot: the store sets a new one when it needs one.
        if (g_paceWindow) g_paceWindow->KillTimer(kPaceTimer);
        PwUiTrace("Store PaceEnded");
        if (CListStoreClient* store = CListStoreClient::Current()) store->OnPaceEnd(kPaceTimer);
        return 0;
    }
    return ::DefWindowProcA(wnd, message, wParam, lParam);
}

CWnd* PaceWindow() {
    if (!g_paceWindow) {
        HWND wnd = AfxCreateMessageWindow("PwListStorePace", PaceProc);
        if (!wnd) return nullptr;
        g_paceWindow = new CWnd;
        g_paceWindow->Attach(wnd);
    }
    return g_paceWindow;
}

}  // namespace

std::uint32_t ListStoreNow() { return ::GetTickCount(); }

std::uintptr_t ListStoreSetTimer(unsigned ms) {
    CWnd* window = PaceWindow();
    const std::uintptr_t timer = window && window->SetTimer(kPaceTimer, ms ? ms : 1) ? kPaceTimer : 0;
    PwUiTrace("Store AskWaits %u%s", ms, timer ? "" : " now");
    return timer;
}

void ListStoreKillTimer(std::uintptr_t timer) {
    if (timer && g_paceWindow) g_paceWindow->KillTimer(timer);
}

void ListStoreHoldTimers(bool) {}
bool ListStoreTimerWaiting() { return false; }
bool ListStoreRunTimer() { return false; }
