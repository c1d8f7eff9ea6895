#ifndef ZUCHAT_INVITATION_DLG_H
#define ZUCHAT_INVITATION_DLG_H

// "Invitation": a host invites the user onto an auditorium stage. Accept
// enters the stage here, or goes to the invitation's place and enters the
// stage on arrival. Modeless; deletes itself once its window is gone.
//
// Invitations come from outside, as fast as a peer sends them: one open
// per place and inviter (a repeat brings the open one to the front), at
// most kMaxPerInviter from one inviter and kMaxOpen in all; past a bound
// the newest is refused (app InvitationDropped).
#include <cstddef>
#include <string>
#include <vector>

#include "Afx.h"

class CInvitationDlg : public CDialog {
public:
    enum { TemplateId = 362, TextId = 1189 };

    static constexpr std::size_t kMaxPerInviter = 4;
    static constexpr std::size_t kMaxOpen = 16;

    // Opens the dialog for the place (by name) and the inviter; null when
    // refused or already open.
    static CInvitationDlg* Offer(const std::string& place, const std::string& inviter);
    // Closes every open one: their place and inviter were given to the
    // member, the community and the event they came in.
    static void CloseAll();

    CInvitationDlg(const std::string& place, const std::string& inviter);
    ~CInvitationDlg() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override { AfxDeleteLater(this); }

    std::string m_place;
    std::string m_inviter;

private:
    static std::vector<CInvitationDlg*>& Open();
};

#endif
