/*
 * Pumps window messages for maxMs and turns the BOOL into bool.
 */
#include "ApiWaitLoop.h"

#include "AfxNestedLoops.h"

bool ClientApiWaitRound(unsigned maxMs) { return AfxPumpMessagesFor(maxMs) != FALSE; }
