#ifndef AFX_SPLITTER_H
#define AFX_SPLITTER_H

// A static splitter: a fixed grid of panes (views or any window created by
// class), separated by bars the user drags to resize neighbouring panes.
// Each column and row keeps an ideal size; the last one takes the rest.
#include <windows.h>

#include <vector>

#include "AfxWnd.h"

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd() = default;

    BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = AFX_IDW_PANE_FIRST);
    // Creates the pane at row, col as an object of viewClass.
    virtual BOOL CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initialSize,
                            CCreateContext* context);
    CWnd* GetPane(int row, int col) const { return GetDlgItem(IdFromRowCol(row, col)); }
    int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
    int GetRowCount() const { return (int)m_rows.size(); }
    int GetColumnCount() const { return (int)m_cols.size(); }

    void SetColumnInfo(int col, int ideal, int minimum);
    void GetColumnInfo(int col, int& current, int& minimum) const;
    void SetRowInfo(int row, int ideal, int minimum);
    void GetRowInfo(int row, int& current, int& minimum) const;
    // Places every pane from the ideal sizes and the client size.
    virtual void RecalcLayout();

    // Width of a bar between panes, in pixels.
    static const int kBarSize = 6;

    struct Track {
        int ideal = 0;
        int minimum = 0;
        int current = 0;
    };

protected:
    // The bar under a client point: columns as 0.., rows as 100..; -1 none.
    int HitTestBar(CPoint point) const;

    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnCancelMode();

    std::vector<Track> m_rows;
    std::vector<Track> m_cols;
    int m_trackingBar = -1;
    int m_trackGrab = 0;
    DECLARE_MESSAGE_MAP()
};

#endif
