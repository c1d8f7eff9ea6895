#include "TrackerName.h"

#include <windows.h>

#include <cstring>

#include "AfxOtherPrograms.h"

const char kZuTrackerClass[] = "JoviantList";
const char kZuTrackerMissing[] =
    "You must have Pingwell open to add this person!\nClick on the \"Launch Pingwell\" button located at the "
    "bottom right of this client.";

namespace {
DWORD WINAPI SendName(LPVOID parameter) {
    char* name = static_cast<char*>(parameter);
    if (HWND tracker = ::FindWindowA(kZuTrackerClass, nullptr)) {
        COPYDATASTRUCT copy = {};
        copy.dwData = 7993;
        copy.cbData = (DWORD)std::strlen(name);
        copy.lpData = name;
        AfxSendToOtherProgram(tracker, WM_COPYDATA, 0, (LPARAM)&copy, SMTO_NORMAL, 30000);
    }
    delete[] name;
    return 0;
}
}  // namespace

bool ZuSendNameToTracker(const std::string& name) {
    if (!::FindWindowA(kZuTrackerClass, nullptr)) return false;
    char* copy = new char[name.size() + 1];
    std::memcpy(copy, name.c_str(), name.size() + 1);
    DWORD threadId = 0;
    HANDLE thread = ::CreateThread(nullptr, 0, SendName, copy, 0, &threadId);
    if (!thread) {
        delete[] copy;
        return true;
    }
    ::CloseHandle(thread);
    return true;
}
