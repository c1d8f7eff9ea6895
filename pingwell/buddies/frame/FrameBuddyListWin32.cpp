/*
 * Carries the people list's traffic between the buddy-list base class, the host, the panel and the
 * session hub. Base events arrive in the overrides and go out to those three, while requests from
 * the frame come in through the document interface and end in the base, the panel or a dialog. The
 * panel and the hub may be absent, so calls on them are guarded. The host is used unchecked and
 * has to outlive this object.
 */
#include "FrameBuddyList.h"

#include "BuddyFrameHost.h"
#include "PeopleDialogs.h"
#include "PeoplePanel.h"
#include "PwUiTrace.h"
#include "SessionHub.h"
#include "Settings.h"
#include "TextFile.h"
#include "WhoCanSeeMeDlg.h"

namespace {
const int kPresenceAway = 1;
}

CFrameBuddyList::CFrameBuddyList(IPeopleListHost* host, const std::string& mainSettingsFile)
    : CBuddyList(new CIniSettings(mainSettingsFile)), host_(host) {
    // The base already holds the settings object by now, so this loads it through the class's own
    // GetSettings.
    GetSettings()->Load();
}

// The unchecked cast holds because the constructor gives the base a CIniSettings; another type
// there would break it.
CIniSettings* CFrameBuddyList::GetSettings() { return static_cast<CIniSettings*>(CBuddyList::GetSettings()); }

// Passes on whatever hub_ holds at this moment, so SetSessionHub has to come first for the base to
// receive a hub.
void CFrameBuddyList::Init(CProtocolAdapter* adapter) { Init(adapter, hub_, host_->GetFrameWindow()); }

IBuddyPanel* CFrameBuddyList::CreatePanel() { return new CBuddyPanel(this, GetSettings()); }

CTextFile* CFrameBuddyList::CreateTextFile() { return new CListTextFile; }

void CFrameBuddyList::StartMessage(std::uint32_t memberId, const std::string& displayName,
                                   const std::string& memberName) {
    if (GetSettings()->GetInvisible() == kPresenceAway && PwBuddyFrameHost()) PwBuddyFrameHost()->SetActiveMode();
    // An empty member name falls back to the display name: ("Ann", "") opens a message to Ann
    // under both names.
    if (hub_) hub_->OpenMessageTo(memberId, displayName, memberName.empty() ? displayName : memberName);
}

void CFrameBuddyList::OnDisconnected(int reason) { host_->ReportServerError(reason); }

void CFrameBuddyList::OnNotice(const std::string& text) {
    if (hub_) hub_->ShowNotice(text);
}

void CFrameBuddyList::OnStateChanged() {
    host_->OnStatusChanged();
    if (panel_) panel_->ResetButtons();
    if (hub_) hub_->RequestAdvert();
}

CWnd* CFrameBuddyList::DialogParent() { return CWnd::FromHandle(static_cast<HWND>(host_->GetFrameWindow())); }

int CFrameBuddyList::RunImportDialog() {
    // Merge merges from inside the dialog and ends it without Load.
    CImportListDlg dialog([this] { MergeFile(); }, DialogParent());
    // The lambda's captured this stays valid, since the modal loop ends before the return.
    return dialog.DoModal() == IDOK ? 1 : 0;
}

int CFrameBuddyList::RunAwayMessageDialog(std::string* text, int* showAwayMessage) {
    CAwayMessageDlg dialog(*text, DialogParent());
    // Cancelling leaves both outputs as the caller had them; *text is also the dialog's starting
    // text.
    if (dialog.DoModal() != IDOK) return 0;
    *text = dialog.m_awayText.GetString();
    *showAwayMessage = dialog.m_everyTime;
    return 1;
}

void CFrameBuddyList::OnListLoaded() {
    KeepListForSignedOn();
    if (panel_) panel_->Refresh(1, 1);
}

void* CFrameBuddyList::GetPanelWindow() {
    // The downcast here and in the methods below relies on CreatePanel making a CBuddyPanel.
    return panel_ ? static_cast<CBuddyPanel*>(panel_)->GetSafeHwnd() : nullptr;
}

void CFrameBuddyList::SetShowOnlineOnly(int onlineOnly) {
    if (panel_) static_cast<CBuddyPanel*>(panel_)->SetShowOnlineOnly(onlineOnly);
}

void CFrameBuddyList::OpenAddPerson(const std::string& name) {
    PwUiTrace("PeoplePanel AddPerson %s", name.c_str());
    if (panel_) static_cast<CBuddyPanel*>(panel_)->OpenAddWizardLater(name);
}

void CFrameBuddyList::OpenWhoCanSeeMe() {
    CWhoCanSeeMeDlg::Open(this, DialogParent());
}

CPeopleListDocument* CreatePeopleListDocument(IPeopleListHost* host, const std::string& mainSettingsFile) {
    return new CFrameBuddyList(host, mainSettingsFile);
}
