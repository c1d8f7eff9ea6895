/*
 * Runs the dialog that picks an installed game and the one that shows or edits a game's details,
 * with the message boxes they need. Both copy their member values into the controls in
 * OnInitDialog and copy accepted input back in OnOK before EndDialog, so a caller reads the
 * outcome from the members once the dialog has closed. Input that fails a check leaves the dialog
 * open with what was typed.
 */
#include "GameDialogs.h"

#include <cstdarg>
#include <cstdlib>

#include "GameAutomation.h"
#include "MessageText.h"

namespace {

const UINT kBlankPrefixId = 199;
const UINT kNoGamesId = 61256;
const UINT kPlayersRangeId = 61222;

std::string Format(const std::string& format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatMessageText(format, args);
    va_end(args);
    return text;
}

// The game dialogs open in the middle of the desktop's work area.
void CentreOnDesktop(HWND wnd) {
    RECT mine, area;
    if (!::GetWindowRect(wnd, &mine) || !::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) return;
    // Half of the space left over goes on each side: a work area from 0 to 1920 and a window 400
    // wide give x = 760.
    const int x = area.left + ((area.right - area.left) - (mine.right - mine.left)) / 2;
    const int y = area.top + ((area.bottom - area.top) - (mine.bottom - mine.top)) / 2;
    ::SetWindowPos(wnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Text beyond 1023 characters is cut; a control that is empty or absent gives an empty string, as
// the buffer starts zeroed.
std::string ItemText(CWnd* dialog, int id) {
    char text[1024] = {};
    ::GetDlgItemTextA(dialog->m_hWnd, id, text, sizeof text);
    return text;
}

}  // namespace

void ShowGameMessage(HWND owner, UINT id, int first, int second) {
    CString prefix, message;
    prefix.LoadString(kBlankPrefixId);
    message.LoadString(id);
    const std::string text = Format(BuildMessageFormat((LPCSTR)prefix, (LPCSTR)message), first, second);
    CWinApp* app = AfxGetApp();
    AfxShowMessageBox(owner, text.c_str(), app ? app->m_pszAppName : nullptr, MB_OK | MB_ICONEXCLAMATION);
}

// -- Game List ---------------------------------------------------------------------------------

BOOL CGameListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CentreOnDesktop(m_hWnd);
    // A failed read and an empty list end alike: the message shows over the dialog, which then
    // closes as cancelled.
    if (!CGameAutomation::ReadInstalledGames(&m_games) || m_games.empty()) {
        ShowGameMessage(m_hWnd, kNoGamesId);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    HWND list = ::GetDlgItem(m_hWnd, ListId);
    for (const auto& game : m_games) ::SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)game.first.c_str());
    ::SendMessageA(list, LB_SETCURSEL, 0, 0);
    return TRUE;
}

void CGameListDlg::OnOK() {
    const LRESULT chosen = ::SendDlgItemMessageA(m_hWnd, ListId, LB_GETCURSEL, 0, 0);
    // With nothing selected OK does nothing and the dialog stays open.
    if (chosen == LB_ERR || chosen < 0) return;
    // The list is sorted: the chosen name leads to its class id.
    char name[256] = {};
    // LB_GETTEXT takes no buffer size, so the length is asked first: 255 characters fit with their
    // terminator, 256 are refused.
    if (::SendDlgItemMessageA(m_hWnd, ListId, LB_GETTEXTLEN, (WPARAM)chosen, 0) >= (LRESULT)sizeof name) return;
    ::SendDlgItemMessageA(m_hWnd, ListId, LB_GETTEXT, (WPARAM)chosen, (LPARAM)name);
    for (const auto& game : m_games)
        if (game.first == name) m_classId = game.second;
    EndDialog(IDOK);
}

BOOL CGameListDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == ListId && HIWORD(wParam) == LBN_DBLCLK) {
        OnOK();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// -- Game Details ------------------------------------------------------------------------------

BOOL CGameDetailsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CentreOnDesktop(m_hWnd);
    SetDlgItemText(NameId, m_name.c_str());
    SetDlgItemText(CapacityId, std::to_string(m_capacity).c_str());
    SetDlgItemText(CommentId, m_comment.c_str());
    SetDlgItemText(RangeId, Format("[ %d - %d ]", m_minPlayers, m_maxPlayers).c_str());
    // Name and capacity can be changed while creating, but a game whose minimum equals its maximum
    // leaves no capacity to choose. The comment can be edited in all modes but Viewing.
    const bool creating = m_mode == Creating;
    ::EnableWindow(::GetDlgItem(m_hWnd, NameId), creating);
    ::EnableWindow(::GetDlgItem(m_hWnd, CapacityId), creating && m_minPlayers != m_maxPlayers);
    ::SendDlgItemMessageA(m_hWnd, CommentId, EM_SETREADONLY, m_mode == Viewing, 0);
    if (!creating) ::ShowWindow(::GetDlgItem(m_hWnd, RangeId), SW_HIDE);
    const int linkShown = m_link.empty() ? SW_HIDE : SW_SHOW;
    for (int id : {LinkLabelId, LinkId, GoToId}) ::ShowWindow(::GetDlgItem(m_hWnd, id), linkShown);
    SetDlgItemText(LinkId, m_link.c_str());
    return TRUE;
}

void CGameDetailsDlg::OnOK() {
    if (m_mode == Creating) {
        const std::string number = ItemText(this, CapacityId);
        char* end = nullptr;
        // Four characters at most keep strtol far from overflow; longer input becomes -1, and end
        // stays null because nothing was parsed. With a range of 2 to 8, "12" is refused as too
        // large and "4x" because end stops at the x.
        const long players = number.size() <= 4 ? std::strtol(number.c_str(), &end, 10) : -1;
        if (number.empty() || (end && *end) || players < m_minPlayers || players > m_maxPlayers) {
            ShowGameMessage(m_hWnd, kPlayersRangeId, m_minPlayers, m_maxPlayers);
            return;
        }
        m_capacity = (int)players;
        m_name = ItemText(this, NameId);
    }
    m_comment = ItemText(this, CommentId);
    EndDialog(IDOK);
}

BOOL CGameDetailsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // This leaves without OnOK, so edits made in the controls are not copied into the members.
    if (LOWORD(wParam) == GoToId && HIWORD(wParam) == BN_CLICKED) {
        EndDialog(GoToResult);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
