// The application's share of the people pane: display names of records,
// the people page's commands that the application answers (Locate, the
// empty instant message, the identity editor, the tracker launch), and the
// state indicator's status texts.
#include "ChatWnd.h"
#include "ClientPlace.h"
#include "ClientMyself.h"
#include "PplManager.h"
#include "TrackerArgument.h"
#include "UiTrace.h"
#include "LocateDlg.h"
#include "ZuChatApp.h"
#include "ZuObjectRecord.h"
#include "ZuResourceIds.h"

#include <shellapi.h>

namespace {

const char kSignInFirst[] = "You must be signed into Zu Chat before using this feature!    ";

std::string ProgramFolder() {
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string full(path, n < sizeof path ? n : 0);
    size_t slash = full.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

}  // namespace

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

void CZuChatApp::LaunchTracker() {
    if (m_trackerNickname.empty() || m_trackerPassword.empty()) {
        ShowOrPostMessage(0, kSignInFirst);
        return;
    }
    std::string folder = ProgramFolder();
    std::string argument = BuildTrackerArgument(m_defaultCommunityServer, m_trackerNickname, m_trackerPassword,
                                                m_myself ? m_myself->GetType() : 0);
    ::ShellExecuteA(m_chatWnd ? m_chatWnd->m_hWnd : nullptr, "open", (folder + "pingwell\\pingwell").c_str(),
                    argument.c_str(), folder.c_str(), SW_SHOWNORMAL);
}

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
