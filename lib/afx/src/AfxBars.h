#ifndef AFX_BARS_H
#define AFX_BARS_H

// Common controls the frames and chat windows are built from: the status
// bar, tab rows and tooltips. The status bar takes part in its frame's
// layout (id AFX_IDW_STATUS_BAR) and shows its panes' command states on idle
// turns; owner-drawn tabs draw themselves like owner-drawn lists.
#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "AfxWnd.h"

#define ID_SEPARATOR 0
// Pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS SBT_NOBORDERS
#define SBPS_POPOUT SBT_POPOUT
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

class CStatusBar : public CWnd {
    DECLARE_DYNAMIC(CStatusBar)
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = AFX_IDW_STATUS_BAR);
    // One pane per id; ID_SEPARATOR makes an empty pane. Other panes start
    // with their id's string and as wide as it. The first separator
    // stretches over the width the others leave.
    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const { return (int)m_panes.size(); }
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const { return m_panes[index].id; }
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    void GetItemRect(int index, LPRECT rect) const;

protected:
    struct Pane {
        UINT id;
        UINT style;
        int width;
        CString text;
    };
    // Tells the control where each pane ends.
    void UpdateParts();
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnSetText(WPARAM, LPARAM text);
    LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);

    std::vector<Pane> m_panes;
    friend class CStatusCmdUI;
    DECLARE_MESSAGE_MAP()
};

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetItemCount() const { return (int)::SendMessageA(m_hWnd, TCM_GETITEMCOUNT, 0, 0); }
    int InsertItem(int index, LPCSTR text, LPARAM data = 0);
    int InsertItem(int index, TCITEMA* item) { return (int)SendMessage(TCM_INSERTITEMA, index, (LPARAM)item); }
    BOOL GetItem(int index, TCITEMA* item) const { return (BOOL)::SendMessageA(m_hWnd, TCM_GETITEMA, index, (LPARAM)item); }
    BOOL SetItem(int index, TCITEMA* item) { return (BOOL)SendMessage(TCM_SETITEMA, index, (LPARAM)item); }
    BOOL SetItemText(int index, LPCSTR text);
    BOOL DeleteItem(int index) { return (BOOL)SendMessage(TCM_DELETEITEM, index, 0); }
    BOOL DeleteAllItems() { return (BOOL)SendMessage(TCM_DELETEALLITEMS, 0, 0); }
    int GetCurSel() const { return (int)::SendMessageA(m_hWnd, TCM_GETCURSEL, 0, 0); }
    int SetCurSel(int index) { return (int)SendMessage(TCM_SETCURSEL, index, 0); }
    BOOL GetItemRect(int index, LPRECT rect) const { return (BOOL)::SendMessageA(m_hWnd, TCM_GETITEMRECT, index, (LPARAM)rect); }
    void AdjustRect(BOOL larger, LPRECT rect) { SendMessage(TCM_ADJUSTRECT, larger, (LPARAM)rect); }
    int HitTest(TCHITTESTINFO* info) const { return (int)::SendMessageA(m_hWnd, TCM_HITTEST, 0, (LPARAM)info); }
    CSize SetItemSize(CSize size) { return CSize(LOWORD(SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy))), 0); }
    void SetPadding(CSize size) { SendMessage(TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy)); }
    int GetRowCount() const { return (int)::SendMessageA(m_hWnd, TCM_GETROWCOUNT, 0, 0); }

    // Tabs with TCS_OWNERDRAWFIXED.
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    BOOL Create(CWnd* parent, DWORD style = 0);
    // A tool for the whole window (rect null) or for a rectangle of it
    // (toolId distinguishes several rectangles of one window).
    BOOL AddTool(CWnd* wnd, LPCSTR text, LPCRECT rect = nullptr, UINT_PTR toolId = 0);
    void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
    void UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR toolId = 0);
    CString GetText(CWnd* wnd, UINT_PTR toolId = 0) const;
    void SetToolRect(CWnd* wnd, UINT_PTR toolId, LPCRECT rect);
    int GetToolCount() const { return (int)::SendMessageA(m_hWnd, TTM_GETTOOLCOUNT, 0, 0); }
    void Activate(BOOL active) { SendMessage(TTM_ACTIVATE, active, 0); }
    void SetDelayTime(UINT delay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, delay); }
    int SetMaxTipWidth(int width) { return (int)SendMessage(TTM_SETMAXTIPWIDTH, 0, width); }
    void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, (LPARAM)msg); }
    void Pop() { SendMessage(TTM_POP, 0, 0); }

private:
    void FillToolInfo(TTTOOLINFOA& info, CWnd* wnd, UINT_PTR toolId) const;
};

#endif
