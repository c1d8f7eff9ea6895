/*
 * Runs the list's row window on top of the view's CListRows, which holds row geometry, scroll
 * position and selection; this class keeps only drawing and mouse state. WindowProc turns messages
 * into calls: painting walks the visible rows through DrawRow, and a size change feeds the new
 * height back to the rows. A mouse gesture starts in ButtonDown, is followed in MouseMove while
 * capturing_ is set, and is decided in ButtonUp, where the selection changes. Create must come
 * before anything that touches Rows(), since the rows are reached through view_.
 */
#include "ListWnd.h"

#include <windowsx.h>

#include "ListView.h"

LPCSTR RegisterListClass(LPCSTR name, UINT style, HCURSOR cursor, HBRUSH background) {
    WNDCLASSA existing{};
    // A class already registered under this name is reused as it is, so the style, cursor and
    // brush of a later call have no effect. A failed registration gives null.
    if (::GetClassInfoA(AfxGetInstanceHandle(), name, &existing)) return name;
    WNDCLASSA wc{};
    wc.style = style;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return ::RegisterClassA(&wc) ? name : nullptr;
}

CListWnd::~CListWnd() {
    // The window goes first, while this class's WindowProc is still in force and before the
    // expander bitmap it draws with is deleted. Only the bitmap made here is deleted; one given to
    // SetExpanderPicture stays with its owner.
    if (m_hWnd) DestroyWindow();
    if (ownExpander_) ::DeleteObject(ownExpander_);
}

BOOL CListWnd::Create(CListView* view, HCURSOR cursor, UINT id) {
    // Set before the window exists: a WM_SIZE handled by WindowProc goes through UpdateGeometry to
    // Rows(), which dereferences view_.
    view_ = view;
    cursor_ = cursor ? cursor : ::LoadCursorA(nullptr, IDC_ARROW);
    // Without CS_DBLCLKS Windows would send no double-click messages. The class needs neither
    // cursor nor brush, because WM_SETCURSOR and WM_ERASEBKGND are answered in WindowProc.
    LPCSTR cls = RegisterListClass("PwListRows", CS_DBLCLKS, nullptr, nullptr);
    RECT rect = {0, 0, 0, 0};
    if (!CWnd::Create(cls, "", WS_CHILD | WS_VISIBLE, rect, view, id)) return FALSE;
    ownExpander_ = CreateDefaultExpander();
    SetExpanderPicture(ownExpander_);
    return TRUE;
}

// Until the program gives its own picture: a boxed plus (collapsed) and a
// boxed minus (expanded), 11 pixels each.
HBITMAP CListWnd::CreateDefaultExpander() {
    const int size = 11;
    HDC screen = ::GetDC(nullptr);
    // Made compatible with the screen, not with the memory DC: a new memory DC holds a monochrome
    // bitmap, and a bitmap made from it would be monochrome too.
    HBITMAP picture = ::CreateCompatibleBitmap(screen, 2 * size, size);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, picture);
    RECT all = {0, 0, 2 * size, size};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    for (int half = 0; half < 2; ++half) {
        // Rectangle and LineTo leave out their end coordinates. In the left half the box covers
        // pixels 1 to 9 and the bar 3 to 7, centred on 5; the right half is the same, shifted by
        // 11.
        int left = half * size;
        ::Rectangle(dc, left + 1, 1, left + size - 1, size - 1);
        ::MoveToEx(dc, left + 3, size / 2, nullptr);
        ::LineTo(dc, left + size - 3, size / 2);
        if (half == 0) {
            ::MoveToEx(dc, left + size / 2, 3, nullptr);
            ::LineTo(dc, left + size / 2, size - 3);
        }
    }
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // Already selected out of its DC, so DrawRow can select it into another one. The caller has to
    // delete it.
    return picture;
}

CListRows& CListWnd::Rows() const { return view_->Rows(); }

// The font is borrowed and must outlive its use here. Null falls back to the stock GUI font for
// measuring. The row height comes from ListRowHeight with the font's height and external leading,
// and the client height goes along so that the visible rows are worked out anew.
void CListWnd::SetRowFont(HFONT font) {
    font_ = font;
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics;
    ::GetTextMetricsA(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    // Kept at 1 or more, so that GetAverageCharWidth does not hand out zero.
    averageCharWidth_ = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 1;
    RECT client;
    GetClientRect(&client);
    Rows().SetGeometry(ListRowHeight(metrics.tmHeight, metrics.tmExternalLeading), client.bottom);
}

// The size is read once here; drawing, hit testing and text offset all use half of the width.
// Null, or a handle that cannot be read, gives a size of zero.
void CListWnd::SetExpanderPicture(HBITMAP picture) {
    expander_ = picture;
    BITMAP info = {};
    if (picture && ::GetObjectA(picture, sizeof(info), &info)) {
        expanderWidth_ = info.bmWidth;
        expanderHeight_ = info.bmHeight;
    } else {
        expanderWidth_ = expanderHeight_ = 0;
    }
}

void CListWnd::UpdateGeometry() {
    RECT client;
    GetClientRect(&client);
    Rows().SetGeometry(Rows().GetRowHeight(), client.bottom);
}

int CListWnd::TextOffset(const CListItems* item) const {
    int rowHeight = Rows().GetRowHeight();
    int half = expanderWidth_ / 2;
    // The picture's half width is capped at the row height. With a margin of 2, an 11 pixel half
    // and rows of 16 the text starts at 13, or at 23 for a row without an expander box.
    int offset = Rows().GetMargin() + (half < rowHeight ? half : rowHeight);
    if (!item->HasExpanderBox()) offset += 10;
    return offset;
}

RECT CListWnd::RowRect(int index) const {
    RECT client;
    GetClientRect(&client);
    int margin = Rows().GetMargin();
    RECT row;
    row.left = client.left + margin - horizontalOffset_;
    row.right = client.right - margin;
    // Counted from the top row: with margin 2, top row 3 and height 16, row 5 spans 34 to 50. Rows
    // above the top one get coordinates above the margin. The horizontal offset moves only the
    // left edge; the right edge stays at the client's margin.
    row.top = margin + (index - Rows().GetTopRow()) * Rows().GetRowHeight();
    row.bottom = row.top + Rows().GetRowHeight();
    return row;
}

void CListWnd::AfterSelection(int scrolled) {
    (void)scrolled;
    // Runs after each selection change, scrolled or not. The whole window is redrawn, since a
    // change can affect the highlight of more than one row.
    view_->UpdateScrollBars();
    Redraw();
}

int CListWnd::SelectItem(int index, int scroll) {
    // Without a window the rows are left unchanged too.
    if (!m_hWnd) return -1;
    int previous = Rows().SelectItem(index, scroll);
    AfterSelection(scroll);
    return previous;
}

int CListWnd::ToggleItem(int index) {
    int previous = Rows().ToggleItem(index, 1);
    AfterSelection(1);
    return previous;
}

int CListWnd::ExtendTo(int index) {
    int previous = Rows().ExtendTo(index, 1);
    AfterSelection(1);
    return previous;
}

int CListWnd::GetSelectedIndex() const { return Rows().GetSelectedIndex(); }
CListItems* CListWnd::GetItem(int index) const { return Rows().GetItem(index); }
int CListWnd::IndexOf(const CListItems* item) const { return Rows().IndexOf(item); }

// Goes up from the selected row to the nearest enabled one. When there is none, the selection
// stays and -1 comes back.
int CListWnd::SelectPrevious() {
    // Disabled rows are stepped over.
    for (int i = GetSelectedIndex() - 1; i >= 0; --i)
        if (!GetItem(i)->IsDisabled()) return SelectItem(i, 1);
    return -1;
}

int CListWnd::SelectNext() {
    for (int i = GetSelectedIndex() + 1; i < Rows().GetCount(); ++i)
        if (!GetItem(i)->IsDisabled()) return SelectItem(i, 1);
    return -1;
}

void CListWnd::SetHorizontalOffset(int offset) {
    horizontalOffset_ = offset;
    Redraw();
}

void CListWnd::SetTopRow(int top) {
    Rows().SetTopRow(top);
    Redraw();
}

void CListWnd::DrawRow(HDC dc, const RECT& row, CListItems* item, const RECT& update) {
    HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    ::FillRect(dc, &row, white);
    ::SetTextColor(dc, item->IsDisabled() ? ::GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));
    ::SetBkColor(dc, RGB(255, 255, 255));
    // A separator row gets only its white background here, with neither expander nor text.
    if (!item->IsSeparator()) {
        int rowHeight = Rows().GetRowHeight();
        if (item->HasExpanderBox() && expander_) {
            int half = expanderWidth_ / 2;
            int boxWidth = half < rowHeight ? half : rowHeight;
            // The box is shrunk, never enlarged, and sits on the row's bottom edge. An 11 by 11
            // half keeps its size in a row of 16 but is squeezed to 8 by 8 in a row of 8.
            int height = expanderHeight_ < rowHeight ? expanderHeight_ : rowHeight;
            HDC memory = ::CreateCompatibleDC(dc);
            HGDIOBJ old = ::SelectObject(memory, expander_);
            int source = item->IsExpanded() ? half : 0;
            ::StretchBlt(dc, row.left + Rows().GetMargin(), row.bottom - height, boxWidth, height, memory, source, 0,
                         half, expanderHeight_, SRCCOPY);
            ::SelectObject(memory, old);
            ::DeleteDC(memory);
        }
        RECT text = row;
        text.left = row.left + TextOffset(item);
        HGDIOBJ oldFont = font_ ? ::SelectObject(dc, font_) : nullptr;
        view_->DrawRowText(dc, text, item);
        if (oldFont) ::SelectObject(dc, oldFont);
    }
    // Inversion comes last so that it covers text and expander alike. It relies on the row having
    // just been filled white: inverting the same pixels twice would undo the highlight.
    if (item->IsCurrent() || GetItem(GetSelectedIndex()) == item) {
        RECT inverted;
        if (::IntersectRect(&inverted, &row, &update)) ::InvertRect(dc, &inverted);
    }
}

void CListWnd::RedrawRow(int index, int below) {
    if (!m_hWnd) return;
    RECT rect = RowRect(index);
    if (below) {
        // From this row down to the client's bottom, across the full width, so that margins are
        // repainted as well.
        RECT client;
        GetClientRect(&client);
        rect.left = client.left;
        rect.right = client.right;
        rect.bottom = client.bottom;
    }
    ::InvalidateRect(m_hWnd, &rect, FALSE);
}

void CListWnd::Paint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT client;
    GetClientRect(&client);
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    int top = Rows().GetTopRow();
    // Cut at the row count: with top row 4, ten visible rows and nine rows in all, rows 4 to 8 are
    // drawn.
    int last = top + Rows().GetVisibleRows();
    if (last > Rows().GetCount()) last = Rows().GetCount();
    for (int i = top; i < last; ++i) {
        RECT row = RowRect(i);
        RECT meet;
        // Rows outside the update rectangle are skipped, which makes RedrawRow for a single row
        // cheap.
        if (!::IntersectRect(&meet, &row, &paint.rcPaint)) continue;
        DrawRow(dc, row, GetItem(i), paint.rcPaint);
    }
    ::EndPaint(m_hWnd, &paint);
}

int CListWnd::OnExpanderBox(const CListItems* item, POINT point) const {
    if (!item->HasExpanderBox()) return 0;
    // The box starts at the row's left edge and is one row wide at most.
    int half = expanderWidth_ / 2;
    int rowHeight = Rows().GetRowHeight();
    int right = Rows().GetMargin() - horizontalOffset_ + (half < rowHeight ? half : rowHeight);
    return point.x >= 0 && point.x < right;
}

void CListWnd::ButtonDown(UINT keys, POINT point) {
    // The test is for exactly these key combinations. Such a press only takes the capture and
    // leaves dragRow_ alone, so no row drag starts; ButtonUp does the toggling or extending.
    // Control and Shift together go on as a plain press.
    if (keys == (MK_LBUTTON | MK_CONTROL) || keys == (MK_LBUTTON | MK_SHIFT)) {
        SetCapture();
        capturing_ = 1;
        return;
    }
    int index = Rows().RowAt(point.y);
    CListItems* item = GetItem(index);
    // A press on the expander acts at once and takes no capture, so the matching release is
    // ignored by ButtonUp. On a locked row the press is swallowed.
    if (item && OnExpanderBox(item, point)) {
        if (item->IsLocked()) return;
        if (item->IsExpanded())
            view_->OnCollapse(item);
        else
            view_->OnExpand(item);
        return;
    }
    SetCapture();
    capturing_ = 1;
    dragRow_ = index;
    if (item && !item->IsSeparator()) view_->OnRowButtonDown(keys, point.x, point.y, item);
}

void CListWnd::MouseMove(UINT keys, POINT point) {
    if (!capturing_) return;
    POINT screen = point;
    ClientToScreen(&screen);
    // With the mouse captured, moves arrive from outside the window as well, so the window under
    // the pointer decides which hook is called. Inside, coordinates stay in client terms; outside,
    // they are screen coordinates.
    if (::WindowFromPoint(screen) == m_hWnd) {
        if (dragRow_ >= 0) {
            dropRow_ = Rows().RowAt(point.y);
            view_->OnDragMoveInside(keys, point.x, point.y);
        }
    } else {
        view_->OnDragMoveWithTarget(screen.x, screen.y, view_->FindDropTarget(screen));
    }
}

void CListWnd::ButtonUp(UINT keys, POINT point) {
    if (!capturing_) return;
    // Releasing the capture resets the drag; keep its row first.
    int dragRow = dragRow_;
    capturing_ = 0;
    ::ReleaseCapture();
    // Cleared before the hooks below run, so GetDragRow and GetDropRow give -1 to them.
    dragRow_ = -1;
    dropRow_ = -1;
    POINT screen = point;
    ClientToScreen(&screen);
    // A release over another window leaves the selection alone; the view hears of it only when a
    // drop target is found there.
    if (::WindowFromPoint(screen) != m_hWnd) {
        if (view_->FindDropTarget(screen)) view_->OnDroppedOnOtherWindow();
        return;
    }
    int index = Rows().RowAt(point.y);
    CListItems* item = GetItem(index);
    if (!item) return;
    if (keys & MK_CONTROL && !(keys & MK_SHIFT)) {
        ToggleItem(index);
    } else if (keys & MK_SHIFT && !(keys & MK_CONTROL)) {
        ExtendTo(index);
    } else {
        SelectItem(index, 1);
        // Pressing on row 3 and releasing there is a click; releasing on row 5 selects row 5 and
        // reports the release on another row instead. Control and Shift held together also end up
        // in this branch.
        if (index == dragRow) {
            if (!item->IsSeparator()) view_->OnPlainClick(item, screen);
        } else if (dragRow >= 0) {
            view_->OnButtonUpOnOtherRow(keys, point.x, point.y);
        }
    }
}

LRESULT CListWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The macros keep the sign, which matters because a captured mouse can report negative
    // coordinates. The point means something only for mouse messages.
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole background itself, so a separate erase would only cause flicker.
        return 1;
    case WM_SIZE: {
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        UpdateGeometry();
        return result;
    }
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            ::SetCursor(cursor_);
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
        ButtonDown(static_cast<UINT>(wParam), point);
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(static_cast<UINT>(wParam), point);
        return 0;
    case WM_LBUTTONUP:
        ButtonUp(static_cast<UINT>(wParam), point);
        return 0;
    // Comes when another window takes the capture, and also from ReleaseCapture in ButtonUp.
    // Either way the gesture is over.
    case WM_CAPTURECHANGED:
        capturing_ = 0;
        dragRow_ = dropRow_ = -1;
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
        // The second press of a double click arrives here instead of as WM_LBUTTONDOWN, so it
        // takes no capture and its release does nothing.
        CListItems* item = GetItem(Rows().RowAt(point.y));
        if (!item || item->IsSeparator()) return 0;
        POINT screen = point;
        ClientToScreen(&screen);
        if (message == WM_LBUTTONDBLCLK)
            view_->OnRowDoubleClick(item, screen);
        else if (message == WM_RBUTTONDOWN)
            view_->OnRowRightButtonDown(static_cast<UINT>(wParam), screen, item);
        else
            view_->OnRowRightDoubleClick(item, screen);
        return 0;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
