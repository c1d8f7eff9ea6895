/*
 * Keeps the one shared frame pointer, null until set, never deleted here.
 */
#include "BuddyFrameHost.h"

namespace {
IBuddyFrameHost* g_host = nullptr;
}

void PwSetBuddyFrameHost(IBuddyFrameHost* host) { g_host = host; }

IBuddyFrameHost* PwBuddyFrameHost() { return g_host; }
