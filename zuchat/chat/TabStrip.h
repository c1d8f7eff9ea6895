#ifndef ZUCHAT_TAB_STRIP_H
#define ZUCHAT_TAB_STRIP_H

// The column header of a scroll list: button-like titles side by side, the
// last one stretched to the right edge. Pressing a title and releasing the
// button over it makes its column the sort column, which re-sorts the list.
#include "Afx.h"

class CScrollList;

class CTabStrip : public CWnd {
public:
    struct Column {
        CTabStrip* owner = nullptr;
        int key = 0;
        CString title;  // with two blanks either side
        int titleWidth = 0;
        CRect rect;
        int blankWidth = 0;
        int look = 1;  // 0 pressed, 1 raised
    };

    CTabStrip() = default;
    ~CTabStrip() override;

    BOOL Create(CScrollList* list);
    void SetTabFont(CFont* font);
    void AddColumn(int key, LPCSTR title, BOOL sort);
    // The sort column's key. A header whose columns were all added without
    // the sort flag sorts by its first column, so a new list has an order
    // before the user picks one.
    int GetSortKey() const;
    // Makes the column of that key the sort column and re-sorts the list;
    // nothing when it already is.
    void SetSortColumn(int key);
    int GetHeight() const { return m_height; }
    int GetColumnCount() const { return (int)m_columns.GetSize(); }
    const Column* GetColumn(int index) const { return (const Column*)m_columns[index]; }
    CRect GetColumnRect(int key) const;
    void Layout();

protected:
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    int ColumnAt(CPoint point) const;
    CRect ShiftedRect(int index) const;
    int MeasureText(LPCSTR text);

    CPtrArray m_columns;
    BOOL m_tracking = FALSE;
    int m_pressed = -1;
    int m_sortKey = 0;
    BOOL m_hasSortKey = FALSE;
    CFont* m_font = nullptr;
    CScrollList* m_list = nullptr;
    int m_height = 0;
    DECLARE_MESSAGE_MAP()
};

#endif
