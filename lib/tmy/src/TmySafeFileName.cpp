/*
 * Turns outside text into a single file name by replacing reserved characters, trimming the end,
 * disarming device names and limiting the length, in that order.
 */
#include "TmySafeFileName.h"

#include <cctype>

namespace {

// Only a is raised to upper case, so b must be given in upper case.
bool SameNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::toupper((unsigned char)a[i]) != (unsigned char)b[i]) return false;
    return i == a.size() && !b[i];
}

bool IsReserved(char c) {
    unsigned char u = (unsigned char)c;
    if (u < 0x20 || u == 0x7f) return true;
    switch (c) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|': return true;
    default: return false;
    }
}

void DropTrailingDotsAndBlanks(std::string* name) {
    while (!name->empty() && (name->back() == '.' || name->back() == ' ')) name->pop_back();
}

}  // namespace

bool TmyIsDeviceFileName(const std::string& name) {
    // Without a dot, find gives npos and the whole name is the base. "nul .txt" becomes "nul" once
    // its blank is dropped.
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"};
    for (const char* device : devices)
        if (SameNoCase(base, device)) return true;
    // Exactly one character may follow the port name, so "COM10" is no device here.
    if (base.size() != 4 || !(SameNoCase(base.substr(0, 3), "COM") || SameNoCase(base.substr(0, 3), "LPT")))
        return false;
    // Windows takes the superscript digits one, two and three of the ANSI
    // code page for ports too.
    const unsigned char digit = (unsigned char)base[3];
    return (digit >= '0' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

std::string TmySafeFileName(const std::string& name, char replacement) {
    std::string safe;
    safe.reserve(name.size());
    for (char c : name) {
        if (!IsReserved(c))
            safe += c;
        else if (replacement)
            safe += replacement;
    }
    DropTrailingDotsAndBlanks(&safe);
    if (safe.empty()) return safe;
    // Tested after the replacing, since dropping characters can create a device name: "C:ON"
    // becomes "CON", then "_CON".
    if (TmyIsDeviceFileName(safe)) safe.insert(0, "_");
    if (safe.size() > 255) {
        safe.resize(255);
        // The cut can leave a dot or blank at the new end.
        DropTrailingDotsAndBlanks(&safe);
    }
    return safe;
}
