/*
 * Reads the program's string table, cutting texts at 1023 bytes.
 */
#include <windows.h>

#include "PwStrings.h"

std::string PwLoadString(unsigned id) {
    char buffer[1024];
    int n = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}
