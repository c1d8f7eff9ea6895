#ifndef PINGWELL_URL_LAUNCHER_RULES_H
#define PINGWELL_URL_LAUNCHER_RULES_H

// Window-free rules of the URL launcher: which library the registered
// ".url" handler runs, and where the program's own shortcut file goes.
#include <string>

// The library named by an open command "rundll32.exe LIBRARY,ENTRY ...":
// the text after the first word up to the first ","; empty when the first
// word is not rundll32.exe (any case) or no library is named.
std::string UrlHandlerLibrary(const std::string& command);

// The program's path with its extension replaced by "url"; the fallback
// when the path is empty.
std::string ShortcutPathFor(const std::string& programPath);

extern const char kFallbackShortcutPath[];

#endif
