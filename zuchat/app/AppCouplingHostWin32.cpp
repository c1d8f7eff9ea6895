// The chat client's side of the browser coupling: its settings, main
// window, favourites, state indicator and client place.
#include "ButtonRow.h"
#include "ChatWnd.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "CouplingHost.h"
#include "InstalledHost.h"
#include "ZuChatApp.h"

namespace {

// Holds no fields: each getter asks GetZuChatApp() afresh, so an answer is as current as the call
// and should not be kept across a change of place or window. The result of GetZuChatApp() is used
// untested, so the application object has to exist before the first call.
class CAppCouplingHost : public CCouplingHost {
public:
    BOOL IsStarted() override { return GetZuChatApp()->IsStarted(); }
    BOOL IsPageLoaded() override { return GetZuChatApp()->IsPageLoaded(); }
    void GoHome() override { GetZuChatApp()->GoHome(); }
    void OpenPlacesManager(int mode) override { GetZuChatApp()->OpenPlacesManager(mode); }
    CClientSettings& GetSettings() override { return GetZuChatApp()->GetSettings(); }
    const CCommunityConfig& GetCommunityConfig() override { return GetZuChatApp()->GetCommunityConfig(); }
    void SetCurrentDirectoryPage(const std::string& url) override { GetZuChatApp()->SetCurrentDirectoryPage(url); }
    std::string GetCommunityServer() override { return GetZuChatApp()->GetCommunityServer(); }
    std::string GetEventManagementUrl() override { return GetZuChatApp()->GetEventManagementUrl(); }
    CString GetWelcomePagePath() override { return GetZuChatApp()->GetWelcomePagePath(); }
    CString GetBlankPagePath() override { return GetZuChatApp()->GetBlankPagePath(); }
    const CStartEnvironment& GetStartEnvironment() override { return GetZuChatApp()->GetStartEnvironment(); }
    // Links reach these from inside the browser's events, a DDE peer's
    // transaction or another program's message: no modal loop may open.
    void OpenFromStartParams(const CStartParams& params, BOOL activate, const CTaggedUrl& chosenBy) override {
        // The scope is a local built before the call and destroyed on return, also when an
        // exception passes, so it covers all that the application does with the link.
        CZuChatApp::CallbackScope scope(GetZuChatApp());
        GetZuChatApp()->OpenFromStartParams(params, activate, chosenBy);
    }
    void SignOnFromUrl(const CSignOnIdentity& identity, const CTaggedUrl& chosenBy, BOOL pageView) override {
        CZuChatApp::CallbackScope scope(GetZuChatApp());
        GetZuChatApp()->SignOnFromUrl(identity, chosenBy, pageView);
    }
    BOOL HandleMessageUrl(const std::string& url) override {
        CZuChatApp::CallbackScope scope(GetZuChatApp());
        // The result is computed while the scope still stands; it ends after the application has
        // answered.
        return GetZuChatApp()->HandleMessageUrl(url);
    }
    // Takes the work by value and moves it on, so the callable no longer depends on the caller's
    // copy. RunAsBrowserCallback can borrow its own by reference because it runs it before
    // returning.
    void RunOutsideCallback(std::function<void()> work) override {
        GetZuChatApp()->RunOutsideCallback(std::move(work));
    }
    // Puts any work under the same scope as the link methods above. The work runs at once, and an
    // empty function would throw std::bad_function_call.
    void RunAsBrowserCallback(const std::function<void()>& work) override {
        CZuChatApp::CallbackScope scope(GetZuChatApp());
        work();
    }
    CWnd* GetMainWindow() override { return GetZuChatApp()->GetChatWnd(); }
    CZuStatusBar* GetStatusBar() override {
        CChatWnd* main = GetZuChatApp()->GetChatWnd();
        // Null tells the caller that there is no chat window, and so no bar to draw on.
        return main ? main->GetStatusBar() : nullptr;
    }
    CButtonRow* GetCommandButtonRow() override {
        CChatWnd* main = GetZuChatApp()->GetChatWnd();
        return main ? main->GetCommandButtonRow() : nullptr;
    }
    void SetStatusText(LPCSTR text, BOOL permanent) override {
        // Without a chat window the text is dropped, not kept for a later window; SetProgress
        // treats its percentage the same way.
        if (CChatWnd* main = GetZuChatApp()->GetChatWnd()) main->SetStatusText(text, permanent);
    }
    void SetProgress(int percent) override {
        if (CChatWnd* main = GetZuChatApp()->GetChatWnd()) main->SetProgress(percent);
    }
    CBrowserWnd* CreateBrowserWindow(int kind, CBrowserSite* site, CWnd* spyFrame, BOOL show) override {
        return GetZuChatApp()->CreateBrowserWindow(kind, site, spyFrame, show);
    }
    void SetPageLoaded(BOOL loaded) override { GetZuChatApp()->SetPageLoaded(loaded); }
    ZuObject* GetPlaceMyself() override {
        // The place is fetched once and tested before use, since there may be none; the caller
        // then gets null.
        CPlace* place = GetZuChatApp()->GetClientPlace();
        return place ? place->GetMyselfPerson() : nullptr;
    }
    CFavoritePlaces* GetFavorites() override { return GetZuChatApp()->GetFavorites(); }
    CStateIndicator* GetStateIndicator() override { return GetZuChatApp()->GetStateIndicator(); }
    HBRUSH GetBackgroundBrush() override { return GetZuChatApp()->GetBackgroundBrush(); }
    HFONT GetAppFont() override { return GetZuChatApp()->GetAppFont(); }
    // The client place is handed out as its CBrowserPlace base. A null place stays null through
    // that conversion, so callers must test it.
    CBrowserPlace* GetBrowserPlace() override { return GetZuChatApp()->GetClientPlace(); }
};

// Installed with the program: the browser's windows find it from the start.
CInstalledHost<CCouplingHost, CAppCouplingHost, ZuSetCouplingHost, ZuCouplingHost> g_couplingHost;

}  // namespace
