/*
 * Passes each warning to one process-wide handler, or to the platform's box without one, with
 * flags the handler can query meanwhile.
 */
#include "TmyWarningBox.h"

namespace {
TmyWarningBoxHandler g_handler = nullptr;
bool g_final = false;
bool g_kept = false;
}

TmyWarningBoxHandler TmySetWarningBoxHandler(TmyWarningBoxHandler handler) {
    TmyWarningBoxHandler previous = g_handler;
    g_handler = handler;
    return previous;
}

void TmyShowWarningBox(const char* caption, const char* text) {
    if (g_handler)
        g_handler(caption, text);
    else
        TmyShowSystemWarningBox(caption, text);
}

bool TmyWarningEndsProcess() { return g_final; }

void TmyShowFinalWarningBox(const char* caption, const char* text) {
    g_final = true;
    TmyShowWarningBox(caption, text);
    g_final = false;
}

bool TmyWarningIsKept() { return g_kept; }

void TmyShowKeptWarningBox(const char* caption, const char* text) {
    // The flag is up only during the call, so a handler that queues the text must read it before
    // returning.
    g_kept = true;
    TmyShowWarningBox(caption, text);
    g_kept = false;
}
