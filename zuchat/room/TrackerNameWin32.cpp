#include "TrackerName.h"

#include <windows.h>

#include "AfxOffThread.h"

const char kZuTrackerClass[] = "JoviantList";
const char kZuTrackerMissing[] =
    "You must have Pingwell open to add this person!\nClick on the \"Launch Pingwell\" button located at the "
    "bottom right of this client.";

namespace {
// A slow tracker's clicks hold at most this many of the places for work off
// the window's thread; a click past them sends nothing.
AfxOffThreadQuota trackerNames(2);
const UINT kTrackerNameSendMs = 30000;
}  // namespace

bool ZuSendNameToTracker(const std::string& name) {
    HWND tracker = ::FindWindowA(kZuTrackerClass, nullptr);
    if (!tracker) return false;
    // The send waits on a thread of the framework's pool, owning its copy of
    // the name, so a tracker that is slow to answer never stalls the client.
    AfxRunOffThread(
        trackerNames,
        [tracker, name] {
            COPYDATASTRUCT copy = {};
            copy.dwData = 7993;
            copy.cbData = (DWORD)name.size();
            copy.lpData = const_cast<char*>(name.data());
            AfxSendFromOffThread(tracker, WM_COPYDATA, 0, (LPARAM)&copy, SMTO_NORMAL, kTrackerNameSendMs);
        },
        kTrackerNameSendMs + 1000, [](bool) {});
    return true;
}
