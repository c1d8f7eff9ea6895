/*
 * Holds small rules for the window frame as functions without stored state: each result depends on
 * the arguments alone.
 */
#include "FrameRules.h"

#include <cctype>

#include "LoginTicket.h"
#include "TmyCommandLine.h"
#include "TmyShellAddress.h"

std::string CutTrayTip(const std::string& tip) { return tip.size() > 63 ? tip.substr(0, 63) : tip; }

std::string AutostartValue(const std::string& programPath) { return TmyQuoteArgument(programPath, true); }

std::string ProfileAddress(const std::string& base, const std::string& member) {
    if (!TmyIsWebAddress(base) || member.empty()) return "";
    return base + UrlEncodeForm(member);
}

// A live connection wins over signOnAllowed, and the chosen mode shows only while connected.
std::string StatusTextFor(bool connected, int chosenMode, bool signOnAllowed) {
    if (connected) return chosenMode == PwModeAway ? "Away" : "Connected";
    return signOnAllowed ? "Disconnected" : "Connecting to server...";
}

PwRect KeepOnDesktop(const PwRect& proposed, const PwRect& desktop, int taskbarHeight) {
    PwRect r = proposed;
    int w = r.right - r.left, h = r.bottom - r.top;
    if (r.right >= desktop.right) {
        r.right = desktop.right;
        r.left = r.right - w;
    }
    // The window may overlap the taskbar by 2: with bottom 1080 and height 40 the limit is 1042.
    int floor = desktop.bottom - (taskbarHeight - 2);
    if (r.bottom > floor) {
        r.bottom = floor;
        r.top = r.bottom - h;
    }
    return r;
}

// Steps fire on exact minutes: for limit 10, minute 10 gives 1, 11 gives 2 and 12 gives 0, so a
// skipped minute loses its step.
int IdleStep(int minutes, int limit) {
    if (limit <= 0) return 0;
    if (minutes == limit) return 1;
    if (minutes == limit + 1) return 2;
    return 0;
}
