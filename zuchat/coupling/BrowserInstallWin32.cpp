// Which browsers this computer has, in versions the client works with.
#include "SpyWnd.h"

#include <vector>

#include "BrowserRules.h"
#include "ClientSettings.h"
#include "CouplingHost.h"

namespace {

// Reads a key's unnamed value; a missing key, a value that is not text and an empty result all
// give false.
bool ReadDefaultValue(HKEY root, const char* key, std::string* value) {
    value->clear();
    HKEY handle = nullptr;
    if (::RegOpenKeyExA(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    char buffer[261] = {};
    DWORD size = 260, type = 0;
    // Only 260 of the 261 bytes are offered, leaving room for a terminator; a longer value makes
    // the query fail.
    const LONG result = ::RegQueryValueExA(handle, nullptr, nullptr, &type, (BYTE*)buffer, &size);
    ::RegCloseKey(handle);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    // Registry text need not be stored with a terminator, so one is added at the returned size.
    buffer[size < 260 ? size : 260] = '\0';
    *value = buffer;
    // A server path may carry arguments or quotes.
    if (!value->empty() && (*value)[0] == '"') {
        // For "C:\b.exe" -x the closing quote is at 9, so 8 characters from position 1 remain:
        // C:\b.exe.
        const size_t close = value->find('"', 1);
        *value = value->substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return !value->empty();
}

// Every failure returns the default version; only VersionFromFixedInfo sets found, which both
// acceptance rules require.
CProductVersion ProductVersion(const std::string& path) {
    CProductVersion version;
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (!size) return version;
    std::vector<char> block(size);
    if (!::GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return version;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!::VerQueryValueA(block.data(), "\\", (void**)&info, &length) || !info || length < sizeof *info)
        return version;
    return VersionFromFixedInfo(info->dwProductVersionMS, info->dwProductVersionLS);
}

}  // namespace

// A refused version also gives 0, but *path is then already filled in.
int IsIeInstalled(std::string* path) {
    if (!ReadDefaultValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE",
                          path))
        return 0;
    return IsIeVersionAccepted(ProductVersion(*path), ZuCouplingHost()->GetSettings().m_msieMajorMin) ? 1 : 0;
}

int IsNetscapeInstalled(std::string* path) {
    if (!ReadDefaultValue(HKEY_CLASSES_ROOT, "CLSID\\{E67D6A10-4438-11CE-8CE4-0020AF18F905}\\LocalServer32", path))
        return 0;
    // With a minimum of 3, version 4.1 is refused and 4.2 accepted, while 2.0 from build 20 passes
    // despite the minimum.
    return IsNetscapeVersionAccepted(ProductVersion(*path), ZuCouplingHost()->GetSettings().m_netscapeMajorMin) ? 1
                                                                                                              : 0;
}
