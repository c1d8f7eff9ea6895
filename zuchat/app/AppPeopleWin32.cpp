// The application's share of the people pane: display names of records,
// the people page's commands that the application answers (Locate, the
// empty instant message, the identity editor), and the
// state indicator's status texts.
#include "ChatWnd.h"
#include "ClientPlace.h"
#include "ClientMyself.h"
#include "PplManager.h"
#include "UiTrace.h"
#include "LocateDlg.h"
#include "ZuChatApp.h"
#include "ZuObjectRecord.h"
#include "ZuResourceIds.h"


std::string CZuChatApp::GetRecordDisplayName(const ZuObjectRecord& record) const {
    if (m_community.realNameMode && (record.GetType() & ZuTypePerson)) {
        if (!record.GetFullName().empty()) return record.GetFullName();
        CString guest;
        guest.LoadString(IDS_GUEST);
        return (LPCSTR)guest;
    }
    return record.GetName();
}

void CZuChatApp::OnLocate() { CLocateDlg::OpenOrRaise(); }

void CZuChatApp::OnInstantMessage() { m_personTable.OpenEmptyIm(); }


void CZuChatApp::ShowStateText(int state) {
    // Windows that go to the indicator while a lost connection empties the
    // place ask for "Participating" or "_Observing": the status keeps
    // telling that the connection is gone.
    if ((state == CStateIndicator::Participating || state == CStateIndicator::Observing) &&
        !(m_place && m_place->IsInPlace()))
        return;
    if (CPplManager* people = m_chatWnd && m_chatWnd->m_hWnd
                                  ? DYNAMIC_DOWNCAST(CPplManager, m_chatWnd->GetPeopleFrame())
                                  : nullptr)
        people->ShowMessage(state);
}
