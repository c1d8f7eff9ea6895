#include "TmyFatal.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "TmyWarningBox.h"

void TmyLogMessage(const char* caption, const char* format, ...) {
    // vsnprintf cuts over-long text at the buffer's end, so neither buffer is
    // ever written past; a cut text still ends in a terminator.
    char text[TmyLogTextSize];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (written < 0)
        text[0] = '\0';

    char fullCaption[TmyLogCaptionSize];
    written = std::snprintf(fullCaption, sizeof fullCaption, "%s (%s)", caption, TmyTimestamp());
    if (written < 0)
        fullCaption[0] = '\0';

    TmyShowWarningBox(fullCaption, text);
}

void TmyAssertFail(int line, const char* sourceFile) {
    TmyLogMessage("Runtime error", "Line %d, File `%s'.%cProcess terminated.", line, sourceFile, '\n');
    TmyTerminate(1);
}

void TmyOutOfMemory() {
    TmyLogMessage("Memory exception", "Out of virtual memory.%cProcess terminated.", '\n');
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
