#ifndef ZUCHAT_SCROLL_LIST_H
#define ZUCHAT_SCROLL_LIST_H

// A self-drawn, single-selection list with titled, sortable columns. Rows
// are data pointers the derived class owns: it sets each row's width when
// the row is added, draws the cells, compares rows for the sort and frees
// the data when a row goes. The column header (CTabStrip) re-sorts the list
// when the user clicks a title.
#include <vector>

#include "Afx.h"
#include "TabStrip.h"

// One row. A derived class may set the disabled flag in OnRowAdded: such a
// row is never selected and reports no mouse actions.
struct CScrollRow {
    enum { FlagNormal = 1, FlagDisabled = 2 };
    void* data = nullptr;
    int selected = 0;
    int width = 0;
    int flags = FlagNormal;
};

class CScrollList : public CWnd {
public:
    CScrollList();
    // Derived classes that own their rows' data call DeleteAll in their own
    // destructor: by the time this one runs, their OnRowDeleted is gone.
    ~CScrollList() override;

    // With a placeholder id the parent's dialog item of that id lends its
    // rectangle and is destroyed. 0 when the window or header fails.
    int Create(CWnd* parent, UINT placeholderId);

    void AddColumn(int key, LPCSTR title, BOOL sort);
    CRect GetColumnRect(int key) const;
    // The row's index.
    int AddRow(void* data);
    // Each as AddRow, in order, with the scroll bars set and the list
    // redrawn once for all: a long answer costs its rows, not its rows
    // times the window calls. The batch is sorted on its own and merged
    // in, each row in front of the equal rows before it, as AddRow puts
    // it: an answer in any order costs k log k + n, not a tail moved for
    // each row.
    void AddRows(const std::vector<void*>& data);
    void* GetItemData(int row) const;
    CScrollRow* GetRow(int row) const;
    int GetCount() const { return (int)m_rows.GetSize(); }
    void DeleteRow(int row, BOOL redraw);
    void DeleteAll(BOOL redraw);
    // The last selected row, -1 when none.
    int GetSelection() const;
    // The previous selection; -1 without a window or for a row out of range.
    int Select(int row);
    void ScrollToRow(int row);
    // The text followed by four blanks in the list's font; 0 without window.
    int GetTextWidth(LPCSTR text);
    void Resort(BOOL redraw);

    int GetSortKey() const { return m_header.GetSortKey(); }
    int GetFirstRow() const { return m_vert.position; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetVerticalMax() const { return m_vert.maximum; }
    int GetHorizontalMax() const { return m_horz.maximum; }
    int GetHorizontalOffset() const { return m_horz.position; }
    int GetRowHeight() const { return m_rowHeight; }
    CRect GetRowsRect() const { return m_rowsRect; }
    CTabStrip& GetHeader() { return m_header; }
    CFont* GetListFont() { return &m_font; }

    // The hooks, with what the base does.
    virtual void OnRowAdded(CScrollRow* row) {}
    virtual int CompareRows(int key, void* a, void* b) { return 1; }
    virtual void DrawCell(CDC* dc, int left, int top, int right, int bottom, int key, CScrollRow* row) {}
    virtual void OnRowDeleted(void* data) {}
    virtual BOOL OnSelectRow(int row) { return TRUE; }
    virtual void OnRowClick(void* data, int x, int y) {}
    virtual void OnRowDblClick(void* data, int x, int y) {}
    virtual void OnRowRightClick(void* data, int x, int y) {}
    virtual void OnRowRightDblClick(void* data, int x, int y) {}

protected:
    struct ScrollState {
        int maximum = 0;
        int line = 1;
        int page = 8;
        int position = 0;
    };

    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    LRESULT OnNcPaint(WPARAM, LPARAM);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    LRESULT OnRButtonDblClk(WPARAM, LPARAM);

    int RowAt(CPoint point) const;
    CPoint ScreenPoint(CPoint client) const;
    void DrawRow(CDC* dc, int row);
    void RedrawRow(int row);
    // AddRow's sorted insert, without the window's updates.
    int InsertSorted(void* data);
    void AfterRowsAdded();
    void RecomputeWidest();
    void ClampVertical();
    void UpdateScrollBars();
    void ScrollHorizontally(int offset);
    BOOL IsDisabled(int row) const;

    CFont m_font;
    CPtrArray m_rows;
    int m_rowHeight = 0;
    int m_charWidth = 0;
    int m_charWidth16 = 0;
    CRect m_rowsRect;
    int m_visibleRows = 0;
    int m_widest = 0;
    BOOL m_tracking = FALSE;
    int m_pressedRow = -1;
    CTabStrip m_header;
    ScrollState m_vert;
    ScrollState m_horz;

    friend class CTabStrip;
    DECLARE_MESSAGE_MAP()
};

#endif
