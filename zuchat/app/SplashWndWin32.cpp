/*
 * Shows the start-up picture in one window at a time, held in g_splash, and keeps it painted while
 * start-up blocks the message loop. ShowSplash sets the pointer, and the window's destruction
 * clears it, whether Close, the timer or something else ended it. EnableSplash has to come before
 * ShowSplash to have an effect.
 */
#include "SplashWnd.h"

#include "AppPalette.h"
#include "ZuChatApp.h"

namespace {
CSplashWnd* g_splash = nullptr;
BOOL g_splashEnabled = TRUE;
const UINT kSplashBitmapId = 272;
const UINT kSplashTimerId = 1;
const DWORD kPumpSliceMs = 50;
}  // namespace

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CSplashWnd::CSplashWnd() : m_picture(1) {}

CSplashWnd::~CSplashWnd() {
    if (g_splash == this) g_splash = nullptr;
}

void CSplashWnd::EnableSplash(BOOL enable) { g_splashEnabled = enable; }

BOOL CSplashWnd::IsShown() { return g_splash != nullptr; }

BOOL CSplashWnd::ShowSplash() {
    if (g_splash) return TRUE;
    if (!g_splashEnabled) return FALSE;
    CSplashWnd* splash = new CSplashWnd;
    if (!splash->m_picture.LoadResource(AfxGetResourceHandle(), kSplashBitmapId)) {
        AfxDeleteLater(splash);
        return FALSE;
    }
    int w = splash->m_picture.GetWidth(), h = splash->m_picture.GetHeight();
    // Centres on the primary screen: a picture 400 wide on a screen of 1024 starts at x = 312.
    int x = (::GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (::GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW));
    if (!splash->CreateEx(0, cls, "", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr)) {
        AfxDeleteLater(splash);
        return FALSE;
    }
    // Set only once the window exists, so a failed attempt never counts as a shown splash.
    g_splash = splash;
    GetZuChatApp()->AddWindow(splash);
    splash->SetTimer(kSplashTimerId, 10000);
    // Paints at once; the message loop may not be running yet to deliver the paint.
    splash->UpdateWindow();
    return TRUE;
}

void CSplashWnd::WaitWhileShown(DWORD ms) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32.
        const DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= ms || !g_splash) return;
        // Above zero here, as elapsed is below ms. The wait is capped by the slice: 120 left waits
        // at most 50, 30 left at most 30.
        const DWORD left = ms - elapsed;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, left < kPumpSliceMs ? left : kPumpSliceMs, QS_ALLINPUT);
        // Messages other programs send are answered inside PeekMessage. Of
        // the queued ones only paints and the splash's own run now: the
        // rest (requests posted to the main window, input) waits for the
        // message loop, once start-up has finished.
        // A message other programs sent may have closed the splash.
        if (!g_splash) return;
        AfxPumpPaintsAndWindow(g_splash->m_hWnd, 64);
    }
}

void CSplashWnd::Close() {
    if (!g_splash) return;
    // Kept in a local because DestroyWindow leads to PostNcDestroy, which clears g_splash.
    CSplashWnd* splash = g_splash;
    GetZuChatApp()->RemoveWindow(splash);
    splash->DestroyWindow();
    if (CWnd* main = AfxGetMainWnd()) main->UpdateWindow();
}

void CSplashWnd::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT r = {0, 0, m_picture.GetWidth(), m_picture.GetHeight()};
    theAppPalette.Realize(dc);
    m_picture.Draw(dc, r);
    theAppPalette.Restore(dc);
    ::EndPaint(m_hWnd, &ps);
}

void CSplashWnd::OnTimer(UINT id) {
    if (id == kSplashTimerId) Close();
}

void CSplashWnd::PostNcDestroy() {
    g_splash = nullptr;
    AfxDeleteLater(this);
}
