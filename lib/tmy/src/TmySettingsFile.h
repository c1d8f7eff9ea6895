#ifndef TMY_SETTINGS_FILE_H
#define TMY_SETTINGS_FILE_H

// The one way both programs read and write their settings files (private
// profile .ini files), one value per call. Section names and keys that could
// break a line or open a section are refused; values are escaped so that
// every value comes back byte for byte (TmySettingsText.h). A write saves
// the whole file anew, safely (TmyProfileFile.h), and only when the value
// changes what the file holds.
#include <string>

enum TmySettingsResult {
    kTmySettingsOk = 0,
    // The section name or the key holds CR, LF, NUL, "=", "[" or "]", or is
    // empty: nothing was written.
    kTmySettingsBadName,
    // The file could not be written.
    kTmySettingsWriteFailed,
    // The value is longer than kTmySettingsValueMax: nothing was written.
    kTmySettingsTooLong,
};

// The longest value a settings file takes, on every path alike: a longer
// one is refused when it is written, so that what was written is what is
// read back, whole.
enum { kTmySettingsValueMax = 16 * 1024 };

// The value of key in section, whole (a text longer than
// kTmySettingsValueMax, which only a hand could have put there, is cut
// there); an absent key, or a name that is refused, gives defaultValue.
std::string TmySettingsReadString(const std::string& file, const std::string& section, const std::string& key,
                                  const std::string& defaultValue);
// The decimal value at the start of the text (0 when the text is no number);
// an absent key gives defaultValue.
int TmySettingsReadInt(const std::string& file, const std::string& section, const std::string& key,
                       int defaultValue);
// Writes key = value into section, creating the file and section as needed.
// Within a batch, kTmySettingsOk means the write is held; a failure of its
// save is reported (TmySettingsNotice.h) when the batch saves it.
TmySettingsResult TmySettingsWriteString(const std::string& file, const std::string& section,
                                         const std::string& key, const std::string& value);
// True when section exists and holds at least one key.
bool TmySettingsSectionHasKeys(const std::string& file, const std::string& section);

// While one lives, writes to a file are held and the file is saved once:
// when the outermost batch ends, before any settings read, or before a
// write to another file. A dialog's OK that writes dozens of values saves
// its file once, not once a value. For the one thread that uses settings.
class TmySettingsBatch {
public:
    TmySettingsBatch();
    ~TmySettingsBatch();
    TmySettingsBatch(const TmySettingsBatch&) = delete;
    TmySettingsBatch& operator=(const TmySettingsBatch&) = delete;
};

#endif
