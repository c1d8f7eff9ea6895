/*
 * Keeps the program's one coupling host, which it does not own, and passes put-off work to it.
 */
#include "CouplingHost.h"

namespace {
CCouplingHost* g_host = nullptr;
}

void ZuSetCouplingHost(CCouplingHost* host) { g_host = host; }
CCouplingHost* ZuCouplingHost() { return g_host; }

void ZuRunOutsideCallback(std::function<void()> work) {
    if (g_host)
        g_host->RunOutsideCallback(std::move(work));
    else
        work();
}
