#include "Preference.h"

#include "PwResourceIds.h"
#include "Settings.h"

IMPLEMENT_DYNAMIC(CPreference, CPropertySheet)

CPreference::CPreference(const char* caption, CIniSettings* settings, UINT firstPage, CWnd* parent)
    : CPropertySheet(caption, parent, firstPage), m_settings(settings), m_firstPage(firstPage) {
    AddPage(&m_alerts);
    AddPage(&m_messages);
    AddPage(&m_connectivity);
    m_alerts.ReadFrom(settings);
    m_messages.ReadFrom(settings);
    m_connectivity.ReadFrom(settings);
}

CPreference::~CPreference() {
    // The SOCKS password does not linger in freed memory.
    m_connectivity.m_password.Wipe();
}

BOOL CPreference::OnInitDialog() {
    BOOL result = CPropertySheet::OnInitDialog();
    // Every page once, so that OK can read them all.
    for (int i = GetPageCount() - 1; i >= 0; --i) SetActivePage(i);
    SetActivePage(int(m_firstPage));
    if (HWND help = ::GetDlgItem(m_hWnd, IDHELP)) ::ShowWindow(help, SW_HIDE);
    HWND apply = ::GetDlgItem(m_hWnd, 0x3021);  // the Apply button
    HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    HWND ok = ::GetDlgItem(m_hWnd, IDOK);
    if (apply && cancel && ok) {
        RECT applyRect, cancelRect;
        ::GetWindowRect(apply, &applyRect);
        ::GetWindowRect(cancel, &cancelRect);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&applyRect, 2);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&cancelRect, 2);
        ::ShowWindow(apply, SW_HIDE);
        ::SetWindowPos(cancel, nullptr, applyRect.left, applyRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ::SetWindowPos(ok, nullptr, cancelRect.left, cancelRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    return result;
}

BOOL CPreference::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
        OnOkPressed();
        return TRUE;
    }
    return CPropertySheet::OnCommand(wParam, lParam);
}

void CPreference::OnOkPressed() {
    // Connectivity is checked and written, then Messages written (a field
    // too long keeps the sheet), then Alerts checked and written; a failed
    // check leaves what was written before it.
    if (!m_connectivity.Check()) {
        SetActivePage(&m_connectivity);
        return;
    }
    m_connectivity.WriteTo(m_settings);
    if (!m_messages.UpdateData(TRUE)) {
        SetActivePage(&m_messages);
        return;
    }
    m_messages.WriteTo(m_settings);
    if (!m_alerts.UpdateData(TRUE) || !m_alerts.Check()) {
        SetActivePage(&m_alerts);
        return;
    }
    m_alerts.WriteTo(m_settings);
    EndDialog(IDOK);
}
