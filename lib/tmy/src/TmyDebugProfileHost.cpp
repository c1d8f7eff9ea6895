/*
 * Looks up one integer in an .ini file, opening and reading the file afresh on each call, so no
 * state is kept between lookups. Lines are assembled, trimmed and matched against the section and
 * then the key, and the first match ends the search. The default comes back when the file won't
 * open or no key matches, but a key whose value has no digits gives 0.
 */
#include "TmyDebugProfile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// A small reader of the .ini format as Windows reads private profiles:
// "[section]" lines, "key=value" lines, names compared without case, white
// space around names and values ignored, the integer taken from the value's
// leading digits (0 when there are none).

namespace {

std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

bool SameName(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b))
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Stops at the first character that isn't a digit, so "-12abc" gives -12 and "abc" gives 0.
int LeadingInteger(const std::string& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        negative = value[i++] == '-';
    long long result = 0;
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) {
        result = result * 10 + (value[i] - '0');
        if (result > 0xffffffffLL)
            result = 0xffffffffLL;  // saturate rather than overflow
    }
    return static_cast<int>(static_cast<unsigned>(negative ? -result : result));
}

}  // namespace

int TmyReadProfileInt(const char* file, const char* section, const char* key, int defaultValue) {
    std::FILE* stream = std::fopen(file, "r");
    if (!stream)
        return defaultValue;
    int result = defaultValue;
    bool inSection = false;
    std::string line;
    char chunk[256];
    bool found = false;
    while (!found && std::fgets(chunk, sizeof chunk, stream)) {
        line += chunk;
        // fgets delivers at most 255 characters at a time, so a longer line arrives in pieces and
        // is complete once its newline is there; the feof test admits a last line without one.
        if (line.empty() || (line.back() != '\n' && !std::feof(stream)))
            continue;  // the rest of a long line follows
        std::string text = Trim(line);
        line.clear();
        if (text.empty() || text[0] == ';')
            continue;
        if (text[0] == '[') {
            std::size_t close = text.find(']');
            // Each header sets the flag afresh, so one with another name or no closing bracket
            // ends the section. In "[ Debug ]" close is 8, and substr(1, 7) is trimmed to "Debug".
            inSection = close != std::string::npos && SameName(Trim(text.substr(1, close - 1)), section);
            continue;
        }
        std::size_t equals = text.find('=');
        if (!inSection || equals == std::string::npos)
            continue;
        if (SameName(Trim(text.substr(0, equals)), key)) {
            result = LeadingInteger(Trim(text.substr(equals + 1)));
            found = true;
        }
    }
    std::fclose(stream);
    return result;
}

const char* TmyDefaultDebugSettingsFile() {
    const char* path = std::getenv("TMYDEBUG_INI");
    return path && *path ? path : "TMYDEBUG.INI";
}
