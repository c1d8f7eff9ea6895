#ifndef ZUCHAT_INVITEE_SELECTION_DLG_H
#define ZUCHAT_INVITEE_SELECTION_DLG_H

// An auditorium host's Event Invitee Selection: invites a member by name to
// the stage (or takes the invitation back). Every button only hides the
// dialog, so the search that finds the invited member's id still reaches
// it; the invitation itself goes to the member found.
#include <cstdint>
#include <string>

#include "Afx.h"

class TmyList;

class CInviteeSelectionDlg : public CDialog {
public:
    enum { MaxNameLength = 16 };

    // The command: made once, then shown again.
    static void OpenOrShow();
    // Its search is the connection's: an answer on the next one must not
    // name the member it invites.
    static void CloseOpen();
    static CInviteeSelectionDlg* GetOpen() { return s_dialog; }
    static BOOL IsOpen() { return s_open; }

    // True when the answer was to this dialog's own search (consumed even
    // when no member of community 2 has the name).
    bool OnSearchReply(std::uint32_t number, const std::string& text, const TmyList& records);

    BOOL OnInitDialog() override;

protected:
    CInviteeSelectionDlg() = default;
    ~CInviteeSelectionDlg() override;
    void OnInvite();
    void OnUninvite();
    void OnNameChanged();
    void OnCancel() override;
    void OnOK() override {}
    void PostNcDestroy() override;
    // The local user hosts this auditorium (subtype 273 or 274 in a place
    // of subtype 0x801).
    bool MayInvite() const;

    static CInviteeSelectionDlg* s_dialog;
    static BOOL s_open;
    std::uint32_t m_pending = 0;
    std::string m_name;
    DECLARE_MESSAGE_MAP()
};

#endif
