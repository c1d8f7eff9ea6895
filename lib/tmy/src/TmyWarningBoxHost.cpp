#include "TmyWarningBox.h"

#include <cstdio>

// The host has no message boxes; the warning goes to standard error.
void TmyShowSystemWarningBox(const char* caption, const char* text) {
    std::fprintf(stderr, "[%s] %s\n", caption, text);
}
