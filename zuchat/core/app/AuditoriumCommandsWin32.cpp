// The main window's auditorium commands: Participate, Download Transcript
// and Find Me a Seat.
#include "ChatWnd.h"

#include "AppShortcuts.h"
#include "AuditoriumCollaborators.h"
#include "AuditoriumWelcomeDlg.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "ParticipateDlg.h"
#include "ZuChatApp.h"

namespace {

// Null both when there is no place and when the place is not an auditorium, so the handlers below
// need to test one pointer only.
CPlace* AuditoriumPlace() {
    CPlace* place = GetZuChatApp()->GetClientPlace();
    return place && place->IsAuditorium() ? place : nullptr;
}

}  // namespace

void CChatWnd::OnParticipate() {
    // Tested again here although the menu update has the same condition, since the place can
    // change between the update and the command.
    if (!AuditoriumPlace()) return;
    CParticipateDlg::Open(CAuditoriumEvent::Current().GetTypeNames());
}

void CChatWnd::OnUpdateParticipate(CCmdUI* ui) {
    // Needs at least one interaction type: Reset() and a new start text both set the count to 0,
    // which greys the command until SetTypes() runs.
    ui->Enable(AuditoriumPlace() && CAuditoriumEvent::Current().GetTypeCount() > 0);
}

void CChatWnd::OnDownloadTranscript() { CAuditoriumWelcomeDlg::DownloadTranscript(); }

void CChatWnd::OnUpdateDownloadTranscript(CCmdUI* ui) {
    CPlace* place = AuditoriumPlace();
    ui->Enable(place && place->GetTranscriptServiceId() != 0);
}

void CChatWnd::OnFindSeat() {
    CPlace* place = AuditoriumPlace();
    // The conditional keeps a null place from being dereferenced, so testing myself below covers a
    // missing place too.
    CClientMyself* myself = place ? place->GetMyselfPerson() : nullptr;
    if (!myself || !place->GetOutsideArea()) return;
    SetState(0);
    myself->RequestMove(place->GetOutsideArea()->GetId(), ZuKey(), 1);
}

void CChatWnd::OnUpdateFindSeat(CCmdUI* ui) {
    CPlace* place = AuditoriumPlace();
    CClientMyself* myself = place ? place->GetMyselfPerson() : nullptr;
    ui->Enable(myself && myself->GetParent() && !myself->IsInAuditorium());
}
