#ifndef PINGWELL_PW_LIBRARY_EVENTS_H
#define PINGWELL_PW_LIBRARY_EVENTS_H

// The protocol library delivers its events from inside its socket handling.
// A modal loop run there (a message box, a dialog) would dispatch the next
// socket events, timers and commands inside the event still being
// delivered, and a peer could stack one box on another. Work that needs such
// a loop runs once the event has returned, from the program's message
// queue: one piece at a time, in the order given.
#include <cstddef>
#include <functional>

// Pieces of work that may wait at once; past this bound work is dropped,
// so a peer that floods the program cannot grow the queue.
const std::size_t PwMaxWaitingWork = 16;

// Whether work given now would wait: an event of the library is being
// delivered and the program has a message queue to wait in (the host
// build has none and runs work at once).
bool PwMustWaitForEvent();

// Runs work now, or once the event being delivered has returned; false
// when it was dropped (too much waits already).
bool PwOutsideLibraryEvents(std::function<void()> work);

// Drops the work still waiting: what it would serve is going away with
// the library's session.
void PwDropWaitingWork();

// What the program's message queue calls: runs the next waiting piece
// unless one is running (its end hands on to the next).
void PwRunWaitingWork();

// The platform's part: whether work can wait in a message queue, and
// posting the message that calls PwRunWaitingWork (false when it failed).
bool PwHasWorkQueue();
bool PwPostWaitingWork();

#endif
