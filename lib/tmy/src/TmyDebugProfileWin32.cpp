#include "TmyDebugProfile.h"

#include <windows.h>

int TmyReadProfileInt(const char* file, const char* section, const char* key, int defaultValue) {
    return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, file));
}

const char* TmyDefaultDebugSettingsFile() {
    // Named without a folder, so Windows looks in its own directory.
    return "TMYDEBUG.INI";
}
