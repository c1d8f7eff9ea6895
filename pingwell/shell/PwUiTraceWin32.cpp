/*
 * Formats trace lines for one log and, when PINGWELL_BOX_LOG is set, replaces message boxes with a
 * logged answer.
 */
#include "PwUiTrace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Afx.h"
#include "AfxMessageBox.h"
#include "TmyLogLine.h"

namespace {

int LogMessageBox(HWND, const char* caption, const char* text, UINT type) {
    TmyAppendLogLine("PINGWELL_BOX_LOG", std::string(caption ? caption : "") + "|" + (text ? text : ""));
    // The mask strips icon and modality flags, so MB_YESNO | MB_ICONQUESTION still counts as a
    // yes-no box.
    return (type & MB_TYPEMASK) == MB_YESNO || (type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDYES : IDOK;
}

}  // namespace

void PwUiTrace(const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    // Cuts a line at 2047 characters, always terminated.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    TmyAppendLogLine("PINGWELL_UI_LOG", buffer);
}

void PwInstallBoxLog() {
    if (std::getenv("PINGWELL_BOX_LOG")) AfxSetMessageBoxHandler(LogMessageBox);
}
