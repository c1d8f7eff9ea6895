/*
 * Replaces real timers with a number that a test runs by hand, holding at most one waiting timer
 * at a time.
 */
#include "ListStoreTimer.h"

#include <chrono>

#include "ListStoreClient.h"

namespace {
bool g_hold = false;
std::uintptr_t g_waiting = 0;
std::uintptr_t g_last = 0;
}  // namespace

std::uint32_t ListStoreNow() {
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uintptr_t ListStoreSetTimer(unsigned) {
    if (!g_hold) return 0;
    // Counting up first keeps 0 free to mean no timer, and gives each new timer a number of its
    // own.
    g_waiting = ++g_last;
    return g_waiting;
}

void ListStoreKillTimer(std::uintptr_t timer) {
    if (timer && timer == g_waiting) g_waiting = 0;
}

void ListStoreHoldTimers(bool hold) {
    g_hold = hold;
    if (!hold) g_waiting = 0;
}

bool ListStoreTimerWaiting() { return g_waiting != 0; }

bool ListStoreRunTimer() {
    const std::uintptr_t timer = g_waiting;
    if (!timer) return false;
    // Cleared before the call, so a timer set during OnPaceEnd stays waiting.
    g_waiting = 0;
    if (CListStoreClient* store = CListStoreClient::Current()) store->OnPaceEnd(timer);
    return true;
}
