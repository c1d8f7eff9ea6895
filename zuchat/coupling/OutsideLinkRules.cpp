/*
 * Plain string work for the outside links, with no window or registry calls: cutting up a command
 * list, matching a program name among vendor keys already read, and building a command line.
 */
#include "OutsideLinkRules.h"

#include <cctype>

#include "TmyCommandLine.h"

std::vector<std::string> SplitSlideCommands(const std::string& list) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // "a;;b" gives "a" and "b": start goes 0, 2, 3 and then 5, past the size of 4, which ends the
    // loop.
    while (start <= list.size() && pieces.size() < kMaxSlideCommands) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) pieces.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

static bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // tolower takes unsigned char values or EOF, so a negative char has to be cast first.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

bool FindProgramKey(const std::vector<CVendorKey>& vendors, const std::string& name, std::string* vendor,
                    std::string* program) {
    for (const CVendorKey& each : vendors) {
        if (!each.opened) return false;
        for (const std::string& key : each.programs) {
            if (SameName(key, name)) {
                *vendor = each.name;
                *program = key;
                return true;
            }
        }
    }
    return false;
}

std::string ConferenceCommandLine(const std::string& path, const std::string& program) {
    return TmyQuoteArgument(path + program + ".exe", true) + "  /ready";
}
