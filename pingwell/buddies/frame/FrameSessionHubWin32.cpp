#include "FrameSessionHub.h"

#include <windows.h>

#include "FrameBuddyList.h"
#include "MainFrame.h"
#include "MemberInfoDlg.h"
#include "PwMessageBox.h"
#include "SmallDialogs.h"

namespace {
const UINT kEnterPlaceMessage = 0x500;
}

CFrameImManager::CFrameImManager() {
    SetFrame(this);
    SetParentWindow(::GetDesktopWindow());
}

std::string CFrameImManager::GetPendingLookup() {
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetPendingMember() : std::string();
}

void CFrameImManager::ShowMemberInfo(const ImSearchRecord& found) {
    CMainFrame* frame = GetMainFrame();
    if (!frame) return;
    MemberRecord record;
    record.values[0] = found.count;
    record.values[1] = found.index;
    record.values[2] = found.requestValue;
    record.values[3] = found.memberId;
    record.values[4] = found.type;
    record.memberName = found.name;
    record.fullName = found.fullName;
    record.email = found.email;
    record.room = found.room;
    record.rep = found.community;
    frame->ShowMemberInfo(record);
}

void CFrameImManager::MemberNotOnline() {
    if (CMainFrame* frame = GetMainFrame()) frame->MemberNotOnline(frame->GetPendingMember());
}

void CFrameImManager::SetActiveMode() {
    if (GetMainFrame()) GetMainFrame()->SetActiveMode();
}

void CFrameImManager::ShowNotice(const std::string& text) { PwMessageBox(text); }

void CFrameImManager::PostAdvert(const char* address) {
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->m_hWnd) return;
    // The frame enters the address it was left; the message carries none.
    frame->SetPendingPlace(address);
    ::PostMessageA(frame->m_hWnd, kEnterPlaceMessage, 0, 0);
}

int CFrameImManager::RunAwayNotice(const std::string& name, const std::string& awayMessage, const std::string&,
                                   std::string* text, int* useEmail) {
    CAwayNoticeDlg dialog(awayMessage, *text, name, nullptr);
    std::string listName = name;
    if (CTextFilterHook* hook = GetTextHook()) hook->ToDisplayName(&listName);
    dialog.SetListName(listName);
    if (dialog.DoModal() != IDOK) return 0;
    *text = dialog.m_message.GetString();
    *useEmail = dialog.m_choice;
    return 1;
}

void CFrameImManager::WindowGeometry(int* step, int* x, int* y) {
    *step = ::GetSystemMetrics(SM_CYCAPTION);
    *x = 0;
    *y = 2 * ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYMENU) + ::GetSystemMetrics(SM_CYCAPTION);
}

void CFrameImManager::DialogGeometry(int* step, int* x, int* y) {
    *step = ::GetSystemMetrics(SM_CYCAPTION);
    *x = ::GetSystemMetrics(SM_CXSCREEN) / 2;
    *y = ::GetSystemMetrics(SM_CYSCREEN) / 2;
}

CFrameSessionHub::CFrameSessionHub(CSettings*) : CSessionHub(&im_, &conferences_) {}

void CFrameSessionHub::Init(CProtocolAdapter* adapter, void* promo, const std::string& communityUrl) {
    CFrameBuddyList* list =
        GetMainFrame() ? dynamic_cast<CFrameBuddyList*>(GetMainFrame()->GetPeopleList()) : nullptr;
    hook_.SetSink(list);
    if (list) {
        list->SetSessionHub(this);
        list->GetClient().SetConferenceClient(conferences_.GetDispatchTarget());
    }
    im_.SetConferenceManager(&conferences_);
    Attach(adapter, promo, &hook_);
    SetAdvertBase(communityUrl);
}
