/*
 * Holds the saved pane proportions, converts them to and from a text of four numbers, and computes
 * splitter sizes from them for a given client area. Until a text has been parsed, Compute falls
 * back on the defaults for the two percentages.
 */
#include "LayoutInfo.h"

#include <cstdio>

void CLayoutInfo::Clear() {
    m_hasLayout = 0;
    m_changed = 0;
    m_left = 75;
    m_top0 = 60;
    m_height2 = 0;
    m_top3 = 20;
}

bool CLayoutInfo::Parse(const std::string& text) {
    int l = 0, t0 = 0, h2 = 0, t3 = 0;
    // The numbers go into locals first, so a text that yields fewer than four leaves the layout as
    // it was.
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d", &l, &t0, &h2, &t3) != 4) return false;
    m_left = l;
    m_top0 = t0;
    m_height2 = h2;
    m_top3 = t3;
    m_hasLayout = 1;
    m_changed = 1;
    return true;
}

std::string CLayoutInfo::Format() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d", m_left, m_top0, m_height2, m_top3);
    return buffer;
}

void CLayoutInfo::SetWindowRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
}

CLayoutResult CLayoutInfo::Compute(int viewMode, int width, int height, const CLayoutSizes& sizes) const {
    CLayoutResult r;
    int b = height - sizes.barsHeight;
    if (b < 0) b = 0;
    int left = m_hasLayout ? m_left : 75;
    int f = width * left / 100;
    int g;
    switch (viewMode) {
    case 0: g = b * (m_hasLayout ? m_top0 : 60) / 100; break;
    // With b at 600 and m_height2 at 200, the upper row gets 393.
    case 2: g = b - m_height2 - 7; if (g < 0) g = 0; break;
    case 3: g = 0; break;
    default: f = width; g = b; break;
    }
    // The people frame keeps at least 165 pixels.
    if (f > width - 165) f = width - 165;
    // The docked height comes off only when it is less than the row, which therefore stays above
    // zero.
    if (viewMode != 1 && sizes.docked > 0 && sizes.docked < g) g -= sizes.docked;
    r.paneAreaHeight = b;
    r.leftWidth = f;
    // A window narrower than 165 makes f negative, and the splitter sizes stay unset.
    if (f >= 0) {
        r.columnsSet = true;
        r.column0 = f - 25;
        r.column1 = width - f;
        r.row0 = g;
        r.row1 = b - g;
    }
    return r;
}
