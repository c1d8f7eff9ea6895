// The Edit Identity command: the ID dialog over the main window, the
// program modal while it runs.
#include "ChatWnd.h"
#include "IdDialog.h"
#include "ZuChatApp.h"

void CZuChatApp::OnEditIdentity() {
    CZuChatApp* app = GetZuChatApp();
    app->SetModal(TRUE);
    {
        CIdDialog sheet(app->GetChatWnd());
        sheet.DoModal();
    }
    app->SetModal(FALSE);
}

void CChatWnd::OnEditIdentity() { GetZuChatApp()->OnEditIdentity(); }
