#ifndef ZUCHAT_ZU_TAB_ROW_H
#define ZUCHAT_ZU_TAB_ROW_H

// A row of self-drawn tabs: one current tab, disabled and locked tabs,
// attention marks, an optional picture per tab and three colours (inactive
// tabs, the current tab, a strip along inactive tabs' closed edge).
#include "Dib.h"
#include "ItemRowBar.h"

class CZuTabRow;

class CTabRowItem : public CBarItem {
public:
    CTabRowItem(CZuTabRow* row, LPCSTR caption, int orientation);
    ~CTabRowItem() override;

    // Measures the caption (and picture) in the dc's font.
    void Measure(HDC dc);
    BOOL LoadPicture(UINT id);
    void Draw(HDC dc) override {}
    POINT GetTooltipPoint() const override;
    virtual void DrawTab(HDC dc, COLORREF a, COLORREF b, COLORREF c);

    int GetWidth() const { return m_width; }
    BOOL ShowsPicture() const { return m_picture && (!m_markIsPicture || m_mark); }

    CZuTabRow* m_row;
    CString m_caption;
    CDib* m_picture = nullptr;
    int m_pictureWidth = 0, m_pictureHeight = 0;
    int m_orientation;
    int m_width = 0;
    int m_inset = 3;
    BOOL m_current = FALSE;
    BOOL m_enabled = TRUE;
    BOOL m_locked = FALSE;
    BOOL m_markIsPicture = FALSE;
    BOOL m_mark = FALSE;
};

class CZuTabRow : public CItemRowBar {
public:
    // Orientation 1: tabs hang from the row's top edge (under a pane);
    // 0: they stand on its bottom edge.
    BOOL Create(CWnd* parent, int orientation, UINT backgroundId);
    ~CZuTabRow() override;
    void SetFont(HFONT font);
    void SetLayoutValues(COLORREF a, COLORREF b, COLORREF c);
    void SetMarkIsPicture(BOOL flag) { m_markIsPicture = flag; }

    CTabRowItem* AddTab(UINT id, LPCSTR caption, UINT pictureId);
    CTabRowItem* AddTabFromString(UINT id, UINT stringId, UINT pictureId);
    void RemoveTab(UINT id);
    void SetTabText(UINT id, LPCSTR caption, BOOL redraw);
    void SelectTab(UINT id);
    // mode 1: key is an index, mode 2: a command id. Refused (FALSE) for the
    // current tab and when nothing changes.
    BOOL SetTabEnabled(int mode, UINT key, BOOL flag);
    BOOL SetTabLocked(int mode, UINT key, BOOL flag);
    BOOL SetTabMark(int mode, UINT key, BOOL flag);
    void SetTabTooltip(int mode, UINT key, LPCSTR text);
    RECT GetTabScreenRect(int index);
    void RedrawTab(CTabRowItem* tab);

    CTabRowItem* GetTab(int index) const { return static_cast<CTabRowItem*>(GetItem(index)); }
    CTabRowItem* GetCurrentTab() const { return static_cast<CTabRowItem*>(m_current); }
    int GetRowHeight() const { return m_rowHeight; }
    int GetOrientation() const { return m_orientation; }
    int GetBandHeight() override { return m_rowHeight; }

protected:
    // A click on a tab that may become current; FALSE posts its command.
    virtual BOOL OnTabCommand(UINT id) { return FALSE; }
    void OnItemLButtonDown(CBarItem* item) override;
    void OnItemHover(CBarItem* item) override;
    void CancelHover() override;
    void EraseBackground(HDC dc, const RECT& rect) override;
    void PaintItems(HDC dc, const RECT& rect) override;
    void UpdateItems(CWnd* target, BOOL disableIfNoHandler) override;
    // The tab control's count and current-tab queries, so that tools which
    // read tabs (screen readers, test drivers) find ours, and a tab's
    // rectangle and caption by value (TabRowFields.h).
    LRESULT OnGetItemCount(WPARAM, LPARAM);
    LRESULT OnGetCurSel(WPARAM, LPARAM);
    LRESULT OnTabField(WPARAM index, LPARAM field);
    CTabRowItem* FindTab(int mode, UINT key) const { return static_cast<CTabRowItem*>(FindItem(mode, key)); }
    void MeasureTab(CTabRowItem* tab);

    int m_orientation = 1;
    UINT m_backgroundId = 0;
    CDib* m_background = nullptr;
    int m_rowHeight = 23;
    BOOL m_markIsPicture = FALSE;
    COLORREF m_colourA, m_colourB, m_colourC;
    DECLARE_MESSAGE_MAP()
};

#endif
