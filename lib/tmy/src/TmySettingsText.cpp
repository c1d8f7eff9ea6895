#include "TmySettingsText.h"

namespace {

// A value that needs escaping starts with this mark. It was chosen so that
// no value the programs ever stored plainly starts with it: a bar cannot
// begin a path or a file name, and a bar and a tilde do not begin a name or
// a sentence anyone types.
const char kMark[] = "|~";
const std::size_t kMarkSize = sizeof kMark - 1;

bool NeedsEscape(const std::string& value) {
    if (value.compare(0, kMarkSize, kMark) == 0) return true;
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0') return true;
    return false;
}

}  // namespace

bool TmySettingsNameIsSafe(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (c == '\r' || c == '\n' || c == '\0' || c == '=' || c == '[' || c == ']') return false;
    return true;
}

bool TmySettingsValueIsEncoded(const std::string& stored) { return stored.compare(0, kMarkSize, kMark) == 0; }

std::string TmySettingsEncodeValue(const std::string& value) {
    if (!NeedsEscape(value)) return value;
    std::string out(kMark);
    out.reserve(value.size() * 2 + kMarkSize);
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\0': out += "\\0"; break;
        case ' ':
        case '\t':
            // The profile functions drop blanks at the end of a line: the
            // last one is kept as an escape.
            if (i + 1 == value.size()) {
                out += c == ' ' ? "\\s" : "\\t";
                break;
            }
            out += c;
            break;
        default: out += c;
        }
    }
    return out;
}

std::string TmySettingsDecodeValue(const std::string& stored) {
    if (!TmySettingsValueIsEncoded(stored)) return stored;
    std::string out;
    out.reserve(stored.size());
    for (std::size_t i = kMarkSize; i < stored.size(); ++i) {
        char c = stored[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == stored.size()) break;
        switch (stored[i]) {
        case '\\': out += '\\'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case '0': out += '\0'; break;
        case 's': out += ' '; break;
        case 't': out += '\t'; break;
        default:
            // Not one of ours: kept as written.
            out += '\\';
            out += stored[i];
        }
    }
    return out;
}
