#ifndef TMY_SETTINGS_FILE_H
#define TMY_SETTINGS_FILE_H

// The one way both programs read and write their settings files (private
// profile .ini files), one value per call. Section names and keys that could
// break a line or open a section are refused; values are escaped so that a
// value of several lines comes back whole (TmySettingsText.h).
#include <string>

enum TmySettingsResult {
    kTmySettingsOk = 0,
    // The section name or the key holds CR, LF, NUL, "=", "[" or "]", or is
    // empty: nothing was written.
    kTmySettingsBadName,
    // The file could not be written.
    kTmySettingsWriteFailed,
};

// The value of key in section; an absent key, or a name that is refused,
// gives defaultValue. At most size - 1 characters are returned, as the
// system call's buffer allows.
std::string TmySettingsReadString(const std::string& file, const std::string& section, const std::string& key,
                                  const std::string& defaultValue, int size = 256);
// The decimal value at the start of the text (0 when the text is no number);
// an absent key gives defaultValue.
int TmySettingsReadInt(const std::string& file, const std::string& section, const std::string& key,
                       int defaultValue);
// Writes key = value into section, creating the file and section as needed.
TmySettingsResult TmySettingsWriteString(const std::string& file, const std::string& section,
                                         const std::string& key, const std::string& value);
// True when section exists and holds at least one key.
bool TmySettingsSectionHasKeys(const std::string& file, const std::string& section);

#endif
