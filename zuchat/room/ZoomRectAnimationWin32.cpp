/*
 * Flies the outline by drawing straight onto the screen, where a second identical exclusive-or
 * pass erases the first. Setup computes the plan, Start takes the timer, mouse capture, priority
 * and desktop lock, each Tick replaces one outline with the next, and Stop undoes what Start took.
 * The running flight and the block are static, shared by all objects, and a finished flight needs
 * a new Setup before it can start again.
 */
#include "ZoomRectAnimation.h"

#include "RoomServices.h"

CZoomRectAnimation* CZoomRectAnimation::s_running = nullptr;
BOOL CZoomRectAnimation::s_block = FALSE;
void (*CZoomRectAnimation::s_endHandler)(CZoomRectAnimation*) = nullptr;

namespace {

ZoomRect ToZoom(const RECT& r) { return ZoomRect{r.left, r.top, r.right, r.bottom}; }

}  // namespace

CZoomRectAnimation::CZoomRectAnimation()
    : m_pixelsPerStep(DefaultZoomPixelsPerStep(::GetSystemMetrics(SM_CYSCREEN))) {}

// Stop acts only on a running flight; ReleaseBlock covers one that was set up but never started.
CZoomRectAnimation::~CZoomRectAnimation() {
    Stop();
    ReleaseBlock();
    if (m_clip) ::DeleteObject(m_clip);
}

void CZoomRectAnimation::Setup(const RECT& source, const RECT& destination, int sizeDirection, int pixelsPerStep,
                               BOOL block) {
    // A nonzero value also stays in force for later setups that pass zero.
    if (pixelsPerStep) m_pixelsPerStep = pixelsPerStep;
    m_plan = PlanZoom(ToZoom(source), ToZoom(destination), sizeDirection, m_pixelsPerStep);
    if (block) s_block = m_blocks = TRUE;
    m_drawn = 0;
    m_hasLast = FALSE;
    m_prepared = TRUE;
}

int CZoomRectAnimation::SetupAvatarZoom(int direction, const RECT& indicator, const RECT& avatar, CWnd* placeView) {
    if (s_block) return 2;
    if (direction) Setup(indicator, avatar, 1, 0, FALSE);
    else Setup(avatar, indicator, -1, 0, FALSE);
    // Both ends of the flight are repainted at once in the place view, before any outline is drawn
    // over them.
    if (placeView && placeView->m_hWnd) {
        for (const RECT* screen : {&indicator, &avatar}) {
            RECT r = *screen;
            ::MapWindowPoints(nullptr, placeView->m_hWnd, (POINT*)&r, 2);
            ::InvalidateRect(placeView->m_hWnd, &r, TRUE);
        }
        ::UpdateWindow(placeView->m_hWnd);
    }
    return 0;
}

BOOL CZoomRectAnimation::Start(BOOL owned) {
    if (!m_prepared || m_running) return FALSE;
    // One flight at a time: while another flies this one stays on the
    // ground, and a flight that never starts keeps no avatar zoom out.
    if (s_running) {
        ReleaseBlock();
        return FALSE;
    }
    // The timer comes first, so a failure leaves only the block to undo.
    m_timer = AfxSetThreadTimer(1, &CZoomRectAnimation::OnTimer);
    if (!m_timer) {
        ReleaseBlock();
        return FALSE;
    }
    m_owned = owned;
    CRoomServices* services = RoomServices();
    CWnd* main = services ? services->GetMainWindow() : nullptr;
    HWND mainWnd = main && main->m_hWnd ? main->m_hWnd : nullptr;
    // Pending painting has to finish now, because the desktop lock below holds back drawing during
    // the flight.
    if (mainWnd) ::RedrawWindow(mainWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::SetPriorityClass(::GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    // Read before SetCapture replaces it, so Stop can hand the mouse back.
    m_previousCapture = ::GetCapture();
    m_captureWindow = mainWnd;
    if (mainWnd) ::SetCapture(mainWnd);
    ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    ::LockWindowUpdate(::GetDesktopWindow());
    // The main window's area less the visible top-level windows above it.
    if (m_clip) ::DeleteObject(m_clip);
    RECT area = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (mainWnd) ::GetWindowRect(mainWnd, &area);
    m_clip = ::CreateRectRgnIndirect(&area);
    if (mainWnd) {
        // GW_HWNDPREV climbs the z-order from the main window; each visible window met is cut out,
        // so the outline seems to pass behind it.
        for (HWND above = ::GetWindow(mainWnd, GW_HWNDPREV); above; above = ::GetWindow(above, GW_HWNDPREV)) {
            if (!::IsWindowVisible(above)) continue;
            RECT r;
            ::GetWindowRect(above, &r);
            HRGN cut = ::CreateRectRgnIndirect(&r);
            ::CombineRgn(m_clip, m_clip, cut, RGN_DIFF);
            ::DeleteObject(cut);
        }
    }
    m_running = TRUE;
    s_running = this;
    return TRUE;
}

HDC CZoomRectAnimation::OpenScreen() {
    HDC dc = ::CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    // The DC takes a copy of the region, so m_clip stays ours and serves every frame.
    if (dc && m_clip) ::SelectClipRgn(dc, m_clip);
    return dc;
}

void CZoomRectAnimation::DrawOutline(HDC dc, const ZoomRect& z) {
    RECT r = {z.left, z.top, z.right, z.bottom};
    // Up to three nested frames make a thicker line. A rectangle 4 pixels wide gets two, as the
    // third would have no width left.
    for (int i = 0; i < 3; ++i) {
        if (r.right <= r.left || r.bottom <= r.top) break;
        ::DrawFocusRect(dc, &r);
        ::InflateRect(&r, -1, -1);
    }
}

void CALLBACK CZoomRectAnimation::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    // A thread timer's callback carries no object, hence the static pointer.
    if (s_running) s_running->Tick();
}

void CZoomRectAnimation::Tick() {
    if (!m_running) return;
    HDC dc = OpenScreen();
    if (dc) {
        // If no DC could be opened, the step still counts but m_last stays as it was, matching
        // what is on the screen.
        if (m_hasLast) DrawOutline(dc, m_last);
        m_last = ZoomRectAt(m_plan, m_drawn);
        DrawOutline(dc, m_last);
        m_hasLast = TRUE;
        ::DeleteDC(dc);
    }
    // With steps at 2, rectangles 0, 1 and 2 are drawn on three ticks, and the third also ends the
    // flight.
    if (++m_drawn <= m_plan.steps) return;
    Stop();
    // Stop has already cleared the running state, and nothing touches the object after either
    // branch. An object that isn't owned must therefore come from new.
    if (m_owned) {
        if (s_endHandler) s_endHandler(this);
    } else {
        delete this;
    }
}

void CZoomRectAnimation::Stop() {
    if (!m_running) return;
    if (s_running == this) s_running = nullptr;
    AfxKillThreadTimer(m_timer);
    m_timer = 0;
    s_block = m_blocks = FALSE;
    // The last outline goes with the flight.
    if (m_hasLast) {
        // Erasing has to precede both the unlock, after which other windows could paint over the
        // outline, and the deletion of m_clip, which OpenScreen still uses.
        if (HDC dc = OpenScreen()) {
            DrawOutline(dc, m_last);
            ::DeleteDC(dc);
        }
        m_hasLast = FALSE;
    }
    ::LockWindowUpdate(nullptr);
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    // Capture is released only if it is still the one Start took, and returned only to a window
    // that still exists.
    if (m_captureWindow && ::GetCapture() == m_captureWindow) ::ReleaseCapture();
    if (m_previousCapture && ::IsWindow(m_previousCapture)) ::SetCapture(m_previousCapture);
    m_previousCapture = m_captureWindow = nullptr;
    if (m_clip) {
        ::DeleteObject(m_clip);
        m_clip = nullptr;
    }
    ::SetPriorityClass(::GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    m_running = FALSE;
    m_prepared = FALSE;
}

void CZoomRectAnimation::ReleaseBlock() {
    if (!m_blocks) return;
    m_blocks = FALSE;
    // A blocking flight still in the air keeps its block.
    s_block = s_running && s_running->m_blocks;
}
