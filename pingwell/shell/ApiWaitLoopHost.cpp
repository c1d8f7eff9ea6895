#include "ApiWaitLoop.h"

#include "TmySocketTaskHost.h"

bool ClientApiWaitRound() {
    TmyRunSocketEvents(20);
    return true;
}
