#ifndef TMY_DEBUG_PROFILE_H
#define TMY_DEBUG_PROFILE_H

// The platform's reading of one integer from a private profile file: the
// value of key in section, or defaultValue when the file or key is missing.
int TmyReadProfileInt(const char* file, const char* section, const char* key, int defaultValue);

// The settings file used when no other is set.
const char* TmyDefaultDebugSettingsFile();

#endif
