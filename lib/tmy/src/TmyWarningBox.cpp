#include "TmyWarningBox.h"

namespace {
TmyWarningBoxHandler g_handler = nullptr;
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
