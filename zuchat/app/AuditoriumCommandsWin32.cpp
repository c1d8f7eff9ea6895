// The main window's auditorium commands: Participate, Download Transcript,
// Find Me a Seat, the seat map, Show My Row, the stage background and
// uninviting every guest.
#include "ChatWnd.h"

#include "AppShortcuts.h"
#include "AuditoriumEvent.h"
#include "AuditoriumMapDlg.h"
#include "AuditoriumWelcomeDlg.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "MemberWnd.h"
#include "ClientPlace.h"
#include "ParticipateDlg.h"
#include "ZuChatApp.h"
#include "ZuObjectAddress.h"

namespace {

// Null stands both for no place and for a place that is not an auditorium, so the handlers below
// need one test for either case.
CPlace* AuditoriumPlace() {
    CPlace* place = GetZuChatApp()->GetClientPlace();
    return place && place->IsAuditorium() ? place : nullptr;
}

}  // namespace

void CChatWnd::OnParticipate() {
    if (!AuditoriumPlace()) return;
    CParticipateDlg::Open(CAuditoriumEvent::Current().GetTypeNames());
}

// The place is tested first, so the event's type count is asked for only in an auditorium. An
// event with no types leaves Participate disabled.
BOOL CChatWnd::CanParticipate() { return AuditoriumPlace() && CAuditoriumEvent::Current().GetTypeCount() > 0; }

void CChatWnd::OnUpdateParticipate(CCmdUI* ui) { ui->Enable(CanParticipate()); }

void CChatWnd::OnDownloadTranscript() { CAuditoriumWelcomeDlg::DownloadTranscript(); }

void CChatWnd::OnUpdateDownloadTranscript(CCmdUI* ui) {
    CPlace* place = AuditoriumPlace();
    // A service id of 0 counts as having no transcript and disables the command.
    ui->Enable(place && place->GetTranscriptServiceId() != 0);
}

void CChatWnd::OnFindSeat() {
    CPlace* place = AuditoriumPlace();
    CClientMyself* myself = place ? place->GetMyselfPerson() : nullptr;
    // A non-null myself implies a non-null place, because it is taken from the place above. That
    // is why place is used here without a test of its own.
    if (!myself || !place->GetOutsideArea()) return;
    SetState(0);
    myself->RequestMove(place->GetOutsideArea()->GetId(), ZuKey(), 1);
}

void CChatWnd::OnUpdateFindSeat(CCmdUI* ui) {
    CPlace* place = AuditoriumPlace();
    CClientMyself* myself = place ? place->GetMyselfPerson() : nullptr;
    // Enabled only while the user has a parent object but is not yet in the auditorium; a user
    // already there has no use for the command.
    ui->Enable(myself && myself->GetParent() && !myself->IsInAuditorium());
}

void CChatWnd::OnUpdateAuditorium(CCmdUI* ui) { ui->Enable(AuditoriumPlace() != nullptr); }

void CChatWnd::OnShowMyRow() {
    CClientSettings& settings = GetZuChatApp()->GetSettings();
    // The setting flips before the row is looked up, so the choice is kept even when the user is
    // not seated or the row has no window. Only the docking further down depends on a row being
    // there.
    settings.m_showMyRow = !settings.m_showMyRow;
    CPlace* place = AuditoriumPlace();
    CClientMyself* myself = place ? place->GetMyselfPerson() : nullptr;
    if (!myself || !myself->IsInAuditorium()) return;
    // The cast gives null both when the parent has no window and when its window is not a seat
    // row, so one test covers both.
    CSeatRowWnd* row = dynamic_cast<CSeatRowWnd*>(GetObjectWnd(myself->GetParent()));
    if (!row) return;
    if (settings.m_showMyRow)
        DockTopWnd(row);
    else
        UndockTopWnd(row);
    row->ShowRow(settings.m_showMyRow ? TRUE : FALSE);
}

void CChatWnd::OnUpdateShowMyRow(CCmdUI* ui) {
    ui->Enable(AuditoriumPlace() != nullptr);
    ui->SetCheck(GetZuChatApp()->GetSettings().m_showMyRow ? 1 : 0);
}

void CChatWnd::OnStageBackground() {
    CClientSettings& settings = GetZuChatApp()->GetSettings();
    // Only the setting changes here. The check mark follows it through OnUpdateStageBackground,
    // and this handler asks for no redraw.
    settings.m_stageBackground = !settings.m_stageBackground;
}

void CChatWnd::OnUpdateStageBackground(CCmdUI* ui) {
    ui->Enable(AuditoriumPlace() != nullptr);
    ui->SetCheck(GetZuChatApp()->GetSettings().m_stageBackground ? 1 : 0);
}

void CChatWnd::OnSeatMap() {
    if (AuditoriumPlace()) CAuditoriumMapDlg::Open();
}

void CChatWnd::OnChangeSeat() {
    CPlace* place = AuditoriumPlace();
    // Only once the place is entered and the user signed on.
    if (!place || !place->GetMyselfPerson() || !place->GetMyselfPerson()->GetParent()) return;
    CAuditoriumMapDlg::Open();
}

void CChatWnd::OnUninviteAll() {
    CPlace* place = AuditoriumPlace();
    // The request is addressed to the open area's id, so a place without an open area sends
    // nothing.
    if (!place || !place->GetOpenArea()) return;
    // No member named: every invited guest.
    const std::uint8_t invitedCommunity = 2;
    place->RequestAddressed2(1, place->GetOpenArea()->GetId(), ZuObjectAddress(std::string(), invitedCommunity, false));
}
