// The resource library loaded once per test program by its file name, as the
// chat client loads it, and its exports looked up by name or ordinal.
#ifndef TESTS_ZURES_ZURESLIBRARY_H
#define TESTS_ZURES_ZURESLIBRARY_H

#include <windows.h>

// The module of "zures.dll", loaded on first use; null when it failed.
HMODULE ZuResModule();

// The export of that name (or ordinal), as the caller's function type.
template <typename Function>
Function ZuResExport(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(ZuResModule(), name)));
}
template <typename Function>
Function ZuResExport(unsigned ordinal) {
    return ZuResExport<Function>(MAKEINTRESOURCEA(ordinal));
}

#endif
