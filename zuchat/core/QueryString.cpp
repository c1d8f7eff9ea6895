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
    const std::string padded = text + " ";
    for (size_t eq = padded.find('='); eq != std::string::npos; eq = padded.find('=', eq + 1)) {
        size_t start = eq;
        while (start > 0 && !IsNameDelimiter(padded[start - 1])) --start;
        if (!NameMatches(name, minLength, padded.substr(start, eq - start))) continue;
        if (position) *position = start;
        std::string found;
        size_t begin = eq + 1;
        if (begin < text.size() && text[begin] == '"') {
            size_t close = text.rfind('"');
            found = close > begin ? text.substr(begin + 1, close - begin - 1) : text.substr(begin + 1);
        } else {
            size_t end = begin;
            while (end < padded.size() && !IsValueEnd(padded[end])) ++end;
            found = padded.substr(begin, end - begin);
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
    for (size_t percent = text.find('%'); percent != std::string::npos; percent = text.find('%')) {
        int code = 0;
        size_t digits = 0;
        while (digits < 2 && percent + 1 + digits < text.size()) {
            int d = HexDigit(text[percent + 1 + digits]);
            if (d < 0) break;
            code = code * 16 + d;
            ++digits;
        }
        size_t following = text.size() - percent - 1;
        if (following < 2) {
            // Too short to be an escape: the text ends with what followed.
            text = text.substr(0, percent) + text.substr(percent + 1);
            return;
        }
        if (code == 0) {
            // A zero character ends the text, as it would a C string.
            text.resize(percent);
            return;
        }
        text.replace(percent, 3, 1, (char)code);
    }
}
