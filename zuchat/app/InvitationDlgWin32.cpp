#include "InvitationDlg.h"

#include "ChatWnd.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "DesktopCentre.h"
#include "StateIndicator.h"
#include "ZuChatApp.h"
#include "ZuResourceIds.h"

CInvitationDlg* CInvitationDlg::Offer(const std::string& place, const std::string& inviter) {
    CInvitationDlg* dialog = new CInvitationDlg(place, inviter);
    if (!dialog->Create(TemplateId, GetZuChatApp()->GetChatWnd())) {
        // A window that never came owns nothing yet.
        if (!dialog->m_hWnd) delete dialog;
        return nullptr;
    }
    dialog->ShowWindow(SW_SHOW);
    return dialog;
}

CInvitationDlg::CInvitationDlg(const std::string& place, const std::string& inviter)
    : CDialog(TemplateId, nullptr), m_place(place), m_inviter(inviter) {}

BOOL CInvitationDlg::OnInitDialog() {
    ZuCentreOnDesktop(m_hWnd);
    CString middle;
    middle.LoadString(IDS_IS_INVITING_YOU_TO_ENTER);
    SetDlgItemText(TextId, (m_inviter + (LPCSTR)middle + m_place).c_str());
    return TRUE;
}

void CInvitationDlg::OnOK() {
    CZuChatApp* app = GetZuChatApp();
    if (CStateIndicator* indicator = app->GetStateIndicator()) indicator->SetState(CStateIndicator::Waiting);
    CPlace* place = app->GetClientPlace();
    CClientMyself* myself = app->GetMyself();
    if (place && myself) {
        if (place->GetBodyName() == m_place) {
            myself->EnterChatRoom(myself->GetEntryPosition());
        } else {
            myself->SetPendingRoomEntry(1);
            place->GoToPlace(m_place, std::string());
        }
    }
    DestroyWindow();
}

void CInvitationDlg::OnCancel() { DestroyWindow(); }
