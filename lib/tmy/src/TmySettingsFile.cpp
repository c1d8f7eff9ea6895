#include "TmySettingsFile.h"

#include "TmyProfileFile.h"
#include "TmySettingsNotice.h"
#include "TmySettingsText.h"

std::string TmySettingsReadString(const std::string& file, const std::string& section, const std::string& key,
                                  const std::string& defaultValue, int size) {
    if (!TmySettingsNameIsSafe(section) || !TmySettingsNameIsSafe(key)) return defaultValue;
    if (size < 1) size = 1;
    std::string stored = TmyProfileRawRead(file, section, key, defaultValue, size);
    if (!TmySettingsValueIsEncoded(stored)) return stored;
    // An escaped value takes at most twice its length and the mark: read
    // enough of it that the value the caller may take comes back whole.
    stored = TmyProfileRawRead(file, section, key, defaultValue, size * 2 + 4);
    std::string value = TmySettingsDecodeValue(stored);
    if ((int)value.size() > size - 1) value.resize(size - 1);
    return value;
}

int TmySettingsReadInt(const std::string& file, const std::string& section, const std::string& key,
                       int defaultValue) {
    if (!TmySettingsNameIsSafe(section) || !TmySettingsNameIsSafe(key)) return defaultValue;
    return TmyProfileRawReadInt(file, section, key, defaultValue);
}

TmySettingsResult TmySettingsWriteString(const std::string& file, const std::string& section,
                                         const std::string& key, const std::string& value) {
    TmySettingsResult result = kTmySettingsOk;
    if (!TmySettingsNameIsSafe(section) || !TmySettingsNameIsSafe(key))
        result = kTmySettingsBadName;
    else if (!TmyProfileRawWrite(file, section, key, TmySettingsEncodeValue(value)))
        result = kTmySettingsWriteFailed;
    // The callers go on either way; the program hears of it once, here.
    if (result != kTmySettingsOk) TmyReportSettingsWrite(result, file, section, key);
    return result;
}

bool TmySettingsSectionHasKeys(const std::string& file, const std::string& section) {
    return TmySettingsNameIsSafe(section) && TmyProfileRawSectionHasKeys(file, section);
}
