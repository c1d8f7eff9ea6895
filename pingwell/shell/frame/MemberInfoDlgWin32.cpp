/*
 * Fills a member dialog from its own copy of a search record each time the window is shown, and
 * leads from there to the member's room. The goto handler works on the record alone, so it can
 * also run on an object whose window was never created.
 */
#include "MemberInfoDlg.h"

#include <cstdio>

#include "ChatClientLaunch.h"
#include "MainFrame.h"
#include "PwMessageBox.h"
#include "PwResourceIds.h"

BEGIN_MESSAGE_MAP(CMemberInfoDlg, CDialog)
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(IDC_PW_INFO_GOTO, OnGotoRoom)
END_MESSAGE_MAP()

namespace {

HFONT MakeFont(int weight) {
    HDC screen = ::GetDC(nullptr);
    // Turns 8 points into pixels for the screen: at 96 dpi, 8 * 96 / 72 rounds to 11. The minus
    // sign asks for character height rather than cell height.
    int height = -::MulDiv(8, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    return ::CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, 0x22, "Arial");
}

}  // namespace

CMemberInfoDlg::CMemberInfoDlg(const MemberRecord& record, CWnd* parent)
    : CDialog(IDD_PW_MEMBER_INFO, parent), m_record(record) {}

CMemberInfoDlg::~CMemberInfoDlg() {
    // WM_SETFONT does not pass ownership to the controls, so the dialog deletes its fonts itself.
    if (m_normal) ::DeleteObject(m_normal);
    if (m_bold) ::DeleteObject(m_bold);
}

void CMemberInfoDlg::OnShowWindow(BOOL show, UINT status) {
    Default();
    if (!show) return;
    SetWindowText((m_record.memberName + "'s member info...").c_str());
    SetDlgItemText(IDC_PW_INFO_NAME, m_record.memberName.c_str());
    SetDlgItemText(IDC_PW_INFO_FULL_NAME, m_record.fullName.c_str());
    SetDlgItemText(IDC_PW_INFO_EMAIL, m_record.email.c_str());
    if (m_record.room.empty()) {
        SetDlgItemText(IDC_PW_INFO_ROOM, "Private Room");
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PW_INFO_GOTO), FALSE);
    } else {
        SetDlgItemText(IDC_PW_INFO_ROOM, m_record.room.c_str());
    }
    char rep[16];
    std::snprintf(rep, sizeof rep, "%d", int(m_record.rep));
    SetDlgItemText(IDC_PW_INFO_REP, rep);
    // Created on the first show and reused on later ones, so hiding and showing again leaks no
    // handles.
    if (!m_normal) m_normal = MakeFont(400);
    if (!m_bold) m_bold = MakeFont(700);
    const int bold[] = {1106, 1108, 1110, 1111, 1120, IDC_PW_INFO_GOTO, IDCANCEL};
    const int normal[] = {IDC_PW_INFO_NAME, IDC_PW_INFO_FULL_NAME, IDC_PW_INFO_EMAIL, IDC_PW_INFO_ROOM,
                          IDC_PW_INFO_REP};
    for (int id : bold) ::SendDlgItemMessageA(m_hWnd, id, WM_SETFONT, (WPARAM)m_bold, FALSE);
    for (int id : normal) ::SendDlgItemMessageA(m_hWnd, id, WM_SETFONT, (WPARAM)m_normal, FALSE);
}

void CMemberInfoDlg::OnGotoRoom() {
    // The disabled button does not cover a direct call, so the empty room is tested again here.
    if (m_record.room.empty()) {
        PwMessageBox(m_record.memberName + " is in a private room!\nYou can not go to this room!");
        return;
    }
    CMainFrame* frame = GetMainFrame();
    GoToRoom(frame ? frame->m_hWnd : nullptr, m_record.rep, m_record.room);
    // Without a window there is no modal loop to end.
    if (m_hWnd && ::IsWindow(m_hWnd)) EndDialog(IDOK);
}
