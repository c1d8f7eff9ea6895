/*
 * Paints the banner windows and times how long a server picture stays up. The pictures, the timer
 * and the first-window pointer are shared by the whole file, so one window's UpdateBanner changes
 * what each banner draws and the others only need a repaint. When the timer fires, it reaches the
 * service through the first window and calls Reset, which leads back into UpdateBanner and
 * restores the default picture.
 */
#include "Promo.h"

#include "AppPalette.h"
#include "Dib.h"
#include "PwResourceIds.h"

BEGIN_MESSAGE_MAP(CPromoBannerWnd, CPromoDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Shared by every banner window of the program.
CDib* g_framePicture = nullptr;
CDib* g_defaultPicture = nullptr;
CDib* g_currentPicture = nullptr;
UINT_PTR g_displayTimer = 0;
CPromoBannerWnd* g_firstWindow = nullptr;
bool g_picturesLoaded = false;

// The current picture starts as a copy of the default, so a banner that paints before any
// broadcast already has something to draw.
bool LoadPictures() {
    if (g_picturesLoaded) return true;
    HMODULE resources = AfxGetResourceHandle();
    g_framePicture = new CDib(0);
    g_defaultPicture = new CDib(0);
    g_currentPicture = new CDib(0);
    if (!g_framePicture->LoadResource(resources, IDB_PW_BANNER_FRAME) ||
        !g_defaultPicture->LoadResource(resources, IDB_PW_BANNER_DEFAULT))
        return false;
    *g_currentPicture = *g_defaultPicture;
    g_picturesLoaded = true;
    return true;
}

}  // namespace

CPromoBannerWnd::CPromoBannerWnd() : CPromoDialog(IDD_PW_BANNER) {}

CPromoBannerWnd::~CPromoBannerWnd() {
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
    if (g_firstWindow == this) g_firstWindow = nullptr;
}

int CPromoBannerWnd::CreateBanner(CPromoService* service, CWnd* parent) {
    m_service = service;
    m_parent = parent;
    if (!LoadPictures()) return 0;
    if (!Create(IDD_PW_BANNER, parent)) return 0;
    // The first banner created keeps this place until it is closed or deleted; a later banner does
    // not replace it. OnDisplayTimer depends on it, as a thread timer brings no window of its own.
    if (!g_firstWindow) g_firstWindow = this;
    m_cursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    m_linkCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    TakeRectangles();
    return 1;
}

void CPromoBannerWnd::TakeRectangles() {
    GetClientRect(&m_client);
    m_inner = m_client;
    // One pixel on each side stays for the frame picture: a client area of 100 by 50 leaves an
    // inner picture from 1,1 to 99,49.
    m_inner.DeflateRect(1, 1);
}

void CPromoBannerWnd::StopTimer() {
    if (g_displayTimer) AfxKillThreadTimer(g_displayTimer);
    g_displayTimer = 0;
}

void CPromoBannerWnd::CloseBanner() {
    if (g_firstWindow == this) StopTimer();
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

int CPromoBannerWnd::MoveBanner(int, int, int, int) {
    // Every caller's rectangle becomes the top left corner of the parent.
    SetWindowPos(nullptr, 0, 0, Width, Height, SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    TakeRectangles();
    return 1;
}

void CPromoBannerWnd::RepaintBanner() {
    // Nothing is erased because OnPaint draws over the old content; OnEraseBkgnd returns TRUE for
    // the same reason, which avoids flicker.
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CPromoBannerWnd::ShowBanner(int show) {
    if (m_hWnd) ShowWindow(show ? SW_SHOW : SW_HIDE);
}

int CPromoBannerWnd::UpdateBanner() {
    // The old timer goes first, or the display time of the previous picture would cut the new one
    // short.
    StopTimer();
    if (!m_service || !g_currentPicture) return 0;
    if (m_service->HasServerBanner()) {
        if (m_service->GetPictureLength() > 0) {
            // A picture that cannot be read leaves the old one and no timer.
            CDib decoded(0);
            if (!decoded.LoadMemory(m_service->GetPicture(), m_service->GetPictureLength())) return 0;
            *g_currentPicture = decoded;
        }
        // The timer counts in milliseconds, so 30 seconds become 30000. A server banner without
        // picture bytes also gets here: it keeps the current picture and starts a new display
        // time.
        g_displayTimer = AfxSetThreadTimer(UINT(m_service->GetDisplaySeconds()) * 1000u, OnDisplayTimer);
        return 1;
    }
    *g_currentPicture = *g_defaultPicture;
    return 1;
}

void CALLBACK CPromoBannerWnd::OnDisplayTimer(HWND, UINT, UINT_PTR, DWORD) {
    // Windows timers repeat until killed, so this one is ended at its first tick. The id is
    // cleared before Reset, whose UpdateBanner calls StopTimer again.
    if (g_displayTimer) AfxKillThreadTimer(g_displayTimer);
    g_displayTimer = 0;
    if (g_firstWindow && g_firstWindow->m_service) g_firstWindow->m_service->Reset();
}

BOOL CPromoBannerWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CPromoBannerWnd::OnPaint() {
    CPaintDC dc(this);
    HDC hdc = dc.m_hDC;
    theAppPalette.Realize(hdc);
    // The frame is drawn first, since the current picture then covers all of it but the border.
    if (g_framePicture) g_framePicture->Draw(hdc, m_client);
    if (g_currentPicture) g_currentPicture->Draw(hdc, m_inner);
    theAppPalette.Restore(hdc);
}

BOOL CPromoBannerWnd::OnSetCursor(CWnd*, UINT, UINT) {
    POINT p;
    ::GetCursorPos(&p);
    ::ScreenToClient(m_hWnd, &p);
    // GetKeyState sets the high bit while a key is down, so masking the combined value tells
    // whether either button is held.
    bool buttonHeld = (::GetKeyState(VK_LBUTTON) | ::GetKeyState(VK_RBUTTON)) & 0x8000;
    if (m_service && m_service->GetBannerId() && m_client.PtInRect(p) && !buttonHeld) {
        ::SetCursor(m_linkCursor);
        return TRUE;
    }
    ::SetCursor(m_cursor);
    return TRUE;
}

void CPromoBannerWnd::OnLButtonUp(UINT, CPoint point) {
    // A click is only reported; no web page opens.
    if (m_service && m_client.PtInRect(point) && !m_service->GetLinkText().empty()) m_service->ReportClick();
}

void CPromoBannerWnd::OnDestroy() {
    // Only the first window ends the shared timer; closing another banner must not stop the
    // display time of those that remain.
    if (g_firstWindow == this) {
        StopTimer();
        g_firstWindow = nullptr;
    }
    Default();
}
