/*
 * Holds a row of items, sends mouse events on them to virtual hooks, and paints and places the bar
 * in its frame or pane stack. Mouse handlers find the item through ItemFromPoint, and ShowItemHelp
 * carries its tooltip to the shared bubble and its id to the frame for the status text.
 * RequestShow only notes a wish in m_pending, which OnIdleUpdate carries out later. The bar owns
 * its items, from AddItem until RemoveItemAt or the destructor deletes them.
 */
#include "ItemRowBar.h"

#include "AfxLocalMessage.h"
#include "AppPalette.h"
#include "AppWindowList.h"

namespace {
// Borrowed, not owned: whoever registers a bubble must set null here before destroying it. With
// null, ShowItemHelp skips the tooltip.
CItemHelpBubble* g_bubble = nullptr;
}  // namespace

void ZuSetItemHelpBubble(CItemHelpBubble* bubble) { g_bubble = bubble; }
CItemHelpBubble* ZuItemHelpBubble() { return g_bubble; }

// -- items -----------------------------------------------------------------------

void CBarItem::Shift(int dx, int index) {
    m_rect.left += dx;
    m_rect.right += dx;
    m_index = index;
}

BOOL CBarItem::HitTest(int x, int y) const {
    // Right and bottom are outside, so neighbours that share an edge do not overlap: with items
    // from 0 to 20 and 20 to 40, x 20 belongs to the second.
    return x >= m_rect.left && x < m_rect.right && y >= m_rect.top && y < m_rect.bottom;
}

POINT CBarItem::GetTooltipPoint() const { return POINT{m_rect.left + 1, m_rect.bottom + 1}; }

void CBarItem::SetCommand(UINT id) {
    m_id = id;
    CString text;
    if (!text.LoadString(id)) return;
    const int newline = text.Find('\n');
    // From "Opens a room\nOpen" only "Open" is kept; the first part is left to the frame, which
    // loads it by id. Without a newline, or without the string, the old tooltip stays.
    if (newline >= 0) m_tooltip = text.Mid(newline + 1);
}

// -- the bar -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CItemRowBar, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdate)
    ON_LOCAL_MESSAGE(ZU_WM_PLACEBAR, RECT, OnPlaceBar)
    ON_LOCAL_MESSAGE(WM_SIZEPARENT, AFX_SIZEPARENTPARAMS, OnSizeParent)
END_MESSAGE_MAP()

CItemRowBar::~CItemRowBar() {
    // Items go first, so messages sent while the window is destroyed find an empty list rather
    // than deleted items.
    for (CBarItem* item : m_items) delete item;
    m_items.clear();
    ZuRemoveAppWindow(this);
    if (m_hWnd) DestroyWindow();
}

BOOL CItemRowBar::Create(CWnd* parent, DWORD extraStyle) {
    // Registered once and shared by later bars. CS_DBLCLKS is what makes Windows send the double
    // clicks that OnLButtonDblClk handles.
    static LPCSTR className = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                                  ::LoadCursorA(nullptr, IDC_ARROW),
                                                  (HBRUSH)::GetStockObject(LTGRAY_BRUSH));
    // Starts with no size; OnSizeParent or OnPlaceBar gives it one later.
    if (!CreateEx(0, className, "", WS_CHILD | WS_VISIBLE | extraStyle, 0, 0, 0, 0, parent ? parent->m_hWnd : nullptr,
                  nullptr))
        return FALSE;
    ZuAddAppWindow(this);
    // Overwrites earlier options, so SetOptions has to be called after Create.
    m_options = OptFrameLayout | OptUpdateItems | OptTooltips | OptStatusText;
    return TRUE;
}

void CItemRowBar::AddItem(CBarItem* item) {
    item->m_index = (int)m_items.size();
    m_items.push_back(item);
}

void CItemRowBar::RemoveItemAt(int index) {
    CBarItem* item = GetItem(index);
    if (!item) return;
    // Both pointers must let go of the item before it is deleted, or a later mouse event could use
    // it.
    if (m_current == item) m_current = nullptr;
    if (m_hover == item) m_hover = nullptr;
    m_items.erase(m_items.begin() + index);
    delete item;
    // Only the numbers close up, not the rectangles. To close the gap left by an item 60 wide at
    // index 2, the caller follows with ShiftItems(2, -60).
    for (int i = index; i < (int)m_items.size(); ++i) m_items[i]->m_index = i;
}

void CItemRowBar::ShiftItems(int from, int dx) {
    for (int i = from; i < (int)m_items.size(); ++i) m_items[i]->Shift(dx, i);
}

CBarItem* CItemRowBar::GetItem(int index) const {
    return index >= 0 && index < (int)m_items.size() ? m_items[index] : nullptr;
}

int CItemRowBar::IndexOfCommand(UINT id) const {
    for (int i = 0; i < (int)m_items.size(); ++i)
        if (m_items[i]->m_id == id) return i;
    // GetItem turns -1 into null, so FindItem can pass this result on unchecked.
    return -1;
}

CBarItem* CItemRowBar::ItemFromPoint(POINT client) const {
    // An item under another window (a popup over the bar) is not hit.
    POINT screen = client;
    ::ClientToScreen(m_hWnd, &screen);
    if (::WindowFromPoint(screen) != m_hWnd) return nullptr;
    // Where items overlap, the one added first wins.
    for (CBarItem* item : m_items)
        if (item->HitTest(client.x, client.y)) return item;
    return nullptr;
}

CBarItem* CItemRowBar::FindItem(int mode, UINT key) const {
    if (mode == 1) return GetItem((int)key);
    if (mode == 2) return GetItem(IndexOfCommand(key));
    return nullptr;
}

int CItemRowBar::GetUserValue(int mode, UINT key) const {
    CBarItem* item = FindItem(mode, key);
    return item ? item->m_userValue : 0;
}

void CItemRowBar::SetUserValue(int mode, UINT key, int value) {
    if (CBarItem* item = FindItem(mode, key)) item->m_userValue = value;
}

int CItemRowBar::GetBandHeight() {
    // The base measures the window as it stands, so a bar that needs a height of its own must
    // override this.
    if (!m_hWnd) return 0;
    CRect client;
    GetClientRect(&client);
    return client.Height();
}

int CItemRowBar::GetBandWidth() {
    if (!m_hWnd) return 0;
    CRect client;
    GetClientRect(&client);
    return client.Width();
}

void CItemRowBar::RequestShow(BOOL show) {
    // Asking for what is already so drops an earlier wish: on a visible bar, a hide followed by a
    // show before the next idle pass changes nothing.
    const BOOL visible = m_hWnd && IsWindowVisible();
    if ((show != 0) == (visible != 0))
        m_pending = 0;
    else
        m_pending = show ? PendingShow : PendingHide;
}

void CItemRowBar::Show(BOOL show) {
    if (!m_hWnd) return;
    if (!show && IsWindowVisible()) {
        // Done while the bar is still visible, because a hidden bar gets no mouse moves to take
        // its tooltip down, and kept capture would hold the mouse.
        ShowItemHelp(FALSE, nullptr);
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    }
    ShowWindow(show ? SW_SHOW : SW_HIDE);
}

CWnd* CItemRowBar::GetCommandTarget() {
    // A child window has no owner, so the parent usually stands in. If that is no frame, the
    // nearest frame above is used, then the parent itself; the result can be null.
    CWnd* owner = CWnd::FromHandle(::GetWindow(m_hWnd, GW_OWNER));
    if (!owner || !owner->m_hWnd) owner = GetParent();
    if (owner && owner->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return owner;
    CWnd* frame = GetParentFrame();
    return frame ? frame : owner;
}

void CItemRowBar::ShowItemHelp(BOOL show, CBarItem* item) {
    if (m_options & OptTooltips) {
        if (CItemHelpBubble* bubble = ZuItemHelpBubble()) {
            // An item without a tooltip hides the bubble, so the text of the item before does not
            // linger.
            if (show && item && !item->m_tooltip.IsEmpty()) {
                POINT at = item->GetTooltipPoint();
                ::ClientToScreen(m_hWnd, &at);
                bubble->ShowText(at, item->m_tooltip);
            } else {
                bubble->Hide();
            }
        }
    }
    if (m_options & OptStatusText) {
        CWnd* target = GetCommandTarget();
        if (target && target->m_hWnd)
            target->SendMessage(WM_SETMESSAGESTRING, show && item ? item->m_id : AFX_IDS_IDLEMESSAGE, 0);
    }
}

// The hook is called with null when no item is hit, so an override must test for it. The same
// holds for the other mouse hooks.
void CItemRowBar::OnLButtonDown(UINT, CPoint point) { OnItemLButtonDown(ItemFromPoint(point)); }
void CItemRowBar::OnLButtonUp(UINT, CPoint point) { OnItemLButtonUp(ItemFromPoint(point)); }
void CItemRowBar::OnLButtonDblClk(UINT, CPoint point) { OnItemDoubleClick(ItemFromPoint(point)); }
void CItemRowBar::OnRButtonDown(UINT, CPoint point) { OnItemRButtonDown(ItemFromPoint(point)); }

void CItemRowBar::OnMouseMove(UINT, CPoint point) {
    // Hover only in the active window, so that a bar in a window behind
    // does not take the mouse.
    HWND active = ::GetActiveWindow();
    if (!active || (active != m_hWnd && !::IsChild(active, m_hWnd))) return;
    OnItemHover(ItemFromPoint(point));
}

void CItemRowBar::EraseBackground(HDC dc, const RECT& rect) {
    ::FillRect(dc, &rect, (HBRUSH)::GetStockObject(LTGRAY_BRUSH));
}

void CItemRowBar::PaintItems(HDC dc, const RECT& rect) {
    RECT overlap;
    // Items outside the area being painted are skipped; the two lines at the bottom are drawn
    // after them and so lie on top.
    for (CBarItem* item : m_items)
        if (::IntersectRect(&overlap, &item->m_rect, &rect)) item->Draw(dc);
    CRect client;
    GetClientRect(&client);
    COLORREF menu = ::GetSysColor(COLOR_MENU);
    // A white menu colour is replaced by a middle grey, so the upper line is not drawn white.
    if (menu == RGB(255, 255, 255)) menu = RGB(0x80, 0x80, 0x80);
    HPEN grey = ::CreatePen(PS_SOLID, 1, menu);
    HGDIOBJ old = ::SelectObject(dc, grey);
    ::MoveToEx(dc, client.left, client.bottom - 2, nullptr);
    ::LineTo(dc, client.right, client.bottom - 2);
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::MoveToEx(dc, client.left, client.bottom - 1, nullptr);
    ::LineTo(dc, client.right, client.bottom - 1);
    ::SelectObject(dc, old);
    ::DeleteObject(grey);
}

void CItemRowBar::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    theAppPalette.Realize(dc);
    HGDIOBJ oldFont = m_font ? ::SelectObject(dc, m_font) : nullptr;
    // OnEraseBkgnd leaves the background alone, so it is filled here, just before the items and in
    // the same pass, which avoids flicker.
    EraseBackground(dc, ps.rcPaint);
    PaintItems(dc, ps.rcPaint);
    if (oldFont) ::SelectObject(dc, oldFont);
    theAppPalette.Restore(dc);
    ::EndPaint(m_hWnd, &ps);
}

void CItemRowBar::OnSize(UINT, int cx, int cy) { OnSizeChanged(cx, cy); }

LRESULT CItemRowBar::OnCancelMode(WPARAM, LPARAM) {
    CancelHover();
    return Default();
}

LRESULT CItemRowBar::OnIdleUpdate(WPARAM disableIfNoHandler, LPARAM) {
    HWND top = ::GetAncestor(m_hWnd, GA_ROOT);
    // Capture held while another top window is active would leave an item hovered, so the hover
    // ends here.
    if (::GetCapture() == m_hWnd && ::GetActiveWindow() != top) CancelHover();
    if (m_pending) {
        const UINT flag = m_pending & PendingShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
        // Cleared before the window changes, so that a request made during the change is kept for
        // the next pass.
        m_pending = 0;
        SetWindowPos(nullptr, 0, 0, 0, 0, flag | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Comes after the pending change, so a bar just shown has its items updated in this same pass
    // and one just hidden is skipped.
    if (IsWindowVisible()) UpdateItems(GetCommandTarget(), (BOOL)disableIfNoHandler);
    return 0;
}

LRESULT CItemRowBar::OnInitialUpdate(WPARAM, LPARAM) { return OnIdleUpdate(TRUE, 0); }

LRESULT CItemRowBar::OnPlaceBar(WPARAM flags, RECT& rect) {
    // Zero tells the stack that a hidden bar takes no room.
    if (!IsWindowVisible()) return 0;
    const int available = rect.right - rect.left;
    const int height = GetBandHeight();
    int width = GetBandWidth();
    int x = rect.left;
    // With 500 available and a bar 120 wide, PlaceRight puts it at 380 from the left edge,
    // PlaceRest widens it to 500, and no flag leaves it 120 at the left. PlaceRight wins when both
    // are set.
    if (flags & PlaceRight)
        x = rect.right - width;
    else if (flags & PlaceRest)
        width = available;
    else if (width >= available)
        width = available;
    SetWindowPos(nullptr, x, rect.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // The rectangle is left as it was; the stack has to subtract the returned size itself.
    return MAKELONG(width, height);
}

LRESULT CItemRowBar::OnSizeParent(WPARAM, AFX_SIZEPARENTPARAMS& layout) {
    // A bar held by a pane stack is placed by the stack, not by the frame.
    if (!(m_options & OptFrameLayout) || (m_options & OptNoFrameLayout) || !IsWindowVisible()) return 0;
    const int height = GetBandHeight();
    SetWindowPos(nullptr, 0, 0, layout.rect.right - layout.rect.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Takes the bar's height off the shared rectangle, so the next window laid out starts below: a
    // top of 0 and a height of 24 leave a top of 24.
    layout.rect.top += height;
    return 0;
}
