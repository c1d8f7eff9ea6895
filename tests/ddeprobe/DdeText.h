#ifndef TESTS_DDEPROBE_DDE_TEXT_H
#define TESTS_DDEPROBE_DDE_TEXT_H

// How the DDE peers of the tests write what they were sent into their
// logs: data as hex pairs, string handles as their text.
#include <windows.h>

#include <ddeml.h>

#include <cstdio>
#include <string>

// The bytes as lower-case hex pairs; empty for none.
inline std::string HexBytes(const BYTE* data, DWORD size) {
    std::string out;
    char two[3];
    for (DWORD i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", data[i]);
        out += two;
    }
    return out;
}

// A string handle's text in that DDEML instance.
inline std::string HszText(DWORD instance, HSZ handle) {
    char text[512] = {};
    DdeQueryStringA(instance, handle, text, sizeof text, CP_WINANSI);
    return text;
}

#endif
