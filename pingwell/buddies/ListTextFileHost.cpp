#include <cstdio>

#include "TextFile.h"

// The host has no file dialog: the choice is cancelled.
int CListTextFile::ChooseFile(int, std::string* path) {
    path->clear();
    return 0;
}

int PwReplaceFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 1 : 0;
}
