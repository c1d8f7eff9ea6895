/*
 * Draws the presence picture and turns mouse movement and clicks on it into a name bubble, a
 * sign-on or the presence menu. While the bubble is up the window holds the mouse capture, and the
 * two flags must be cleared together when either a move or a click ends it. Menu choices return to
 * this window as commands and are passed on to the main frame, which is looked up at each use and
 * may be missing.
 */
#include "StatusIndicator.h"

#include "MainFrame.h"
#include "PwResourceIds.h"
#include "PwStrings.h"

namespace {
// The bubble opens for x from 0 to 19 and closes again from 20 on.
const int kBubbleZone = 20;
// Indexed by presence mode, so the order matters: 2 picks the hidden picture and 3 the offline
// one.
const UINT kPictures[] = {IDB_PW_ACTIVE, IDB_PW_AWAY, IDB_PW_HIDDEN, IDB_PW_OFFLINE};
}  // namespace

IMPLEMENT_DYNAMIC(CStatusIndicator, CWnd)

BEGIN_MESSAGE_MAP(CStatusIndicator, CWnd)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_COMMAND(ID_PW_ACTIVE, OnPresenceActive)
    ON_COMMAND(ID_PW_AWAY, OnPresenceAway)
    ON_COMMAND(ID_PW_HIDDEN, OnPresenceHidden)
    ON_COMMAND(ID_PW_RECONNECT_INDICATOR, OnReconnect)
    ON_COMMAND(ID_PW_SIGN_IN, OnSignIn)
END_MESSAGE_MAP()

CStatusIndicator::~CStatusIndicator() {
    // The capture is released only if this window still has it, as another window may have taken
    // it since.
    if (m_captured && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (m_bitmap) ::DeleteObject(m_bitmap);
}

BOOL CStatusIndicator::LoadPicture(UINT id) {
    HBITMAP bitmap = (HBITMAP)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0);
    // The old bitmap is deleted only once the new one has loaded, so a failed load keeps the
    // former picture and its size.
    if (!bitmap) return FALSE;
    if (m_bitmap) ::DeleteObject(m_bitmap);
    m_bitmap = bitmap;
    BITMAP info;
    ::GetObjectA(m_bitmap, sizeof info, &info);
    m_size = CSize(info.bmWidth, info.bmHeight);
    return TRUE;
}

BOOL CStatusIndicator::Create(CWnd* parent) {
    // Loading the picture first makes GetWidth and GetHeight usable for layout as soon as the
    // window exists. The window itself is created with no size.
    LoadPicture(IDB_PW_OFFLINE);
    return CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512))), "",
                    WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent->m_hWnd, nullptr);
}

void CStatusIndicator::SetState(int mode) {
    if (mode >= 0 && mode <= 3) {
        m_state = mode;
        LoadPicture(kPictures[mode]);
    }
    if (m_hWnd) Invalidate(FALSE);
}

void CStatusIndicator::OnPaint() {
    CPaintDC dc(this);
    if (!m_bitmap) return;
    HDC memory = ::CreateCompatibleDC(dc.m_hDC);
    HGDIOBJ old = ::SelectObject(memory, m_bitmap);
    ::BitBlt(dc.m_hDC, 0, 0, m_size.cx, m_size.cy, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

void CStatusIndicator::HideBubble() {
    if (CMainFrame* frame = GetMainFrame()) frame->HideBubble();
    m_bubbleShown = false;
}

void CStatusIndicator::OnMouseMove(UINT flags, CPoint at) {
    CMainFrame* frame = GetMainFrame();
    if (!frame) return;
    if (!m_bubbleShown) {
        if (at.x >= kBubbleZone) return;
        std::string text = std::string(frame->IsConnected() ? "Connected to " : "Disconnected from ") +
                           PwLoadString(IDS_PW_APP_NAME);
        CRect r;
        GetWindowRect(&r);
        frame->ShowBubble(r.left, r.bottom, text.c_str());
        ::SetCapture(m_hWnd);
        // The capture keeps mouse moves coming after the pointer has left the window. Without it
        // no further move would arrive and the bubble would stay up.
        m_captured = true;
        m_bubbleShown = true;
        return;
    }
    POINT screen = at;
    ::ClientToScreen(m_hWnd, &screen);
    // Both tests are needed under capture: x = 25 leaves the zone inside the window, while x = -3
    // passes the zone test and is caught only because another window lies under the pointer.
    if (::WindowFromPoint(screen) != m_hWnd || at.x >= kBubbleZone) {
        if (m_captured) ::ReleaseCapture();
        m_captured = false;
        HideBubble();
    }
}

void CStatusIndicator::OnLButtonDown(UINT flags, CPoint at) {
    // The bubble and the capture end before the menu opens, because the menu needs the mouse for
    // itself.
    if (m_bubbleShown) {
        if (m_captured) ::ReleaseCapture();
        m_captured = false;
        HideBubble();
    }
    CMainFrame* frame = GetMainFrame();
    if (!frame || !m_bitmap) return;
    // Without a connection there is no presence to choose, so the click starts a sign-on instead.
    if (!frame->IsConnected()) {
        frame->SignOnStored(0);
        return;
    }
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_PW_VISIBLE));
    if (!menu) return;
    HMENU popup = ::GetSubMenu(menu, 0);
    int mode = frame->GetChosenMode();
    // Only modes 0 to 2 have a menu item; with any other mode the menu opens unmarked. Mode 1
    // marks Away and clears the rest of the range.
    if (popup && mode >= 0 && mode <= 2)
        ::CheckMenuRadioItem(popup, ID_PW_ACTIVE, ID_PW_HIDDEN, mode == 0 ? ID_PW_ACTIVE : mode == 1 ? ID_PW_AWAY : ID_PW_HIDDEN,
                             MF_BYCOMMAND);
    POINT screen = at;
    ::ClientToScreen(m_hWnd, &screen);
    // Naming this window as the menu's owner brings the chosen command to the message map above.
    // Destroying the menu afterwards also destroys the popup.
    if (popup) AfxTrackPopupMenu(popup, TPM_LEFTBUTTON, screen.x, screen.y, m_hWnd, nullptr);
    ::DestroyMenu(menu);
}

void CStatusIndicator::OnPresenceActive() {
    if (CMainFrame* frame = GetMainFrame()) frame->SetActiveMode();
}

void CStatusIndicator::OnPresenceAway() {
    if (CMainFrame* frame = GetMainFrame()) frame->SetAwayMode();
}

void CStatusIndicator::OnPresenceHidden() {
    if (CMainFrame* frame = GetMainFrame()) frame->SetHiddenMode();
}

void CStatusIndicator::OnReconnect() {
    if (CMainFrame* frame = GetMainFrame()) frame->SignOnStored(0);
}

void CStatusIndicator::OnSignIn() {
    if (CMainFrame* frame = GetMainFrame()) frame->StartNormal(1);
}
