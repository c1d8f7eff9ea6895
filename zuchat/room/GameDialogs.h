#ifndef ZUCHAT_GAME_DIALOGS_H
#define ZUCHAT_GAME_DIALOGS_H

// Game List (the installed games to choose from) and Game Details (name,
// number of players and comment of a game group, with the game's page).
#include <string>
#include <utility>
#include <vector>

#include "Afx.h"

class CGameListDlg : public CDialog {
public:
    enum { TemplateId = 443, ListId = 778 };
    explicit CGameListDlg(CWnd* parent = nullptr) : CDialog(TemplateId, parent) {}
    // The chosen game's class id text.
    const std::string& GetClassId() const { return m_classId; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    std::vector<std::pair<std::string, std::string>> m_games;
    std::string m_classId;
};

class CGameDetailsDlg : public CDialog {
public:
    enum { TemplateId = 444, NameId = 763, CapacityId = 764, CommentId = 765, RangeId = 789, LinkLabelId = 795,
           LinkId = 793, GoToId = 794 };
    enum Mode { Creating, Viewing, ViewingAsLeader };
    // DoModal's answer when Go To was used.
    enum { GoToResult = 100 };
    CGameDetailsDlg(CWnd* parent, Mode mode) : CDialog(TemplateId, parent), m_mode(mode) {}

    std::string m_name;
    int m_capacity = 0;
    int m_minPlayers = 2, m_maxPlayers = 3;
    std::string m_comment;
    std::string m_link;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    Mode m_mode;
};

// The texts of message boxes 199/id with the arguments, shown over owner.
void ShowGameMessage(HWND owner, UINT id, int first = 0, int second = 0);

#endif
