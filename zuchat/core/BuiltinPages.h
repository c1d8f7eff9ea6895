#ifndef ZUCHAT_BUILTIN_PAGES_H
#define ZUCHAT_BUILTIN_PAGES_H

// The three pages the client shows while no community page is available:
// "welcome.htm", "blank.htm" and "error.htm" in the program folder.
#include <string>

extern const char kWelcomePage[];
extern const char kBlankPage[];
extern const char kErrorPage[];

// Writes all three anew when any of them is missing; true when written.
bool WriteBuiltinPages(const std::string& welcomePath, const std::string& blankPath, const std::string& errorPath);

#endif
