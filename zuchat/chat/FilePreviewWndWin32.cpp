/*
 * Paints one picture in a bordered child window and tells the host to remove its balloon when the
 * window is moved, clicked or destroyed. The host pointer is borrowed and used without a test, so
 * the host must outlive the window.
 */
#include "FilePreviewWnd.h"

#include "AppPalette.h"
#include "FileDialogHost.h"

namespace {
const UINT kDefaultAvatarBitmap = 481;
const UINT kTitleId = 531;  // "Preview Logo"
}  // namespace

BEGIN_MESSAGE_MAP(CFilePreviewWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_MOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_MBUTTONDOWN, OnMiddleButton)
END_MESSAGE_MAP()

CFilePreviewWnd::CFilePreviewWnd(CFileDialogHost* host) : m_host(host), m_picture(1) {
    // Loaded before any file, so that a first paint without a LoadPicture call has the default
    // avatar to draw.
    m_picture.LoadResource(ZuMediaResourceModule(), kDefaultAvatarBitmap);
}

CFilePreviewWnd::~CFilePreviewWnd() {
    // Destroyed while this class is still whole, so OnDestroy runs and reaches the host one last
    // time.
    if (m_hWnd) DestroyWindow();
}

BOOL CFilePreviewWnd::Create(int x, int y, int width, int height, CWnd* parent) {
    static LPCSTR windowClass = nullptr;
    // The class is registered on the first call and its name shared by later windows.
    if (!windowClass) windowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW));
    CString title;
    title.LoadString(kTitleId);
    return CreateEx(0, windowClass, title, WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, x, y, width, height,
                    parent ? parent->m_hWnd : nullptr, nullptr);
}

BOOL CFilePreviewWnd::LoadPicture(const std::string& path) {
    if (!m_picture.LoadFile(path.c_str())) return FALSE;
    // Before Create there is nothing to repaint; the first paint then shows the new picture.
    if (m_hWnd) Invalidate();
    return TRUE;
}

void CFilePreviewWnd::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT client;
    GetClientRect(&client);
    m_picture.Draw(dc, client);
    // Drawn after the picture, which would otherwise cover the tail.
    m_host->DrawBalloonTail(this, dc);
    ::EndPaint(m_hWnd, &paint);
}

void CFilePreviewWnd::OnMove(int, int) { m_host->RemoveBalloon(this); }

void CFilePreviewWnd::OnLButtonDown(UINT, CPoint) { m_host->RemoveBalloon(this); }

void CFilePreviewWnd::OnRButtonDown(UINT, CPoint) { m_host->RemoveBalloon(this); }

LRESULT CFilePreviewWnd::OnMiddleButton(WPARAM, LPARAM) {
    m_host->RemoveBalloon(this);
    return 0;
}

void CFilePreviewWnd::OnDestroy() { m_host->RemoveBalloon(this); }
