#include "FrameRules.h"

#include <cctype>

#include "LoginTicket.h"

std::string CutTrayTip(const std::string& tip) { return tip.size() > 63 ? tip.substr(0, 63) : tip; }

std::string AutostartValue(const std::string& programPath) { return "\"" + programPath + "\""; }

static bool StartsWithNoCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || std::tolower((unsigned char)text[i]) != prefix[i]) return false;
    return true;
}

bool IsWebAddress(const std::string& address) {
    return (StartsWithNoCase(address, "http://") && address.size() > 7) ||
           (StartsWithNoCase(address, "https://") && address.size() > 8);
}

std::string ProfileAddress(const std::string& base, const std::string& member) {
    if (!IsWebAddress(base) || member.empty()) return "";
    return base + UrlEncodeForm(member);
}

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
    int floor = desktop.bottom - (taskbarHeight - 2);
    if (r.bottom > floor) {
        r.bottom = floor;
        r.top = r.bottom - h;
    }
    return r;
}

int IdleStep(int minutes, int limit) {
    if (limit <= 0) return 0;
    if (minutes == limit) return 1;
    if (minutes == limit + 1) return 2;
    return 0;
}
