#ifndef TMY_PROFILE_FILE_H
#define TMY_PROFILE_FILE_H

// The raw access to one value of a private profile (.ini) file: the
// system's profile functions on the target, a reader and writer of the same
// format on the host. Only the settings file calls (TmySettingsFile.h) use
// these; they check names and escape values first.
#include <string>

// The stored text of key in section, at most size - 1 characters;
// defaultValue when the key is absent.
std::string TmyProfileRawRead(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& defaultValue, int size);
// The decimal value at the start of the stored text (0 when it is no
// number); defaultValue when the key is absent.
int TmyProfileRawReadInt(const std::string& file, const std::string& section, const std::string& key,
                         int defaultValue);
// Writes the line key=value into section, creating the file and section as
// needed; false when the file could not be written.
bool TmyProfileRawWrite(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value);
// True when section exists and holds at least one key.
bool TmyProfileRawSectionHasKeys(const std::string& file, const std::string& section);

#endif
