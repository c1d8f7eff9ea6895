#include "ZuWnd.h"

#include <cstdlib>

#include "AppPalette.h"
#include "AppWindowList.h"
#include "BalloonManager.h"
#include "BalloonRules.h"
#include "Dib.h"
#include "NameBubble.h"
#include "RoomServices.h"

namespace {

const UINT_PTR kFlashTimerId = 1;
const int kDragThreshold = 3;
// Drag cursors of the resource library by drop kind.
const UINT kDropCursors[4] = {262, 261, 260, 442};

CNameBubble* Bubble() {
    CRoomServices* services = RoomServices();
    return services ? services->GetNameBubble() : nullptr;
}

}  // namespace

// -- the outline ------------------------------------------------------------------------

void CDragOutline::Draw() const {
    HDC dc = ::CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (!dc) return;
    RECT r = m_rect;
    for (int i = 0; i < 3; ++i) {
        ::DrawFocusRect(dc, &r);
        ::InflateRect(&r, -1, -1);
    }
    ::DeleteDC(dc);
}

// -- the tracker -------------------------------------------------------------------------

CDragTracker::CDragTracker(CZuWnd* owner) : m_owner(owner) {}

CDragTracker::~CDragTracker() {
    // Every path out of a drag restores capture, priority and drawing.
    if (m_dragging || m_desktopLocked || m_outline) Stop();
}

bool CDragTracker::OwnerExists() const { return m_owner && m_owner->m_hWnd && ::IsWindow(m_owner->m_hWnd); }

void CDragTracker::Start(CPoint point) {
    if (!OwnerExists()) return;
    // The cursors are loaded when a drag first needs them: every member's
    // window has a tracker, and a crowd would pay for them all on arrival.
    if (!m_noCursor) {
        m_noCursor = ::LoadCursor(nullptr, IDC_NO);
        for (int i = 0; i < 4; ++i)
            m_kindCursors[i] = ::LoadCursorA(ZuMediaResourceModule(), MAKEINTRESOURCEA(kDropCursors[i]));
    }
    m_press = point;
    ::SetCapture(m_owner->m_hWnd);
    m_captured = true;
    CWnd* dragged = m_owner->GetDragWindow();
    if (!dragged || !dragged->m_hWnd) dragged = m_owner;
    ::GetWindowRect(dragged->m_hWnd, &m_dragRect);
    m_dragging = true;
    m_insideThreshold = true;
    m_lastCursor = nullptr;
    if (CRoomServices* services = RoomServices())
        if (CWnd* view = services->GetPlaceView())
            if (view->m_hWnd) view->UpdateWindow();
    m_desktopLocked = ::LockWindowUpdate(::GetDesktopWindow()) != FALSE;
    ::SetPriorityClass(::GetCurrentProcess(), HIGH_PRIORITY_CLASS);
}

void CDragTracker::EraseOutline() {
    if (!m_outline) return;
    m_outline->Draw();
    delete m_outline;
    m_outline = nullptr;
}

void CDragTracker::Move(CPoint point) {
    if (!m_dragging || !OwnerExists()) return;
    if (m_insideThreshold) {
        if (std::abs(point.x - m_press.x) < kDragThreshold && std::abs(point.y - m_press.y) < kDragThreshold) return;
        m_insideThreshold = false;
    }
    EraseOutline();
    POINT screen = {point.x, point.y};
    ::ClientToScreen(m_owner->m_hWnd, &screen);
    int kind = 0;
    if (m_owner->CanDropAt(screen.x, screen.y, &kind)) {
        HCURSOR cursor = kind >= 0 && kind < 4 ? m_kindCursors[kind] : ::LoadCursor(nullptr, IDC_ARROW);
        if (!cursor) cursor = ::LoadCursor(nullptr, IDC_ARROW);
        if (cursor != m_lastCursor) {
            ::SetCursor(cursor);
            m_lastCursor = cursor;
        }
        RECT r = {screen.x, screen.y, screen.x + (m_dragRect.right - m_dragRect.left),
                  screen.y + (m_dragRect.bottom - m_dragRect.top)};
        m_outline = new CDragOutline(r);
        m_outline->Draw();
    } else {
        ::SetCursor(m_noCursor);
        m_lastCursor = nullptr;
    }
}

void CDragTracker::Drop(CPoint point) {
    Stop();
    if (!OwnerExists()) return;
    POINT screen = {point.x, point.y};
    ::ClientToScreen(m_owner->m_hWnd, &screen);
    int kind = 0;
    // The owner may be deleted by its drop (a move that re-creates it): the
    // press point is read first.
    CPoint press = m_press;
    if (m_owner->CanDropAt(screen.x, screen.y, &kind) && m_owner->DropAt(screen.x, screen.y))
        ::SetCursorPos(screen.x + press.x, screen.y + press.y);
}

void CDragTracker::Stop() {
    m_dragging = false;
    if (m_captured && OwnerExists() && ::GetCapture() == m_owner->m_hWnd) ::ReleaseCapture();
    m_captured = false;
    EraseOutline();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    ::SetPriorityClass(::GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    if (m_desktopLocked) ::LockWindowUpdate(nullptr);
    m_desktopLocked = false;
}

// -- the window ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CZuWnd, CWnd)

BEGIN_MESSAGE_MAP(CZuWnd, CWnd)
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_KILLFOCUS()
    ON_WM_TIMER()
    ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
END_MESSAGE_MAP()

CZuWnd::CZuWnd() : m_tracker(new CDragTracker(this)) { ZuAddAppWindow(this); }

CZuWnd::~CZuWnd() {
    // A drag in progress is ended first, so the desktop lock, the priority
    // and the capture never outlive the window.
    if (m_tracker->IsDragging()) m_tracker->Stop();
    if (m_hoverCapture && m_hWnd && ::IsWindow(m_hWnd) && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (m_bubbleShown)
        if (CNameBubble* bubble = Bubble()) bubble->Hide();
    // No balloon tick may repaint a window that is gone: its balloon goes
    // with it, even when its group or place deleted it without hiding it.
    if (CRoomServices* services = RoomServices())
        if (CBalloonManager* balloons = services->GetBalloonManager()) balloons->Remove(this, TRUE);
    AfxDeleteLater(m_tracker);
    m_tracker = nullptr;
    ZuRemoveAppWindow(this);
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

void CZuWnd::ApplyCursor() {
    if (m_cursor) ::SetCursor(m_cursor);
}

void CZuWnd::ReleaseDrag() {
    if (m_tracker && m_tracker->IsDragging()) m_tracker->Stop();
    if (m_hoverCapture) {
        m_hoverCapture = false;
        if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    }
    if (m_bubbleShown) {
        m_bubbleShown = false;
        if (CNameBubble* bubble = Bubble()) bubble->Hide();
    }
}

void CZuWnd::ShowPopupMenu(int x, int y, UINT flags) {
    if (m_menuId == 0 || !m_hWnd) return;
    HMENU menu = ::LoadMenuA(ZuMediaResourceModule(), MAKEINTRESOURCEA(m_menuId));
    if (!menu) return;
    HMENU popup = ::GetSubMenu(menu, 0);
    if (!popup) {
        ::DestroyMenu(menu);
        return;
    }
    m_openMenu = menu;
    CRect r;
    GetWindowRect(&r);
    int sx = x + r.left, sy = y + r.top;
    PrepareMenu(CMenu::FromHandle(popup), sx, sy);
    // The framework keeps this object until the handler showing the menu
    // has returned, even when it is disposed of meanwhile.
    AfxTrackPopupMenu(popup, flags, sx, sy, m_hWnd, nullptr);
    PopupMenuEnded();
    // Dispose may have destroyed the menu already.
    if (m_openMenu) ::DestroyMenu(m_openMenu);
    m_openMenu = nullptr;
}

void CZuWnd::Dispose() {
    if (m_disposePending) return;
    m_disposePending = true;
    ReleaseDrag();
    if (CRoomServices* services = RoomServices())
        if (CBalloonManager* balloons = services->GetBalloonManager()) balloons->Remove(this, TRUE);
    if (m_openMenu) {
        ParkForMenu();
        HMENU menu = m_openMenu;
        m_openMenu = nullptr;
        ::EndMenu();
        ::DestroyMenu(menu);
    }
    // Freed once no handler of this window, or of one inside it, runs: a
    // handler waiting in a menu, a box or a dialog finds IsClosing() set
    // and an object that is still there.
    AfxDeleteLater(this);
}

void CZuWnd::ParkForMenu() {
    if (!m_openMenu && !m_disposePending) return;
    CRoomServices* services = RoomServices();
    CWnd* main = services ? services->GetMainWindow() : nullptr;
    if (m_hWnd && main && main->m_hWnd) {
        ShowWindow(SW_HIDE);
        ::SetParent(m_hWnd, main->m_hWnd);
    }
}

void CZuWnd::Flash(int count, UINT interval) {
    if (m_flashTimer) KillTimer(m_flashTimer);
    m_flashStep = 0;
    m_flashCount = count;
    m_flashTimer = m_hWnd ? SetTimer(kFlashTimerId, interval) : 0;
}

void CZuWnd::OnTimer(UINT id) {
    int state = FlashStepState(m_flashStep, m_flashCount);
    if (state >= 0) {
        CClientDC dc(this);
        CRect r;
        GetClientRect(&r);
        DrawFlash(&dc, r, state == 1, RoomColour(2));
    } else {
        KillTimer(kFlashTimerId);
        m_flashTimer = 0;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    ++m_flashStep;
}

void CZuWnd::PaintSteps(CDC* dc) {
    CRect r;
    GetClientRect(&r);
    theAppPalette.Realize(dc->m_hDC);
    Draw(dc, r);
    DrawOverlay(dc, r);
    DrawFinal(dc, r);
    theAppPalette.Restore(dc->m_hDC);
}

void CZuWnd::OnPaint() {
    CPaintDC dc(this);
    PaintSteps(&dc);
}

void CZuWnd::OnLButtonDown(UINT flags, CPoint point) {
    SetFocus();
    ReleaseDrag();
    CRoomServices* services = RoomServices();
    if (!services || !services->AcceptsPointer()) return;
    if (m_draggable) m_tracker->Start(point);
    Default();
}

void CZuWnd::OnMouseMove(UINT flags, CPoint point) {
    if (m_disposePending) return;
    if (m_tracker->IsDragging()) {
        m_tracker->Move(point);
        return;
    }
    if (m_hoverCapture) {
        POINT screen = {point.x, point.y};
        ClientToScreen(&screen);
        if (::WindowFromPoint(screen) != m_hWnd) ReleaseDrag();
        return;
    }
    if (m_bubbleShown) return;
    CRect r;
    GetWindowRect(&r);
    m_bubbleAnchor.x = r.left;
    m_bubbleAnchor.y = r.bottom;
    std::string text = GetBubbleText();
    if (CNameBubble* bubble = Bubble()) bubble->ShowText(m_bubbleAnchor.x, m_bubbleAnchor.y, text.c_str());
    m_bubbleShown = true;
    SetCapture();
    m_hoverCapture = true;
}

void CZuWnd::OnLButtonUp(UINT flags, CPoint point) {
    if (m_bubbleShown) return;
    if (m_tracker->IsDragging()) {
        // The drop may dispose of this window (a move that re-parents it).
        m_tracker->Drop(point);
        return;
    }
    Default();
}

void CZuWnd::OnRButtonDown(UINT flags, CPoint point) {
    if (m_tracker->IsDragging()) return;
    CRoomServices* services = RoomServices();
    if (!services || !services->AcceptsPointer()) return;
    ReleaseDrag();
    ShowPopupMenu(point.x, point.y, TPM_RIGHTBUTTON);
}

void CZuWnd::OnKillFocus(CWnd* next) {
    Default();
    ReleaseDrag();
}

LRESULT CZuWnd::OnCancelMode(WPARAM, LPARAM) {
    LRESULT result = Default();
    ReleaseDrag();
    return result;
}
