// The main window's commands that open the small dialogs and the tips, and
// the host's warning shown once the library's callback has returned.
#include "ChatWnd.h"

#include <memory>
#include <string>

#include "ClientPlace.h"
#include "InviteeSelectionDlg.h"
#include "LocateDlg.h"
#include "SmallDialogs.h"
#include "ZuChatApp.h"

void CChatWnd::ShowHostWarning(const std::string& warning) {
    CZuChatApp* app = GetZuChatApp();
    // Only the call that found the modal state clear sets it and clears it again. When the warning
    // comes up while another dialog holds the state, clearing it here would drop it under that
    // dialog.
    const BOOL wasModal = app->IsModal();
    if (!wasModal) app->SetModal(TRUE);
    CHostWarningDlg dialog(warning, TRUE, 0, this);
    dialog.DoModal();
    if (!wasModal) app->SetModal(FALSE);
}

// Both ID_TOOLS_LOCATE and ID_TOOLS_LOCATE_KEY are mapped to this handler.
void CChatWnd::OnLocate() { GetZuChatApp()->OnLocate(); }

void CChatWnd::OnAbout() {
    CClientAboutDlg dialog(this);
    dialog.DoModal();
}

void CChatWnd::OnOpenLocation() {
    COpenLocationDlg dialog(this);
    if (dialog.DoModal() != IDOK || dialog.GetLocation().IsEmpty()) return;
    // The entered location is tagged Own, whereas OnProgramRequest tags a handed-over command line
    // CommandLine. With no client place the entry is dropped without a message.
    if (CPlace* place = GetZuChatApp()->GetClientPlace()) place->FollowBrowserTo(CTaggedUrl((LPCSTR)dialog.GetLocation(), CUrlOrigin::Own));
}

void CChatWnd::OnPrivateRoom() {
    // Without a client place the command does nothing.
    if (CPlace* place = GetZuChatApp()->GetClientPlace()) place->ShowPrivateRoomDialog();
}

void CChatWnd::OnEnterLeaveRoom() { GetZuChatApp()->OnEnterLeaveRoom(); }

void CChatWnd::OnInvitees() { CInviteeSelectionDlg::OpenOrShow(); }

void CChatWnd::OnTipOfTheDay() { GetZuChatApp()->GetTipManager().Show(CTipManager::Startup, 1); }
void CChatWnd::OnTourTip() { GetZuChatApp()->GetTipManager().Show(CTipManager::Tour, 1); }
void CChatWnd::OnAuditoriumTip() { GetZuChatApp()->GetTipManager().Show(CTipManager::Auditorium, 1); }
