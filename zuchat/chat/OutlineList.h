#ifndef ZUCHAT_OUTLINE_LIST_H
#define ZUCHAT_OUTLINE_LIST_H

// A self-drawn tree list: COutlineList holds the node tree (it never makes
// a window of its own) and COutlineRows, its embedded child window, paints
// the visible rows with a plus/minus box, owns the scroll bars and takes
// the mouse. The derived class draws each row and hears of clicks,
// double-clicks, right-clicks, selection, expansion and collapse.
#include <vector>

#include "Afx.h"
#include "OutlineTree.h"

class COutlineList;

class COutlineRows : public CWnd {
public:
    COutlineRows();
    ~COutlineRows() override;

    BOOL CreateRows(COutlineList* owner, CWnd* parent, const RECT& rect, UINT cursorId);
    // The owner's rows changed: from firstChanged on (-1: nothing moved)
    // and the rows of the touched nodes; with neither, any row may have.
    // Finds the selected node's row again and repaints what changed
    // (nothing while the owner replays a place's population in bulk).
    void RowsChanged(int firstChanged, const std::vector<COutlineNode*>& touched);
    // A node is going: the row window holds on to it no longer.
    void Forget(const COutlineNode* node);
    // The previous selection; -1 without a window, for a row out of range,
    // for a disabled node or when the owner refuses.
    int Select(int row);
    int FindRow(const COutlineNode* node) const;
    int GetSelection() const { return m_selected; }
    void Redraw();
    // The text followed by four blanks in the row font.
    int GetTextWidth(LPCSTR text);
    void SetHorzExtent(int width);
    void SetBoxBitmap(UINT bitmapId);
    // Paints one row's node into rect (the row painter the owner may call).
    void PaintRow(HDC dc, RECT rect, int row);

    int GetRowHeight() const { return m_rowHeight; }
    int GetMargin() const { return m_margin; }
    int GetFirstRow() const { return m_firstRow; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetRowCount() const;
    int GetVertMax() const { return m_vert.maximum; }
    BOOL IsVertShown() const { return m_vert.shown; }
    HFONT GetFont() const { return m_font; }
    COutlineNode* GetRowNode(int row) const;
    // The row under a client point, -1 when none.
    int RowAt(CPoint point) const;
    // The rectangle of a visible row in client coordinates.
    RECT RowRect(int row) const;

protected:
    struct Bar {
        BOOL shown = FALSE;
        int line = 1;
        int page = 8;
        int maximum = 0;
        int position = 0;
    };
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    LRESULT OnRButtonDblClk(WPARAM flags, LPARAM point);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void Layout();
    void UpdateVertRange();
    void ApplyBar(int which, Bar& bar, int maximum);
    void Scroll(int which, Bar& bar, UINT code, UINT position);
    void RedrawRow(int row);
    void InvalidateRow(int row);
    CPoint ScreenPoint(CPoint point) const;

    COutlineList* m_owner = nullptr;
    COutlineNode* m_selectedNode = nullptr;
    int m_rowHeight = 18;
    int m_firstRow = 0;
    int m_visibleRows = 0;
    int m_margin = 6;
    int m_selected = -1;
    HBITMAP m_box = nullptr;
    int m_boxWidth = 0, m_boxHeight = 0;
    RECT m_boxCell = {0, 0, 0, 0};
    BOOL m_tracking = FALSE;
    int m_pressedRow = -1;
    HFONT m_font = nullptr;
    HCURSOR m_cursor = nullptr;
    Bar m_horz, m_vert;
    BOOL m_vertOwed = FALSE;  // rows changed during a bulk replay
    DECLARE_MESSAGE_MAP()
};

class COutlineList : public CWnd, public COutlineTree {
public:
    COutlineList();
    ~COutlineList() override;

    // With useItem set, the parent's dialog item of that id lends its
    // rectangle and is destroyed; else the rows start at (0, 0, 10, 10).
    // 1 on success, 0 when the row window cannot be made.
    int Create(CWnd* parent, UINT itemId, BOOL useItem, UINT cursorId);
    COutlineRows& Rows() { return m_rowsWnd; }
    CWnd* GetParentWindow() const { return m_parentWnd; }
    int GetCharWidth() const { return m_charWidth; }
    int GetWideWidth() const { return m_wideWidth; }

    // -- hooks of the row window --------------------------------------------
    virtual void DrawRow(CDC* dc, RECT* rect, COutlineNode* node) {}
    virtual BOOL OnSelect(int row) { return TRUE; }
    virtual void OnClick(COutlineNode* node, int x, int y) {}
    virtual void OnDblClick(COutlineNode* node, int x, int y) {}
    virtual void OnRightClick(COutlineNode* node, int x, int y) {}
    virtual void OnRightDblClick(COutlineNode* node, int x, int y) {}
    // Set while the application replays a place's population: the rows
    // then skip their repaints.
    virtual BOOL IsBulkReplay() const { return FALSE; }

protected:
    void OnRowsRebuilt() override;
    void OnNodeFreed(COutlineNode* node) override;

private:
    friend class COutlineRows;
    COutlineRows m_rowsWnd;
    CWnd* m_parentWnd = nullptr;
    int m_charWidth = 0;
    int m_wideWidth = 0;
};

#endif
