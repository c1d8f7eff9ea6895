/*
 * Keeps a pane covered with a tiled picture and has its tab row laid out again on each resize. The
 * frame is in the application's window list from construction to destruction, and its background
 * is drawn entirely in OnPaint.
 */
#include "ChatFrame.h"

#include "AppPalette.h"
#include "AppWindowList.h"
#include "ChatTabRow.h"

IMPLEMENT_DYNCREATE(CChatFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CChatFrame, CFrameWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CChatFrame::CChatFrame() : m_background(1) {
    m_background.LoadResource(AfxGetResourceHandle(), BackgroundBitmapId);
    // Redrawn with every window of the application when the palette changes.
    ZuAddAppWindow(this);
}

CChatFrame::~CChatFrame() { ZuRemoveAppWindow(this); }

BOOL CChatFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext*) { return TRUE; }

void CChatFrame::OnSize(UINT type, int cx, int cy) {
    CFrameWnd::OnSize(type, cx, cy);
    // A resize can arrive before SetTabRow has been called.
    if (m_tabRow) m_tabRow->RecalcLayout();
}

BOOL CChatFrame::OnEraseBkgnd(CDC*) {
    // The paint covers the whole client area.
    return TRUE;
}

void CChatFrame::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    theAppPalette.Realize(dc);
    // Plain button colour fills the pane when the picture cannot be drawn, since nothing was
    // erased beforehand.
    if (!m_background.DrawTiled(dc, client)) ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    theAppPalette.Restore(dc);
    ::EndPaint(m_hWnd, &ps);
}
