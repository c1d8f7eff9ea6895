/*
 * Joins the parts of a message into one text and fills in a printf-style format with its
 * arguments.
 */
#include "MessageText.h"

#include <cstdio>
#include <vector>

std::string BuildMessageFormat(const std::string& first, const std::string& second, const std::string& third) {
    std::string text = first;
    if (first.size() > 2) text += ": ";
    return text + second + third;
}

std::string FormatMessageText(const std::string& format, va_list args) {
    std::vector<char> buffer(format.size() + 1024, '\0');
    int written = std::vsnprintf(buffer.data(), buffer.size(), format.c_str(), args);
    // A negative count means the formatting failed, which gives an empty text.
    if (written < 0) return std::string();
    return std::string(buffer.data());
}
