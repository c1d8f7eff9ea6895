// The main window's commands for conversations: Send an Instant Message
// (Ctrl+I), Close Instant Message and Save Dialog As.
#include "ChatWnd.h"

#include "ChatPane.h"
#include "ChatTabRow.h"
#include "ClientPlace.h"
#include "ZuChatApp.h"

namespace {

CChatPane* SelectedChatPane(CChatTabRow* tabs) {
    return tabs ? dynamic_cast<CChatPane*>(tabs->GetSelectedPane()) : nullptr;
}

}  // namespace

void CChatWnd::OnSendIm() {
    CZuChatApp* app = GetZuChatApp();
    CPlace* place = app->GetClientPlace();
    if (place && place->IsSignedOn()) app->GetPersonTable().OpenEmptyIm();
}

void CChatWnd::OnUpdateSendIm(CCmdUI* ui) {
    CPlace* place = GetZuChatApp()->GetClientPlace();
    ui->Enable(place && place->IsSignedOn());
}

void CChatWnd::OnCloseIm() {
    CDetachedChatDlg* pane = m_chatTabRow ? m_chatTabRow->GetSelectedPane() : nullptr;
    // Closed once this command has returned, like the pane's own Cancel.
    if (pane && pane->GetKind() == CDetachedChatDlg::KindIm) m_chatTabRow->RemovePaneLater(pane);
}

void CChatWnd::OnUpdateCloseIm(CCmdUI* ui) {
    CDetachedChatDlg* pane = m_chatTabRow ? m_chatTabRow->GetSelectedPane() : nullptr;
    ui->Enable(GetZuChatApp()->IsStarted() && pane && pane->GetKind() == CDetachedChatDlg::KindIm);
}

void CChatWnd::OnSaveTranscript() {
    if (CChatPane* pane = SelectedChatPane(m_chatTabRow)) pane->SaveTranscript();
}

void CChatWnd::OnUpdateSaveTranscript(CCmdUI* ui) {
    CChatPane* pane = SelectedChatPane(m_chatTabRow);
    ui->Enable(GetZuChatApp()->IsStarted() && pane && pane->HasTranscriptLines());
}
