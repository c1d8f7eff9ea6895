#include "QueryString.h"
#include "TextCompare.h"

#include <cctype>

namespace {

bool IsNameDelimiter(char c) { return c == ' ' || c == '/' || c == '?' || c == '#' || c == '&'; }
bool IsValueEnd(char c) { return c == ' ' || c == '?' || c == '#' || c == '&'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = (char)std::tolower((unsigned char)c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool CQueryString::StartsWithNoCase(const std::string& prefix, const std::string& text) {
    return ::StartsWithNoCase(text, prefix);
}

bool CQueryString::NameMatches(const std::string& wanted, size_t minLength, const std::string& candidate) {
    if (candidate.size() < minLength || candidate.empty()) return false;
    size_t n = wanted.size() < candidate.size() ? wanted.size() : candidate.size();
    for (size_t i = 0; i < n; ++i)
        if (!SameCharNoCase(wanted[i], candidate[i])) return false;
    return true;
}

bool CQueryString::FindParam(const std::string& text, const std::string& name, size_t minLength,
                             std::string* value, size_t* position) {
    // One pass: each name starts after the last delimiter seen, and how far
    // it agrees with the wanted name is only ever extended, so a run of '='
    // costs no more than any other text.
    size_t nameStart = 0, agree = 0;
    bool differs = false;
    for (size_t eq = 0; eq < text.size(); ++eq) {
        if (IsNameDelimiter(text[eq])) {
            nameStart = eq + 1;
            agree = 0;
            differs = false;
            continue;
        }
        if (text[eq] != '=') continue;
        const size_t length = eq - nameStart;
        const size_t compared = name.size() < length ? name.size() : length;
        while (!differs && agree < compared) {
            if (SameCharNoCase(name[agree], text[nameStart + agree]))
                ++agree;
            else
                differs = true;
        }
        if (differs || length < minLength || length == 0) continue;
        if (position) *position = nameStart;
        std::string found;
        size_t begin = eq + 1;
        if (begin < text.size() && text[begin] == '"') {
            size_t close = text.rfind('"');
            found = close > begin ? text.substr(begin + 1, close - begin - 1) : text.substr(begin + 1);
        } else {
            size_t end = begin;
            while (end < text.size() && !IsValueEnd(text[end])) ++end;
            found = text.substr(begin, end - begin);
        }
        if (value) *value = found;
        return true;
    }
    return false;
}

bool CQueryString::ParseYesNo(const std::string& value, int* flag) {
    if (NameMatches("Yes", 1, value)) {
        *flag = 1;
        return true;
    }
    if (NameMatches("No", 1, value)) {
        *flag = 0;
        return true;
    }
    return false;
}

void CQueryString::Decode(std::string& text) {
    for (char& c : text)
        if (c == '+') c = ' ';
    // One pass with the decoded text written behind the reading point. A
    // decoded character is read again in the same place (a decoded '%'
    // starts the next escape), as decoding from the start again would.
    size_t write = 0, read = 0;
    const size_t size = text.size();
    while (read < size) {
        if (text[read] != '%') {
            text[write++] = text[read++];
            continue;
        }
        size_t following = size - read - 1;
        if (following < 2) {
            // Too short to be an escape: the text ends with what followed.
            if (following == 1) text[write++] = text[read + 1];
            text.resize(write);
            return;
        }
        int code = 0;
        for (size_t digits = 0; digits < 2; ++digits) {
            int d = HexDigit(text[read + 1 + digits]);
            if (d < 0) break;
            code = code * 16 + d;
        }
        if (code == 0) {
            // A zero character ends the text, as it would a C string.
            text.resize(write);
            return;
        }
        read += 2;
        text[read] = (char)code;
    }
    text.resize(write);
}
