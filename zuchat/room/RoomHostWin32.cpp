/*
 * Keeps one host pointer, not owned here, null until set.
 */
#include "RoomHost.h"

namespace {
CRoomHost* g_host = nullptr;
}

void ZuSetRoomHost(CRoomHost* host) { g_host = host; }
CRoomHost* ZuRoomHost() { return g_host; }
