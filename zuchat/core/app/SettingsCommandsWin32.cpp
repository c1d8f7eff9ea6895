// The main window's commands that edit settings: the community server
// list, the preferences and the tour setup.
#include "ChatWnd.h"
#include "ClientPlace.h"
#include "CommunityServersDlg.h"
#include "PrefDlg.h"
#include "TourSetupDlg.h"
#include "ZuChatApp.h"

namespace {

// Switches to another community server: the current connection makes way
// and the new server is asked for its configuration, which signs on.
void SwitchCommunity(const std::string& server) {
    CZuChatApp* app = GetZuChatApp();
    if (server.empty()) return;
    CPlace* place = app->GetClientPlace();
    if (place && place->IsSignedOn() && server == app->GetCommunityServer()) return;
    // The old community's connection ends quietly first: no reconnect and
    // no message for a loss the user asked for.
    app->GetServerQuery().Disconnect();
    if (place) place->OnDisconnected(0, 0);
    app->SetSwitching(1);
    app->SetCommunityServer(server);
    app->GetSettings().SaveAll(1);
    app->GetServerQuery().Query(server);
}

}  // namespace

void CChatWnd::OnCommunityServers() {
    CZuChatApp* app = GetZuChatApp();
    CCommunityServersDlg dialog(app->GetCommunityServer(), this);
    if (dialog.Run() != IDOK) return;
    SwitchCommunity(dialog.GetChosenAddress());
    app->SetCommunityName(dialog.GetChosenName());
}

void CChatWnd::OnPreferences() {
    CZuChatApp* app = GetZuChatApp();
    const BOOL wasModal = app->IsModal();
    if (!wasModal) app->SetModal(TRUE);
    CPrefDlg sheet(this);
    sheet.DoModal();
    if (!wasModal) app->SetModal(FALSE);
}

void CChatWnd::OnTourSetup() {
    CTourSetupDlg dialog(this);
    dialog.DoModal();
}
