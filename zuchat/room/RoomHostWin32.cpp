#include "RoomHost.h"

namespace {
CRoomHost* g_host = nullptr;
}

void ZuSetRoomHost(CRoomHost* host) { g_host = host; }
CRoomHost* ZuRoomHost() { return g_host; }

void CRoomHost::ShowMessage(UINT captionId, UINT textId, ...) {
    va_list args;
    va_start(args, textId);
    ShowMessageV(captionId, textId, args);
    va_end(args);
}
