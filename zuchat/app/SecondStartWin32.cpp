#include "SecondStart.h"

#include <psapi.h>

#include <string>

namespace {

// The path the way the file system knows it: full, long names, so that a
// relative or short (8.3) spelling of the same file compares equal.
bool Canonical(const char* path, std::string* out) {
    char full[4 * MAX_PATH];
    const DWORD length = ::GetFullPathNameA(path, sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full) return false;
    char longer[4 * MAX_PATH];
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
    if (length == 0 || length >= sizeof name) return false;
    return Canonical(name, path);
}

bool OwnExecutable(std::string* path) {
    char name[4 * MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, name, sizeof name);
    if (length == 0 || length >= sizeof name) return false;
    return Canonical(name, path);
}

}  // namespace

bool IsSecondStartWindow(HWND sender) {
    if (!sender || !::IsWindow(sender)) return false;
    DWORD processId = 0;
    ::GetWindowThreadProcessId(sender, &processId);
    if (processId == 0 || processId == ::GetCurrentProcessId()) return false;
    std::string theirs, ours;
    if (!ExecutableOf(processId, &theirs) || !OwnExecutable(&ours)) return false;
    return ::lstrcmpiA(theirs.c_str(), ours.c_str()) == 0;
}

HWND CreateHandOverSender() {
    return ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandleA(nullptr),
                             nullptr);
}
