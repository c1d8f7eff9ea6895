/*
 * Tiles one window with a grid of child panes and lets the user drag the bars between them.
 * CreateStatic must run first, since it sizes the two track lists that the other methods check or
 * index. Layout flows one way: Lay turns each track's ideal size into its current size, and
 * RecalcLayout, painting, hit testing and dragging read the current sizes. A drag writes only the
 * ideal size and lays out again. Panes are not stored; they are found by the child id that
 * IdFromRowCol computes.
 */
#include "AfxSplitter.h"

#include "AfxFrame.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    AFX_MSG_ENTRY(WM_CANCELMODE, AfxSig_vv, void (CWnd::*)(), OnCancelMode)
END_MESSAGE_MAP()

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id) {
    // Sixteen is the most columns the ids can hold: IdFromRowCol adds row * 16 + col, so a column
    // 16 in row 0 would share its id with row 1, column 0.
    if (rows < 1 || cols < 1 || rows > 16 || cols > 16) return FALSE;
    // Filled before the window exists, because creating it can send WM_SIZE, and OnSize then lays
    // out from these lists.
    m_rows.assign(rows, Track());
    m_cols.assign(cols, Track());
    CRect area;
    parent->GetClientRect(&area);
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, (HBRUSH)(COLOR_3DFACE + 1), nullptr);
    return CreateEx(0, cls, nullptr, style | WS_CHILD | WS_CLIPCHILDREN, area, parent, id);
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initialSize,
                              CCreateContext* context) {
    if (row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount()) return FALSE;
    // The size belongs to the whole column and row, so the last pane created there decides.
    // Creating (0,0) with width 200 and then (1,0) with width 150 leaves column 0 at 150.
    m_cols[col].ideal = initialSize.cx;
    m_rows[row].ideal = initialSize.cy;
    CObject* object = viewClass ? viewClass->CreateObject() : nullptr;
    // An object of a class that is not a window gives null here and is deleted below; deleting a
    // null object does nothing.
    CWnd* pane = object ? AfxDynamicDownCast<CWnd>(object) : nullptr;
    if (!pane) {
        delete object;
        return FALSE;
    }
    // The pane starts with no area; RecalcLayout finds it by this id and gives it its place.
    if (!pane->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW & ~WS_BORDER, CRect(0, 0, 0, 0), this,
                      IdFromRowCol(row, col), context)) {
        return FALSE;  // the pane deleted itself when its window went
    }
    if (pane->IsKindOf(RUNTIME_CLASS(CView))) {
        CFrameWnd* frame = GetParentFrame();
        // Only a frame without an active view takes this one, so panes created later do not
        // displace the first.
        if (frame && !frame->GetActiveView()) frame->SetActiveView(static_cast<CView*>(pane), FALSE);
    }
    return TRUE;
}

// Stores the sizes, with negatives raised to 0, but moves nothing until the next RecalcLayout. The
// minimum limits dragging in OnMouseMove; Lay does not consult it.
void CSplitterWnd::SetColumnInfo(int col, int ideal, int minimum) {
    if (col < 0 || col >= GetColumnCount()) return;
    m_cols[col].ideal = ideal < 0 ? 0 : ideal;
    m_cols[col].minimum = minimum < 0 ? 0 : minimum;
}

// Unlike SetColumnInfo this does not check col, so the caller must pass an existing column. The
// current size is 0 until the first layout.
void CSplitterWnd::GetColumnInfo(int col, int& current, int& minimum) const {
    current = m_cols[col].current;
    minimum = m_cols[col].minimum;
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
    if (row < 0 || row >= GetRowCount()) return;
    m_rows[row].ideal = ideal < 0 ? 0 : ideal;
    m_rows[row].minimum = minimum < 0 ? 0 : minimum;
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const {
    current = m_rows[row].current;
    minimum = m_rows[row].minimum;
}

// Lays tracks one after another with a bar between each; the last takes the
// rest of total. Sizes never go below 0.
static void Lay(std::vector<CSplitterWnd::Track>& tracks, int total) {
    int left = total;
    for (size_t i = 0; i < tracks.size(); ++i) {
        bool last = i + 1 == tracks.size();
        int size = last ? left : tracks[i].ideal;
        // With total 300 and ideals 100, 400 and 50, the first track gets 100 and leaves 194 after
        // its bar. The second is cut to 194, and its bar takes left to -6, which the next test
        // turns into 0 for the last track.
        if (size > left) size = left;
        if (size < 0) size = 0;
        tracks[i].current = size;
        left -= size;
        if (!last) left -= CSplitterWnd::kBarSize;
    }
}

void CSplitterWnd::RecalcLayout() {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    Lay(m_cols, client.Width());
    Lay(m_rows, client.Height());
    HDWP batch = ::BeginDeferWindowPos(GetRowCount() * GetColumnCount());
    int y = 0;
    for (int r = 0; r < GetRowCount(); ++r) {
        int x = 0;
        for (int c = 0; c < GetColumnCount(); ++c) {
            HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(r, c));
            // DeferWindowPos returns null when it fails and the batch is then lost, so the
            // remaining panes are skipped and EndDeferWindowPos is not called.
            if (pane && batch)
                batch = ::DeferWindowPos(batch, pane, nullptr, x, y, m_cols[c].current, m_rows[r].current,
                                         SWP_NOZORDER | SWP_NOACTIVATE);
            x += m_cols[c].current + kBarSize;
        }
        y += m_rows[r].current + kBarSize;
    }
    if (batch) ::EndDeferWindowPos(batch);
    // A nested splitter whose size did not change gets no WM_SIZE, yet its
    // panes may still be unplaced.
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c) {
            CWnd* pane = FromHandlePermanent(::GetDlgItem(m_hWnd, IdFromRowCol(r, c)));
            if (pane && pane->IsKindOf(RUNTIME_CLASS(CSplitterWnd))) static_cast<CSplitterWnd*>(pane)->RecalcLayout();
        }
    Invalidate();
}

// Walks the bars in the order RecalcLayout placed the panes. With a first column 100 wide, x from
// 100 to 105 is bar 0 and 106 belongs to the next pane. Columns are tested first, so they win
// where two bars cross.
int CSplitterWnd::HitTestBar(CPoint point) const {
    int x = 0;
    for (int c = 0; c + 1 < GetColumnCount(); ++c) {
        x += m_cols[c].current;
        if (point.x >= x && point.x < x + kBarSize) return c;
        x += kBarSize;
    }
    int y = 0;
    for (int r = 0; r + 1 < GetRowCount(); ++r) {
        y += m_rows[r].current;
        if (point.y >= y && point.y < y + kBarSize) return 100 + r;
        y += kBarSize;
    }
    return -1;
}

void CSplitterWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    COLORREF face = ::GetSysColor(COLOR_3DFACE);
    COLORREF light = ::GetSysColor(COLOR_3DHILIGHT);
    COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    int x = 0;
    for (int c = 0; c + 1 < GetColumnCount(); ++c) {
        x += m_cols[c].current;
        CRect bar(x, 0, x + kBarSize, client.bottom);
        dc.FillSolidRect(&bar, face);
        dc.Draw3dRect(&bar, light, shadow);
        x += kBarSize;
    }
    int y = 0;
    for (int r = 0; r + 1 < GetRowCount(); ++r) {
        y += m_rows[r].current;
        CRect bar(0, y, client.right, y + kBarSize);
        dc.FillSolidRect(&bar, face);
        dc.Draw3dRect(&bar, light, shadow);
        y += kBarSize;
    }
}

void CSplitterWnd::OnSize(UINT type, int, int) {
    Default();
    // Minimizing is skipped so that the current sizes are not recomputed from an empty client
    // area.
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point) {
    int bar = HitTestBar(point);
    if (bar < 0) return;
    m_trackingBar = bar;
    int start = 0;
    if (bar < 100) {
        for (int c = 0; c < bar; ++c) start += m_cols[c].current + kBarSize;
        // Remembers where inside the bar the press fell, so the bar does not jump to the pointer.
        // Pressing at 103 on a bar that starts at 100 stores 3; moving to 153 then gives the
        // column 150.
        m_trackGrab = point.x - (start + m_cols[bar].current);
    } else {
        for (int r = 0; r < bar - 100; ++r) start += m_rows[r].current + kBarSize;
        m_trackGrab = point.y - (start + m_rows[bar - 100].current);
    }
    // With capture, the moves and the release still arrive here when the pointer is over a pane.
    SetCapture();
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point) {
    if (m_trackingBar < 0) return;
    // The pane before the bar follows the pointer; the panes after it share
    // what is left.
    int start = 0;
    if (m_trackingBar < 100) {
        int col = m_trackingBar;
        for (int c = 0; c < col; ++c) start += m_cols[c].current + kBarSize;
        int size = point.x - m_trackGrab - start;
        m_cols[col].ideal = size < m_cols[col].minimum ? m_cols[col].minimum : size;
    } else {
        int row = m_trackingBar - 100;
        for (int r = 0; r < row; ++r) start += m_rows[r].current + kBarSize;
        int size = point.y - m_trackGrab - start;
        m_rows[row].ideal = size < m_rows[row].minimum ? m_rows[row].minimum : size;
    }
    RecalcLayout();
    // Paints at once, so that the bars keep up with the pointer during the drag.
    UpdateWindow();
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint) {
    if (m_trackingBar < 0) return;
    m_trackingBar = -1;
    ::ReleaseCapture();
}

void CSplitterWnd::OnCancelMode() {
    m_trackingBar = -1;
    // The capture may already belong to another window, which must keep it.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    Default();
}

BOOL CSplitterWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // A pane's own WM_SETCURSOR also travels up to its parent, with wnd naming the pane; those go
    // to the base class.
    if (wnd == this && hitTest == HTCLIENT) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        int bar = m_trackingBar >= 0 ? m_trackingBar : HitTestBar(point);
        if (bar >= 0) {
            ::SetCursor(::LoadCursorA(nullptr, bar < 100 ? MAKEINTRESOURCEA(32644) : MAKEINTRESOURCEA(32645)));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}
