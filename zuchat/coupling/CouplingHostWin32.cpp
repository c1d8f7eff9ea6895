#include "CouplingHost.h"

namespace {
CCouplingHost* g_host = nullptr;
}

void ZuSetCouplingHost(CCouplingHost* host) { g_host = host; }
CCouplingHost* ZuCouplingHost() { return g_host; }
