/*
 * Carries sign-on to the base class and shows its reports in the main window. OnSignedOn starts
 * the idle timer and OnDisconnected stops it; both also set the state indicator. The callbacks
 * skip the window, and where they use it the indicator, when the application has none.
 */
#include "SessionObjects.h"

#include "ChatWnd.h"
#include "ZuChatApp.h"

namespace {
const UINT kDisconnectedId = 471;  // "Disconnected"
}

// The areas are also kept as plain pointers; the destructor deletes nothing through them.
CPlace::CPlace(CClientMyself* myself, CClientGroup* openArea, ZuGroup* outsideArea)
    : ZuClientPlace(myself, openArea, outsideArea), m_openArea(openArea), m_outsideArea(outsideArea) {}

CPlace::~CPlace() = default;

void CPlace::ShowWelcomePage() {
    // The browser frame is not coupled yet: the main window's status bar
    // already tells that the client is connecting.
}

int CPlace::SignOnMember(ZuServerConnection* connection, const ZuObjectAddress& address, const std::string& password,
                         std::uint32_t personType) {
    return SignOn(connection, address, password, personType);
}

void CPlace::OnSignedOn() {
    CZuChatApp* app = GetZuChatApp();
    // A named local, so the scope lasts until the callback returns.
    CZuChatApp::CallbackScope scope(app);
    if (CStateIndicator* indicator = app->GetStateIndicator()) indicator->SetState(CStateIndicator::Observing);
    if (CChatWnd* wnd = app->GetChatWnd()) {
        // The server's name stands in when the community has no name.
        std::string title = app->GetCommunityName().empty() ? app->GetCommunityServer() : app->GetCommunityName();
        wnd->SetStatusText(title.c_str(), TRUE);
        wnd->StartIdleTimer();
    }
}

void CPlace::OnDisconnected(int reason, std::uint32_t value) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (CStateIndicator* indicator = app->GetStateIndicator()) indicator->SetState(CStateIndicator::Disconnected);
    if (CChatWnd* wnd = app->GetChatWnd()) {
        wnd->StopIdleTimer();
        CString text;
        text.LoadString(kDisconnectedId);
        CString line = app->GetCommunityServer().c_str();
        line += " ";
        line += text;
        wnd->SetStatusText(line, TRUE);
    }
}

// A refusal changes only the status text: the indicator and the idle timer stay as they are.
void CPlace::OnRequestDenied(std::uint16_t code) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (CChatWnd* wnd = app->GetChatWnd()) {
        CString text;
        text.Format("Request refused (%u)", (unsigned)code);
        wnd->SetStatusText(text, FALSE);
    }
}
