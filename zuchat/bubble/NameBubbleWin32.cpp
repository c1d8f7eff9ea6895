/*
 * Sizes, places and draws a small tooltip window and times its appearance. ShowText hides the
 * window and sets its text, which runs OnSetText to fit the window to the lines; then it moves the
 * window and either shows it or starts the timer that OnTimer ends. m_showing remembers that the
 * first wait is over: Hide clears it, HideKeepShowing leaves it. Window class, font and line
 * height are shared by all bubbles, and Create has to succeed before any text is shown.
 */
#include "NameBubble.h"

#include <string>
#include <vector>

namespace {

// A font of 8 points cell height, Swiss family, default face.
HFONT MakeBubbleFont() {
    // The height in pixels: on a screen with 96 pixels to the inch, 8 * 96 / 72 is rounded to 11.
    HDC screen = ::GetDC(nullptr);
    int height = ::MulDiv(8, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    LOGFONTA lf = {};
    lf.lfHeight = height;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS | CLIP_LH_ANGLES;
    lf.lfPitchAndFamily = FF_SWISS | DEFAULT_PITCH;
    return ::CreateFontIndirectA(&lf);
}

// Splits at each '\n' and takes null as empty text. The result holds at least one line; "a\n"
// gives "a" and an empty line.
std::vector<std::string> Lines(const char* text) {
    std::vector<std::string> lines;
    std::string all = text ? text : "";
    std::size_t start = 0;
    for (;;) {
        std::size_t end = all.find('\n', start);
        lines.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

const char* CNameBubble::s_className = nullptr;
HFONT CNameBubble::s_font = nullptr;
int CNameBubble::s_lineHeight = 0;

IMPLEMENT_DYNAMIC(CNameBubble, CWnd)

BEGIN_MESSAGE_MAP(CNameBubble, CWnd)
    ON_WM_PAINT()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_WM_TIMER()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CWnd* CNameBubble::Create(CWnd* owner, COLORREF colour) {
    if (m_created) return this;
    if (!s_className) {
        // The brush lives as long as the class.
        HBRUSH background = ::CreateSolidBrush(colour);
        s_className = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_SAVEBITS | CS_BYTEALIGNCLIENT, nullptr,
                                          background);
        if (!s_className) return nullptr;
    }
    // A tip never takes the activation: a click on it, or the system
    // looking for a window to activate when a dialog closes, would leave the
    // user typing into it.
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, s_className, "", WS_POPUP | WS_BORDER, 0, 0, 0, 0,
                  owner ? owner->m_hWnd : nullptr, nullptr))
        return nullptr;
    if (!s_font) {
        s_font = MakeBubbleFont();
        if (!s_font) {
            // m_created is still false here, so a later Create starts over with a new window.
            DestroyWindow();
            return nullptr;
        }
        HDC dc = ::GetDC(m_hWnd);
        HGDIOBJ old = ::SelectObject(dc, s_font);
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(dc, &tm);
        ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
        s_lineHeight = tm.tmHeight + tm.tmExternalLeading + 6 * ::GetSystemMetrics(SM_CYBORDER);
    }
    m_created = true;
    return this;
}

void CNameBubble::ShowText(int x, int y, LPCSTR text) {
    if (!m_hWnd) return;
    ShowWindow(SW_HIDE);
    // What the bubble covered repaints before it shows again.
    if (CWnd* owner = GetOwner())
        if (owner->m_hWnd) ::UpdateWindow(owner->m_hWnd);
    // OnSetText resizes the window during this call, so the width read below for centring is that
    // of the new text.
    SetWindowText(text ? text : "");
    if (!text || !*text) return;
    // The unsigned subtraction keeps the wait right when the tick count wraps to zero.
    DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < kSettleMs) ::Sleep(10);
    if (x < 0) {
        CRect r;
        GetWindowRect(&r);
        // With x = -300 and a width of 80 the left edge lands at 300 - 40 = 260.
        x = -x - r.Width() / 2;
    }
    ::SetWindowPos(m_hWnd, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    if (m_showing) {
        ShowWindow(SW_SHOWNOACTIVATE);
        return;
    }
    // A timer that runs already is left alone: when it fires, it shows the latest text at the
    // latest place.
    if (m_delayTimer == -1) {
        if (SetTimer(kDelayTimerId, kDelayMs)) {
            m_delayTimer = 1;
        } else {
            ShowWindow(SW_SHOWNOACTIVATE);
            m_showing = true;
        }
    }
}

void CNameBubble::Hide() {
    HideKeepShowing();
    m_showing = false;
}

void CNameBubble::HideKeepShowing() {
    if (m_hWnd) {
        ShowWindow(SW_HIDE);
        KillTimer(kDelayTimerId);
    }
    m_delayTimer = -1;
}

void CNameBubble::OnTimer(UINT id) {
    KillTimer(kDelayTimerId);
    // A timer message still queued when Hide ran finds -1 here and shows nothing.
    if (m_delayTimer == 1) {
        m_delayTimer = -1;
        ShowWindow(SW_SHOWNOACTIVATE);
        m_showing = true;
    }
    Default();
}

int CNameBubble::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

LRESULT CNameBubble::OnSetText(WPARAM, LPARAM text) {
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, s_font);
    // The frame takes one border width on each side and OnPaint insets the text by two more: 2 + 4
    // = 6.
    const int border = 6 * ::GetSystemMetrics(SM_CXBORDER);
    int width = 0, height = 0;
    for (const std::string& line : Lines((LPCSTR)text)) {
        SIZE size = {0, 0};
        // An empty line still takes a line's height.
        ::GetTextExtentPoint32A(dc, line.empty() ? " " : line.c_str(), line.empty() ? 1 : (int)line.size(), &size);
        if (!line.empty() && size.cx > width) width = size.cx;
        height += size.cy;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    CRect r;
    GetWindowRect(&r);
    ::MoveWindow(m_hWnd, r.left, r.top, width + border, height + border, TRUE);
    // The default handling stores the text, which OnPaint reads back.
    return Default();
}

void CNameBubble::OnPaint() {
    CPaintDC dc(this);
    HGDIOBJ old = ::SelectObject(dc.m_hDC, s_font);
    ::SetBkMode(dc.m_hDC, TRANSPARENT);
    ::SetTextColor(dc.m_hDC, RGB(0, 0, 0));
    CString text;
    GetWindowText(text);
    CRect r;
    GetClientRect(&r);
    const int inset = 2 * ::GetSystemMetrics(SM_CXBORDER);
    r.InflateRect(-inset, -inset);
    ::DrawTextA(dc.m_hDC, (LPCSTR)text, text.GetLength(), &r, DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc.m_hDC, old);
}
