#include "TmyFatal.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "TmyWarningBox.h"

namespace {

void ShowMessage(bool final, const char* caption, const char* format, va_list args) {
    // vsnprintf cuts over-long text at the buffer's end, so neither buffer is
    // ever written past; a cut text still ends in a terminator.
    char text[TmyLogTextSize];
    int written = std::vsnprintf(text, sizeof text, format, args);
    if (written < 0)
        text[0] = '\0';

    char fullCaption[TmyLogCaptionSize];
    written = std::snprintf(fullCaption, sizeof fullCaption, "%s (%s)", caption, TmyTimestamp());
    if (written < 0)
        fullCaption[0] = '\0';

    if (final)
        TmyShowFinalWarningBox(fullCaption, text);
    else
        TmyShowWarningBox(fullCaption, text);
}

// The box of a fatal error is shown before the process ends.
void ShowFinalMessage(const char* caption, const char* format, ...) {
    va_list args;
    va_start(args, format);
    ShowMessage(true, caption, format, args);
    va_end(args);
}

}  // namespace

void TmyLogMessage(const char* caption, const char* format, ...) {
    va_list args;
    va_start(args, format);
    ShowMessage(false, caption, format, args);
    va_end(args);
}

void TmyAssertFail(int line, const char* sourceFile) {
    ShowFinalMessage("Runtime error", "Line %d, File `%s'.%cProcess terminated.", line, sourceFile, '\n');
    TmyTerminate(1);
}

void TmyOutOfMemory() {
    ShowFinalMessage("Memory exception", "Out of virtual memory.%cProcess terminated.", '\n');
    TmyTerminate(1);
}

void TmyTerminate(int code) {
    // Nothing may run after a fatal error: no destructors, no exit handlers
    // that could touch the state that just failed.
    std::fflush(nullptr);
    std::_Exit(code);
}

const char* TmyTimestamp() {
    static char buffer[30];
    std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local || !std::strftime(buffer, sizeof buffer, "%d/%b/%y,%H:%M:%S", local))
        buffer[0] = '\0';
    return buffer;
}

const char* TmyFormatIpAddress(std::uint32_t networkOrderAddress) {
    static char buffer[16];
    // Network order means the first octet is the first byte in memory.
    std::uint32_t address = networkOrderAddress;
    unsigned char octets[4];
    std::memcpy(octets, &address, 4);
    std::snprintf(buffer, sizeof buffer, "%u.%u.%u.%u", octets[0], octets[1], octets[2], octets[3]);
    return buffer;
}

const char* TmyFormatInt(int value) {
    static char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}
