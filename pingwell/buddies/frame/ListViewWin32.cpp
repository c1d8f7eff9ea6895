/*
 * Joins a row tree, a child row window and two scroll-bar controls into one list control. Tree
 * changes come back through OnRefilled and OnRowChanged, which keep a tally of row widths that
 * sets the horizontal range. UpdateScrollBars turns the rows and window sizes into ranges; when a
 * bar appears or disappears, SetBar calls Layout to resize the row window. While Layout moves the
 * windows, layingOut_ holds UpdateScrollBars off, so the two do not call each other without end.
 * Dropped text arrives through the drop target and leaves through a hook.
 */
#include "ListView.h"

#include <shellapi.h>

#include "ListDropTarget.h"

namespace {

enum { RowWindowId = 1, HorizontalBarId = 2, VerticalBarId = 3 };

// The rows' font: Arial at 8 points measured on a 68-point inch, which
// gives slightly larger text than the screen's own 8 points.
HFONT CreateRowFont() {
    HDC screen = ::GetDC(nullptr);
    // At 96 dots per inch this is -(768 / 68) = -11 after truncation; the minus sign asks for
    // character height instead of cell height.
    int height = -(8 * ::GetDeviceCaps(screen, LOGPIXELSY)) / 68;
    ::ReleaseDC(nullptr, screen);
    return ::CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
}

// The horizontal requests have the same values as the vertical ones (SB_LINELEFT equals
// SB_LINEUP), so one switch serves both bars.
int ScrollCode(UINT request) {
    switch (request) {
    case SB_LINEUP: return ListLineUp;
    case SB_LINEDOWN: return ListLineDown;
    case SB_PAGEUP: return ListPageUp;
    case SB_PAGEDOWN: return ListPageDown;
    // Tracking counts like the final position, so the rows follow the thumb while it is dragged.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return ListThumb;
    case SB_TOP: return ListTop;
    case SB_BOTTOM: return ListBottom;
    // SB_ENDSCROLL lands here, and WindowProc ignores negative codes.
    default: return -1;
    }
}

}  // namespace

CListView::CListView() : tree_(this) {}

CListView::~CListView() {
    if (dropTarget_) {
        dropTarget_->Revoke();
        // Someone else may still hold a reference to the target, so it must forget the view before
        // the view is gone.
        dropTarget_->Detach();
        dropTarget_->Release();
    }
    // Fetched while the row window still has it and deleted only after that window is destroyed,
    // so no window is left using a deleted font.
    HFONT font = rows_.GetRowFont();
    if (rows_.GetSafeHwnd()) rows_.DestroyWindow();
    if (font) ::DeleteObject(font);
    if (m_hWnd) DestroyWindow();
}

BOOL CListView::Create(CWnd* parent, UINT placeholderId, UINT cursorId) {
    HWND placeholder = ::GetDlgItem(parent->GetSafeHwnd(), placeholderId);
    RECT rect = {0, 0, 0, 0};
    HFONT font = nullptr;
    // The placeholder's rectangle is in screen coordinates and has to be mapped to the parent's.
    // Without a placeholder the view starts with an empty rectangle and gets its size from a later
    // resize.
    if (placeholder) {
        ::GetWindowRect(placeholder, &rect);
        ::MapWindowPoints(nullptr, parent->GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
        // The control can only be asked for its font before it is destroyed.
        font = reinterpret_cast<HFONT>(::SendMessageA(placeholder, WM_GETFONT, 0, 0));
        ::DestroyWindow(placeholder);
    }
    // The view takes over the placeholder's id, so the parent finds it by the same number.
    return CreateInside(parent, rect, placeholderId, cursorId, font);
}

BOOL CListView::Create(CWnd* parent, const RECT& rect, UINT id, UINT cursorId) {
    return CreateInside(parent, rect, id, cursorId, nullptr);
}

BOOL CListView::CreateInside(CWnd* parent, const RECT& rect, UINT id, UINT cursorId, HFONT font) {
    LPCSTR cls = RegisterListClass("PwListView", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                   ::LoadCursorA(nullptr, IDC_ARROW), static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
    // Files dropped on it come through its drop target (dropTarget_).
    if (!CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id))
        return FALSE;
    // This font goes to the view itself; the rows get their own from CreateRowFont below.
    if (font) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    HCURSOR cursor = cursorId ? ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(cursorId)) : nullptr;
    if (!rows_.Create(this, cursor, RowWindowId)) return FALSE;
    // Both bars start hidden and without size: SetBar shows them when there is something to
    // scroll, and Layout places them.
    horizontal_.window = ::CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | SBS_HORZ, 0, 0, 0, 0, m_hWnd,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(HorizontalBarId)),
                                           AfxGetInstanceHandle(), nullptr);
    vertical_.window = ::CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, m_hWnd,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(VerticalBarId)),
                                         AfxGetInstanceHandle(), nullptr);
    // Needs the row window, and does nothing before that exists.
    Layout();
    // The view owns this font and deletes it in its destructor.
    rows_.SetRowFont(CreateRowFont());
    dropTarget_ = new CListDropTarget(this);
    dropTarget_->Register(m_hWnd);  // without OLE the view still takes shell files
    UpdateScrollBars();
    return TRUE;
}

CListItems* CListView::AddNode(void* data, int refill, int expanded) { return tree_.AddNode(data, refill, expanded); }
int CListView::RemoveNode(void* data, int refill) { return tree_.RemoveNode(data, refill); }
void CListView::RemoveAll(int refill) { tree_.RemoveAll(refill); }

void CListView::OnRefilled() {
    if (!rows_.GetSafeHwnd()) return;
    // Comes before UpdateScrollBars, which reads the widest_ set here.
    MeasureRows();
    UpdateScrollBars();
    rows_.Redraw();
}

IDropTarget* CListView::GetDropTarget() const { return dropTarget_; }

DWORD CListView::DropEffect(DWORD keys) {
    // Both keys together, the usual link gesture, are refused. Shift alone falls through to a
    // move, just like no key.
    if ((keys & MK_SHIFT) && (keys & MK_CONTROL)) return DROPEFFECT_NONE;
    if (keys & MK_CONTROL) return DROPEFFECT_COPY;
    return DROPEFFECT_MOVE;
}

void CListView::DropText(const std::string& text) {
    std::string name = ReadDroppedName(text);
    // Text that yields no name never reaches the hook.
    if (!name.empty()) OnTextDropped(name, name);
}

void CListView::SetBar(Bar& bar, int maximum, int page, int line) {
    // A negative maximum is normal here: it means that the content is smaller than the window, and
    // it hides the bar.
    bar.maximum = maximum < 0 ? 0 : maximum;
    bar.page = page < 1 ? 1 : page;
    bar.line = line < 1 ? 1 : line;
    // A shrunken range pulls the position back with it, so the position never exceeds the maximum.
    if (bar.position > bar.maximum) bar.position = bar.maximum;
    int show = bar.maximum > 0;
    if (bar.window) {
        ::SetScrollRange(bar.window, SB_CTL, 0, bar.maximum, FALSE);
        ::SetScrollPos(bar.window, SB_CTL, bar.position, TRUE);
    }
    // Layout is needed only when the bar comes or goes, since only then does the room for the rows
    // change.
    if (show != bar.shown) {
        bar.shown = show;
        if (bar.window) ::ShowWindow(bar.window, show ? SW_SHOW : SW_HIDE);
        Layout();
    }
}

void CListView::CountWidth(HDC dc, CListItems* item) {
    int right = tree_.Rows().GetMargin() + rows_.TextOffset(item) + RowTextWidth(dc, item);
    // Kept on the item so that OnRowChanged can later take exactly this value out of the tally.
    // With margin 4, offset 30 and a text of 100 pixels it is 134.
    item->SetCountedRight(right);
    widths_.Add(right);
}

void CListView::MeasureRows() {
    // Starts from nothing, so widths of rows that have left the tree do not linger.
    widths_.Clear();
    CListRows& rows = tree_.Rows();
    HDC dc = ::GetDC(rows_.m_hWnd);
    for (int i = 0; i < rows.GetCount(); ++i) CountWidth(dc, rows.GetItem(i));
    ::ReleaseDC(rows_.m_hWnd, dc);
    widest_ = widths_.Widest();
}

void CListView::OnRowChanged(CListItems* item, int index, int change) {
    if (!rows_.GetSafeHwnd()) return;
    // The row's old width leaves the count and its new one joins it: the
    // scroll range follows one row, not a measure of them all.
    if (change != RowInserted) widths_.Remove(item->GetCountedRight());
    // A removed row is not measured again; an inserted or redrawn one is, after its old width, if
    // it had one, has left the tally.
    if (change != RowRemoved) {
        HDC dc = ::GetDC(rows_.m_hWnd);
        CountWidth(dc, item);
        ::ReleaseDC(rows_.m_hWnd, dc);
    }
    int widest = widths_.Widest();
    // Insertion and removal change the number of rows and so always need new ranges; a redraw
    // needs them only if the widest row changed.
    if (change != RowRedrawn || widest != widest_) {
        widest_ = widest;
        UpdateScrollBars();
    }
    rows_.RedrawRow(index, change != RowRedrawn);
}

void CListView::UpdateScrollBars() {
    // Layout's window moves can lead back here through size messages; the flag ends that
    // recursion.
    if (!m_hWnd || layingOut_) return;
    CListRows& rows = tree_.Rows();
    // The rows decide the top row, so the bar copies it instead of trusting its own last position.
    vertical_.position = rows.GetTopRow();
    SetBar(vertical_, rows.GetScrollMaximum(), rows.GetVisibleRows(), 1);
    // When rows have gone, the old top row can lie past the new maximum, and the row window has to
    // be moved back too.
    if (rows.GetTopRow() > vertical_.maximum) rows_.SetTopRow(vertical_.maximum);
    int character = rows_.GetAverageCharWidth();
    // Read only after the vertical bar is settled, because its coming or going changes the width
    // of the row window.
    RECT client;
    ::GetClientRect(rows_.m_hWnd, &client);
    // A widest edge of 300 with margin 4 in a 250-pixel window gives a maximum of 54; in a
    // 320-pixel window it gives -16, which SetBar turns into 0. A line is one average character
    // and a page is 16.
    SetBar(horizontal_, widest_ + rows.GetMargin() - (client.right - client.left), 16 * character, character);
}

void CListView::Scroll(int bar, int code, int thumb) {
    Bar& which = bar == SB_VERT ? vertical_ : horizontal_;
    int position = ListScrollPosition(code, which.position, which.line, which.page, which.maximum, thumb);
    // Scrolling further at either end changes nothing, so nothing is redrawn.
    if (position == which.position) return;
    which.position = position;
    if (which.window) ::SetScrollPos(which.window, SB_CTL, position, TRUE);
    // Vertical positions count rows, while horizontal ones count pixels.
    if (bar == SB_VERT)
        rows_.SetTopRow(position);
    else
        rows_.SetHorizontalOffset(position);
}

void CListView::Layout() {
    if (!m_hWnd || !rows_.GetSafeHwnd()) return;
    layingOut_ = 1;
    RECT client;
    GetClientRect(&client);
    ::InflateRect(&client, -2, -2);
    // A hidden bar takes no room. In a view 200 pixels wide, the 2-pixel borders leave 196, and a
    // 17-pixel vertical bar leaves 179 for the rows.
    int barWidth = vertical_.shown ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    int barHeight = horizontal_.shown ? ::GetSystemMetrics(SM_CYHSCROLL) : 0;
    int width = client.right - client.left - barWidth;
    int height = client.bottom - client.top - barHeight;
    // A view smaller than its borders and bars would otherwise give a negative size.
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    rows_.MoveWindow(client.left, client.top, width, height);
    if (vertical_.window) ::MoveWindow(vertical_.window, client.left + width, client.top, barWidth, height, TRUE);
    if (horizontal_.window) ::MoveWindow(horizontal_.window, client.left, client.top + height, width, barHeight, TRUE);
    layingOut_ = 0;
    // Called after the flag is cleared, so a scroll-bar update it brings about is no longer held
    // off.
    rows_.UpdateGeometry();
}

void CListView::PaintBorder() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT r;
    GetClientRect(&r);
    HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    // The previous pen is selected back before the shadow pen is deleted, as a pen must not be
    // deleted while a device context holds it. The stock pens need no deletion.
    HGDIOBJ old = ::SelectObject(dc, shadow);
    // Outer edge: shadow top-left, white bottom-right; inner: black top-left, white bottom-right.
    ::MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    ::LineTo(dc, r.left, r.top);
    ::LineTo(dc, r.right - 1, r.top);
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::MoveToEx(dc, r.left + 1, r.bottom - 2, nullptr);
    ::LineTo(dc, r.left + 1, r.top + 1);
    ::LineTo(dc, r.right - 2, r.top + 1);
    ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
    ::MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    ::LineTo(dc, r.right - 1, r.bottom - 1);
    ::LineTo(dc, r.right - 1, r.top - 1);
    ::MoveToEx(dc, r.left + 1, r.bottom - 2, nullptr);
    ::LineTo(dc, r.right - 2, r.bottom - 2);
    ::LineTo(dc, r.right - 2, r.top);
    ::SelectObject(dc, old);
    ::DeleteObject(shadow);
    ::EndPaint(m_hWnd, &paint);
}

LRESULT CListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        PaintBorder();
        return 0;
    case WM_SIZE: {
        // The base class handles the new size first, then the children are placed, and only then
        // can the ranges be worked out from the row window's new size.
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        Layout();
        UpdateScrollBars();
        return result;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
        int code = ScrollCode(LOWORD(wParam));
        if (code >= 0) Scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, code, static_cast<short>(HIWORD(wParam)));
        return 0;
    }
    case WM_DESTROY:
        if (dropTarget_) dropTarget_->Revoke();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
