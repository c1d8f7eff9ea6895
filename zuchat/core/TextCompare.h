#ifndef ZUCHAT_TEXT_COMPARE_H
#define ZUCHAT_TEXT_COMPARE_H

// Settings keys, URLs and paths are compared the way Windows compares them:
// ASCII letters without regard to case, every other byte as it is.
#include <cctype>
#include <string>

inline bool SameCharNoCase(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

inline bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (!SameCharNoCase(text[i], prefix[i])) return false;
    return true;
}

inline bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

// The text without white space at either end.
inline std::string TrimBlanks(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

#endif
