// The target reads settings with the system's own profile functions, so
// both programs and the files they always wrote read as they always did.
#include "TmyProfileFile.h"

#include <windows.h>

#include <vector>

std::string TmyProfileRawRead(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& defaultValue, int size) {
    std::vector<char> buffer(size > 1 ? size : 2, '\0');
    GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(),
                             (DWORD)buffer.size(), file.c_str());
    return std::string(buffer.data());
}

int TmyProfileRawReadInt(const std::string& file, const std::string& section, const std::string& key,
                         int defaultValue) {
    return (int)GetPrivateProfileIntA(section.c_str(), key.c_str(), defaultValue, file.c_str());
}

bool TmyProfileRawSectionHasKeys(const std::string& file, const std::string& section) {
    char buffer[256];
    return GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer, sizeof buffer, file.c_str()) != 0;
}
