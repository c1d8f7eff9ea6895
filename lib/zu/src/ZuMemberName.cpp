/*
 * Compares names byte by byte under one shared fold, without locale functions.
 */
#include "ZuMemberName.h"

char ZuFoldNameByte(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string ZuNameKey(const std::string& name) {
    std::string key = name;
    for (char& c : key) c = ZuFoldNameByte(c);
    return key;
}

bool ZuSameName(const std::string& a, const std::string& b) {
    // Folding never changes the length, so unequal sizes already settle it.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ZuFoldNameByte(a[i]) != ZuFoldNameByte(b[i])) return false;
    return true;
}
