#ifndef ZUCHAT_COUPLING_HOST_H
#define ZUCHAT_COUPLING_HOST_H

// What the browser coupling asks of the program: the settings, the main
// window's status bar and command buttons, the favourites, the state
// indicator, the background brush, message links, and the client place as
// the browser sees it. The program installs its host for the whole run.
#include <cstdint>
#include <functional>
#include <string>

#include "Afx.h"
#include "BrowserRules.h"

class CBrowserSite;
class CBrowserWnd;
class CButtonRow;
class CClientSettings;
class CSignOnIdentity;
class CStartParams;
struct CCommunityConfig;
struct CStartEnvironment;
class CFavoritePlaces;
class CSpyWnd;
class CStateIndicator;
class CZuStatusBar;
class ZuClientPlace;
class ZuObject;

// The client place as the browser coupling drives it: its browser frame,
// which page it follows, the named room it stands in, its avatars and its
// event.
class CBrowserPlace {
public:
    // The library's side of the place: its name, type, community and
    // requests.
    virtual ZuClientPlace* AsClientPlace() = 0;
    virtual CSpyWnd* GetBrowserFrame() const = 0;
    virtual bool IsSignedOn() const = 0;
    virtual bool IsAuditorium() const = 0;
    // Follow (1) the browser's pages to their places, or not (0).
    virtual void SetFollow(int follow) = 0;
    virtual int GetNamedRoom() const = 0;
    virtual void SetNamedRoom(int named, const std::string& name) = 0;
    virtual std::string GetRoomName() const = 0;
    virtual void GoToPlace(const std::string& url, const std::string& title) = 0;
    // Loads url in the page browser with the powers of who chose it
    // (BrowserRules).
    virtual void NavigateBrowser(const CTaggedUrl& url, int remember, int recordHistory) = 0;
    virtual int GetFollow() const = 0;
    // A page of another community than the place's is shown.
    virtual bool IsCommunityMismatch() const = 0;
    // Not held in the place by a tour, a game, a seat or the stage.
    virtual bool CanNavigateFreely() const = 0;
    virtual void ShowAvatars(int show) = 0;
    virtual void RelayoutAvatars() = 0;
    virtual std::string GetCurrentEventText() const = 0;
    // The community a place of the directory is asked in.
    virtual void SetCommunityNumber(std::uint8_t number) = 0;

protected:
    ~CBrowserPlace() = default;
};

class CCouplingHost {
public:
    // Start-up is over: the browser commands may run.
    virtual BOOL IsStarted() = 0;
    // A page has completed loading since start-up.
    virtual BOOL IsPageLoaded() = 0;
    virtual void GoHome() = 0;
    // The places directory in mode 1 (Quick Directory) or 3 (Organize
    // Favorites).
    virtual void OpenPlacesManager(int mode) = 0;
    virtual CClientSettings& GetSettings() = 0;
    virtual const CCommunityConfig& GetCommunityConfig() = 0;
    // The Quick Directory's page as the directory last showed it.
    virtual void SetCurrentDirectoryPage(const std::string& url) = 0;
    // The chat server ("host:port") and the event management address:
    // their pages may carry out interaction links.
    virtual std::string GetCommunityServer() = 0;
    virtual std::string GetEventManagementUrl() = 0;
    // The built-in pages written at start-up.
    virtual CString GetWelcomePagePath() = 0;
    virtual CString GetBlankPagePath() = 0;
    // Chat links of pages: start parameters as if given on the command line
    // (made in the environment the program started in), and sign-on links.
    virtual const CStartEnvironment& GetStartEnvironment() = 0;
    // chosenBy: who chose the chat URL (its origin and chooser page); the
    // place it names is loaded with them.
    virtual void OpenFromStartParams(const CStartParams& params, BOOL activate, const CTaggedUrl& chosenBy) = 0;
    // chosenBy: who chose the sign-on URL; pageView: it came in the view
    // of the page browser (where the program opens the sign-on page).
    virtual void SignOnFromUrl(const CSignOnIdentity& identity, const CTaggedUrl& chosenBy, BOOL pageView) = 0;
    // A "message" link of a page: TRUE when the program took it.
    virtual BOOL HandleMessageUrl(const std::string& url) = 0;
    // Runs work as a callback of the browser's: a box or a dialog it asks
    // for waits in the program's box queue and opens once the browser's
    // call (the control's event, Navigator's DDE transaction) has returned.
    virtual void RunAsBrowserCallback(const std::function<void()>& work) = 0;
    // The main window and its parts (none before it is made).
    virtual CWnd* GetMainWindow() = 0;
    virtual CZuStatusBar* GetStatusBar() = 0;
    virtual CButtonRow* GetCommandButtonRow() = 0;
    virtual void SetStatusText(LPCSTR text, BOOL permanent) = 0;
    // The main window's progress strip, in percent.
    virtual void SetProgress(int percent) = 0;
    // A browser frame of the document template around site.
    virtual CBrowserWnd* CreateBrowserWindow(int kind, CBrowserSite* site, CWnd* spyFrame, BOOL show) = 0;
    virtual void SetPageLoaded(BOOL loaded) = 0;
    virtual CFavoritePlaces* GetFavorites() = 0;
    virtual CStateIndicator* GetStateIndicator() = 0;
    // The panes' background (null: the button face).
    virtual HBRUSH GetBackgroundBrush() = 0;
    // The program's font for the places directory's lists (null: the
    // system's).
    virtual HFONT GetAppFont() = 0;
    // The client place (none before start-up made it).
    virtual CBrowserPlace* GetBrowserPlace() = 0;
    // The place's local person (none before he has an object).
    virtual ZuObject* GetPlaceMyself() = 0;
    // Work that opens a message loop (a synchronous DDE transaction): at
    // once outside callbacks, else from the main window's queue of put-off
    // work once the callback has returned.
    virtual void RunOutsideCallback(std::function<void()> work) = 0;

protected:
    ~CCouplingHost() = default;
};

void ZuSetCouplingHost(CCouplingHost* host);
CCouplingHost* ZuCouplingHost();
// A synchronous DDE transaction waits in a message loop that runs other
// messages: one reached from a server message, a browser event, another
// program's message or DDE transaction waits for that callback to return
// (through the host); without a host it runs at once.
void ZuRunOutsideCallback(std::function<void()> work);

#endif
