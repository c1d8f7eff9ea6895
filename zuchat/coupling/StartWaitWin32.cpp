/*
 * Hands the timed wait to AfxPumpMessagesFor and turns its BOOL into a bool.
 */
#include "StartWait.h"

#include "AfxNestedLoops.h"

bool PumpMessagesWhileWaiting(DWORD ms) { return AfxPumpMessagesFor(ms) != FALSE; }
