#ifndef TMY_PROFILE_FILE_H
#define TMY_PROFILE_FILE_H

// The raw access to a private profile (.ini) file. Reads go through the
// system's profile functions on the target and through the same format's
// reader on the host (TmyProfileText.h). There is one writer for both: it
// reads the whole file, changes the one line (TmyProfileTextSet) and saves
// the file anew with the safe save (TmySafeSave.h), so a crash or a full
// disk leaves the old file or the new one, never an empty one. Only the
// settings file calls (TmySettingsFile.h) use these; they check names and
// escape values first.
#include <string>

// The stored text of key in section, at most size - 1 characters;
// defaultValue when the key is absent.
std::string TmyProfileRawRead(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& defaultValue, int size);
// The decimal value at the start of the stored text (0 when it is no
// number); defaultValue when the key is absent.
int TmyProfileRawReadInt(const std::string& file, const std::string& section, const std::string& key,
                         int defaultValue);
// True when section exists and holds at least one key.
bool TmyProfileRawSectionHasKeys(const std::string& file, const std::string& section);

// The whole text of file (empty when there is none); false when it cannot
// be read, or is in a form the writer does not write (UTF-16), so that a
// write never replaces a file it could not read.
bool TmyProfileRawLoad(const std::string& file, std::string* text);
// Saves text as the whole of file; false when it could not be saved (the
// old file is then as it was).
bool TmyProfileRawStore(const std::string& file, const std::string& text);

#endif
