/*
 * Opens the connection to a community server and passes its outcome to the application: settings
 * and sign-on when it is established, the unanswered notice when it closes. The flag m_queried
 * spans the time between, set before Connect and cleared by a failed Connect or by either
 * callback.
 */
#include "ServerConfigQuery.h"

#include <windows.h>

#include "ClientPlace.h"
#include "TmyProxySettings.h"
#include "ZuChatApp.h"

int CServerConfigQuery::Query(const std::string& server) {
    // A repeat is dropped only for the same server, compared without regard to case; another
    // server's name goes on to Connect even while the flag is set.
    if (m_queried && lstrcmpiA(server.c_str(), m_server.c_str()) == 0 && GetState() != Established &&
        GetState() != Reconnecting)
        return 0;
    m_queried = 1;
    m_server = server;
    if (CPlace* place = GetZuChatApp()->GetClientPlace()) place->OnConnecting();
    // The chat client always connects directly.
    int result = Connect(server.c_str(), TmyProxySettings(0));
    if (result) m_queried = 0;
    return result;
}

void CServerConfigQuery::OnEstablished() {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    m_queried = 0;
    app->ApplyServerAttributes(GetServerAttributes());
    app->ContinueSignOn();
    // The start parameters asked for the directory: the community's own.
    if (app->IsDirectoryStart()) app->GoToStartPage(1);
}

void CServerConfigQuery::OnClosed(int reason) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    m_queried = 0;
    app->OnCommunityUnanswered();
    if (app->IsStarted() && app->GetClientPlace()) app->GetClientPlace()->OnDisconnected(reason, 0);
}
