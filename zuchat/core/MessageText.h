#ifndef ZUCHAT_MESSAGE_TEXT_H
#define ZUCHAT_MESSAGE_TEXT_H

// The text of the application's message boxes: a prefix string, ": " only
// when the prefix is longer than two characters (string 199 is one blank,
// so it shows the second text alone), then the message.
#include <cstdarg>
#include <string>

std::string BuildMessageFormat(const std::string& first, const std::string& second,
                               const std::string& third = std::string());
// printf-style formatting into a buffer of the format's length + 1024
// characters; a longer result is cut, never overrun.
std::string FormatMessageText(const std::string& format, va_list args);

#endif
