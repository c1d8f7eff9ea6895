#include "TmySettingsText.h"

namespace {

// A value that needs escaping starts with this mark. It was chosen so that
// no value the programs ever stored plainly starts with it: a bar cannot
// begin a path or a file name, and a bar and a tilde do not begin a name or
// a sentence anyone types.
const char kMark[] = "|~";
const std::size_t kMarkSize = sizeof kMark - 1;

// What the profile functions drop from either end of a stored value.
bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a'; }

bool IsQuote(char c) { return c == '"' || c == '\''; }

// A value the profile file would not give back byte for byte: a line
// break or NUL ends it, blanks and the like at either end are dropped, and
// a value between two quotes loses them (a quote at one end only stays).
bool IsHigh(char c) { return (unsigned char)c > 127; }

bool NeedsEscape(const std::string& value, bool utf8File) {
    if (value.compare(0, kMarkSize, kMark) == 0) return true;
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0' || (utf8File && IsHigh(c))) return true;
    if (value.empty()) return false;
    if (IsTrimmed(value.front()) || IsTrimmed(value.back())) return true;
    return value.size() >= 2 && IsQuote(value.front()) && IsQuote(value.back());
}

const char kHex[] = "0123456789abcdef";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool TmySettingsNameIsSafe(const std::string& name) {
    if (name.empty() || name.front() == '\x1a' || name.back() == '\x1a') return false;
    for (char c : name)
        if (c == '\r' || c == '\n' || c == '\0' || c == '=' || c == '[' || c == ']') return false;
    return true;
}

bool TmySettingsValueIsEncoded(const std::string& stored) { return stored.compare(0, kMarkSize, kMark) == 0; }

std::string TmySettingsEncodeValue(const std::string& value, bool utf8File) {
    if (!NeedsEscape(value, utf8File)) return value;
    std::string out(kMark);
    out.reserve(value.size() * 2 + kMarkSize);
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\0': out += "\\0"; break;
        default:
            // The mark keeps the first character off the line's start; the
            // last one would still be dropped from its end. A UTF-8 file
            // would give a byte above 127 back as something else.
            if ((i + 1 == value.size() && IsTrimmed(c)) || (utf8File && IsHigh(c))) {
                if (c == ' ') {
                    out += "\\s";
                } else if (c == '\t') {
                    out += "\\t";
                } else {
                    out += "\\x";
                    out += kHex[(unsigned char)c >> 4];
                    out += kHex[(unsigned char)c & 15];
                }
                break;
            }
            out += c;
        }
    }
    return out;
}

std::string TmySettingsEncodeName(const std::string& name, bool utf8File) {
    if (!utf8File) return name;
    // The blanks at either end are no part of a name (the profile
    // functions drop them, and the entry is shared rightly): they stay out
    // of the escaped form too.
    std::size_t begin = 0, end = name.size();
    while (begin < end && IsTrimmed(name[begin])) ++begin;
    while (end > begin && IsTrimmed(name[end - 1])) --end;
    const std::string bare = name.substr(begin, end - begin);
    bool escape = bare.compare(0, kMarkSize, kMark) == 0;
    for (char c : bare) escape = escape || IsHigh(c);
    if (!escape) return name;
    std::string out(kMark);
    for (char c : bare) {
        if (c == '\\') {
            out += "\\\\";
        } else if (IsHigh(c)) {
            out += "\\x";
            out += kHex[(unsigned char)c >> 4];
            out += kHex[(unsigned char)c & 15];
        } else {
            out += c;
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
        case 'x':
            // Cut inside the escape: lost, as any other.
            if (i + 2 >= stored.size()) return out;
            if (HexValue(stored[i + 1]) >= 0 && HexValue(stored[i + 2]) >= 0) {
                out += (char)(HexValue(stored[i + 1]) * 16 + HexValue(stored[i + 2]));
                i += 2;
                break;
            }
            out += "\\x";
            break;
        default:
            // Not one of ours: kept as written.
            out += '\\';
            out += stored[i];
        }
    }
    return out;
}
