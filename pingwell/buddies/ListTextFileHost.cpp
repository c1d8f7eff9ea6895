#include <cstdio>

#include "TextFile.h"

// The host has no file dialog: the choice is cancelled.
int CListTextFile::ChooseFile(int, std::string* path) {
    path->clear();
    return 0;
}

const char* PwTextLineBreak() { return "\n"; }
