/*
 * Answers, from a snapshot of the program's state, whether a command is enabled and checked, and
 * builds or takes apart the addresses that commands use. The small rules at the top combine the
 * snapshot's flags, and GetCommandUpdate picks among them by command id. The address functions
 * pass names through one escaping helper, so that text typed by a user stays inside its own query
 * value. Nothing is remembered between calls: the same input gives the same answer.
 */
#include "CommandRules.h"

#include <cctype>
#include <cstdio>

#include "PlaceRules.h"
#include "TmyShellAddress.h"

namespace {

// Command ids of the main menu and the command buttons.
enum : unsigned {
    kCmdPrivateRoom = 1326,
    kCmdToolsSendIm = 32797,
    kCmdShowAvatars = 32779,
    kCmdLargeAvatars = 32805,
    kCmdEnterLeaveRoom = 32782,
    kCmdTourGuide = 32789,
    kCmdTourSetup = 32777,
    kCmdTourSync = 32817,
    kCmdDirectoryView = 32786,
    kCmdBroadcast = 32800,
    kCmdLocate = 32810,
    kCmdLocateKey = 32897,
    kCmdHelpWeb = 32827,
    kCmdResetLayout = 32828,
    kCmdSaveLayout = 32829,
    kCmdDirectory = 32832,
    kCmdGameStart = 32833,
    kCmdLayoutButton = 32804,
    // The four view ids must stay consecutive and in this order, because GetCommandUpdate
    // subtracts the first one to index its table of modes.
    kCmdViewClassic = 32847,
    kCmdViewOrbClassic = 32848,
    kCmdViewAvatarsOnly = 32849,
    kCmdViewBrowserOnly = 32850,
    kCmdGameSync = 32864,
    kCmdReturnToOrb = 32865,
    kCmdEventManagement = 32868,
    kCmdCommunityCenter = 32875,
    kCmdReconnect = 32876,
    kCmdServerPage = 32877,
    kCmdInviteToStage = 61255,
};

// The query value of a text: blanks become '+', and the characters that
// would end the value or change its meaning go as %XX.
std::string QueryValue(const std::string& text) {
    // "A&B c" becomes "A%26B+c". '%' and '+' are escaped as well, since otherwise they would be
    // read back as an escape or a blank.
    std::string out;
    for (char c : text) {
        if (c == ' ') {
            out += '+';
        } else if (c == '&' || c == '#' || c == '%' || c == '+' || c == '=' || (unsigned char)c < 0x20 || c == 0x7f) {
            // Room for '%', two hex digits and the closing zero.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", (unsigned)(unsigned char)c);
            out += escaped;
        } else {
            // Bytes from 0x80 up arrive here unchanged; the control character test compares them
            // unsigned, so they do not count as negative.
            out += c;
        }
    }
    return out;
}

}  // namespace

bool IsStartedRule(const CCommandState& s) { return s.started; }

bool IsSignedOnRule(const CCommandState& s) { return s.started && s.placeExists && s.placeSignedOn; }

// Looks at the indicator's frame and the place, but not at placeSignedOn, so it does not imply
// IsSignedOnRule.
bool IsInPlaceRule(const CCommandState& s) {
    return s.started && (s.indicatorState == 1 || s.indicatorState == 2) && s.placeExists && s.placeInPlace;
}

bool IsAuditoriumRule(const CCommandState& s) { return IsSignedOnRule(s) && IsAuditoriumPlaceType(s.placeType); }

bool PlaceExistsRule(const CCommandState& s) { return s.started && s.placeExists; }

// The answer is built in a local and copied out only for a known id, so *update is untouched when
// the result is false.
bool GetCommandUpdate(unsigned id, const CCommandState& s, CCommandUpdate* update) {
    CCommandUpdate u;
    if (id >= kPartnerLinkFirstId && id < kPartnerLinkFirstId + kPartnerLinkCount) {
        // The range test keeps the index inside the array: id 32885 reads entry 3, and 32892 reads
        // entry 10, the last.
        u.enable = s.partnerLinkOpenable[id - kPartnerLinkFirstId];
        *update = u;
        return true;
    }
    switch (id) {
    case kCmdDirectory:
        // The old directory needs a signed-on user, the new one only a page to show.
        u.enable = IsStartedRule(s) && (s.useOldDirectory ? IsSignedOnRule(s) : s.directoryPageKnown);
        break;
    case kCmdShowAvatars:
        // IsInPlaceRule is not used here, so the indicator's frame plays no part. The check mark
        // is set even while the item is disabled.
        u.enable = IsStartedRule(s) && s.placeExists && s.placeInPlace && !s.avatarsForcedHidden;
        u.check = s.avatarsShown ? 1 : 0;
        break;
    case kCmdLargeAvatars:
        u.enable = PlaceExistsRule(s);
        u.check = s.largeAvatars ? 1 : 0;
        break;
    case kCmdTourGuide:
        u.enable = IsInPlaceRule(s) && s.group != kCmdSeatRow && s.group != kCmdGame;
        break;
    case kCmdEnterLeaveRoom: u.enable = IsInPlaceRule(s); break;
    // Needs no place, only a started program and a user who is in no group.
    case kCmdTourSetup: u.enable = IsStartedRule(s) && s.group == kCmdNoGroup; break;
    case kCmdTourSync: u.enable = IsInPlaceRule(s) && s.followsTour; break;
    case kCmdGameStart:
        u.enable = IsInPlaceRule(s) && (s.group == kCmdNoGroup || s.group == kCmdGame || s.group == kCmdOneOnOne);
        break;
    case kCmdGameSync: u.enable = IsInPlaceRule(s) && s.followsGame; break;
    case kCmdToolsSendIm:
    case kCmdLocate:
    case kCmdLocateKey:
    case kCmdDirectoryView:
    case kCmdBroadcast:
    case kCmdInviteToStage: u.enable = IsSignedOnRule(s); break;
    case kCmdPrivateRoom: u.enable = IsSignedOnRule(s) && !IsAuditoriumPlaceType(s.placeType); break;
    case kCmdResetLayout:
    case kCmdHelpWeb: u.enable = PlaceExistsRule(s); break;
    // Mode 1 is the browser-only view, as the table below shows; its layout cannot be saved.
    case kCmdSaveLayout: u.enable = PlaceExistsRule(s) && s.viewMode != 1; break;
    case kCmdViewClassic:
    case kCmdViewOrbClassic:
    case kCmdViewAvatarsOnly:
    case kCmdViewBrowserOnly: {
        // Gives the viewMode for each item in id order. The second item, 32848, has index 1 and is
        // checked in mode 3, so the mode numbers do not follow the menu.
        static const int modes[] = {0, 3, 2, 1};
        u.enable = PlaceExistsRule(s);
        u.check = s.viewMode == modes[id - kCmdViewClassic] ? 1 : 0;
        break;
    }
    case kCmdLayoutButton:
        u.enable = PlaceExistsRule(s);
        u.check = s.layoutFlag ? 1 : 0;
        break;
    case kCmdCommunityCenter:
    case kCmdServerPage: u.enable = IsStartedRule(s); break;
    case kCmdReconnect: u.enable = IsStartedRule(s) && s.placeExists && !s.placeSignedOn; break;
    case kCmdEventManagement: u.enable = IsInPlaceRule(s) && s.eventManagementKnown; break;
    // Returns true with the item disabled, which turns it off; false would leave it as the menu
    // has it.
    case kCmdReturnToOrb: u.enable = false; break;
    default: return false;
    }
    *update = u;
    return true;
}

// Blanks go before the scheme is compared, so one inside the scheme does not matter either. On
// false, *member keeps its old value.
bool ParseMessageUrl(const std::string& url, std::string* member) {
    std::string lowered;
    for (char c : url)
        if (c != ' ') lowered += (char)std::tolower((unsigned char)c);
    static const char kScheme[] = "zumsg://";
    // sizeof counts the closing zero, hence the - 1. A text shorter than the scheme compares
    // unequal and is refused.
    if (lowered.compare(0, sizeof kScheme - 1, kScheme) != 0) return false;
    std::string name = lowered.substr(sizeof kScheme - 1);
    if (!name.empty() && name.back() == '/') name.pop_back();
    *member = name;
    return true;
}

// The '?' is added without a look at the page, so the page must not carry a query of its own.
std::string BuildSignOnPageUrl(const std::string& page, const std::string& nickname) {
    return page + "?nickname=" + QueryValue(nickname);
}

std::string BuildEventManagementUrl(const std::string& address, const std::string& nickname, const std::string& place,
                                    CEventPageFor forWhom) {
    // Each lead brings the '?' that opens the query, so the place can follow with '&' in both
    // cases: "Ann Lee" in "Hall" gives "?nickname=Ann+Lee&place=Hall" for the directory program.
    const char* lead = forWhom == CEventPageFor::Window ? "?version=2.11b150&nickname=" : "?nickname=";
    return address + lead + QueryValue(nickname) + "&place=" + QueryValue(place);
}

std::string WithWebScheme(const std::string& page) {
    if (page.empty() || page.find("://") != std::string::npos) return page;
    return "http://" + page;
}

std::string HelpPageTarget(const std::string& configured, const std::string& builtIn) {
    // The scheme is added before the test, so a bare host name is judged as the address it will
    // become, while a text with another scheme keeps it and is judged by that.
    const std::string page = WithWebScheme(configured);
    return TmyIsWebAddress(page) ? page : builtIn;
}
