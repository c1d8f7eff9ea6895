/*
 * Loads a picture strip, makes a child window the size of one frame and paints the chosen frame
 * from it. Create goes through CreateIndicator, which must load the strip before making the window
 * because the window's size comes from it. SetFrame stores the frame number and forces a repaint,
 * which reaches PaintFrame through OnPaint.
 */
#include "IndicatorWnd.h"

#include "AppPalette.h"
#include "AppWindowList.h"

namespace {
const UINT kIndicatorTitleId = 536;  // "INDICATION"
}

BEGIN_MESSAGE_MAP(CIndicatorWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CIndicatorWnd::CIndicatorWnd() : m_strip(1) {}

CIndicatorWnd::~CIndicatorWnd() {
    // m_listed is set by this class's own JoinWindowList, so a derived class that overrides it
    // without setting the flag must also leave its own list itself.
    if (m_listed) ZuRemoveAppWindow(this);
    if (m_hWnd) DestroyWindow();
}

BOOL CIndicatorWnd::Create(CWnd* parent, int x, int y, UINT bitmapId, int frameCount, UINT controlId) {
    return CreateIndicator(parent, x, y, bitmapId, frameCount, controlId, CS_VREDRAW | CS_HREDRAW, FALSE);
}

BOOL CIndicatorWnd::CreateIndicator(CWnd* parent, int x, int y, UINT bitmapId, int frameCount, UINT controlId,
                                    UINT classStyle, BOOL requireBitmap) {
    m_frameCount = frameCount > 0 ? frameCount : 1;
    m_hasBitmap = m_strip.LoadResource(AfxGetResourceHandle(), bitmapId) ? TRUE : FALSE;
    if (requireBitmap && !m_hasBitmap) return FALSE;
    // Whole pixels only: a strip 100 wide with 3 frames gives 33 for each, and the last column is
    // not shown.
    m_frameWidth = m_hasBitmap ? m_strip.GetWidth() / m_frameCount : 0;
    m_frameHeight = m_hasBitmap ? m_strip.GetHeight() : 0;
    LPCSTR cls = AfxRegisterWndClass(classStyle, nullptr, (HBRUSH)::GetStockObject(GRAY_BRUSH), nullptr);
    CString title;
    title.LoadString(kIndicatorTitleId);
    if (!CreateEx(0, cls, title, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y, m_frameWidth, m_frameHeight,
                  parent->m_hWnd, (HMENU)(UINT_PTR)controlId))
        return FALSE;
    JoinWindowList();
    return TRUE;
}

void CIndicatorWnd::JoinWindowList() {
    ZuAddAppWindow(this);
    m_listed = TRUE;
}

void CIndicatorWnd::SetFrame(unsigned frame) {
    if (frame == (unsigned)m_frame) return;
    // With 4 frames, a request for 9 stores 3. A negative number arrives as a huge unsigned one
    // and so also picks the last frame.
    m_frame = (int)(frame < (unsigned)m_frameCount ? frame : (unsigned)m_frameCount - 1);
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

CSize CIndicatorWnd::GetBitmapSize() const {
    return m_hasBitmap ? CSize(m_strip.GetWidth(), m_strip.GetHeight()) : CSize(0, 0);
}

void CIndicatorWnd::PaintFrame(HDC dc, int frame) {
    if (!m_hasBitmap) return;
    HDC memory = ::CreateCompatibleDC(dc);
    // Made from the window's dc, because a new memory dc holds a one-colour bitmap and a bitmap
    // compatible with that would lose the colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, m_strip.GetWidth(), m_frameHeight);
    // The old bitmap is kept to be selected back at the end, since a bitmap still selected into a
    // dc cannot be deleted.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    theAppPalette.Realize(memory);
    RECT all = {0, 0, m_strip.GetWidth(), m_frameHeight};
    m_strip.Draw(memory, all);
    theAppPalette.Restore(memory);
    theAppPalette.Realize(dc);
    ::BitBlt(dc, 0, 0, m_frameWidth, m_frameHeight, memory, m_frameWidth * frame, 0, SRCCOPY);
    theAppPalette.Restore(dc);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

void CIndicatorWnd::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    PaintFrame(dc, m_frame);
    ::EndPaint(m_hWnd, &ps);
}
