/*
 * Tells whether a window belongs to another process that runs a given executable, by bringing both
 * paths to one spelling and comparing them. The two public checks start from this process's own
 * path and hand the expected one to RunsExecutable, which goes from window to process id to path.
 * A step that fails counts as no match.
 */
#include "SecondStart.h"

#include <psapi.h>

#include <string>

namespace {

// The path the way the file system knows it: full, long names, so that a
// relative or short (8.3) spelling of the same file compares equal.
bool Canonical(const char* path, std::string* out) {
    char full[4 * MAX_PATH];
    const DWORD length = ::GetFullPathNameA(path, sizeof full, full, nullptr);
    // A buffer too small makes the call return the size it needs, so a length at or past the
    // buffer means there is no usable path.
    if (length == 0 || length >= sizeof full) return false;
    char longer[4 * MAX_PATH];
    // This fails for a file that does not exist, among other cases; the full path then stands as
    // it is.
    const DWORD longLength = ::GetLongPathNameA(full, longer, sizeof longer);
    *out = longLength && longLength < sizeof longer ? longer : full;
    return true;
}

bool ExecutableOf(DWORD processId, std::string* path) {
    HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process) return false;
    char name[4 * MAX_PATH];
    const DWORD length = ::GetModuleFileNameExA(process, nullptr, name, sizeof name);
    ::CloseHandle(process);
    // A name cut short to fit comes back with the buffer's size as its length, and a cut path must
    // not be compared.
    if (length == 0 || length >= sizeof name) return false;
    return Canonical(name, path);
}

bool OwnExecutable(std::string* path) {
    char name[4 * MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, name, sizeof name);
    if (length == 0 || length >= sizeof name) return false;
    return Canonical(name, path);
}

// The window's process runs the executable at that path (full, long), and
// is not this process.
bool RunsExecutable(HWND window, const std::string& path) {
    if (!window || !::IsWindow(window)) return false;
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (processId == 0 || processId == ::GetCurrentProcessId()) return false;
    std::string theirs;
    if (!ExecutableOf(processId, &theirs)) return false;
    return ::lstrcmpiA(theirs.c_str(), path.c_str()) == 0;
}

}  // namespace

bool IsSecondStartWindow(HWND sender) {
    std::string ours;
    return OwnExecutable(&ours) && RunsExecutable(sender, ours);
}

bool IsOwnDirectoryWindow(HWND window) {
    std::string ours;
    if (!OwnExecutable(&ours)) return false;
    // Keeps the folder with its separator: "C:\Chat\Zu.exe" gives "C:\Chat\ZuDirectory.exe".
    const std::size_t slash = ours.find_last_of("\\/");
    if (slash == std::string::npos) return false;
    std::string directory;
    return Canonical((ours.substr(0, slash + 1) + "ZuDirectory.exe").c_str(), &directory) &&
           RunsExecutable(window, directory);
}

HWND CreateHandOverSender() {
    return ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandleA(nullptr),
                             nullptr);
}
