/*
 * Paints the tree's visible rows in a child window and turns mouse and scroll messages into hook
 * calls on the owner. The row window keeps no copy of the rows: painting and hit-testing ask the
 * owner's tree for a row's node, and the tree reports changes through RowsChanged and Forget. The
 * selection is a node pointer plus a cached row number that RowsChanged refreshes. The view starts
 * at m_firstRow, which UpdateVertRange and Scroll bring into step with the vertical bar.
 * SetBoxBitmap and SetHorzExtent belong after Create, since making the window resets the box cell
 * and both bars.
 */
#include "OutlineList.h"

#include <algorithm>
#include <cstring>

#include "PenLine.h"

BEGIN_MESSAGE_MAP(COutlineRows, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

COutlineRows::COutlineRows() {}

// The window goes before the font and bitmap it paints with.
COutlineRows::~COutlineRows() {
    if (m_hWnd) DestroyWindow();
    if (m_font) ::DeleteObject(m_font);
    if (m_box) ::DeleteObject(m_box);
}

BOOL COutlineRows::CreateRows(COutlineList* owner, CWnd* parent, const RECT& rect, UINT cursorId) {
    // Set before CreateEx, because OnCreate runs inside that call and writes the character widths
    // into the owner.
    m_owner = owner;
    HCURSOR cursor = cursorId ? ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(cursorId)) : nullptr;
    if (!cursor) cursor = ::LoadCursorA(nullptr, IDC_ARROW);
    m_cursor = cursor;
    // Without CS_DBLCLKS Windows would send a second button-down instead of the double-click
    // messages handled here.
    LPCSTR className =
        AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, cursor, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    if (!CreateEx(0, className, "", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, rect, parent, 0)) return FALSE;
    ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

int COutlineRows::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    HDC dc = ::GetDC(m_hWnd);
    // 68 rather than 72 points an inch: the rows' text is a little larger
    // than 8 points.
    int height = -::MulDiv(8, ::GetDeviceCaps(dc, LOGPIXELSY), 68);
    // At 96 dots an inch the height is MulDiv(8, 96, 68) = 11, passed as -11: a negative height
    // asks for the character height, not the cell height.
    m_font = ::CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, 0x22, "Arial");
    HGDIOBJ old = ::SelectObject(dc, m_font);
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    // A row is at least 18 pixels high however small the font; the margin then comes to 6.
    m_rowHeight = std::max((int)(metrics.tmHeight + metrics.tmExternalLeading), 18);
    m_margin = m_rowHeight / 3;
    m_selected = -1;
    m_firstRow = 0;
    // Zero width until SetBoxBitmap sets the right edge, so no click can land in the box before
    // that.
    m_boxCell = {0, 0, 0, m_rowHeight};
    if (m_owner) {
        m_owner->m_charWidth = metrics.tmAveCharWidth;
        m_owner->m_wideWidth = 16 * metrics.tmAveCharWidth;
    }
    m_horz = Bar();
    m_vert = Bar();
    ::ShowScrollBar(m_hWnd, SB_HORZ, FALSE);
    ::ShowScrollBar(m_hWnd, SB_VERT, FALSE);
    return 0;
}

// The bitmap holds two pictures side by side, collapsed on the left and expanded on the right, so
// one box is half its width. With a 32 pixel bitmap, margin 6 and row height 18 the cell ends at 6
// + min(16, 18) = 22. If loading fails the cell shrinks to the margin and no box is drawn.
void COutlineRows::SetBoxBitmap(UINT bitmapId) {
    if (m_box) ::DeleteObject(m_box);
    m_box = (HBITMAP)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(bitmapId), IMAGE_BITMAP, 0, 0, 0);
    BITMAP info = {};
    if (m_box && ::GetObjectA(m_box, sizeof info, &info)) {
        m_boxWidth = info.bmWidth;
        m_boxHeight = info.bmHeight;
    } else {
        m_boxWidth = m_boxHeight = 0;
    }
    m_boxCell.right = m_margin + std::min(m_boxWidth / 2, m_rowHeight);
}

void COutlineRows::Layout() {
    if (!m_hWnd) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // Whole rows only: a client height of 200 with margin 6 and row height 18 gives 188 / 18 = 10.
    // A window smaller than its margins gives 0.
    m_visibleRows = std::max(0, (int)(client.bottom - 2 * m_margin) / m_rowHeight);
    m_vert.page = std::max(1, m_visibleRows);
    UpdateVertRange();
}

void COutlineRows::OnSize(UINT, int, int) { Layout(); }

// Stores the new range, clamps the position into it and shows the bar only when there is something
// to scroll. Showing or hiding a bar changes the client area, so Layout runs again and may come
// back here for the vertical bar; the fields are updated first, so that nested call sees no change
// and the recursion ends.
void COutlineRows::ApplyBar(int which, Bar& bar, int maximum) {
    maximum = std::max(maximum, 0);
    BOOL needed = maximum > 0;
    BOOL changed = needed != (bar.maximum > 0) || needed != bar.shown;
    bar.maximum = maximum;
    bar.position = std::min(std::max(bar.position, 0), maximum);
    bar.shown = needed;
    SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_POS | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
    // The page size is not passed on: with it the thumb would stop at nMax - page + 1, while here
    // nMax itself must be reachable.
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMax = maximum;
    info.nPos = bar.position;
    ::SetScrollInfo(m_hWnd, which, &info, TRUE);
    if (changed) {
        ::ShowScrollBar(m_hWnd, which, needed);
        Layout();
    }
}

// The largest first row leaves the last row at the bottom: 30 rows with 10 visible give 20, and a
// first row of 25 left over from a longer list is pulled back to 20.
void COutlineRows::UpdateVertRange() {
    if (!m_hWnd) return;
    int maximum = std::max(GetRowCount() - m_visibleRows, 0);
    if (m_firstRow > maximum) m_firstRow = maximum;
    m_vert.position = m_firstRow;
    ApplyBar(SB_VERT, m_vert, maximum);
    m_firstRow = m_vert.position;
}

void COutlineRows::SetHorzExtent(int width) {
    if (!m_hWnd) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // The range is the part that does not fit: an extent of 300 in a client 200 wide scrolls by up
    // to 100 pixels, and one that fits hides the bar.
    ApplyBar(SB_HORZ, m_horz, width - (int)client.right);
}

int COutlineRows::GetRowCount() const { return m_owner ? m_owner->COutlineTree::GetRowCount() : 0; }

COutlineNode* COutlineRows::GetRowNode(int row) const {
    return m_owner ? m_owner->COutlineTree::GetRowNode(row) : nullptr;
}

void COutlineRows::RowsChanged(int firstChanged, const std::vector<COutlineNode*>& touched) {
    // Rows may have moved under the selected node, so its number is looked up again; it is -1 when
    // the node is gone or parked.
    m_selected = m_selectedNode && m_owner ? m_owner->GetRowOf(m_selectedNode) : -1;
    // A pressed row number may now mean another node. Dropping it keeps the coming button-up from
    // reporting a click there.
    m_pressedRow = -1;
    int firstBefore = m_firstRow;
    if (m_owner && m_owner->IsBulkReplay()) {
        // A crowd arriving at once adds a row per member. Setting the scroll
        // bar for each costs a round of window work per member; it is set
        // once, when the replay's rows are shown (Redraw).
        m_firstRow = std::min(m_firstRow, std::max(GetRowCount() - m_visibleRows, 0));
        // Redraw settles this debt. The early return also means OnSelect is not called during a
        // replay.
        m_vertOwed = TRUE;
        return;
    }
    UpdateVertRange();
    if (!m_hWnd) return;
    // A shorter list can pull m_firstRow back, which shifts the rows on screen, so partial
    // repainting no longer serves.
    if (m_firstRow != firstBefore || (firstChanged < 0 && touched.empty())) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    } else {
        // Rows above the change stay as they are painted.
        if (firstChanged >= 0 && firstChanged < m_firstRow + m_visibleRows) {
            RECT rect;
            ::GetClientRect(m_hWnd, &rect);
            // A change above the view starts at the first visible row, since what follows it has
            // shifted. With first row 5 and 10 visible, a change at 2 repaints from row 5 and one
            // at 15 repaints nothing.
            RECT from = RowRect(std::max(firstChanged, m_firstRow));
            rect.top = from.top;
            ::InvalidateRect(m_hWnd, &rect, FALSE);
        }
        for (COutlineNode* node : touched) InvalidateRow(FindRow(node));
    }
    // The hook also hears -1 here when nothing is selected, and its answer is ignored: this tells
    // it of the row, it does not ask.
    if (m_owner) m_owner->OnSelect(m_selected);
}

// Runs just before the node's cell is given back, so the pointer must not outlive this call.
// m_selected keeps its old number until RowsChanged follows.
void COutlineRows::Forget(const COutlineNode* node) {
    if (node == m_selectedNode) m_selectedNode = nullptr;
}

int COutlineRows::FindRow(const COutlineNode* node) const { return m_owner ? m_owner->GetRowOf(node) : -1; }

RECT COutlineRows::RowRect(int row) const {
    RECT client = {0, 0, 0, 0};
    if (m_hWnd) ::GetClientRect(m_hWnd, &client);
    ::InflateRect(&client, -m_margin, -m_margin);
    RECT rect = client;
    // With margin 6, row height 18 and first row 5, row 7 spans 42 to 60. Rows outside the view
    // get rectangles outside it; callers check the range.
    rect.top = m_margin + (row - m_firstRow) * m_rowHeight;
    rect.bottom = rect.top + m_rowHeight;
    return rect;
}

int COutlineRows::RowAt(CPoint point) const {
    // Needed because division rounds toward zero: a y of 0 would give -6 / 18 = 0 and hit the
    // first row.
    if (point.y < m_margin) return -1;
    int row = (point.y - m_margin) / m_rowHeight + m_firstRow;
    return row >= 0 && row < GetRowCount() ? row : -1;
}

void COutlineRows::InvalidateRow(int row) {
    // The -1 that FindRow gives for a node without a row drops out here too, as m_firstRow is not
    // negative.
    if (!m_hWnd || row < m_firstRow || row >= m_firstRow + m_visibleRows) return;
    RECT rect = RowRect(row);
    ::InvalidateRect(m_hWnd, &rect, FALSE);
}

void COutlineRows::RedrawRow(int row) {
    if (!m_hWnd || row < m_firstRow || row >= m_firstRow + m_visibleRows) return;
    InvalidateRow(row);
    ::UpdateWindow(m_hWnd);
}

void COutlineRows::Redraw() {
    if (!m_hWnd) return;
    // Rows changed during a bulk replay, so the bar's range is set once now, before painting
    // relies on m_firstRow.
    if (m_vertOwed) {
        m_vertOwed = FALSE;
        UpdateVertRange();
    }
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    ::InflateRect(&client, -2, -2);
    ::InvalidateRect(m_hWnd, &client, FALSE);
    ::UpdateWindow(m_hWnd);
}

// Asks the owner before changing anything, so during OnSelect GetSelection still gives the old
// row. On refusal the current row is returned and the selection stays.
int COutlineRows::Select(int row) {
    if (!m_hWnd || row < 0 || row >= GetRowCount()) return -1;
    if (row == m_selected) return row;
    COutlineNode* node = GetRowNode(row);
    if (node->IsDisabled()) return -1;
    int previous = m_selected;
    if (m_owner && !m_owner->OnSelect(row)) return previous;
    if (m_selectedNode) {
        // Cleared before the redraw, which paints at once and inverts a row by this flag.
        m_selectedNode->m_selected = 0;
        RedrawRow(previous);
    }
    node->m_selected = 1;
    m_selectedNode = node;
    m_selected = row;
    // Scrolls just far enough to make the row the last visible one: row 15 with 10 visible gives a
    // first row of 6.
    if (row >= m_firstRow + m_visibleRows && m_visibleRows > 0) {
        m_firstRow = row + 1 - m_visibleRows;
        UpdateVertRange();
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        ::UpdateWindow(m_hWnd);
    } else {
        RedrawRow(row);
    }
    return previous;
}

int COutlineRows::GetTextWidth(LPCSTR text) {
    if (!m_hWnd) return 0;
    std::string padded = std::string(text ? text : "") + "    ";
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, m_font);
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(dc, padded.c_str(), (int)padded.size(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return size.cx;
}

// Reports the background as erased: OnPaint fills it white itself, and erasing first would add
// flicker.
BOOL COutlineRows::OnEraseBkgnd(CDC*) { return TRUE; }

// Draws with whatever font the caller has selected into dc; OnPaint selects m_font first. rect is
// a copy, so shifting it for the horizontal scroll leaves the caller's alone.
void COutlineRows::PaintRow(HDC dc, RECT rect, int row) {
    COutlineNode* node = GetRowNode(row);
    if (!node) return;
    rect.left -= m_horz.position;
    ::FillRect(dc, &rect, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    ::SetTextColor(dc, node->IsDisabled() ? ::GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));
    ::SetBkColor(dc, RGB(255, 255, 255));
    if (!node->IsInert()) {
        if (node->IsExpandable() && m_box) {
            int half = m_boxWidth / 2;
            // Taking the margin off the cell leaves the box itself: 22 - 6 = 16.
            int width = (m_boxCell.right - m_boxCell.left) - m_margin;
            int height = std::min(m_boxHeight, m_rowHeight);
            HDC memory = ::CreateCompatibleDC(dc);
            HGDIOBJ old = ::SelectObject(memory, m_box);
            ::StretchBlt(dc, rect.left, rect.bottom - height, width, height, memory, node->m_expanded ? half : 0, 0,
                         half, m_boxHeight, SRCCOPY);
            ::SelectObject(memory, old);
            ::DeleteDC(memory);
        }
        // Rows without a box are indented as well, so their text lines up with the expandable
        // ones; inert rows start at the left edge.
        rect.left += m_boxCell.right - m_boxCell.left;
    }
    if (m_owner) {
        CDC* cdc = CDC::FromHandle(dc);
        m_owner->DrawRow(cdc, &rect, node);
    }
    // Inverted after DrawRow so the highlight covers the text. DrawRow gets the rectangle by
    // pointer and may narrow it, and the highlight then follows the narrowed one.
    if (node->m_selected && rect.left < rect.right) ::InvertRect(dc, &rect);
}

void COutlineRows::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    ::FillRect(dc, &paint.rcPaint, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldFont = ::SelectObject(dc, m_font);
    int last = std::min(m_firstRow + m_visibleRows, GetRowCount());
    for (int row = m_firstRow; row < last; ++row) {
        RECT rect = RowRect(row);
        RECT overlap;
        if (!::IntersectRect(&overlap, &rect, &paint.rcPaint)) continue;
        PaintRow(dc, rect, row);
    }
    ::SelectObject(dc, oldFont);
    // A sunken edge along the client area.
    auto line = [dc](int x1, int y1, int x2, int y2, COLORREF colour) { ZuPenLine(dc, x1, y1, x2, y2, colour); };
    // Drawn after the rows, because a horizontally scrolled row fills leftward across the edge.
    int r = client.right - 1, b = client.bottom - 1;
    line(0, b, 0, 0, ::GetSysColor(COLOR_BTNSHADOW));
    line(0, 0, r, 0, ::GetSysColor(COLOR_BTNSHADOW));
    line(1, b - 1, 1, 1, RGB(0, 0, 0));
    line(1, 1, r - 1, 1, RGB(0, 0, 0));
    line(r, 0, r, b, RGB(255, 255, 255));
    line(0, b, r + 1, b, RGB(255, 255, 255));
    ::EndPaint(m_hWnd, &paint);
}

CPoint COutlineRows::ScreenPoint(CPoint point) const {
    POINT p = {point.x, point.y};
    ::ClientToScreen(m_hWnd, &p);
    return CPoint(p.x, p.y);
}

void COutlineRows::OnLButtonDown(UINT, CPoint point) {
    int row = RowAt(point);
    if (row < 0) return;
    COutlineNode* node = GetRowNode(row);
    if (node->IsInert()) return;
    // The box cell is measured in unscrolled coordinates, so the scroll offset is added back. A
    // cell ending at 22 takes clicks from x = 1 to 21, the margin left of the box included.
    int x = point.x + m_horz.position;
    if (node->IsExpandable() && m_boxCell.left < x && x < m_boxCell.right) {
        if (node->GetState() & COutlineNode::StateHeldOpen) return;
        if (node->m_expanded) {
            // The flag changes before the hook, which therefore sees the new state. It hides no
            // rows by itself: the tree counts children whatever it says, so changing the rows is
            // up to the hook.
            node->m_expanded = 0;
            if (m_owner) m_owner->OnCollapse(node);
        } else {
            node->m_expanded = 1;
            if (m_owner) m_owner->OnExpand(node);
        }
        Redraw();
        return;
    }
    ::SetCapture(m_hWnd);
    m_tracking = TRUE;
    // Set before Select, so that a rebuild started from OnSelect can clear it and cancel the
    // click.
    m_pressedRow = row;
    Select(row);
}

void COutlineRows::OnMouseMove(UINT, CPoint point) {
    // Dragging moves the selection along. Outside the rows RowAt gives -1, which Select turns
    // away, so the last selection stays.
    if (m_tracking && ::GetCapture() == m_hWnd) Select(RowAt(point));
}

// A click counts only when the button is released on the row it was pressed on. The release after
// a double-click finds m_tracking off and reports no second click.
void COutlineRows::OnLButtonUp(UINT, CPoint point) {
    if (!m_tracking) return;
    m_tracking = FALSE;
    ::ReleaseCapture();
    int row = RowAt(point);
    int pressed = m_pressedRow;
    m_pressedRow = -1;
    if (row < 0 || row != pressed) return;
    COutlineNode* node = GetRowNode(row);
    if (node->IsInert() || !m_owner) return;
    CPoint screen = ScreenPoint(point);
    m_owner->OnClick(node, screen.x, screen.y);
}

void COutlineRows::OnLButtonDblClk(UINT, CPoint point) {
    int row = RowAt(point);
    // RowAt's -1 becomes a null node here, which the next test catches.
    COutlineNode* node = GetRowNode(row);
    if (!node || node->IsInert() || !m_owner) return;
    CPoint screen = ScreenPoint(point);
    m_owner->OnDblClick(node, screen.x, screen.y);
}

void COutlineRows::OnRButtonDown(UINT, CPoint point) {
    int row = RowAt(point);
    COutlineNode* node = GetRowNode(row);
    if (!node || node->IsInert() || !m_owner) return;
    CPoint screen = ScreenPoint(point);
    m_owner->OnRightClick(node, screen.x, screen.y);
}

LRESULT COutlineRows::OnRButtonDblClk(WPARAM, LPARAM lParam) {
    // The raw message packs signed 16-bit coordinates; without the casts -1 would read as 65535.
    CPoint point((short)LOWORD(lParam), (short)HIWORD(lParam));
    int row = RowAt(point);
    COutlineNode* node = GetRowNode(row);
    if (!node || node->IsInert() || !m_owner) return 0;
    CPoint screen = ScreenPoint(point);
    m_owner->OnRightDblClick(node, screen.x, screen.y);
    return 0;
}

void COutlineRows::Scroll(int which, Bar& bar, UINT code, UINT position) {
    int target = bar.position;
    switch (code) {
    case SB_LINEUP: target -= std::max(bar.line, 1); break;
    case SB_LINEDOWN: target += std::max(bar.line, 1); break;
    case SB_PAGEUP: target -= std::max(bar.page, 1); break;
    case SB_PAGEDOWN: target += std::max(bar.page, 1); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = (int)position; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = bar.maximum; break;
    default: return;
    }
    // Paging down from 15 by 10 with a maximum of 20 stops at 20.
    target = std::min(std::max(target, 0), bar.maximum);
    if (target == bar.position) return;
    bar.position = target;
    ::SetScrollPos(m_hWnd, which, target, TRUE);
    // m_firstRow must follow the bar, or the next UpdateVertRange would put the old position back.
    if (which == SB_VERT) m_firstRow = target;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
}

void COutlineRows::OnHScroll(UINT code, UINT position, CScrollBar*) { Scroll(SB_HORZ, m_horz, code, position); }
void COutlineRows::OnVScroll(UINT code, UINT position, CScrollBar*) { Scroll(SB_VERT, m_vert, code, position); }

// -- the list ---------------------------------------------------------------------------------------

COutlineList::COutlineList() {}

COutlineList::~COutlineList() {
    // The nodes go while m_rowsWnd still exists, since freeing each one calls Forget on it. By the
    // time the base class destructor runs, that member is gone.
    DropAllQuietly();
    if (m_rowsWnd.m_hWnd) m_rowsWnd.DestroyWindow();
}

int COutlineList::Create(CWnd* parent, UINT itemId, BOOL useItem, UINT cursorId) {
    m_parentWnd = parent;
    // Also the fallback when the dialog item is not found.
    RECT rect = {0, 0, 10, 10};
    if (useItem && parent) {
        HWND item = ::GetDlgItem(parent->m_hWnd, itemId);
        if (item) {
            ::GetWindowRect(item, &rect);
            ::MapWindowPoints(nullptr, parent->m_hWnd, (POINT*)&rect, 2);
            ::DestroyWindow(item);
        }
    }
    if (!m_rowsWnd.CreateRows(this, parent, rect, cursorId)) return 0;
    m_rowsWnd.Redraw();
    return 1;
}

// Called by Rebuild before it clears its record of changes, so the first changed row and the
// touched nodes are still there to read.
void COutlineList::OnRowsRebuilt() { m_rowsWnd.RowsChanged(FirstChangedRow(), TouchedNodes()); }

void COutlineList::OnNodeFreed(COutlineNode* node) { m_rowsWnd.Forget(node); }
