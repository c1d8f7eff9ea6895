#include "PwLibraryEvents.h"

#include <deque>
#include <utility>

#include "ClientApi.h"

namespace {

std::deque<std::function<void()>> g_waiting;
bool g_posted = false;
bool g_running = false;

void PostNext() {
    // One message on its way at a time, whatever the number waiting.
    if (g_waiting.empty() || g_posted || g_running) return;
    g_posted = PwPostWaitingWork();
}

}  // namespace

bool PwMustWaitForEvent() { return PwHasWorkQueue() && ClientApiIsDelivering() != 0; }

bool PwOutsideLibraryEvents(std::function<void()> work) {
    if (!PwMustWaitForEvent()) {
        work();
        return true;
    }
    if (g_waiting.size() >= PwMaxWaitingWork) return false;
    g_waiting.push_back(std::move(work));
    PostNext();
    return true;
}

void PwDropWaitingWork() { g_waiting.clear(); }

void PwRunWaitingWork() {
    g_posted = false;
    if (g_running || g_waiting.empty()) return;
    std::function<void()> work = std::move(g_waiting.front());
    g_waiting.pop_front();
    g_running = true;
    work();
    g_running = false;
    PostNext();
}
