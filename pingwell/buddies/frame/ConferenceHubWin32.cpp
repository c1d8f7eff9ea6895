/*
 * Makes the conference windows for the manager and keeps plain pointers to the current invite
 * dialog, the last invitation and the drop target. InviteDialogGone and InvitationWindowGone clear
 * those pointers, so a closing window has to report itself. A drop takes two steps: HitTestDrop
 * remembers a room window or the dialog, then AddCandidate records each person and hands the name
 * to that target.
 */
#include "ConferenceHub.h"

#include <windows.h>

#include "BuddyFrameHost.h"
#include "PwUiTrace.h"
#include "Settings.h"

CConferenceHub::CConferenceHub() {}

CConferenceHub::~CConferenceHub() {}

IConferenceWindow* CConferenceHub::NewRoomWindow() { return new CConferenceWnd; }

void CConferenceHub::RegisterWithFrame() {
    if (IBuddyFrameHost* frame = PwBuddyFrameHost()) frame->SetConferenceHub(this);
}

// With a caption of 23, a frame of 4 and a menu bar of 20, the step is 23 and y is 8 + 20 + 23 =
// 51.
void CConferenceHub::RoomGeometry(int* step, int* x, int* y) {
    *step = ::GetSystemMetrics(SM_CYCAPTION);
    *x = 0;
    *y = 2 * ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYMENU) + ::GetSystemMetrics(SM_CYCAPTION);
}

void* CConferenceHub::OpenInvitationWindow(const std::string& fullName, const std::string& message,
                                           std::uint32_t inviterId, const std::string& inviterName,
                                           std::uint32_t roomId) {
    CInviteFromBuddyDlg* window = new CInviteFromBuddyDlg(this, fullName, message, inviterId, inviterName, roomId);
    if (!window->Create()) {
        AfxDeleteLater(window);
        return nullptr;
    }
    // Set only once the window exists, so a failed creation leaves the earlier invitation in
    // place.
    lastInvitation_ = window;
    IBuddyFrameHost* frame = PwBuddyFrameHost();
    CIniSettings* settings = frame ? frame->GetSettings() : nullptr;
    // Without a frame there are no settings to ask, and the invitation opens with neither sound
    // nor blinking.
    if (settings && frame) {
        if (settings->GetBeepIM()) frame->PlaySoundFile(settings->GetMessageAlertFile());
        if (settings->GetBlinkOnMessage()) frame->BlinkTray(8);
    }
    return window;
}

void CConferenceHub::CloseInvitationWindow(void* window) {
    if (CInviteFromBuddyDlg* invitation = static_cast<CInviteFromBuddyDlg*>(window))
        if (invitation->GetSafeHwnd()) invitation->DestroyWindow();
}

void CConferenceHub::ForgetMember() {
    if (inviteDialog_ && inviteDialog_->GetSafeHwnd()) inviteDialog_->DestroyWindow();
    CConferenceManager::ForgetMember();
}

void CConferenceHub::InvitationRefused(std::uint32_t inviterId) {
    PwUiTrace("Conference InvitationDropped %u", unsigned(inviterId));
}

void CConferenceHub::InvitationWindowGone(CInviteFromBuddyDlg* window) {
    // An older invitation may close after a newer one has opened; the comparison keeps the newer
    // pointer.
    if (lastInvitation_ == window) lastInvitation_ = nullptr;
}

void* CConferenceHub::OpenInviteDialog(const std::string& name, std::uint32_t roomId, int noPrefill) {
    // There is one dialog at a time: a second request raises the open one and ignores its own
    // name, room and prefill arguments.
    if (inviteDialog_) {
        ::SetWindowPos(inviteDialog_->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        ::SetForegroundWindow(inviteDialog_->m_hWnd);
        return inviteDialog_;
    }
    CSettings* settings = GetSettings();
    CInviteToConferenceDlg* dialog =
        new CInviteToConferenceDlg(settings ? settings->GetInviteMsg() : std::string(), name, roomId, this);
    dialog->SetNoPrefill(noPrefill);
    // Stored before Create, so that GetInviteDialog already finds the dialog while its window is
    // being made; a failure takes it back.
    inviteDialog_ = dialog;
    if (!dialog->Create()) {
        inviteDialog_ = nullptr;
        AfxDeleteLater(dialog);
        return nullptr;
    }
    // Returns the member, not the local pointer, so the caller gets null if the dialog reported
    // itself gone during Create.
    return inviteDialog_;
}

void CConferenceHub::InviteDialogGone(CInviteToConferenceDlg* dialog) {
    if (inviteDialog_ == dialog) inviteDialog_ = nullptr;
    if (dropDialog_ == dialog) dropDialog_ = nullptr;
}

void* CConferenceHub::HitTestDrop(int x, int y) {
    ClearDropTarget();
    // The loop doesn't stop at a hit, so of overlapping rooms the last in rooms_ wins. Any room
    // goes before the dialog, and at most one target is set.
    for (const RoomEntry& entry : rooms_)
        if (entry.window->HitTest(x, y)) dropWindow_ = static_cast<CConferenceWnd*>(entry.window);
    if (dropWindow_) return dropWindow_;
    if (inviteDialog_ && CInviteToConferenceDlg::IsOpen() && inviteDialog_->IsOverPeople(x, y))
        dropDialog_ = inviteDialog_;
    return dropDialog_;
}

int CConferenceHub::AddCandidate(std::uint32_t memberId, const std::string& name, const std::string& memberName) {
    if (!CConferenceManager::AddCandidate(memberId, name, memberName)) return 0;
    // A nested call, made while a name is being handed over, still records its candidate above but
    // passes nothing on.
    if (handing_) return 1;
    handing_ = 1;
    // The remembered target may have closed since the hit test. A room window is looked up among
    // the rooms before its handle is read, because the pointer alone doesn't show that it still
    // exists.
    if (dropDialog_ && dropDialog_->m_hWnd && ::IsWindow(dropDialog_->m_hWnd)) {
        dropDialog_->AddName(name);
    } else if (dropWindow_ && FindRoomByWindow(dropWindow_) >= 0 && dropWindow_->m_hWnd &&
               ::IsWindow(dropWindow_->m_hWnd)) {
        dropWindow_->InviteByName(name);
    }
    handing_ = 0;
    return 1;
}
