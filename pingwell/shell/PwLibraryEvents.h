#ifndef PINGWELL_PW_LIBRARY_EVENTS_H
#define PINGWELL_PW_LIBRARY_EVENTS_H

// The protocol library delivers its events from inside its socket handling.
// A modal loop run there (a message box, a dialog) would dispatch the next
// socket events, timers and commands inside the event still being
// delivered, and a peer could stack one box on another. Work that needs such
// a loop runs once the event has returned, from the program's message
// queue: one piece at a time, in the order given.
#include <functional>
#include <string>

// Whether work given now would wait: an event of the library is being
// delivered and the program has a message queue to wait in (the host
// build has none and runs work at once).
bool PwMustWaitForEvent();

// Runs work now, or once the event being delivered has returned; false
// when it was dropped (the waiting queue is full, or work of the same key,
// not empty, waits already: a peer repeating one message gets the box it
// stands in and one more behind it, not one per message).
bool PwOutsideLibraryEvents(std::function<void()> work, const std::string& key = std::string());

// The target's boxes of library events and the library's own warnings go
// to the shared queue from here on (once, at start).
void PwInstallWaitingWork();

// The platform's part. On the target the work waits in the framework's box
// queue, which both programs share: one piece at a time, at most
// AfxMaxWaitingBoxes waiting, the newest refused past that.
bool PwHasWorkQueue();
bool PwQueueWaitingWork(std::function<void()> work, const std::string& key);

// Drops the work still waiting: what it would serve is going away with
// the library's session.
void PwDropWaitingWork();

#endif
