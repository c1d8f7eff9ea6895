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
    // Whole, however long: the people list's rows of a crowded place run
    // to many kilobytes and a reader wants the last of them.
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line(length > 0 ? (size_t)length : 0, '\0');
    if (length > 0) std::vsnprintf(&line[0], line.size() + 1, format, again);
    va_end(again);
    // One request, one line: texts from the network may hold line breaks.
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}
