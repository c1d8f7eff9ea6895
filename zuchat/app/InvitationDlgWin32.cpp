/*
 * Shows stage invitations and acts on the user's answer. Offer scans the list of dialog objects
 * before it builds another; the constructor puts each object on that list and the destructor takes
 * it off, so the bounds count objects, not visible windows. Accepting enters the room at once or
 * leaves the place a follow-up action to carry out after the move.
 */
#include "InvitationDlg.h"

#include "ChatWnd.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "DesktopCentre.h"
#include "StateIndicator.h"
#include "UiTrace.h"
#include "ZuChatApp.h"
#include "ZuResourceIds.h"

std::vector<CInvitationDlg*>& CInvitationDlg::Open() {
    static std::vector<CInvitationDlg*> open;
    return open;
}

CInvitationDlg* CInvitationDlg::Offer(const std::string& place, const std::string& inviter) {
    std::size_t fromInviter = 0;
    for (CInvitationDlg* open : Open()) {
        if (open->m_inviter != inviter) continue;
        if (open->m_place == place) {
            // An entry can outlast its window until its deletion, hence the handle check. The zero
            // position and size are ignored under these flags.
            if (open->m_hWnd) ::SetWindowPos(open->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
            return nullptr;
        }
        ++fromInviter;
    }
    // The loop has run to its end here, so the count is complete: an inviter with four other
    // places open is refused a fifth, even when the list is far below sixteen.
    if (fromInviter >= kMaxPerInviter || Open().size() >= kMaxOpen) {
        ZuUiTrace("app InvitationDropped %.60s", inviter.c_str());
        return nullptr;
    }
    CInvitationDlg* dialog = new CInvitationDlg(place, inviter);
    if (!dialog->Create(TemplateId, GetZuChatApp()->GetChatWnd())) {
        // A window that never came owns nothing yet.
        if (!dialog->m_hWnd) AfxDeleteLater(dialog);
        return nullptr;
    }
    dialog->ShowWindow(SW_SHOW);
    return dialog;
}

void CInvitationDlg::CloseAll() {
    // A copy: a window that goes leaves the list only once it is deleted.
    const std::vector<CInvitationDlg*> open = Open();
    for (CInvitationDlg* dialog : open)
        if (dialog->m_hWnd) dialog->DestroyWindow();
}

CInvitationDlg::CInvitationDlg(const std::string& place, const std::string& inviter)
    : CDialog(TemplateId, nullptr), m_place(place), m_inviter(inviter) {
    Open().push_back(this);
}

CInvitationDlg::~CInvitationDlg() {
    std::vector<CInvitationDlg*>& open = Open();
    // Runs backwards so that an erase does not shift entries still to be looked at; the test
    // before the decrement ends the unsigned index at zero.
    for (std::size_t i = open.size(); i-- > 0;)
        if (open[i] == this) open.erase(open.begin() + std::ptrdiff_t(i));
}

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
            // The room is entered with the place this request enters.
            CPlaceFollowUpAction enterRoom;
            enterRoom.enterChatRoom = true;
            // Must come before GoToPlace, since the action is attached to the next place asked
            // for.
            place->FollowUpNextPlace(enterRoom);
            place->GoToPlace(m_place, std::string());
        }
    }
    // The base class's OnOK would call EndDialog, which only hides a modeless dialog; destroying
    // the window is what leads to PostNcDestroy and the delete.
    DestroyWindow();
}

void CInvitationDlg::OnCancel() { DestroyWindow(); }
