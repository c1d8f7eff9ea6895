/*
 * Draws a row of column titles and, when one is clicked, has the list sort by that column. The
 * font has to be set before columns are added, because a title's width is measured just once, in
 * AddColumn. Layout keeps the rectangles in unscrolled coordinates; painting and hit testing both
 * go through ShiftedRect, which applies the list's horizontal offset, so what is seen and what is
 * hit agree. A press, its moves and its release are tied together by m_pressed and m_tracking.
 */
#include "TabStrip.h"

#include "ScrollList.h"

BEGIN_MESSAGE_MAP(CTabStrip, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {
// One class for every header of the process, registered at the first one.
CString g_headerClass;
}  // namespace

CTabStrip::~CTabStrip() {
    for (int i = 0; i < m_columns.GetSize(); ++i) delete (Column*)m_columns[i];
    // The array holds plain pointers, so the columns are freed by hand above. Emptying it before
    // the window goes means that a message sent during DestroyWindow finds no column to touch.
    m_columns.RemoveAll();
    if (m_hWnd) DestroyWindow();
}

BOOL CTabStrip::Create(CScrollList* list) {
    m_list = list;
    if (g_headerClass.IsEmpty())
        g_headerClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    const RECT none = {0, 0, 0, 0};
    return CreateEx(0, g_headerClass, "", WS_CHILD | WS_VISIBLE, none, list, 0);
}

int CTabStrip::MeasureText(LPCSTR text) {
    HDC dc = ::GetDC(m_hWnd);
    // Without a font the context's own one measures the text, and old stays null so that nothing
    // is put back.
    HGDIOBJ old = m_font ? ::SelectObject(dc, m_font->m_hObject) : nullptr;
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return size.cx;
}

void CTabStrip::SetTabFont(CFont* font) {
    m_font = font;
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, font->m_hObject);
    TEXTMETRICA tm{};
    ::GetTextMetricsA(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    m_height = tm.tmHeight + tm.tmExternalLeading;
}

void CTabStrip::AddColumn(int key, LPCSTR title, BOOL sort) {
    Column* column = new Column;
    column->owner = this;
    column->key = key;
    column->title = CString("  ") + title + "  ";
    // The 3 extra pixels equal the edge lines OnPaint draws: one at the left and two at the right.
    column->titleWidth = MeasureText(column->title) + 3;
    column->blankWidth = MeasureText("  ");
    m_columns.Add(column);
    Layout();
    if (sort) SetSortColumn(key);
}

int CTabStrip::GetSortKey() const {
    // The flag tells a chosen key 0 from no choice at all.
    if (m_hasSortKey) return m_sortKey;
    return m_columns.GetSize() ? GetColumn(0)->key : 0;
}

void CTabStrip::SetSortColumn(int key) {
    // Without the flag a first choice of key 0 would equal the initial m_sortKey and be ignored.
    if (m_hasSortKey && m_sortKey == key) return;
    // Both fields change before Resort, so GetSortKey already answers with the new key while the
    // list sorts.
    m_sortKey = key;
    m_hasSortKey = TRUE;
    if (m_list) m_list->Resort(TRUE);
}

CRect CTabStrip::GetColumnRect(int key) const {
    for (int i = 0; i < GetColumnCount(); ++i)
        if (GetColumn(i)->key == key) return GetColumn(i)->rect;
    return CRect();
}

void CTabStrip::Layout() {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    int x = 0;
    const int count = GetColumnCount();
    for (int i = 0; i < count; ++i) {
        Column* column = (Column*)m_columns[i];
        int right = x + column->titleWidth;
        // Titles 60 and 50 wide in a client of 200 get 0-60 and 60-200; in a client of 80 the last
        // one keeps its own width, 60-110.
        if (i == count - 1 && right < client.right) right = client.right;
        column->rect = CRect(x, 0, right, client.bottom);
        x = right;
    }
}

void CTabStrip::OnSize(UINT, int, int) {
    Layout();
    Invalidate(FALSE);
}

CRect CTabStrip::ShiftedRect(int index) const {
    CRect r = GetColumn(index)->rect;
    const int offset = m_list ? m_list->GetHorizontalOffset() : 0;
    r.left -= offset;
    // The last column's right edge does not scroll, so no bare strip opens at the right of the
    // header.
    if (index != GetColumnCount() - 1) r.right -= offset;
    return r;
}

void CTabStrip::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = m_font ? ::SelectObject(dc, m_font->m_hObject) : nullptr;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    HPEN white = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    HPEN face = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
    HPEN black = (HPEN)::GetStockObject(BLACK_PEN);
    HGDIOBJ oldPen = ::SelectObject(dc, black);
    for (int i = 0; i < GetColumnCount(); ++i) {
        const Column* column = GetColumn(i);
        CRect r = ShiftedRect(i);
        CRect text = r;
        ::DrawTextA(dc, column->title, column->title.GetLength(), &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        // Outer light edge and inner dark edge for raised, the reverse
        // (shadow outside, face inside) for pressed.
        const int l = r.left, t = r.top, rt = r.right - 1, b = r.bottom - 1;
        ::SelectObject(dc, column->look ? white : shadow);
        ::MoveToEx(dc, l, b - 1, nullptr);
        ::LineTo(dc, l, t);
        ::LineTo(dc, rt, t);
        ::SelectObject(dc, column->look ? shadow : face);
        ::MoveToEx(dc, l + 1, b - 1, nullptr);
        ::LineTo(dc, rt - 1, b - 1);
        ::LineTo(dc, rt - 1, t);
        ::SelectObject(dc, black);
        ::MoveToEx(dc, rt, t, nullptr);
        ::LineTo(dc, rt, b);
        ::LineTo(dc, l - 1, b);
    }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(white);
    ::DeleteObject(shadow);
    ::DeleteObject(face);
    if (oldFont) ::SelectObject(dc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}

int CTabStrip::ColumnAt(CPoint point) const {
    // PtInRect leaves out the right and bottom edges, so a point on the border of two titles
    // belongs to the right one.
    for (int i = 0; i < GetColumnCount(); ++i)
        if (ShiftedRect(i).PtInRect(point)) return i;
    return -1;
}

void CTabStrip::OnLButtonDown(UINT, CPoint point) {
    const int index = ColumnAt(point);
    if (index < 0) return;
    m_pressed = index;
    ((Column*)m_columns[index])->look = 0;
    m_tracking = TRUE;
    // Capture brings the moves and the release here even when the pointer leaves the header;
    // without it a title could stay pressed.
    SetCapture();
    Invalidate(FALSE);
}

void CTabStrip::OnMouseMove(UINT, CPoint point) {
    if (!m_tracking || m_pressed < 0) return;
    Column* column = (Column*)m_columns[m_pressed];
    // The look follows the pointer on and off the pressed title and so shows whether a release now
    // would sort.
    const int look = ShiftedRect(m_pressed).PtInRect(point) ? 0 : 1;
    if (look == column->look) return;
    column->look = look;
    Invalidate(FALSE);
}

void CTabStrip::OnLButtonUp(UINT, CPoint point) {
    if (!m_tracking) return;
    m_tracking = FALSE;
    ::ReleaseCapture();
    const int index = m_pressed;
    // The press is fully ended before SetSortColumn runs, so nothing is left pending while the
    // list re-sorts.
    m_pressed = -1;
    if (index < 0 || index >= GetColumnCount()) return;
    Column* column = (Column*)m_columns[index];
    column->look = 1;
    Invalidate(FALSE);
    if (ShiftedRect(index).PtInRect(point)) SetSortColumn(column->key);
}
