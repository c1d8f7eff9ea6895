/*
 * Appends formatted trace lines to the file named by an environment variable, which is read again
 * on each call; unset or empty turns tracing off.
 */
#include "UiTrace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
const char kUiLogVariable[] = "ZUCHAT_UI_LOG";
}

bool ZuUiTraceOn() {
    const char* path = std::getenv(kUiLogVariable);
    return path && *path;
}

void ZuUiTrace(const char* format, ...) {
    const char* path = std::getenv(kUiLogVariable);
    if (!path || !*path) return;
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // One request, one line: texts from the network may hold line breaks.
    std::string line(buffer);
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    // Opening and closing for each line gets it out of the C buffers at once.
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}
