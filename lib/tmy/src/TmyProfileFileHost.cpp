// The host's reader of private profile files, by the format's own rules
// (TmyProfileText.h), as the system's functions read them on the target.
#include "TmyProfileFile.h"

#include <cstdlib>

#include "TmyProfileText.h"
#include "TmySaveFile.h"

namespace {

bool Lookup(const std::string& file, const std::string& section, const std::string& key, std::string* value) {
    std::string text;
    // A file that is absent or cannot be read counts as one without the key, so callers fall back
    // to their default.
    if (TmySaveFileRead(file, &text) != kTmyFileRead) return false;
    return TmyProfileTextFind(text, section, key, value);
}

}  // namespace

std::string TmyProfileRawRead(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& defaultValue, int size) {
    std::string value;
    if (!Lookup(file, section, key, &value)) value = defaultValue;
    // A size of 0 or less becomes 1, which leaves an empty string. With size 5, "abcdef" is cut to
    // "abcd", and a default is cut the same way.
    if (size < 1) size = 1;
    if ((int)value.size() > size - 1) value.resize(size - 1);
    return value;
}

int TmyProfileRawReadInt(const std::string& file, const std::string& section, const std::string& key,
                         int defaultValue) {
    std::string value;
    if (!Lookup(file, section, key, &value)) return defaultValue;
    // "12px" gives 12 and "px" gives 0; the default stands in only for an absent key, not for text
    // without a number.
    return (int)std::strtol(value.c_str(), nullptr, 10);
}

bool TmyProfileRawSectionHasKeys(const std::string& file, const std::string& section) {
    std::string text;
    return TmySaveFileRead(file, &text) == kTmyFileRead && TmyProfileTextSectionHasKeys(text, section);
}
