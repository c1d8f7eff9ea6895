/*
 * Wraps the common status bar control and routes its texts through WM_SETTEXT: SetText settles the
 * default and the timer, then OnSetText puts either the text or the default in the pane and
 * records it in m_shown. One timer id serves both the fall-back delay and the marquee, so
 * m_marquee decides what a tick means, and a running marquee is stopped before a new text is set
 * up. The marquee is painted straight onto the pane, outside the control's own text.
 */
#include "ZuStatusBar.h"

#include <cstring>
#include <string>

#include <commctrl.h>

namespace {
// The framework's idle prompt, shown as the default text instead.
const UINT kIdlePromptId = 57345;
}

BEGIN_MESSAGE_MAP(CZuStatusBar, CWnd)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

BOOL CZuStatusBar::Create(CWnd* parent) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    if (!CreateEx(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, parent->m_hWnd,
                  (HMENU)(UINT_PTR)AFX_IDW_STATUS_BAR))
        return FALSE;
    // A right edge of -1 makes the single part reach the window's right border at any width.
    int right = -1;
    ::SendMessageA(m_hWnd, SB_SETPARTS, 1, (LPARAM)&right);
    return TRUE;
}

int CZuStatusBar::GetHeight() const {
    if (!m_hWnd || !IsWindowVisible()) return 0;
    CRect r;
    GetWindowRect(&r);
    return r.Height();
}

// Empty or null text starts no timer and leaves the default as it is; OnSetText then shows that
// default. For a temporary text newDefault replaces the default at once but becomes visible when
// the timer runs out; for a permanent text it is ignored.
void CZuStatusBar::SetText(LPCSTR text, BOOL permanent, LPCSTR newDefault) {
    StopMarquee();
    if (m_timer) {
        KillTimer(TimerId);
        m_timer = 0;
    }
    CString shown = text ? text : "";
    if (!shown.IsEmpty()) {
        if (permanent) {
            m_default = shown;
        } else {
            m_timer = SetTimer(TimerId, FallBackMs);
            if (newDefault && *newDefault) m_default = newDefault;
        }
    }
    SetWindowText(shown);
}

void CZuStatusBar::SetTextById(UINT id, BOOL permanent) {
    CString text;
    text.LoadString(id);
    SetText(text, permanent);
}

LRESULT CZuStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    StopMarquee();
    CString text = lParam ? (LPCSTR)lParam : "";
    // Some pages send this placeholder as their status text.
    if (text.CompareNoCase("bla") == 0) return TRUE;
    CString idle;
    idle.LoadString(kIdlePromptId);
    m_shown = text;
    // Empty text is the signal to fall back: OnTimer sends it when a temporary text expires.
    if (text.IsEmpty() || (!idle.IsEmpty() && text == idle)) m_shown = m_default;
    LRESULT result = DefWindowProc(WM_SETTEXT, 0, (LPARAM)(LPCSTR)m_shown);
    UpdateWindow();
    return result;
}

// Writes m_shown again when the pane holds something else. This is skipped during a marquee,
// because setting the control's text would paint over the scrolling one.
LRESULT CZuStatusBar::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    if (m_marquee) return 0;
    // Texts from pages have any length: the pane is read by its length.
    const unsigned length = LOWORD(::SendMessageA(m_hWnd, SB_GETTEXTLENGTHA, 0, 0));
    std::string current(length + 1, '\0');
    ::SendMessageA(m_hWnd, SB_GETTEXTA, 0, (LPARAM)&current[0]);
    current.resize(std::strlen(current.c_str()));
    if (current != (LPCSTR)m_shown) DefWindowProc(WM_SETTEXT, 0, (LPARAM)(LPCSTR)m_shown);
    return 0;
}

void CZuStatusBar::OnTimer(UINT id) {
    if (id != TimerId) {
        Default();
        return;
    }
    if (m_marquee) {
        DrawMarquee();
        return;
    }
    KillTimer(TimerId);
    m_timer = 0;
    SetWindowText("");
}

void CZuStatusBar::OnDestroy() {
    if (m_timer) KillTimer(TimerId);
    m_timer = 0;
    Default();
}

void CZuStatusBar::SetTextAndValue(LPCSTR text, COLORREF colour) {
    if (!text || !*text) return;
    if (m_timer) KillTimer(TimerId);
    m_default.Empty();
    // Has to come before m_marquee is set: the call passes through OnSetText, which would stop the
    // new marquee at once.
    SetWindowText("");
    m_marqueeText = text;
    m_marqueeColour = colour;
    m_marqueeOffset = 0;
    CClientDC dc(this);
    HGDIOBJ old = ::SelectObject(dc.m_hDC, MarqueeFont());
    SIZE size{};
    ::GetTextExtentPoint32A(dc.m_hDC, text, (int)strlen(text), &size);
    ::SelectObject(dc.m_hDC, old);
    m_marqueeWidth = size.cx;
    CRect pane;
    ::SendMessageA(m_hWnd, SB_GETRECT, 0, (LPARAM)&pane);
    pane.InflateRect(-2, -2);
    ::FillRect(dc.m_hDC, &pane, ::GetSysColorBrush(COLOR_BTNFACE));
    m_marquee = TRUE;
    m_timer = SetTimer(TimerId, 1);
}

HFONT CZuStatusBar::MarqueeFont() const {
    return m_appFont ? m_appFont : (HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0);
}

void CZuStatusBar::DrawMarquee() {
    CRect pane;
    ::SendMessageA(m_hWnd, SB_GETRECT, 0, (LPARAM)&pane);
    CRect clip = pane;
    clip.InflateRect(-1, -1);
    m_marqueeOffset += 2;
    // At offset 0 the text starts at the pane's right edge. With a pane of 400 pixels and a text
    // of 100 it has just left on the other side at 500, and the next step, 502, starts it over.
    if (m_marqueeOffset > m_marqueeWidth + pane.Width()) m_marqueeOffset = 0;
    CClientDC dc(this);
    HRGN region = ::CreateRectRgnIndirect(&clip);
    ::SelectClipRgn(dc.m_hDC, region);
    HGDIOBJ old = ::SelectObject(dc.m_hDC, MarqueeFont());
    ::SetTextColor(dc.m_hDC, m_marqueeColour);
    ::SetBkColor(dc.m_hDC, ::GetSysColor(COLOR_BTNFACE));
    int x = pane.right - m_marqueeOffset;
    SIZE size{};
    ::GetTextExtentPoint32A(dc.m_hDC, m_marqueeText, m_marqueeText.GetLength(), &size);
    int y = pane.top + (pane.Height() - size.cy) / 2;
    CRect textRect(x, pane.top, x + size.cx, pane.bottom);
    ::ExtTextOutA(dc.m_hDC, x, y, ETO_OPAQUE, &textRect, m_marqueeText, m_marqueeText.GetLength(), nullptr);
    CRect rest(x + size.cx, pane.top, pane.right, pane.bottom);
    if (rest.left < rest.right) ::FillRect(dc.m_hDC, &rest, ::GetSysColorBrush(COLOR_BTNFACE));
    ::SelectObject(dc.m_hDC, old);
    ::SelectClipRgn(dc.m_hDC, nullptr);
    ::DeleteObject(region);
}

// Leaves the marquee's text standing in the pane as ordinary text. Clearing the flag makes a
// second call, such as the one from OnSetText after SetText, return without effect.
void CZuStatusBar::StopMarquee() {
    if (!m_marquee) return;
    m_marquee = FALSE;
    KillTimer(TimerId);
    m_timer = 0;
    CString text = m_marqueeText;
    m_shown = text;
    DefWindowProc(WM_SETTEXT, 0, (LPARAM)(LPCSTR)text);
}
