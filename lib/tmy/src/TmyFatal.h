#ifndef TMY_FATAL_H
#define TMY_FATAL_H

#include <cstdint>

#if defined(__GNUC__)
#define TMY_PRINTF_FORMAT(format_index, first_arg) \
    __attribute__((format(printf, format_index, first_arg)))
#define TMY_NORETURN __attribute__((noreturn))
#else
#define TMY_PRINTF_FORMAT(format_index, first_arg)
#define TMY_NORETURN
#endif

// Capacities of the warning's text and caption. Longer text is cut at the
// end so it always fits.
enum { TmyLogTextSize = 2048, TmyLogCaptionSize = 256 };

// Shows a warning box whose caption is "<caption> (<timestamp>)" and whose
// text is the printf-formatted message.
void TmyLogMessage(const char* caption, const char* format, ...) TMY_PRINTF_FORMAT(2, 3);

// The two fatal exits: a warning box, then the process ends with code 1.
void TmyAssertFail(int line, const char* sourceFile) TMY_NORETURN;
void TmyOutOfMemory() TMY_NORETURN;

// Ends the process at once with the exit code.
void TmyTerminate(int code) TMY_NORETURN;

// The local time as "%d/%b/%y,%H:%M:%S" in one static buffer that each call
// overwrites.
const char* TmyTimestamp();

// Formatting helpers for traces; each returns one static buffer that the next
// call overwrites. The address is an IPv4 address in network byte order.
const char* TmyFormatIpAddress(std::uint32_t networkOrderAddress);
const char* TmyFormatInt(int value);

#endif
