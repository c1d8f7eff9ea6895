#include "FrameSessionHub.h"

#include <windows.h>

#include "FrameBuddyList.h"
#include "MainFrame.h"
#include "PwMessageBox.h"
#include "PwUiTrace.h"

namespace {
const UINT kEnterPlaceMessage = 0x500;
}

CFrameImManager::CFrameImManager() {
    SetFrame(this);
    SetParentWindow(::GetDesktopWindow());
}

void CFrameImManager::ShowMemberInfo(std::uint32_t count, std::uint32_t index, std::uint32_t memberId,
                                     const std::string& name) {
    PwUiTrace("Frame MemberInfo %u/%u %u %s", unsigned(index), unsigned(count), unsigned(memberId), name.c_str());
}

void CFrameImManager::MemberNotOnline() { PwUiTrace("Frame MemberNotOnline"); }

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
                                   std::string*, int*) {
    return AwayNoticeStandIn(name, awayMessage);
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

CFrameSessionHub::CFrameSessionHub(CSettings*) : CSessionHub(&im_, nullptr) {}

void CFrameSessionHub::Init(CProtocolAdapter* adapter, const std::string& communityUrl) {
    CFrameBuddyList* list =
        GetMainFrame() ? dynamic_cast<CFrameBuddyList*>(GetMainFrame()->GetPeopleList()) : nullptr;
    hook_.SetSink(list);
    if (list) list->SetSessionHub(this);
    im_.SetConferenceManager(&conference_);
    Attach(adapter, nullptr, &hook_);
    SetAdvertBase(communityUrl);
}
