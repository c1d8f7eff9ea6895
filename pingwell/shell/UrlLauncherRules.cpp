/*
 * Picks the library out of a rundll32 open command and derives the path of the program's shortcut
 * file, by text rules alone, without touching registry or disk.
 */
#include "UrlLauncherRules.h"

const char kFallbackShortcutPath[] = "c:\\kinlink.url";

namespace {

std::string Lower(std::string text) {
    // Changes ASCII letters only, whatever the locale.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return text;
}

std::string Trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string UrlHandlerLibrary(const std::string& command) {
    std::string text = Trimmed(command);
    std::size_t end = text.find_first_of(" \t");
    // A command of a single word names no library.
    if (end == std::string::npos) return std::string();
    if (Lower(text.substr(0, end)) != "rundll32.exe") return std::string();
    std::string rest = Trimmed(text.substr(end));
    std::size_t comma = rest.find(',');
    if (comma == std::string::npos) return std::string();
    return Trimmed(rest.substr(0, comma));
}

std::string ShortcutPathFor(const std::string& programPath) {
    if (programPath.empty()) return kFallbackShortcutPath;
    std::size_t slash = programPath.find_last_of("\\/");
    std::size_t dot = programPath.find_last_of('.');
    // In "c:\my.apps\tool" the last dot belongs to the folder, so ".url" is appended;
    // "c:\tool.exe" becomes "c:\tool.url".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return programPath + ".url";
    return programPath.substr(0, dot + 1) + "url";
}
