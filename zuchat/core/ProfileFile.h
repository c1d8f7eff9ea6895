#ifndef ZUCHAT_PROFILE_FILE_H
#define ZUCHAT_PROFILE_FILE_H

// One value of a private profile (.ini) file per call, the way the chat
// client keeps its settings. The target reads and writes through the
// system's profile functions; the host has its own reader and writer of the
// same format so that the settings model can be tested there.
#include <string>

// The value of key in section; an absent key gives defaultValue. At most
// size - 1 characters are returned, as the system call's buffer allows.
std::string ProfileReadString(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& defaultValue, int size = 256);
// The decimal value at the start of the text (0 when the text is no number);
// an absent key gives defaultValue.
int ProfileReadInt(const std::string& file, const std::string& section, const std::string& key,
                   int defaultValue);
// Writes key = value into section, creating the file and section as needed.
// Failures are not reported.
void ProfileWriteString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value);
// True when section exists and holds at least one key.
bool ProfileSectionHasKeys(const std::string& file, const std::string& section);

#endif
