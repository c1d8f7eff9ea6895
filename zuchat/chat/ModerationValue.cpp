/*
 * Reads typed minutes and limits them by command and moderator.
 */
#include "ModerationValue.h"

std::uint32_t ZuModerationValue(int kind, std::uint32_t minutes, bool communityOne, std::uint32_t localSubtype) {
    if (communityOne) return 0;
    const bool mayExceed = localSubtype == 272 || localSubtype == 274;
    // For other subtypes a gag of 60 becomes 24, while an eject keeps 60.
    if ((kind == ZuModerationGag || kind == ZuModerationAvatar) && !mayExceed && minutes > 24) return 24;
    return minutes;
}

bool ZuParseDurationMinutes(const char* text, std::uint32_t* minutes) {
    if (!text) return false;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p < '0' || *p > '9') return false;
    std::uint64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (std::uint64_t)(*p - '0');
        // Checked after each digit, so the 64-bit value stays below 2^36 and cannot wrap.
        if (value > 0xFFFFFFFFu) return false;
        ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    if (*p) return false;
    *minutes = (std::uint32_t)value;
    return true;
}
