#ifndef PINGWELL_LIST_STORE_TIMER_H
#define PINGWELL_LIST_STORE_TIMER_H

// The clock and the one-shot timer the list storage paces its uploads by:
// the system's on the target; on the host a stand-in whose timers its
// tests run themselves.
#include <cstdint>

// Milliseconds of a steady clock that wraps.
std::uint32_t ListStoreNow();
// Calls CListStoreClient::OnPaceEnd of the current store once, about ms
// from now; 0 when no timer could be set.
std::uintptr_t ListStoreSetTimer(unsigned ms);
void ListStoreKillTimer(std::uintptr_t timer);

// The host's stand-in: with holding off (the start) no timer is set, so
// an ask is answered at once; with it on, a timer waits until its test
// runs it (ListStoreRunTimer: false when none was waiting).
void ListStoreHoldTimers(bool hold);
bool ListStoreTimerWaiting();
bool ListStoreRunTimer();

#endif
