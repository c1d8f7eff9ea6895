#include "AfxBoxQueue.h"
#include "PwLibraryEvents.h"

#include <windows.h>

#include <utility>

#include "ClientApi.h"
#include "PwUiTrace.h"
#include "TmyWarningBox.h"

namespace {

// A box waits while an event of the library is still being delivered (one
// that lets messages through while it waits).
bool OutsideLibraryEvents() { return ClientApiIsDelivering() == 0; }

// The library's own warnings (a broken link) come from inside its socket
// events: they wait in the same queue.
void QueueLibraryWarning(const char* caption, const char* text) {
    if (!AfxQueueLibraryWarning(caption, text, TmyWarningEndsProcess(), TmyWarningIsKept()))
        PwUiTrace("App BoxDropped %.60s", text ? text : "");
}

}  // namespace

void PwInstallWaitingWork() {
    AfxSetBoxQueueGate(OutsideLibraryEvents);
    TmySetWarningBoxHandler(QueueLibraryWarning);
}

bool PwHasWorkQueue() { return true; }

bool PwQueueWaitingWork(std::function<void()> work, const std::string& key) {
    return AfxQueueBox(std::move(work), key);
}

void PwDropWaitingWork() { AfxDropWaitingBoxes(); }
