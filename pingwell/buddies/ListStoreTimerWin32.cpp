#include "ListStoreTimer.h"

#include <windows.h>

#include "AfxWnd.h"
#include "ListStoreClient.h"

namespace {

void CALLBACK PaceEnded(HWND, UINT, UINT_PTR id, DWORD) {
    // One shot: the store sets a new one when it needs one.
    AfxKillThreadTimer(id);
    if (CListStoreClient* store = CListStoreClient::Current()) store->OnPaceEnd(id);
}

}  // namespace

std::uint32_t ListStoreNow() { return ::GetTickCount(); }

std::uintptr_t ListStoreSetTimer(unsigned ms) { return AfxSetThreadTimer(ms ? ms : 1, PaceEnded); }

void ListStoreKillTimer(std::uintptr_t timer) {
    if (timer) AfxKillThreadTimer(timer);
}

void ListStoreHoldTimers(bool) {}
bool ListStoreTimerWaiting() { return false; }
bool ListStoreRunTimer() { return false; }
