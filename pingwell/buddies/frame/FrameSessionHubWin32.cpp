/*
 * Connects the instant-message manager and the conference hub to the main frame and the people
 * list. The manager acts as its own frame interface, so its requests come back to the overrides
 * here, and most go on to the object PwBuddyFrameHost returns; without one they are dropped.
 * CFrameSessionHub::Init links the list, the text hook and the conferences before it attaches the
 * adapter.
 */
#include "FrameSessionHub.h"

#include <windows.h>

#include "BuddyFrameHost.h"
#include "FrameBuddyList.h"
#include "PeopleDialogs.h"
#include "PwMessageBox.h"
#include "PwUiTrace.h"

CFrameImManager::CFrameImManager() {
    SetFrame(this);
    SetParentWindow(::GetDesktopWindow());
}

std::string CFrameImManager::GetPendingLookup() {
    IBuddyFrameHost* frame = PwBuddyFrameHost();
    return frame ? frame->GetPendingMember() : std::string();
}

void CFrameImManager::ShowMemberInfo(const ImSearchRecord& found) {
    if (IBuddyFrameHost* frame = PwBuddyFrameHost()) frame->ShowMemberInfo(found);
}

void CFrameImManager::MemberNotOnline() {
    // The name comes from the frame and goes straight back to it; it is the same one
    // GetPendingLookup reports.
    if (IBuddyFrameHost* frame = PwBuddyFrameHost()) frame->MemberNotOnline(frame->GetPendingMember());
}

void CFrameImManager::SetActiveMode() {
    if (PwBuddyFrameHost()) PwBuddyFrameHost()->SetActiveMode();
}

void CFrameImManager::ShowNotice(const std::string& text) { PwMessageBox(text); }

void CFrameImManager::PostAdvert(const char* address) {
    if (IBuddyFrameHost* frame = PwBuddyFrameHost()) frame->EnterPlaceLater(address);
}

int CFrameImManager::RunAwayNotice(const std::string& name, const std::string& awayMessage,
                                   const std::string& address, std::string* text, int* useEmail) {
    CAwayNoticeDlg dialog(awayMessage, *text, name, nullptr);
    dialog.SetEmailAddress(address);
    // The hook rewrites its argument in place, so it works on a copy and the dialog keeps the
    // original name as well.
    std::string listName = name;
    if (CTextFilterHook* hook = GetTextHook()) hook->ToDisplayName(&listName);
    dialog.SetListName(listName);
    // The caller's text and useEmail change only on OK.
    if (dialog.DoModal() != IDOK) return 0;
    *text = dialog.m_message.GetString();
    *useEmail = dialog.m_choice;
    return 1;
}

// With a 4-pixel frame, a 20-pixel menu and a 23-pixel caption, y is 2 * 4 + 20 + 23 = 51 and the
// step is 23.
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

// The base is constructed before both members, so its constructor may store these pointers but
// must not call through them.
CFrameSessionHub::CFrameSessionHub(CSettings*) : CSessionHub(&im_, &conferences_) {}

void CFrameSessionHub::Init(CProtocolAdapter* adapter, void* promo, const std::string& communityUrl) {
    // Null when there is no frame host or its list is of another type; the hook then gets a null
    // sink and the rest of the setup still runs.
    CFrameBuddyList* list =
        PwBuddyFrameHost() ? dynamic_cast<CFrameBuddyList*>(PwBuddyFrameHost()->GetPeopleList()) : nullptr;
    hook_.SetSink(list);
    if (list) {
        // The list keeps this raw pointer and calls through it, so the hub must stay alive as long
        // as the list may use it.
        list->SetSessionHub(this);
        list->GetClient().SetConferenceClient(conferences_.GetDispatchTarget());
    }
    im_.SetConferenceManager(&conferences_);
    Attach(adapter, promo, &hook_);
    SetAdvertBase(communityUrl);
}

void CFrameImManager::MessageWindowRefused(std::uint32_t senderId) {
    PwUiTrace("Im WindowRefused %u", unsigned(senderId));
}

void CFrameImManager::AwayAnswerWithheld(std::uint32_t senderId) {
    PwUiTrace("Im AwayAnswerWithheld %u", unsigned(senderId));
}

void CFrameImManager::WakeIn(std::uint32_t ms) {
    IBuddyFrameHost* frame = PwBuddyFrameHost();
    CWnd* window = frame ? CWnd::FromHandle(static_cast<HWND>(frame->GetFrameWindow())) : nullptr;
    // A frame without a window can hold no timer, so the request is dropped.
    if (!window || !window->m_hWnd) return;
    // Setting the same timer id again replaces the running timer, so at most one is active. It
    // repeats until a call with 0 stops it.
    if (ms)
        window->SetTimer(PwTimerImWait, ms);
    else
        window->KillTimer(PwTimerImWait);
}
