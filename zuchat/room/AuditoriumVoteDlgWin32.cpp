/*
 * Shows a parsed vote and turns clicks into a vote text. Open parses the text before a dialog
 * exists, so the other methods can count on one to ten options, with a label and a text for each.
 * OnInitDialog creates the controls and LayOut spaces them; after that OnCommand routes clicks to
 * OnOption or OnVoteNow. The choice itself lives in m_choices, and the check marks are only
 * redrawn from it.
 */
#include "AuditoriumVoteDlg.h"

#include "AppMessages.h"
#include "DesktopCentre.h"
#include "EventInteraction.h"
#include "ResourceText.h"
#include "RoomHost.h"
#include "ZuResourceIds.h"

namespace {

const int kVoteKind = 3;
const int kGroupBoxId = 767;

// Converts both corners from screen to dialog client coordinates, the ones child windows are
// created and moved in.
RECT ChildRect(HWND dialog, HWND child) {
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, dialog, (LPPOINT)&r, 2);
    return r;
}

}  // namespace

CAuditoriumVoteDlg::CAuditoriumVoteDlg(const CVoteText& vote)
    : CSingleModelessDlg(IDD_VOTE, nullptr), m_vote(vote), m_choices(vote.maxChoices) {}

// The old dialog goes before the new text is parsed, so a broken text also ends the vote that was
// open.
CAuditoriumVoteDlg* CAuditoriumVoteDlg::Open(const std::string& voteText) {
    DestroyInstance();
    CVoteText vote;
    if (!ParseVoteText(voteText, &vote)) return nullptr;
    CAuditoriumVoteDlg* dialog = new CAuditoriumVoteDlg(vote);
    return ShowAsInstance(dialog, IDD_VOTE);
}

// The dialog template supplies only the first check box and text. The pairs for further options
// are created on top of that first pair, with its size and font, and LayOut then spreads them out.
BOOL CAuditoriumVoteDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_vote.title.empty())
        SetWindowText((std::string((LPCSTR)LoadText(IDS_AUDITORIUM_VOTE_1315)) + m_vote.title).c_str());
    char group[160];
    // The "up to" resource text is itself the format string, so it must take exactly one int.
    if (m_vote.maxChoices <= 1)
        snprintf(group, sizeof group, "%s", (LPCSTR)LoadText(IDS_VOTE_OPTIONS_SELECT_ONE));
    else
        snprintf(group, sizeof group, (LPCSTR)LoadText(IDS_VOTE_OPTIONS_SELECT_UP_TO), m_vote.maxChoices);
    SetDlgItemText(kGroupBoxId, group);
    SetDlgItemText(IDC_VOTE_PROMPT, m_vote.prompt.c_str());

    HWND firstCheck = ::GetDlgItem(m_hWnd, IDC_VOTE_OPTION_1);
    HWND firstText = ::GetDlgItem(m_hWnd, IDC_VOTE_OPTION_TEXT_1);
    // Controls made with CreateWindowEx start with the system font, so the template's font is read
    // here and handed to each new one.
    HFONT font = (HFONT)::SendMessageA(firstCheck, WM_GETFONT, 0, 0);
    RECT check = ChildRect(m_hWnd, firstCheck), text = ChildRect(m_hWnd, firstText);
    m_checks.push_back(firstCheck);
    m_texts.push_back(firstText);
    // Option numbers map to consecutive control ids, option 2 to IDC_VOTE_OPTION_1 + 1, and
    // OnCommand reverses this. The ids after both first controls must therefore stay free for ten
    // options.
    for (int option = 2; option <= m_vote.optionCount; ++option) {
        HWND box = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, check.left,
                                     check.top, check.right - check.left, check.bottom - check.top, m_hWnd,
                                     (HMENU)(INT_PTR)(IDC_VOTE_OPTION_1 - 1 + option), AfxGetInstanceHandle(), nullptr);
        HWND label = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, text.left, text.top,
                                       text.right - text.left, text.bottom - text.top, m_hWnd,
                                       (HMENU)(INT_PTR)(IDC_VOTE_OPTION_TEXT_1 - 1 + option),
                                       AfxGetInstanceHandle(), nullptr);
        ::SendMessageA(box, WM_SETFONT, (WPARAM)font, FALSE);
        ::SendMessageA(label, WM_SETFONT, (WPARAM)font, FALSE);
        m_checks.push_back(box);
        m_texts.push_back(label);
    }
    // Our own check boxes: a click checks only what the vote's rules allow.
    ::SetWindowLongA(firstCheck, GWL_STYLE, (::GetWindowLongA(firstCheck, GWL_STYLE) & ~0xF) | BS_CHECKBOX);
    for (int i = 0; i < m_vote.optionCount; ++i) {
        ::SetWindowTextA(m_checks[i], m_vote.labels[i].c_str());
        ::SetWindowTextA(m_texts[i], m_vote.options[i].c_str());
    }
    // Needs m_checks and m_texts filled, and comes before centring because it may make the window
    // taller.
    LayOut();
    ZuCentreOnDesktop(m_hWnd);
    return TRUE;
}

// Spreads the rows evenly over the group box, which grows when too low but never shrinks. With
// boxes 16 high and ten options, needed is 20 * 10 + 14 = 214; a box 120 high then grows by 94,
// and so does the window.
void CAuditoriumVoteDlg::LayOut() {
    HWND groupBox = ::GetDlgItem(m_hWnd, kGroupBoxId);
    RECT group = ChildRect(m_hWnd, groupBox);
    RECT check = ChildRect(m_hWnd, m_checks[0]);
    int checkHeight = check.bottom - check.top;
    int n = m_vote.optionCount;
    int needed = (checkHeight + 4) * n + 14;
    int groupHeight = group.bottom - group.top;
    if (groupHeight < needed) {
        int grow = needed - groupHeight;
        RECT window;
        ::GetWindowRect(m_hWnd, &window);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + grow,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetWindowPos(groupBox, nullptr, 0, 0, group.right - group.left, needed, SWP_NOMOVE | SWP_NOZORDER);
        // The buttons below the options move down with the box.
        for (int id : {IDC_VOTE_VOTE, IDCANCEL}) {
            HWND button = ::GetDlgItem(m_hWnd, id);
            RECT b = ChildRect(m_hWnd, button);
            ::SetWindowPos(button, nullptr, b.left, b.top + grow, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
        groupHeight = needed;
    }
    // The top 10 pixels stay out of the spacing, and the rest is shared by n + 1 gaps. In the
    // grown box of 214 this is (214 - 160 - 10) / 11 = 4; two such options in a box 120 high get
    // (120 - 32 - 10) / 3 = 26.
    int gap = (groupHeight - n * checkHeight - 10) / (n + 1);
    int y = group.top + gap + 10;
    for (int i = 0; i < n; ++i, y += checkHeight + gap) {
        RECT c = ChildRect(m_hWnd, m_checks[i]), t = ChildRect(m_hWnd, m_texts[i]);
        ::SetWindowPos(m_checks[i], nullptr, c.left, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ::SetWindowPos(m_texts[i], nullptr, t.left, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

BOOL CAuditoriumVoteDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        // Bounded by this vote's own option count; the id becomes the 1-based number that
        // CVoteChoices and BuildVoteText use.
        if (id >= IDC_VOTE_OPTION_1 && id < IDC_VOTE_OPTION_1 + m_vote.optionCount) {
            OnOption(id - IDC_VOTE_OPTION_1 + 1);
            return TRUE;
        }
        // IDOK, which the Enter key can send in a dialog, votes as well and so does not reach the
        // base class.
        if (id == IDC_VOTE_VOTE || id == IDOK) {
            OnVoteNow();
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Serves both a click past the limit and Vote Now with nothing chosen, then puts the focus on the
// first option.
void CAuditoriumVoteDlg::TellLimit() {
    ZuShowMessage(IDS_BLANK, IDS_PLEASE_SELECT_UP_TO_VOTE, m_vote.maxChoices);
    if (m_hWnd) ::SetFocus(m_checks[0]);
}

void CAuditoriumVoteDlg::OnOption(int option) {
    if (!m_choices.Click(option)) {
        TellLimit();
        return;
    }
    // Every box is redrawn, since with one choice allowed a click on option 3 must also clear
    // option 1. BS_CHECKBOX boxes don't change their own mark, so a refused click leaves nothing
    // to undo.
    for (int i = 0; i < m_vote.optionCount; ++i)
        ::SendMessageA(m_checks[i], BM_SETCHECK, m_choices.IsChosen(i + 1) ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CAuditoriumVoteDlg::OnVoteNow() {
    if (!m_choices.CanVote()) {
        TellLimit();
        return;
    }
    CRoomHost* host = ZuRoomHost();
    // Chosen() goes out in click order, not in the order on screen. A false result brings up the
    // message, and the dialog closes either way.
    if (host && !host->PlaceInteractions().SendToEventService(BuildVoteText(m_vote.id, m_choices.Chosen()), kVoteKind, false))
        ZuShowMessage(IDS_BLANK, IDS_THIS_AUDITORIUM_IS_NOT_ACTIVE);
    DestroyWindow();
}

// A modeless dialog has to be destroyed; the EndDialog call in CDialog's own OnCancel would only
// hide it.
void CAuditoriumVoteDlg::OnCancel() { DestroyWindow(); }
