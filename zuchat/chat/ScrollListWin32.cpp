/*
 * Keeps heap-allocated row records in an array in sort order and paints the slice of it that
 * starts at the vertical position. Adding, deleting and resizing each recompute the scroll limits
 * and then set the scroll bars from them. Painting, hit testing and selection all convert between
 * a row index and a pixel band through the rows rectangle, the row height and the vertical
 * position. Create has to measure the font and make the header before OnSize can lay anything out.
 * Mouse messages pass through RowAt and end in Select or in one of the derived class's hooks.
 */
#include "ScrollList.h"

#include <cstdlib>

#include "SortedBatch.h"

BEGIN_MESSAGE_MAP(CScrollList, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_NCPAINT, OnNcPaint)
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
END_MESSAGE_MAP()

namespace {
// The list being sorted: the C library's sort calls a plain function.
CScrollList* g_sorting = nullptr;
// Read once before a sort starts, so that all comparisons of one pass use the same column.
int g_sortKey = 0;

// The sort hands over pointers to array elements, and the elements are themselves row pointers,
// hence the double indirection.
int CompareForSort(const void* a, const void* b) {
    const CScrollRow* rowA = *(CScrollRow* const*)a;
    const CScrollRow* rowB = *(CScrollRow* const*)b;
    return g_sorting->CompareRows(g_sortKey, rowA->data, rowB->data);
}
}  // namespace

CScrollList::CScrollList() = default;

CScrollList::~CScrollList() {
    // Frees the records that are still left; no redraw is asked for because the window goes next.
    DeleteAll(FALSE);
    if (m_hWnd) DestroyWindow();
}

int CScrollList::Create(CWnd* parent, UINT placeholderId) {
    CRect rect;
    if (placeholderId) {
        HWND placeholder = ::GetDlgItem(parent->m_hWnd, (int)placeholderId);
        if (placeholder) {
            ::GetWindowRect(placeholder, &rect);
            // A child window is placed in its parent's client coordinates, while the placeholder's
            // rectangle comes in screen coordinates.
            parent->ScreenToClient(&rect);
            ::DestroyWindow(placeholder);
        }
    }
    LPCSTR cls = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                     (HBRUSH)::GetStockObject(WHITE_BRUSH));
    // The list takes over the placeholder's id, so the parent finds it under the id of the item it
    // replaced.
    if (!CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_DLGFRAME, rect, parent,
                  placeholderId))
        return 0;
    HDC screen = ::GetDC(m_hWnd);
    // A negative height asks for the character height without internal leading. At 96 dots per
    // inch this is 8 * 96 / 68, rounded to 11, so -11.
    const int height = -::MulDiv(8, ::GetDeviceCaps(screen, LOGPIXELSY), 68);
    m_font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, 0x22, "Arial");
    // The metrics belong to whatever font is selected, so the list's own font has to be in the
    // device context before they are read.
    HGDIOBJ old = ::SelectObject(screen, m_font.m_hObject);
    TEXTMETRICA tm{};
    ::GetTextMetricsA(screen, &tm);
    ::SelectObject(screen, old);
    ::ReleaseDC(m_hWnd, screen);
    m_rowHeight = tm.tmHeight + tm.tmExternalLeading;
    m_charWidth = tm.tmAveCharWidth;
    m_charWidth16 = 16 * m_charWidth;
    // The header must exist before the OnSize call below: until it has a window and the row height
    // is known, OnSize returns without laying anything out.
    if (!m_header.Create(this)) return 0;
    m_header.SetTabFont(&m_font);
    CRect client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    return 1;
}

int CScrollList::OnCreate(LPCREATESTRUCT cs) {
    // A newly made window starts at the first row and the left edge, whatever the scroll state was
    // before.
    m_vert = ScrollState();
    m_horz = ScrollState();
    return (int)Default();
}

void CScrollList::AddColumn(int key, LPCSTR title, BOOL sort) {
    m_header.AddColumn(key, title, sort);
    m_header.Invalidate(FALSE);
}

CRect CScrollList::GetColumnRect(int key) const { return m_header.GetColumnRect(key); }

// Sorts a flat copy of the row pointers and writes it back. The records themselves do not change,
// so selection, width and flags travel with their row. A non-null g_sorting means a sort is
// running, and a call made from inside CompareRows then returns at once. The order of rows that
// compare equal is not guaranteed.
void CScrollList::Resort(BOOL redraw) {
    if (m_rows.GetSize() == 0 || g_sorting) return;
    const int count = (int)m_rows.GetSize();
    CScrollRow** rows = new CScrollRow*[count];
    for (int i = 0; i < count; ++i) rows[i] = (CScrollRow*)m_rows[i];
    g_sorting = this;
    g_sortKey = GetSortKey();
    std::qsort(rows, (size_t)count, sizeof(CScrollRow*), CompareForSort);
    g_sorting = nullptr;
    for (int i = 0; i < count; ++i) m_rows[i] = rows[i];
    delete[] rows;
    if (redraw && m_hWnd) Invalidate();
}

// The returned index holds only until the next insertion, deletion or sort moves the row.
int CScrollList::AddRow(void* data) {
    const int index = InsertSorted(data);
    AfterRowsAdded();
    return index;
}

// Builds all records first, merges them with a copy of the present rows, and writes the result
// back in one go. CompareRows is given only the data pointers, so it can run before OnRowAdded has
// filled in the records.
void CScrollList::AddRows(const std::vector<void*>& data) {
    if (data.empty()) return;
    std::vector<CScrollRow*> batch;
    batch.reserve(data.size());
    for (void* one : data) {
        CScrollRow* row = new CScrollRow;
        row->data = one;
        batch.push_back(row);
    }
    std::vector<CScrollRow*> rows;
    rows.reserve(m_rows.GetSize() + batch.size());
    for (int i = 0; i < m_rows.GetSize(); ++i) rows.push_back((CScrollRow*)m_rows[i]);
    const int key = GetSortKey();
    MergeSortedBatch(rows, batch, [this, key](CScrollRow* a, CScrollRow* b) { return CompareRows(key, a->data, b->data) < 0; });
    m_rows.SetSize((int)rows.size());
    for (int i = 0; i < (int)rows.size(); ++i) m_rows[i] = rows[i];
    // The hook runs once the array is complete, so a hook that looks into the list sees the whole
    // batch. The width is read after it because the hook is what sets it.
    for (CScrollRow* row : batch) {
        OnRowAdded(row);
        if (row->width > m_widest) m_widest = row->width;
    }
    AfterRowsAdded();
}

// Finds the place by binary search. With 10, 20, 30, 40 and a new 25, the probe starts at index 2
// and goes down, then tries index 1 and goes up; the next midpoint is 1 again, which ends the
// loop, and the row goes in at index 2. A new 30 matches at index 2 straight away and is put in
// front of that row.
int CScrollList::InsertSorted(void* data) {
    CScrollRow* row = new CScrollRow;
    row->data = data;
    const int count = (int)m_rows.GetSize();
    int index = 0;
    if (count > 0) {
        const int key = GetSortKey();
        int low = 0, high = count, probe = count / 2;
        int result = 0;
        for (;;) {
            result = CompareRows(key, data, ((CScrollRow*)m_rows[probe])->data);
            if (result == 0) break;
            if (result < 0)
                high = probe;
            else
                low = probe;
            const int next = low + (high - low) / 2;
            // The bounds are set to the probe itself, not to one beside it, so a repeated midpoint
            // is the sign that the range is used up.
            if (next == probe) break;
            probe = next;
        }
        index = result > 0 ? probe + 1 : probe;
    }
    // The record is in the array before the hook runs, and its width counts only afterwards, when
    // the hook has set it.
    m_rows.InsertAt(index, row);
    OnRowAdded(row);
    if (row->width > m_widest) m_widest = row->width;
    return index;
}

// With 30 rows of which 10 are visible the vertical maximum is 20, the first row that still fills
// the view. Adding rows can only raise the maxima while the view keeps its size, so the positions
// need no clamping here, unlike after a deletion.
void CScrollList::AfterRowsAdded() {
    // Both maxima stay at 0 or more: a list shorter than the view, or rows
    // narrower than it, never scroll to a negative first row or offset.
    m_vert.maximum = (int)m_rows.GetSize() - m_visibleRows;
    if (m_vert.maximum < 0) m_vert.maximum = 0;
    CRect client;
    if (m_hWnd) GetClientRect(&client);
    m_horz.maximum = m_widest - client.Width();
    if (m_horz.maximum < 0) m_horz.maximum = 0;
    UpdateScrollBars();
    if (m_hWnd) Invalidate();
}

void* CScrollList::GetItemData(int row) const {
    CScrollRow* record = GetRow(row);
    return record ? record->data : nullptr;
}

// Answers null for an index out of range; GetItemData, DeleteRow and IsDisabled rely on this as
// their bounds check.
CScrollRow* CScrollList::GetRow(int row) const {
    if (row < 0 || row >= m_rows.GetSize()) return nullptr;
    return (CScrollRow*)m_rows[row];
}

// Looks at each row again because the one just removed may have been the widest. The offset is
// pulled back if the narrower content no longer reaches it.
void CScrollList::RecomputeWidest() {
    m_widest = 0;
    for (int i = 0; i < m_rows.GetSize(); ++i)
        if (((CScrollRow*)m_rows[i])->width > m_widest) m_widest = ((CScrollRow*)m_rows[i])->width;
    CRect client;
    if (m_hWnd) GetClientRect(&client);
    m_horz.maximum = m_widest - client.Width();
    if (m_horz.maximum < 0) m_horz.maximum = 0;
    if (m_horz.position > m_horz.maximum) m_horz.position = m_horz.maximum;
}

// Keeps the view filled when rows go or the window grows: with 12 rows, 10 visible and position 2,
// deleting one row lowers the maximum to 1 and the position follows.
void CScrollList::ClampVertical() {
    m_vert.maximum = (int)m_rows.GetSize() - m_visibleRows;
    if (m_vert.maximum < 0) m_vert.maximum = 0;
    if (m_vert.position > m_vert.maximum) m_vert.position = m_vert.maximum;
}

// The record leaves the array before OnRowDeleted is called, so the hook sees a list without it,
// and the record is freed after the hook has had its data pointer.
void CScrollList::DeleteRow(int row, BOOL redraw) {
    CScrollRow* record = GetRow(row);
    if (!record) return;
    m_rows.RemoveAt(row);
    // Without this, releasing the button could report a click on the row that moved into the
    // deleted row's place.
    if (m_pressedRow == row) m_pressedRow = -1;
    OnRowDeleted(record->data);
    delete record;
    RecomputeWidest();
    ClampVertical();
    UpdateScrollBars();
    if (redraw && m_hWnd) Invalidate();
}

// Works from the end so that no remaining row has to move, and reads the size afresh on each
// round. The limits and scroll bars are brought up to date once, after the last row.
void CScrollList::DeleteAll(BOOL redraw) {
    while (m_rows.GetSize()) {
        CScrollRow* record = (CScrollRow*)m_rows[m_rows.GetSize() - 1];
        m_rows.RemoveAt(m_rows.GetSize() - 1);
        OnRowDeleted(record->data);
        delete record;
    }
    m_pressedRow = -1;
    RecomputeWidest();
    ClampVertical();
    UpdateScrollBars();
    if (redraw && m_hWnd) Invalidate();
}

// The selection lives in the records rather than in an index, so it survives sorting and
// insertion; the price is a scan of all rows.
int CScrollList::GetSelection() const {
    int selection = -1;
    for (int i = 0; i < m_rows.GetSize(); ++i)
        if (((CScrollRow*)m_rows[i])->selected) selection = i;
    return selection;
}

BOOL CScrollList::IsDisabled(int row) const {
    CScrollRow* record = GetRow(row);
    return record && (record->flags & CScrollRow::FlagDisabled);
}

// A row that is already selected, disabled or refused by OnSelectRow changes nothing, yet the
// previous selection is still returned, so the result alone does not tell whether the selection
// moved. OnSelectRow is asked last, only when a change is otherwise possible.
int CScrollList::Select(int row) {
    if (!m_hWnd || row < 0 || row >= m_rows.GetSize()) return -1;
    const int previous = GetSelection();
    CScrollRow* record = (CScrollRow*)m_rows[row];
    if (record->selected || IsDisabled(row) || !OnSelectRow(row)) return previous;
    if (previous >= 0) {
        ((CScrollRow*)m_rows[previous])->selected = 0;
        // RedrawRow paints immediately, so the old row's flag has to be cleared before this call.
        RedrawRow(previous);
    }
    record->selected = 1;
    // A row out of view is scrolled to the top as far as the maximum allows, and painted as part
    // of the uncovered area. With position 10 and 8 visible rows, 10 to 17 are in view, and
    // selecting 18 scrolls.
    if (row < m_vert.position || row >= m_vert.position + m_visibleRows)
        ScrollToRow(row);
    else
        RedrawRow(row);
    return previous;
}

// Each range is set before its position, because Windows limits the position to the current range.
// Only the position call repaints the bar.
void CScrollList::UpdateScrollBars() {
    if (!m_hWnd) return;
    SetScrollRange(SB_VERT, 0, m_vert.maximum, FALSE);
    SetScrollPos(SB_VERT, m_vert.position, TRUE);
    SetScrollRange(SB_HORZ, 0, m_horz.maximum, FALSE);
    SetScrollPos(SB_HORZ, m_horz.position, TRUE);
}

void CScrollList::ScrollToRow(int row) {
    if (row > m_vert.maximum) row = m_vert.maximum;
    if (row < 0) row = 0;
    const int old = m_vert.position;
    // Stored before any window call, since the painting that UpdateWindow triggers reads it.
    // Without a window it is simply remembered.
    m_vert.position = row;
    if (!m_hWnd) return;
    SetScrollPos(SB_VERT, row, TRUE);
    // Going from row 3 to row 5 with 14-pixel rows moves the picture by (3 - 5) * 14 = -28 pixels,
    // that is upwards. Scrolling and clipping to the rows rectangle leaves the header alone.
    if (old != row) ScrollWindow(0, (old - row) * m_rowHeight, &m_rowsRect, &m_rowsRect);
    UpdateWindow();
}

void CScrollList::ScrollHorizontally(int offset) {
    if (offset > m_horz.maximum) offset = m_horz.maximum;
    if (offset < 0) offset = 0;
    const int change = offset - m_horz.position;
    if (!change) return;
    m_horz.position = offset;
    SetScrollPos(SB_HORZ, offset, TRUE);
    m_header.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The first column's indent stays put on both sides.
    CRect band = m_rowsRect;
    const int indent = m_header.GetColumnCount() ? m_header.GetColumn(0)->blankWidth : 0;
    band.left += indent;
    band.right -= indent;
    // A growing offset moves the content to the left, hence the minus sign. The uncovered part is
    // painted by the UpdateWindow below.
    ScrollWindow(-change, 0, &band, &band);
    UpdateWindow();
}

int CScrollList::GetTextWidth(LPCSTR text) {
    if (!m_hWnd) return 0;
    CString padded = CString(text) + "    ";
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, m_font.m_hObject);
    SIZE size{};
    ::GetTextExtentPoint32A(dc, padded, padded.GetLength(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return size.cx;
}

void CScrollList::OnSize(UINT, int cx, int cy) {
    // Windows sends a size message while Create is still making the window. The row height is 0
    // then, and the division below would fail.
    if (!m_header.m_hWnd || !m_rowHeight) return;
    const int headerHeight = m_header.GetHeight();
    m_header.MoveWindow(0, 0, cx, headerHeight);
    m_header.Layout();
    // Counts whole rows only. A client height of 200 with a 20-pixel header and 14-pixel rows
    // gives 180 / 14 = 12 rows, and the rows rectangle ends at 188.
    m_visibleRows = (cy - headerHeight) / m_rowHeight;
    if (m_visibleRows < 0) m_visibleRows = 0;
    m_rowsRect = CRect(0, headerHeight, cx, headerHeight + m_visibleRows * m_rowHeight);
    m_vert.page = m_visibleRows;
    ClampVertical();
    m_horz.maximum = m_widest - cx;
    if (m_horz.maximum < 0) m_horz.maximum = 0;
    if (m_horz.position > m_horz.maximum) m_horz.position = m_horz.maximum;
    UpdateScrollBars();
}

// Expects a valid row index and the list's font already selected in dc; OnPaint sees to both.
// DrawCell inherits the colours set here.
void CScrollList::DrawRow(CDC* dc, int row) {
    CScrollRow* record = (CScrollRow*)m_rows[row];
    const int top = m_rowsRect.top + (row - m_vert.position) * m_rowHeight;
    CRect band(m_rowsRect.left, top, m_rowsRect.right, top + m_rowHeight);
    if (record->selected) {
        ::FillRect(dc->m_hDC, &band, ::GetSysColorBrush(COLOR_HIGHLIGHT));
        dc->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
        dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        ::FillRect(dc->m_hDC, &band, (HBRUSH)::GetStockObject(WHITE_BRUSH));
        dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
        dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    }
    const int count = m_header.GetColumnCount();
    for (int i = 0; i < count; ++i) {
        const CTabStrip::Column* column = m_header.GetColumn(i);
        const int left = column->rect.left + column->blankWidth - m_horz.position;
        int right = column->rect.right - column->blankWidth;
        // The last column's right edge does not move with the offset, so its cells keep their room
        // when the list is scrolled. For a column from 0 to 100 with a blank of 4 and an offset of
        // 30, left is -26 and right is 66, or 96 for the last column.
        if (i != count - 1) right -= m_horz.position;
        DrawCell(dc, left, band.top, right, band.bottom, column->key, record);
    }
}

// Paints at once instead of waiting for the next paint message; a row out of view needs nothing.
void CScrollList::RedrawRow(int row) {
    if (!m_hWnd || row < m_vert.position || row >= m_vert.position + m_visibleRows) return;
    const int top = m_rowsRect.top + (row - m_vert.position) * m_rowHeight;
    CRect band(m_rowsRect.left, top, m_rowsRect.right, top + m_rowHeight);
    RedrawWindow(&band, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CScrollList::OnPaint() {
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    CDC* dc = CDC::FromHandle(hdc);
    HGDIOBJ oldFont = ::SelectObject(hdc, m_font.m_hObject);
    int last = m_vert.position + m_visibleRows;
    if (last > m_rows.GetSize()) last = (int)m_rows.GetSize();
    for (int row = m_vert.position; row < last; ++row) {
        const int top = m_rowsRect.top + (row - m_vert.position) * m_rowHeight;
        CRect band(m_rowsRect.left, top, m_rowsRect.right, top + m_rowHeight), overlap;
        // Only rows that touch the update rectangle are drawn, so a scroll by one row costs about
        // one row and not the whole view.
        if (overlap.IntersectRect(&band, &ps.rcPaint)) DrawRow(dc, row);
    }
    // What remains under the last whole row is shorter than a row, so a strip of one row height
    // covers it.
    CRect below(m_rowsRect.left, m_rowsRect.bottom, m_rowsRect.right, m_rowsRect.bottom + m_rowHeight);
    ::FillRect(hdc, &below, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    ::SelectObject(hdc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CScrollList::OnNcPaint(WPARAM, LPARAM) {
    // The default handling draws the frame and the scroll bars; the edge lines go on top of them
    // and so must come after.
    Default();
    HDC dc = ::GetWindowDC(m_hWnd);
    CRect r;
    GetWindowRect(&r);
    // A window device context has its origin at the window's top left corner, so the screen
    // rectangle is moved to 0, 0.
    r.OffsetRect(-r.left, -r.top);
    HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    HPEN face = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
    // Draws a sunken edge: shadow and black at the top and left, face colour and white at the
    // bottom and right. LineTo leaves out its end point, which is why the last stroke runs to -1.
    // The old pen is put back before the two created ones are deleted.
    HGDIOBJ old = ::SelectObject(dc, shadow);
    ::MoveToEx(dc, 0, r.bottom - 1, nullptr);
    ::LineTo(dc, 0, 0);
    ::LineTo(dc, r.right, 0);
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::MoveToEx(dc, 1, r.bottom - 2, nullptr);
    ::LineTo(dc, 1, 1);
    ::LineTo(dc, r.right - 1, 1);
    ::SelectObject(dc, face);
    ::MoveToEx(dc, 1, r.bottom - 2, nullptr);
    ::LineTo(dc, r.right - 2, r.bottom - 2);
    ::LineTo(dc, r.right - 2, 0);
    ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
    ::MoveToEx(dc, 0, r.bottom - 1, nullptr);
    ::LineTo(dc, r.right - 1, r.bottom - 1);
    ::LineTo(dc, r.right - 1, -1);
    ::SelectObject(dc, old);
    ::DeleteObject(shadow);
    ::DeleteObject(face);
    ::ReleaseDC(m_hWnd, dc);
    return 0;
}

// The result is not limited here; the scrolling methods do that. A page up from 3 with a page of
// 10 gives -7, which ScrollToRow turns into 0. Codes not listed, such as the end of scrolling,
// keep the current position.
static int NextPosition(UINT code, UINT pos, int current, int line, int page, int maximum) {
    switch (code) {
    case SB_LINEUP: return current - line;
    case SB_LINEDOWN: return current + line;
    case SB_PAGEUP: return current - page;
    case SB_PAGEDOWN: return current + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return (int)pos;
    case SB_TOP: return 0;
    case SB_BOTTOM: return maximum;
    default: return current;
    }
}

void CScrollList::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    // At least one row, so that paging still moves when no whole row fits the view.
    const int page = m_visibleRows > 0 ? m_visibleRows : 1;
    ScrollToRow(NextPosition(code, pos, m_vert.position, 1, page, m_vert.maximum));
}

void CScrollList::OnHScroll(UINT code, UINT pos, CScrollBar*) {
    // The horizontal position counts pixels: a line is 1 pixel and a page 8.
    ScrollHorizontally(NextPosition(code, pos, m_horz.position, 1, 8, m_horz.maximum));
}

// With the rows starting at 20, 14-pixel rows and position 5, y = 50 gives offset 2 and so row 7.
// The header, the strip under the last whole row and the space after the last row all answer -1.
int CScrollList::RowAt(CPoint point) const {
    // Tested before dividing: integer division rounds towards zero, so a point just above the rows
    // would otherwise count as offset 0.
    if (point.y < m_rowsRect.top || m_rowHeight <= 0) return -1;
    const int offset = (point.y - m_rowsRect.top) / m_rowHeight;
    if (offset >= m_visibleRows) return -1;
    const int row = offset + m_vert.position;
    return row < m_rows.GetSize() ? row : -1;
}

CPoint CScrollList::ScreenPoint(CPoint client) const {
    ClientToScreen(&client);
    return client;
}

void CScrollList::OnLButtonDown(UINT, CPoint point) {
    const int row = RowAt(point);
    if (row < 0) return;
    // With the mouse captured, moves and the release arrive even when the pointer has left the
    // list.
    SetCapture();
    m_tracking = TRUE;
    // Set before Select, whose hook may delete the row; DeleteRow can then reset it.
    m_pressedRow = row;
    Select(row);
}

// While the button is held the selection follows the pointer; Select itself turns disabled rows
// away.
void CScrollList::OnMouseMove(UINT, CPoint point) {
    if (!m_tracking) return;
    const int row = RowAt(point);
    if (row >= 0) {
        Select(row);
    } else if (point.y >= m_rowsRect.bottom && m_vert.position + m_visibleRows < m_rows.GetSize()) {
        // Dragging below the last visible row reaches the next one.
        Select(m_vert.position + m_visibleRows);
    }
}

void CScrollList::OnLButtonUp(UINT, CPoint point) {
    if (!m_tracking) return;
    m_tracking = FALSE;
    ::ReleaseCapture();
    // The press is taken out of the members before the hook runs, so a hook that changes the list
    // or starts another press finds a finished one.
    const int row = m_pressedRow;
    m_pressedRow = -1;
    // Only a release on the row that was pressed is a click; dragging to another row just selects.
    if (row >= 0 && row == RowAt(point) && !IsDisabled(row)) {
        const CPoint screen = ScreenPoint(point);
        OnRowClick(GetItemData(row), screen.x, screen.y);
    }
}

// The second press of a double click arrives here in place of a button-down message, so no
// tracking starts and the release after it reports no second click.
void CScrollList::OnLButtonDblClk(UINT, CPoint point) {
    const int row = RowAt(point);
    if (row < 0 || IsDisabled(row)) return;
    const CPoint screen = ScreenPoint(point);
    OnRowDblClick(GetItemData(row), screen.x, screen.y);
}

// Reports the row without selecting it.
void CScrollList::OnRButtonDown(UINT, CPoint point) {
    const int row = RowAt(point);
    if (row < 0 || IsDisabled(row)) return;
    const CPoint screen = ScreenPoint(point);
    OnRowRightClick(GetItemData(row), screen.x, screen.y);
}

LRESULT CScrollList::OnRButtonDblClk(WPARAM, LPARAM lParam) {
    // The coordinates are signed 16-bit values; the casts keep a negative one from turning into a
    // large positive one.
    const CPoint point((short)LOWORD(lParam), (short)HIWORD(lParam));
    const int row = RowAt(point);
    if (row < 0 || IsDisabled(row)) return 0;
    const CPoint screen = ScreenPoint(point);
    OnRowRightDblClick(GetItemData(row), screen.x, screen.y);
    return 0;
}
