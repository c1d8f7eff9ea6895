/*
 * Shows the user's chat state as one frame of a picture and turns clicks into a command or a menu
 * for the main window. SetState picks the frame, and the left-click handler reads it back to
 * decide whether a click counts. The application is reached through the shared g_host, which is
 * tested before use, so the picture still works without one.
 */
#include "StateIndicator.h"

#include "AppPalette.h"

namespace {
CStateIndicatorHost* g_host = nullptr;
}  // namespace

void SetStateIndicatorHost(CStateIndicatorHost* host) { g_host = host; }

BEGIN_MESSAGE_MAP(CStateIndicator, CIndicatorWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CStateIndicator::CStateIndicator(UINT menuId) : m_menuId(menuId) {}

CStateIndicator::~CStateIndicator() {
    if (m_menu) ::DestroyMenu(m_menu);
    // Leaves the host's list before the window is destroyed, so the list does not keep a dying
    // window.
    if (g_host && m_listed) g_host->RemoveWindow(this);
    m_listed = FALSE;
    if (m_hWnd) DestroyWindow();
}

int CStateIndicator::Create(CWnd* parent, UINT bitmapId, int frameCount) {
    m_bitmapId = bitmapId;
    if (!CreateIndicator(parent, 0, 0, bitmapId, frameCount, 0, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, TRUE))
        return -1;
    m_parent = parent;
    if (!m_menuId) return 0;
    m_menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_menuId));
    // The window already exists when the menu fails to load; the destructor destroys it.
    return m_menu ? 1 : -1;
}

void CStateIndicator::JoinWindowList() {
    if (!g_host) return;
    g_host->AddWindow(this);
    m_listed = TRUE;
}

void CStateIndicator::SetState(int state) {
    if (state == HidingPeople) {
        // The resource library has no text of this id, so the bar is cleared.
        CString text;
        text.LoadString((UINT)state);
        if (g_host) g_host->SetStatusText(text);
        // Returns before m_frame is touched, so the picture keeps showing the previous state.
        return;
    }
    if (state == Participating) {
        if (m_frame != Participating) {
            CWnd* main = g_host ? g_host->GetMainWindow() : nullptr;
            // Posted rather than sent, so the commands run from the message loop after this call,
            // and just on a change into this state.
            if (main && main->m_hWnd) main->PostMessage(WM_ZU_RUN_DDE_COMMANDS);
        }
        // The host has the last word: without its confirmation the picture shows Observing.
        if (!g_host || !g_host->IsInChatRoom()) state = Observing;
    }
    if (g_host) g_host->ShowStateText(state);
    if (state < 0) state = 0;
    // The host got the unclamped state above; the picture is limited to the strip. With 4 frames,
    // state 5 shows frame 3.
    m_frame = state < m_frameCount ? state : m_frameCount - 1;
    if (m_hWnd) RedrawWindow();
}

void CStateIndicator::ShowFrameOnce(int frame) {
    if (!m_hWnd) return;
    HDC dc = ::GetDC(m_hWnd);
    // m_frame is not changed, so the next repaint brings the real state back.
    PaintFrame(dc, frame < m_frameCount ? frame : m_frameCount - 1);
    ::ReleaseDC(m_hWnd, dc);
}

void CStateIndicator::Reposition(int areaX, int areaY) {
    // Reverses the offset in CSpyWnd::OnSize: an area top of 109 with a frame 44 high gives 109 -
    // 65 - 44 = 0.
    SetWindowPos(nullptr, areaX, areaY - 65 - m_frameHeight, m_frameWidth, m_frameHeight,
                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CStateIndicator::OnLButtonDown(UINT, CPoint) {
    if (g_host && g_host->IsModal()) return;
    if ((m_frame == Participating || m_frame == Observing) && g_host && g_host->CanToggleRoom()) {
        CWnd* main = g_host->GetMainWindow();
        if (main && main->m_hWnd) main->SendMessage(WM_COMMAND, EnterLeaveCommand);
    }
}

void CStateIndicator::OnRButtonDown(UINT, CPoint) {
    if ((g_host && g_host->IsModal()) || !m_menu) return;
    HMENU popup = ::GetSubMenu(m_menu, 0);
    if (!popup) return;
    CRect r;
    GetWindowRect(&r);
    CWnd* main = g_host ? g_host->GetMainWindow() : nullptr;
    // Opens below the indicator; its commands go to the main window, or to the indicator itself
    // without one.
    AfxTrackPopupMenu(popup, TPM_RIGHTBUTTON, r.left, r.bottom, main && main->m_hWnd ? main->m_hWnd : m_hWnd, nullptr);
}
