#include "PwUiTrace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Afx.h"
#include "AfxMessageBox.h"

namespace {

void AppendLine(const char* variable, std::string line) {
    const char* path = std::getenv(variable);
    if (!path || !*path) return;
    // One request, one line: texts from the network may hold line breaks.
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

int LogMessageBox(HWND, const char* caption, const char* text, UINT type) {
    AppendLine("PINGWELL_BOX_LOG", std::string(caption ? caption : "") + "|" + (text ? text : ""));
    return (type & MB_TYPEMASK) == MB_YESNO || (type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDYES : IDOK;
}

}  // namespace

void PwUiTrace(const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    AppendLine("PINGWELL_UI_LOG", buffer);
}

void PwInstallBoxLog() {
    if (std::getenv("PINGWELL_BOX_LOG")) AfxSetMessageBoxHandler(LogMessageBox);
}
