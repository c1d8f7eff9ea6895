/*
 * Sizes a child window to a picture with two caption strips below it, and paints both. Create
 * stores the picture and texts, measures the lines and settles m_width, m_height and m_lineHeight,
 * which Draw and DrawTexts rely on afterwards. Loading another picture or switching the highlight
 * only repaints; the window keeps its size.
 */
#include "CaptionedPictureWnd.h"

#include <algorithm>

#include "ResourceColour.h"

namespace {

// Two classes, registered at the first window: on white, and on light grey
// drawing in the parent's DC.
LPCSTR WhiteClass() {
    // Static because the returned pointer leads into this string and has to outlive the call.
    static CString name;
    if (name.IsEmpty())
        name = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                   (HBRUSH)::GetStockObject(WHITE_BRUSH));
    return name;
}

LPCSTR GreyClass() {
    static CString name;
    if (name.IsEmpty())
        name = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_PARENTDC, ::LoadCursor(nullptr, IDC_ARROW),
                                   (HBRUSH)::GetStockObject(LTGRAY_BRUSH));
    return name;
}

SIZE Measure(const std::string& text) {
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(ANSI_VAR_FONT));
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &size);
    // An empty string measures 0 by 0, so the font's height is used and the line still gets its
    // strip.
    if (text.empty()) {
        TEXTMETRICA tm{};
        ::GetTextMetricsA(dc, &tm);
        size.cy = tm.tmHeight;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return size;
}

}  // namespace

CCaptionedPictureWnd::CCaptionedPictureWnd(int width, int height) : m_picture(1), m_width(width), m_height(height) {}

CCaptionedPictureWnd::~CCaptionedPictureWnd() = default;

BOOL CCaptionedPictureWnd::Create(CWnd* parent, int x, int y, const CDib& picture, BOOL whiteBackground,
                                  const std::string& line1, const std::string& line2) {
    m_picture = picture;
    if (m_width == 0 && m_height == 0) {
        m_width = m_picture.GetWidth();
        m_height = m_picture.GetHeight();
    }
    m_white = whiteBackground;
    m_line1 = line1;
    m_line2 = line2;
    const SIZE first = Measure(line1), second = Measure(line2);
    m_lineHeight = first.cy;
    const int width = std::max({m_width, (int)second.cx, (int)first.cx});
    const int height = m_height + first.cy + second.cy;
    return CreateEx(0, whiteBackground ? WhiteClass() : GreyClass(), "", WS_CHILD | WS_VISIBLE, x, y, width, height,
                    parent->m_hWnd, nullptr);
}

BOOL CCaptionedPictureWnd::LoadPicture(const char* path) {
    // A failed load returns without a repaint. After a good one m_width and m_height stay as they
    // are, so the new picture is given the old one's rectangle.
    if (!m_picture.LoadFile(path)) return FALSE;
    Repaint();
    return TRUE;
}

void CCaptionedPictureWnd::SetHighlight(BOOL on) {
    if (m_highlight == on) return;
    m_highlight = on;
    Repaint();
}

void CCaptionedPictureWnd::Draw(CDC* dc, const CRect&) {
    CRect area(0, 0, m_width, m_height);
    m_picture.Draw(dc->m_hDC, area);
    DrawTexts(dc);
}

void CCaptionedPictureWnd::DrawTexts(CDC* dc) {
    // Without a first line nothing is written, even when there is a second.
    if (m_line1.empty()) return;
    CRect client;
    GetClientRect(&client);
    // This has to be the font that Measure selects, or the strips no longer match the text.
    HGDIOBJ old = ::SelectObject(dc->m_hDC, ::GetStockObject(ANSI_VAR_FONT));
    if (m_highlight) {
        dc->SetTextColor(RGB(255, 255, 255));
        dc->SetBkColor(RGB(0, 0, 255));
    } else {
        dc->SetTextColor(RGB(0, 0, 0));
        dc->SetBkColor(m_white ? RGB(255, 255, 255) : ZuResourceColour(0, RGB(192, 192, 192)));
    }
    // A picture height of 90 and a line height of 13 give strips from 90 to 103 and from 103 to
    // 116. One height serves both lines because they share a font.
    const CRect first(0, m_height, client.right, m_height + m_lineHeight);
    const CRect second(0, m_height + m_lineHeight, client.right, m_height + 2 * m_lineHeight);
    // ETO_OPAQUE fills the strip with the background colour, so the highlight reaches the window's
    // right edge even behind a short text.
    dc->ExtTextOut(0, first.top, ETO_OPAQUE | ETO_CLIPPED, &first, m_line1.c_str(), (UINT)m_line1.size(), nullptr);
    if (!m_line2.empty())
        dc->ExtTextOut(0, second.top, ETO_OPAQUE | ETO_CLIPPED, &second, m_line2.c_str(), (UINT)m_line2.size(),
                       nullptr);
    ::SelectObject(dc->m_hDC, old);
}
