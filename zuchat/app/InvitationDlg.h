#ifndef ZUCHAT_INVITATION_DLG_H
#define ZUCHAT_INVITATION_DLG_H

// "Invitation": a host invites the user onto an auditorium stage. Accept
// enters the stage here, or goes to the invitation's place and enters the
// stage on arrival. Modeless; deletes itself once its window is gone.
#include <string>

#include "Afx.h"

class CInvitationDlg : public CDialog {
public:
    enum { TemplateId = 362, TextId = 1189 };

    // Opens the dialog for the place (by name) and the inviter.
    static CInvitationDlg* Offer(const std::string& place, const std::string& inviter);

    CInvitationDlg(const std::string& place, const std::string& inviter);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override { delete this; }

    std::string m_place;
    std::string m_inviter;
};

#endif
