#include "ApiWaitLoop.h"

#include "AfxNestedLoops.h"

bool ClientApiWaitRound() { return AfxPumpOneMessage() != FALSE; }
