/*
 * Formats a line into a stack buffer of 300 bytes, so the sink must copy what it keeps.
 */
#include "ZuTrace.h"

#include <cstdarg>
#include <cstdio>

namespace {
ZuTraceSink g_sink = nullptr;
}

void ZuSetTraceSink(ZuTraceSink sink) { g_sink = sink; }

void ZuTrace(const char* format, ...) {
    if (!g_sink) return;
    char line[300];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_sink(line);
}
