/*
 * Passes message requests on to one globally held handler. The pointer is not owned, so the
 * handler has to be replaced or set to null before it goes away; the va_list is valid only during
 * the call.
 */
#include "AppMessages.h"

namespace {
CAppMessages* g_messages = nullptr;
}

void ZuSetAppMessages(CAppMessages* messages) { g_messages = messages; }

void ZuShowMessage(unsigned captionId, unsigned textId, ...) {
    if (!g_messages) return;
    va_list args;
    va_start(args, textId);
    g_messages->ShowMessageV(captionId, textId, args);
    va_end(args);
}

void ZuShowInfoMessage(unsigned captionId, unsigned textId, unsigned thirdId, ...) {
    if (!g_messages) return;
    va_list args;
    va_start(args, thirdId);
    g_messages->ShowInfoMessageV(captionId, textId, thirdId, args);
    va_end(args);
}

void ZuShowTextMessage(int kind, const char* text) {
    if (g_messages) g_messages->ShowTextMessage(kind, text);
}
