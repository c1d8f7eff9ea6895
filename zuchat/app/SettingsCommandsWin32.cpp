// The main window's commands that edit settings: the community server
// list, the preferences and the tour setup.
#include "ChatWnd.h"
#include "ClientPlace.h"
#include "CommunityServersDlg.h"
#include "PrefDlg.h"
#include "TourSetupDlg.h"
#include "ZuChatApp.h"

void CChatWnd::OnCommunityServers() {
    CZuChatApp* app = GetZuChatApp();
    CCommunityServersDlg dialog(app->GetCommunityServer(), this);
    if (dialog.Run() != IDOK) return;
    // A switch the user cancelled keeps the community's name too.
    if (!app->ConnectToCommunity(dialog.GetChosenAddress()) && app->GetCommunityServer() != dialog.GetChosenAddress())
        return;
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

void CZuChatApp::SetHomeUrl(const std::string& url) {
    m_homePage = m_community.homePage.empty() ? CTaggedUrl(url, CUrlOrigin::Own)
                                             : CTaggedUrl(m_community.homePage, CUrlOrigin::Server);
}
