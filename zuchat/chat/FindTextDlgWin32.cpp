/*
 * Turns the Find dialog's buttons into messages posted to the parent, which fetches the search
 * text and flag from this object.
 */
#include "FindTextDlg.h"

#include "AfxDdx.h"
#include "ZuResourceIds.h"

BEGIN_MESSAGE_MAP(CFindTextDlg, CDialog)
    ON_BN_CLICKED(IDC_FIND_NEXT, OnFindNext)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CFindTextDlg::~CFindTextDlg() {
    if (m_hWnd) DestroyWindow();
}

BOOL CFindTextDlg::Create(CWnd* parent, LPCSTR caption) {
    m_parent = parent;
    if (!CDialog::Create(IDD_FIND, parent)) return FALSE;
    if (caption) SetWindowText(caption);
    return TRUE;
}

void CFindTextDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Check(dx, IDC_FIND_MATCH_CASE, m_matchCase);
    DDX_Text(dx, IDC_FIND_TEXT, m_text);
}

void CFindTextDlg::OnFindNext() {
    // The members must be filled before the post, because the parent reads them when the message
    // arrives.
    if (!UpdateData(TRUE)) return;
    if (m_parent && m_parent->m_hWnd)
        m_parent->PostMessage(WM_FIND_NEXT, 0, 0);
}

void CFindTextDlg::OnCancel() {
    if (m_parent && m_parent->m_hWnd) m_parent->PostMessage(WM_FIND_CLOSED, 0, 0);
    // A modeless dialog is ended by DestroyWindow; EndDialog would only hide it.
    DestroyWindow();
}

void CFindTextDlg::OnClose() { OnCancel(); }
