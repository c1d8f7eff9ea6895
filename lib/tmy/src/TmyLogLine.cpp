/*
 * Appends single-line records to a file named by an environment variable; when the variable is
 * unset or empty, or the file won't open, the line is silently dropped.
 */
#include "TmyLogLine.h"

#include <cstdio>
#include <cstdlib>

void TmyFoldLineBreaks(char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if (text[i] == '\r' || text[i] == '\n') text[i] = ' ';
}

// Each break character becomes one space, so the length stays the same and "\r\n" leaves two
// spaces.
std::string TmyLogLineText(std::string line) {
    TmyFoldLineBreaks(&line[0], line.size());
    return line;
}

void TmyAppendLogLine(const char* variable, const std::string& line) {
    const char* path = variable ? std::getenv(variable) : nullptr;
    if (!path || !*path) return;
    if (std::FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", TmyLogLineText(line).c_str());
        std::fclose(f);
    }
}
