#ifndef ZUCHAT_BROWSER_RULES_H
#define ZUCHAT_BROWSER_RULES_H

// The browser coupling's decisions that need no window: when a page shown
// moves the user to its chat place, the main window's caption, the
// progress of a download, where the PARTICIPATE indicator goes, and which
// installed browsers are good enough.
#include <cstdint>
#include <string>

class CStartParams;

// Two page addresses name the same page: both non-empty and equal once one
// trailing '/' and trailing white space are cut from each.
bool UrlEquals(const std::string& a, const std::string& b);

// -- from a page shown to its chat place --------------------------------------
struct CPageContext {
    std::string url;         // the page the browser reports
    std::string currentUrl;  // the page the place was last sent to
    bool keepPlace = false;  // the user entered a place chosen by name
    bool canNavigateFreely = true;  // false while following a tour
    bool auditorium = false;
    bool explicitNavigation = true;  // the user asked for a page himself
    bool host = false;               // person type 0x111 or 0x112
    bool stageSwitch = false;        // "Change Stage Background" is on
};

enum class CPageDecision {
    Ignore,    // no URL: nothing at all
    Stay,      // the place stays and the current URL is kept
    Note,      // the place stays; the URL becomes the current one
    SetStage,  // the URL becomes the stage background (attribute 21)
    Move,      // the URL becomes the current one and its place is entered
};

CPageDecision DecidePageMove(const CPageContext& context);

// -- who asked for a URL ---------------------------------------------------------
// Ordered from the most trusted: the user's typing, the command line (also
// handed over by a second start) and the program's own navigation; a page's
// link, form or redirect; another program (DDE Navigate, a WM_COPYDATA
// record); the server (an auditorium's stage background).
enum class CUrlOrigin { Own, Page, Program, Server };

// Only the user and the community's own pages sign on: another program or
// the server could otherwise sign the user on under a name of its choice.
bool OriginMaySignOn(CUrlOrigin origin);

enum : unsigned { kDroppedSignOn = 1, kDroppedSwitch = 2 };

// Removes from a chat URL what its origin may not ask for: a sign-on URL
// (signOnPrefix, "zus") as its place from anyone but the user, and from the
// server also the community, the nickname and the directory that come with
// a switch. Returns the kDropped bits of what went.
unsigned LimitChatUrl(CStartParams* params, CUrlOrigin origin, const std::string& signOnPrefix);

// The origin of every URL screened while it lives, together with the
// screening's own: navigations run at once inside the call that asked for
// them, so a URL from the server or another program keeps its limits
// through the chat URLs and places it leads to. Scopes nest; the strictest
// origin holds.
class CUrlOriginScope {
public:
    explicit CUrlOriginScope(CUrlOrigin origin);
    ~CUrlOriginScope();
    CUrlOriginScope(const CUrlOriginScope&) = delete;
    CUrlOriginScope& operator=(const CUrlOriginScope&) = delete;

    // The stricter of origin and the scopes around the call.
    static CUrlOrigin Apply(CUrlOrigin origin);

private:
    CUrlOrigin m_previous;
    static CUrlOrigin s_current;
};

// -- caption ------------------------------------------------------------------
struct CCaptionParts {
    std::string title;          // the page title, or the URL
    std::uint32_t placeType = 0;
    std::uint8_t kindFlag = 0;
    std::string privateRoomWord;  // "Private Room"
    std::string roomName;
    std::string productTitle;
    std::string nickname;
    bool signedOn = false;  // the local person has an id
};

std::string BuildCaption(const CCaptionParts& parts);

// -- progress -----------------------------------------------------------------
enum class CProgressKind { Ignore, Complete, Percent };

// What a ProgressChange event means: nothing for a maximum of 0, a finished
// download for progress -1, else the share done in percent, 0 to 100.
CProgressKind InterpretProgress(std::int32_t progress, std::int32_t maximum, int* percent);

// -- the PARTICIPATE indicator -------------------------------------------------
// The frame's rectangle in its own client coordinates, the indicator's size
// and the scroll bar sizes give its place at the bottom right; false when
// the frame is too low to show it.
bool PlaceIndicator(int left, int top, int right, int bottom, int width, int height, int scrollWidth,
                    int scrollHeight, int* x, int* y);

// -- installed browsers ---------------------------------------------------------
struct CProductVersion {
    bool found = false;  // the file has version information
    unsigned major = 0, minor = 0;
    std::uint32_t third = 0;
};

// The product version of the fixed file information's two words.
CProductVersion VersionFromFixedInfo(std::uint32_t productMs, std::uint32_t productLs);
bool IsIeVersionAccepted(const CProductVersion& version, int minimumMajor);
bool IsNetscapeVersionAccepted(const CProductVersion& version, int minimumMajor);

#endif
