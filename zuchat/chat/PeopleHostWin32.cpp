/*
 * Keeps the program's one host pointer, null until set, unowned.
 */
#include "PeopleHost.h"

namespace {
CPeopleHost* g_host = nullptr;
}

void ZuSetPeopleHost(CPeopleHost* host) { g_host = host; }
CPeopleHost* ZuPeopleHost() { return g_host; }
