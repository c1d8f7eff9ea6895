// The host's reader and writer of private profile files: sections in
// brackets, "key=value" lines, names compared without regard to case, blanks
// around names and values ignored, as the system's functions do.
#include "TmyProfileFile.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "TmySafeSave.h"

namespace {

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

std::string TrimBlanks(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace((unsigned char)text[begin])) ++begin;
    while (end > begin && std::isspace((unsigned char)text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::vector<std::string> ReadLines(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool IsSection(const std::string& line, std::string* name) {
    std::string t = TrimBlanks(line);
    if (t.size() < 2 || t[0] != '[') return false;
    size_t close = t.find(']');
    if (close == std::string::npos) return false;
    *name = TrimBlanks(t.substr(1, close - 1));
    return true;
}

bool IsKey(const std::string& line, std::string* key, std::string* value) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    *key = TrimBlanks(line.substr(0, eq));
    *value = TrimBlanks(line.substr(eq + 1));
    return true;
}

// Finds the value; false when the section or key is absent.
bool Lookup(const std::string& file, const std::string& section, const std::string& key, std::string* value) {
    bool inSection = false;
    for (const std::string& line : ReadLines(file)) {
        std::string name, k, v;
        if (IsSection(line, &name)) {
            inSection = EqualsNoCase(name, section);
        } else if (inSection && IsKey(line, &k, &v) && EqualsNoCase(k, key)) {
            // Values written in double quotes come back without them.
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            *value = v;
            return true;
        }
    }
    return false;
}

}  // namespace

std::string TmyProfileRawRead(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& defaultValue, int size) {
    std::string value;
    if (!Lookup(file, section, key, &value)) value = defaultValue;
    if (size < 1) size = 1;
    if ((int)value.size() > size - 1) value.resize(size - 1);
    return value;
}

int TmyProfileRawReadInt(const std::string& file, const std::string& section, const std::string& key,
                         int defaultValue) {
    std::string value;
    if (!Lookup(file, section, key, &value)) return defaultValue;
    return (int)std::strtol(value.c_str(), nullptr, 10);
}

bool TmyProfileRawWrite(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value) {
    std::vector<std::string> lines = ReadLines(file);
    int sectionLine = -1, insertAt = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string name, k, v;
        if (IsSection(lines[i], &name)) {
            if (sectionLine >= 0) break;
            if (EqualsNoCase(name, section)) {
                sectionLine = (int)i;
                insertAt = (int)i + 1;
            }
        } else if (sectionLine >= 0 && IsKey(lines[i], &k, &v)) {
            if (EqualsNoCase(k, key)) {
                lines[i] = key + "=" + value;
                insertAt = -2;
                break;
            }
            insertAt = (int)i + 1;
        }
    }
    if (sectionLine < 0) {
        lines.push_back("[" + section + "]");
        lines.push_back(key + "=" + value);
    } else if (insertAt >= 0) {
        lines.insert(lines.begin() + insertAt, key + "=" + value);
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return TmySafeSave(file, text) == kTmySaveOk;
}

bool TmyProfileRawSectionHasKeys(const std::string& file, const std::string& section) {
    bool inSection = false;
    for (const std::string& line : ReadLines(file)) {
        std::string name, k, v;
        if (IsSection(line, &name)) {
            inSection = EqualsNoCase(name, section);
        } else if (inSection && IsKey(line, &k, &v) && !k.empty()) {
            return true;
        }
    }
    return false;
}
