/*
 * Decides whether work runs at once in the caller's stack or goes to the platform's queue, whose
 * refusal becomes the result.
 */
#include "PwLibraryEvents.h"

#include <utility>

#include "ClientApi.h"

bool PwMustWaitForEvent() { return PwHasWorkQueue() && ClientApiIsDelivering() != 0; }

bool PwOutsideLibraryEvents(std::function<void()> work, const std::string& key) {
    if (!PwMustWaitForEvent()) {
        work();
        return true;
    }
    return PwQueueWaitingWork(std::move(work), key);
}
