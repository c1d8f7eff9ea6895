#ifndef ZUCHAT_COMMAND_RULES_H
#define ZUCHAT_COMMAND_RULES_H

// When the application's menu commands and command buttons are enabled,
// checked or renamed, and the addresses and arguments the launching
// commands build. Works on a plain snapshot of the program's state so that
// every rule is tested without windows.
#include <cstdint>
#include <string>

enum CCommandGroupKind { kCmdNoGroup, kCmdSeatRow, kCmdTour, kCmdGame, kCmdOneOnOne };

// What the update handlers look at, gathered by the application.
struct CCommandState {
    bool started = false;
    bool placeExists = false;
    bool placeSignedOn = false;   // the client place's own sign-on state
    int indicatorState = 0;       // the state indicator's frame
    bool placeInPlace = false;    // the client place stands in a place
    std::uint32_t placeType = 0;  // the client place's type
    CCommandGroupKind group = kCmdNoGroup;
    bool groupLeader = false;
    // The user follows a group (a tour or a game) that leads the browser.
    bool followsTour = false;
    bool followsGame = false;
    bool avatarsShown = false;
    bool avatarsForcedHidden = false;
    bool largeAvatars = false;
    int viewMode = 0;
    bool layoutFlag = false;
    bool useOldDirectory = false;       // the resource library's GetUseOldPTG
    bool directoryPageKnown = false;    // the directory page now shown is not empty
    bool favoritesExist = false;
    bool eventManagementKnown = false;  // an event management address is known
    bool partnerLinkOpenable[11] = {};  // maker's menu item n has a web target
};

// The rules of the table.
bool IsStartedRule(const CCommandState& s);
bool IsSignedOnRule(const CCommandState& s);
bool IsInPlaceRule(const CCommandState& s);
bool IsAuditoriumRule(const CCommandState& s);
bool PlaceExistsRule(const CCommandState& s);

// An update handler's answer: the item is enabled or not; check is 1 or 0
// for a checked item, -1 when the command has no check mark.
struct CCommandUpdate {
    bool enable = false;
    int check = -1;
};

// The update of command id; false when the application has no update rule
// for it (the item is left as the menu has it).
bool GetCommandUpdate(unsigned id, const CCommandState& state, CCommandUpdate* update);

// The partner links are ids 32882 to 32892; more than 11 links would run
// into the ids of other commands, so the rest are dropped.
enum { kPartnerLinkFirstId = 32882, kPartnerLinkCount = 11 };

// "zumsg://Some Name/" -> "somename": lowered, blanks removed, one trailing
// '/' dropped. False when the URL is no message URL; member may come back
// empty (a message URL that names nobody).
bool ParseMessageUrl(const std::string& url, std::string* member);

// The event management page for the user: the address, then
// "?version=2.11b150" (only for the client's own window: the answer to the
// directory program names no version), "&nickname=" (or "?nickname="),
// the nickname with '+' for blanks, "&place=" and the place. Characters
// that would end or change the query ('&', '#', '%', '+', '=', control
// characters) go as %XX, so a nickname or a place name the server gave
// adds no parameter of its own.
enum class CEventPageFor { Window, DirectoryProgram };
std::string BuildEventManagementUrl(const std::string& address, const std::string& nickname, const std::string& place,
                                    CEventPageFor forWhom = CEventPageFor::Window);

// The community's sign-on page for the user: the page, "?nickname=" and the
// nickname escaped as the event page's is, so a nickname holding '&', '#'
// or a blank adds no parameter and does not cut the address.
std::string BuildSignOnPageUrl(const std::string& page, const std::string& nickname);

// The address a configured page goes to: "http://" in front when it holds
// no "://".
std::string WithWebScheme(const std::string& page);

// The page the Help command has the shell open: the community's help page
// when it is a web address (after WithWebScheme), else the built-in page;
// any other text could name a program or file on this computer.
std::string HelpPageTarget(const std::string& configured, const std::string& builtIn);

#endif
