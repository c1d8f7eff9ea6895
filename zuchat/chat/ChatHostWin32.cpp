/*
 * Keeps the one process-wide chat host pointer, null until set.
 */
#include "ChatHost.h"

namespace {
CChatHost* g_host = nullptr;
}

void ZuSetChatHost(CChatHost* host) { g_host = host; }

CChatHost* ZuChatHost() { return g_host; }
