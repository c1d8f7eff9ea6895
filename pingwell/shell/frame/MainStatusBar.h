#ifndef PINGWELL_MAIN_STATUS_BAR_H
#define PINGWELL_MAIN_STATUS_BAR_H

// The main frame's one-pane status bar. It remembers the connection text,
// which comes back whenever someone shows "Ready" or nothing, so the
// framework's idle prompt never hides the connection state.
#include "Afx.h"

class CMainStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(CMainStatusBar)
public:
    BOOL Create(CWnd* parent);
    void SetStatusText(LPCSTR text);
    int GetHeight() const;
    const CString& GetShownText() const { return m_shown; }

protected:
    LRESULT OnSetText(WPARAM, LPARAM text);
    LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    void Show(LPCSTR text);

    CString m_shown;
    CString m_connection;
    DECLARE_MESSAGE_MAP()
};

#endif
