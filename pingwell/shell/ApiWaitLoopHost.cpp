/*
 * Runs socket events in rounds capped at 20 ms, never reporting quit.
 */
#include "ApiWaitLoop.h"

#include "TmySocketTaskHost.h"

bool ClientApiWaitRound(unsigned maxMs) {
    TmyRunSocketEvents(maxMs < 20 ? int(maxMs) : 20);
    return true;
}
