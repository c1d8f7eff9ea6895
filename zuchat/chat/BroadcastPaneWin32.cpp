#include "BroadcastPane.h"

#include "ZuResourceIds.h"

BEGIN_MESSAGE_MAP(CBroadcastPane, CDetachedChatDlg)
    ON_BN_CLICKED(MakeTabId, OnMakeTab)
END_MESSAGE_MAP()

CBroadcastPane::CBroadcastPane(LPCSTR title) : CDetachedChatDlg(KindBroadcast, IDD_BROADCAST_PANE, title) {}

BOOL CBroadcastPane::OnInitDialog() {
    CDetachedChatDlg::OnInitDialog();
    m_makeTab.SubclassDlgItem(MakeTabId, this);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    m_makeTab.SetBitmapsAndColors(0, 0, face, face);
    return TRUE;
}

void CBroadcastPane::MoveToRect(const RECT& rect) {
    CDetachedChatDlg::MoveToRect(rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (HWND frame = ::GetDlgItem(m_hWnd, FrameId))
        ::SetWindowPos(frame, nullptr, 4, 2, width > 8 ? width - 8 : 0, height > 4 ? height - 4 : 0,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_makeTab.m_hWnd) {
        // Make Tab only while floating.
        CRect button;
        m_makeTab.GetWindowRect(&button);
        m_makeTab.SetWindowPos(nullptr, width - button.Width() - 10, height - button.Height() - 8, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_makeTab.ShowWindow(m_detached ? SW_SHOW : SW_HIDE);
    }
}

void CBroadcastPane::OnMakeTab() {
    if (m_detached) SetDetached(FALSE);
}
