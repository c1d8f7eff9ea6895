#ifndef ZUCHAT_BROWSER_RULES_H
#define ZUCHAT_BROWSER_RULES_H

// The browser coupling's decisions that need no window: what a URL may do
// by who chose it, when a page shown moves the user to its chat place, the
// main window's caption, the progress of a download, where the PARTICIPATE
// indicator goes, and which installed browsers are good enough.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "UrlCompare.h"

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

// -- who chose a URL ----------------------------------------------------------
// Every URL the client loads or screens carries who chose it, ordered from
// the most trusted: the user (typing, Open Location, favourites, the
// program's own navigation and the community's own configured pages); a
// page's link, form or redirect; another program (DDE Navigate, a
// WM_COPYDATA record, a WWW_OpenURL the view did not ask Navigator for);
// a command line (the program's own start, a second start's hand-over, a
// start file), which whatever process started us chose: a web page's
// start file among them; a link the server or
// another member chose that the user clicked (broadcasts and promos, the
// Quick Directory's rows, a member's e-mail address, a game's link, a
// located member's place); the server alone (a place it moved the user
// into, a tour leader's place, an auditorium's stage page, a place's name).
// Community is what a page of the community's own hosts passes on when the
// server or another member chose that page: the community may act there
// within itself (its sign-on page signs on, its event pages' interactions
// are carried out) and nothing more.
enum class CUrlOrigin { Own, Page, Program, CommandLine, Offered, Community, Server };

// What a URL of one origin may make the client do: every power is decided
// here, nowhere else.
struct CUrlPowers {
    // Signing on, another community and a nickname are the strong powers:
    // whether they act at once or ask the user first is the gate's
    // (PowerGate.h). signOn here only orders the origins (the community's
    // pages take part in a sign-on where another program does not) and
    // keeps a sign-on URL nested as a chat URL's place for the user's own.
    bool signOn;
    bool openDirectory;    // a chat URL's Directory opens the community's directory
    bool shell;            // a URL of another program's scheme (mailto:, news:) is handed
                           // to the browser, which hands it to the shell
    bool interact;         // an event interaction URL (ZuM://) is carried out as the user
    bool startGame;        // a chat URL's GameName offers that game
    bool setViewMode;      // a chat URL's Layout changes the view
    bool pagesOfCommunity; // sign-on and interactions hold only for a URL that a page
                           // of the community's own chose (CTaggedUrl::chooser)
    bool localOrScript;    // a file (file:, a UNC or //host path, a drive, a scheme
                           // of the browser's that opens files), a script (javascript:,
                           // vbscript:, data:), a scheme nobody listed or a text with
                           // blanks or control characters in or around its scheme is
                           // handed on
    bool addressMember;    // a message link (zumsg:) opens a message to the member it
                           // names, filling To only while To is empty
};

// The one table of what each origin may do.
const CUrlPowers& PowersOf(CUrlOrigin origin);

// The lower of two origins: the highest origin whose every power both
// have. The origins are not in one line (the community's pages sign on
// where a command line cannot, a command line switches community where
// those pages cannot; the server alone is below every other).
CUrlOrigin LowerOrigin(CUrlOrigin a, CUrlOrigin b);

// The origin's word in the UI record: own, page, program, command-line,
// offered, community, server.
const char* OriginName(CUrlOrigin origin);
// The origin of that word; false for any other text.
bool OriginFromName(const std::string& name, CUrlOrigin* origin);

enum : unsigned {
    kDroppedSignOn = 1,
    kDroppedDirectory = 8,
    kDroppedGame = 16,
    kDroppedLayout = 32,
};

// Removes from a chat URL what its origin may not ask for (PowersOf): the
// directory, the game and the view; the community and the nickname are
// the gate's to ask about. A sign-on
// URL (signOnPrefix, "zus") as its place is kept only for an origin that
// signs on wherever it stands: the place is entered as the program's own
// navigation, with no page to judge it by. Returns the kDropped bits of
// what went.
unsigned LimitChatUrl(CStartParams* params, CUrlOrigin origin, const std::string& signOnPrefix);

// A URL the browser shows as a page (KindOfUrl is WebPage).
bool IsWebPageUrl(const std::string& url);

// Whether this very text may be handed to the browser (and through it to
// the shell) for a URL of that origin. The caller hands on the text it
// asked about, unchanged.
bool MayHandOn(CUrlOrigin origin, const std::string& url);

// -- a URL and who chose it ---------------------------------------------------
// Wherever the client keeps a URL to open it later (the location bar, the
// history, a navigation under way, the start URL, work put off, the
// favourites file), it keeps who chose it with it: opened again, it is
// judged by that origin's powers and has no more than it had. A page's
// link, form, redirect or frame keeps the page that chose it as well
// (chooser): a power that holds only on the community's own pages is
// judged by that page, never by whatever page is shown when the URL is
// used, so a text that waits (history, a favourite) or is read in another
// form keeps the page it came from. The user's own typing and the
// program's navigation have no chooser page; neither has an entry whose
// page was not kept, which therefore holds no such power.
struct CTaggedUrl {
    std::string url;
    CUrlOrigin origin = CUrlOrigin::Server;
    std::string chooser;

    CTaggedUrl() = default;
    CTaggedUrl(std::string text, CUrlOrigin chosenBy, std::string chooserPage = std::string())
        : url(std::move(text)), origin(chosenBy), chooser(std::move(chooserPage)) {}
    bool empty() const { return url.empty(); }
    // The same chooser (origin and page) for another text: a place a chat
    // URL names, or the browser's spelling of the URL asked for.
    CTaggedUrl For(std::string text) const { return CTaggedUrl(std::move(text), origin, chooser); }
};

// Whether a power that holds only on the community's own pages
// (pagesOfCommunity) holds for this URL: isCommunityPage tells whether
// its chooser page is one of the community's. A URL with no chooser page
// has no such power.
template <class IsCommunityPage>
bool ChooserHolds(const CTaggedUrl& url, IsCommunityPage isCommunityPage) {
    if (!PowersOf(url.origin).pagesOfCommunity) return true;
    return !url.chooser.empty() && isCommunityPage(url.chooser);
}

// The origin of a navigation a page starts by itself (a link, a form, a
// server redirect, a refresh, a script, a frame): a page passes on no more
// than it has. A page the user, a page or another program opened passes
// Page; a page the server or another member chose passes its own origin,
// or Community when it is one of the community's own pages (communityPage:
// on the chat server's host, the event management address's or the
// sign-on page's), so that the sign-on page still signs on through its
// links while none of the community's pages switches community, sets the
// nickname or opens anything.
CUrlOrigin PageStartedOrigin(CUrlOrigin pageOrigin, bool communityPage);

// A navigation inside a frame of the page shown: a link in the frame, its
// own first page, or the page around it sending the frame elsewhere, which
// the browser reports as the frame's all the same. The frame passes on what
// the page shown passed on to it, and is the community's only when its own
// page is (an advert inside a community page is not). Either page may have
// chosen the URL, so what holds on the community's pages holds only when
// both are the community's: the chooser is the frame's page then, else the
// page shown when it is not the community's, else the frame's page.
CTaggedUrl FrameStartedUrl(const std::string& url, const CTaggedUrl& shownPage, bool shownCommunityPage,
                           const std::string& framePage, bool frameCommunityPage);

// What the frames loaded inside the page shown leave of it. A frame may
// send the whole page elsewhere (a link aimed at the top window), which
// the browser reports as the page's own navigation: once a frame of a page
// that is not the community's has loaded inside it, the page is judged as
// that frame's page. A blank frame (about:) is its page's own.
class CShownFrames {
public:
    // The browser shows url at the top. A new document's frames are new:
    // the last one's are gone. A move to an anchor of the document shown
    // (the same address with another '#' part) keeps the document and the
    // frames loaded in it, which may still send the whole page elsewhere.
    void PageShown(const std::string& url);
    // A frame of the page shown loads url.
    void FrameLoads(const std::string& url, bool communityPage);
    // A document loads that the browser did not name: it counts as another
    // host's, and no page chooses for it.
    void UnknownLoads() {
        if (m_foreign.empty()) m_foreign = "about:unknown-document";
    }
    // Whether the page shown counts as the community's, and the page that
    // chooses what it starts by itself.
    bool Community(bool shownCommunityPage) const { return shownCommunityPage && m_foreign.empty(); }
    const std::string& Chooser(const std::string& shown) const { return m_foreign.empty() ? shown : m_foreign; }

private:
    std::string m_document;
    std::string m_foreign;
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
