#ifndef ZUCHAT_ROOM_AUDITORIUM_VOTE_DLG_H
#define ZUCHAT_ROOM_AUDITORIUM_VOTE_DLG_H

// A host's vote for the audience: its options as check boxes, chosen in
// order up to the vote's limit, and Vote Now sending the choice to the
// event service. One is open at a time; a new vote replaces it.
#include <string>
#include <vector>

#include "Afx.h"
#include "SingleModelessDlg.h"
#include "AuditoriumTexts.h"

class CAuditoriumVoteDlg : public CSingleModelessDlg<CAuditoriumVoteDlg> {
public:
    // Replaces the open vote with this one; a broken vote text opens none.
    static CAuditoriumVoteDlg* Open(const std::string& voteText);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    explicit CAuditoriumVoteDlg(const CVoteText& vote);

private:
    void LayOut();
    void OnOption(int option);
    void OnVoteNow();
    void TellLimit();

    CVoteText m_vote;
    CVoteChoices m_choices;
    std::vector<HWND> m_checks, m_texts;
};

#endif
