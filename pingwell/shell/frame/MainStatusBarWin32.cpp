/*
 * Keeps two texts apart: the connection text, replaced only by SetStatusText, and the shown text,
 * which each call of Show replaces. A WM_SETTEXT message changes the shown text alone, so a
 * passing prompt can be undone by a blank one. The idle handler repaints from the shown text.
 */
#include "MainStatusBar.h"

#include "PwResourceIds.h"

IMPLEMENT_DYNAMIC(CMainStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(CMainStatusBar, CStatusBar)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

BOOL CMainStatusBar::Create(CWnd* parent) {
    if (!CStatusBar::Create(parent, WS_CHILD | WS_VISIBLE, AFX_IDW_STATUS_BAR)) return FALSE;
    static const UINT kPanes[] = {ID_SEPARATOR};
    if (!SetIndicators(kPanes, 1)) return FALSE;
    SetPaneInfo(0, ID_SEPARATOR, SBPS_NOBORDERS | SBPS_STRETCH, 0);
    return TRUE;
}

void CMainStatusBar::Show(LPCSTR text) {
    m_shown = text ? text : "";
    SetPaneText(0, m_shown);
}

void CMainStatusBar::SetStatusText(LPCSTR text) {
    m_connection = text ? text : "";
    Show(m_connection);
}

LRESULT CMainStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    LPCSTR text = (LPCSTR)lParam;
    CString ready;
    ready.LoadString(IDS_PW_READY);
    // The null test comes first because the later two read through the pointer.
    if (!text || !*text || ready == text)
        Show(m_connection);
    else
        Show(text);
    return TRUE;
}

LRESULT CMainStatusBar::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // Only the current text again: no pane has a command state.
    SetPaneText(0, m_shown);
    return 0;
}

int CMainStatusBar::GetHeight() const {
    // A hidden bar reports 0, so a layout reserves no strip for it.
    if (!m_hWnd || !::IsWindowVisible(m_hWnd)) return 0;
    RECT r;
    ::GetWindowRect(m_hWnd, &r);
    return r.bottom - r.top;
}
