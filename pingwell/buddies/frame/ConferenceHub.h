#ifndef PINGWELL_CONFERENCE_HUB_H
#define PINGWELL_CONFERENCE_HUB_H

// The conference manager with its windows: room windows, invitation
// windows, the Invite to Conference dialog, and the drop targets for
// people dragged out of the people panel. One lives in the session hub for
// the whole run and registers with the main frame.
#include "ConferenceManager.h"
#include "ConferenceWnd.h"

class CConferenceHub : public CConferenceManager {
public:
    CConferenceHub();
    ~CConferenceHub() override;

    void* OpenInviteDialog(const std::string& name, std::uint32_t roomId, int noPrefill) override;
    void* GetInviteDialog() override { return inviteDialog_; }
    CInviteToConferenceDlg* GetInviteToConference() const { return inviteDialog_; }
    // The room window or the invitation dialog at this screen point (the
    // remembered drop target), or null.
    void* HitTestDrop(int x, int y) override;
    void ClearDropTarget() { dropWindow_ = nullptr, dropDialog_ = nullptr; }
    // A dropped person is also handed to the live target.
    int AddCandidate(std::uint32_t memberId, const std::string& name,
                     const std::string& memberName = std::string()) override;

    // The windows tell the hub when they go.
    void InviteDialogGone(CInviteToConferenceDlg* dialog);
    void InvitationWindowGone(CInviteFromBuddyDlg* window);
    CInviteFromBuddyDlg* GetLastInvitation() const { return lastInvitation_; }

protected:
    IConferenceWindow* NewRoomWindow() override;
    void RegisterWithFrame() override;
    void RoomGeometry(int* step, int* x, int* y) override;
    void* OpenInvitationWindow(const std::string& fullName, const std::string& message, std::uint32_t inviterId,
                               const std::string& inviterName, std::uint32_t roomId) override;
    void CloseInvitationWindow(void* window) override;
    // Also closes the Invite to Conference dialog.
    void ForgetMember() override;
    void InvitationRefused(std::uint32_t inviterId) override;

private:
    CInviteFromBuddyDlg* lastInvitation_ = nullptr;
    CInviteToConferenceDlg* inviteDialog_ = nullptr;
    CConferenceWnd* dropWindow_ = nullptr;
    CInviteToConferenceDlg* dropDialog_ = nullptr;
    // Set while a person is handed to the target: the room window collects
    // the panel's selection as candidates then, which must not start over.
    int handing_ = 0;
};

#endif
