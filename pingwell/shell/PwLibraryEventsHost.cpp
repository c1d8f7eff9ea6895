#include "PwLibraryEvents.h"

// The host build has no modal loops: work runs where it is given.
bool PwHasWorkQueue() { return false; }
bool PwQueueWaitingWork(std::function<void()>, const std::string&) { return false; }
void PwDropWaitingWork() {}
void PwInstallWaitingWork() {}
