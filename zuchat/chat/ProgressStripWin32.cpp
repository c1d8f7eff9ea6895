/*
 * Paints the load progress in a small child window: SetPos stores the percent and repaints, and
 * OnPaint draws either a framed bar or a blank strip.
 */
#include "ProgressStrip.h"

BEGIN_MESSAGE_MAP(CProgressStrip, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CProgressStrip::~CProgressStrip() {
    if (m_hWnd) DestroyWindow();
}

BOOL CProgressStrip::Create(CWnd* owner) {
    LPCSTR cls = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    // Made once, so that a second Create does not attach another brush to m_fill.
    if (!m_fill.m_hObject) m_fill.CreateSolidBrush(RGB(0, 0, 255));
    // The strip has no size until CenterIn places it.
    const RECT none = {0, 0, 0, 0};
    return CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, none, owner, 1);
}

void CProgressStrip::CenterIn(int left, int right) {
    // Between 100 and 500 the strip starts at 100 + (400 - 200) / 2 = 200.
    if (m_hWnd) MoveWindow(left + (right - left - Width) / 2, 5, Width, Height);
}

void CProgressStrip::SetPos(unsigned percent) {
    m_percent = percent;
    // RDW_UPDATENOW paints before the call returns, without waiting for the message loop.
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

void CProgressStrip::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    if (m_percent > 0 && m_percent < 100) {
        // 45 percent fills 90 pixels.
        CRect done(0, 0, (int)(2 * m_percent), client.bottom);
        ::FillRect(dc, &done, (HBRUSH)m_fill.m_hObject);
        ::FrameRect(dc, &done, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    } else {
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    }
    ::EndPaint(m_hWnd, &ps);
}
