/*
 * Turns menu and button commands into calls on the coupling host and the objects it hands out: the
 * spy frame for page movement, the place for sign-on state, the favourites list and the settings.
 * No handler keeps state of its own; each asks the host afresh, so a frame or place that has gone
 * is simply found null. The update handlers decide what is enabled from the same sources, and
 * several command handlers repeat the null checks because the objects can differ by the time the
 * command runs.
 */
#include "BrowserCommands.h"

#include "Browser.h"
#include "ClientSettings.h"
#include "CouplingHost.h"
#include "FavoritePlaces.h"
#include "SpyWnd.h"
#include "ZuResourceIds.h"

namespace {

// Null when there is no place or the place has no browser frame, so callers test the result before
// use.
CSpyWnd* Spy() {
    CBrowserPlace* place = ZuCouplingHost()->GetBrowserPlace();
    return place ? place->GetBrowserFrame() : nullptr;
}

bool Started() { return ZuCouplingHost()->IsStarted() != FALSE; }

// True implies that the place exists; OnUpdateStageBackground relies on this.
bool SignedOn() {
    CBrowserPlace* place = ZuCouplingHost()->GetBrowserPlace();
    return Started() && place && place->IsSignedOn();
}

// Explicit navigations move the user even in an auditorium.
void FollowBrowser(CBrowserPlace* place) {
    // Clears the named-room flag but passes the current room name back in, so the name itself is
    // kept.
    place->SetNamedRoom(0, place->GetRoomName());
    place->SetFollow(1);
}

}  // namespace

// The favourite command has no update handler, so OnGoFavorite checks the place, the list and the
// chosen URL itself.
BEGIN_MESSAGE_MAP(CBrowserCommands, CCmdTarget)
    ON_COMMAND(ID_GO_BACK, OnBack)
    ON_UPDATE_COMMAND_UI(ID_GO_BACK, OnUpdateBack)
    ON_COMMAND(ID_GO_FORWARD, OnForward)
    ON_UPDATE_COMMAND_UI(ID_GO_FORWARD, OnUpdateForward)
    ON_COMMAND(ID_GO_HOME, OnHome)
    ON_UPDATE_COMMAND_UI(ID_GO_HOME, OnUpdateStarted)
    ON_COMMAND(ID_GO_RELOAD, OnReload)
    ON_UPDATE_COMMAND_UI(ID_GO_RELOAD, OnUpdateStarted)
    ON_COMMAND(ID_GO_STOP_LOADING, OnStopLoading)
    ON_UPDATE_COMMAND_UI(ID_GO_STOP_LOADING, OnUpdateStopLoading)
    ON_COMMAND(ID_AUDITORIUM_STAGE_BACKGROUND, OnStageBackground)
    ON_UPDATE_COMMAND_UI(ID_AUDITORIUM_STAGE_BACKGROUND, OnUpdateStageBackground)
    ON_COMMAND(ID_FAVORITES_ADD, OnAddFavorite)
    ON_UPDATE_COMMAND_UI(ID_FAVORITES_ADD, OnUpdateAddFavorite)
    ON_COMMAND(ID_FAVORITES_ORGANIZE, OnOrganizeFavorites)
    ON_UPDATE_COMMAND_UI(ID_FAVORITES_ORGANIZE, OnUpdateSignedOn)
    ON_COMMAND(ID_TOOLS_QUICK_DIRECTORY, OnQuickDirectory)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_QUICK_DIRECTORY, OnUpdateSignedOn)
    ON_COMMAND(ID_FAVORITES_MENU, OnFavoritesMenu)
    ON_UPDATE_COMMAND_UI(ID_FAVORITES_MENU, OnUpdateSignedOn)
    ON_COMMAND(ID_FAVORITES_GO, OnGoFavorite)
END_MESSAGE_MAP()

void CBrowserCommands::OnBack() {
    if (Started())
        if (CSpyWnd* spy = Spy()) spy->GoBack();
}

void CBrowserCommands::OnUpdateBack(CCmdUI* cmd) {
    CSpyWnd* spy = Spy();
    cmd->Enable(Started() && spy && spy->CanGoBack());
}

void CBrowserCommands::OnForward() {
    if (Started())
        if (CSpyWnd* spy = Spy()) spy->GoForward();
}

void CBrowserCommands::OnUpdateForward(CCmdUI* cmd) {
    CSpyWnd* spy = Spy();
    cmd->Enable(Started() && spy && spy->CanGoForward());
}

void CBrowserCommands::OnHome() { ZuCouplingHost()->GoHome(); }

void CBrowserCommands::OnUpdateStarted(CCmdUI* cmd) { cmd->Enable(Started()); }

void CBrowserCommands::OnReload() {
    if (Started())
        if (CSpyWnd* spy = Spy()) spy->OnReload();
}

void CBrowserCommands::OnStopLoading() {
    if (Started())
        if (CSpyWnd* spy = Spy()) spy->OnStopLoading();
}

void CBrowserCommands::OnUpdateStopLoading(CCmdUI* cmd) {
    CSpyWnd* spy = Spy();
    cmd->Enable(Started() && spy && spy->IsLoading());
}

void CBrowserCommands::OnStageBackground() {
    // A reference, so the toggle changes the application's settings directly: 0 becomes 1 and any
    // other value becomes 0.
    int& stage = ZuCouplingHost()->GetSettings().m_stageBackground;
    stage = stage ? 0 : 1;
}

void CBrowserCommands::OnUpdateStageBackground(CCmdUI* cmd) {
    CBrowserPlace* place = ZuCouplingHost()->GetBrowserPlace();
    // The order matters: place may be null, and SignedOn() being false stops the evaluation before
    // it is dereferenced.
    cmd->Enable(SignedOn() && place->IsAuditorium());
    cmd->SetCheck(ZuCouplingHost()->GetSettings().m_stageBackground ? 1 : 0);
}

void CBrowserCommands::OnAddFavorite() {
    CSpyWnd* spy = Spy();
    CFavoritePlaces* favorites = ZuCouplingHost()->GetFavorites();
    if (!spy || !favorites) return;
    std::string url, title;
    spy->GetUrlAndTitle(&url, &title);
    // The page shown, with who chose it (origin and chooser page) when the
    // view recorded it so.
    CTaggedUrl page(url, CUrlOrigin::Server);
    if (CBrowser* view = spy->GetBrowser())
        if (UrlEquals(view->GetShownPage().url, url)) page = view->GetShownPage().For(url);
    favorites->Add(title, page, 0, 0, 0);
}

void CBrowserCommands::OnUpdateAddFavorite(CCmdUI* cmd) {
    cmd->Enable(ZuCouplingHost()->GetFavorites() && SignedOn() && ZuCouplingHost()->IsPageLoaded());
}

void CBrowserCommands::OnOrganizeFavorites() { ZuCouplingHost()->OpenPlacesManager(3); }

void CBrowserCommands::OnQuickDirectory() { ZuCouplingHost()->OpenPlacesManager(1); }

void CBrowserCommands::OnUpdateSignedOn(CCmdUI* cmd) { cmd->Enable(SignedOn()); }

void CBrowserCommands::OnFavoritesMenu() {
    CFavoritePlaces* favorites = ZuCouplingHost()->GetFavorites();
    CWnd* main = ZuCouplingHost()->GetMainWindow();
    if (!favorites || !main) return;
    // At the pointer, which is on the command button that asked for it.
    POINT at = {0, 0};
    ::GetCursorPos(&at);
    // GetCursorPos gives screen coordinates, and they are passed on unconverted.
    favorites->ShowPopupMenu(at.x, at.y);
}

void CBrowserCommands::OnGoFavorite() {
    CBrowserPlace* place = ZuCouplingHost()->GetBrowserPlace();
    CFavoritePlaces* favorites = ZuCouplingHost()->GetFavorites();
    if (!place || !favorites) return;
    // The favourite goes with who chose it when it was kept.
    const CTaggedUrl url = favorites->GetHighlighted();
    if (url.empty()) return;
    // Set before the navigation starts, so that the place is already following when the page
    // arrives.
    FollowBrowser(place);
    place->NavigateBrowser(url, 0, 1);
}
