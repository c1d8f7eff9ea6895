#include "PwLibraryEvents.h"

// The host build has no modal loops: work runs where it is given.
bool PwHasWorkQueue() { return false; }
bool PwPostWaitingWork() { return false; }
