#include "LayoutMeasure.h"

namespace {

// part of whole in percent, to the nearest percent.
int Percent(int part, int whole) { return (part * 100 + whole / 2) / whole; }

}  // namespace

void MeasureLayout(CLayoutInfo& info, int viewMode, const CLayoutMeasurement& m, const CLayoutDefaults& defaults) {
    if (!info.m_hasLayout) {
        info.m_left = defaults.left;
        info.m_top0 = defaults.top0;
        info.m_height2 = defaults.height2;
        info.m_top3 = defaults.top3;
    }
    info.SetWindowRect(m.x, m.y, m.width, m.height);
    int o = m.paneArea < 0 ? 0 : m.paneArea;
    // A window shrunk to nothing has no proportions to take. The layout
    // gives the first column the left share less the gap, so the gap is
    // added back before the share is taken.
    if (m.clientWidth > 0) info.m_left = Percent(m.leftColumn + kLayoutColumnGap, m.clientWidth);
    switch (viewMode) {
    case 0:
        if (o > 0) info.m_top0 = Percent(m.browserRow, o);
        break;
    case 2:
        // The layout keeps the browser pane at the pane area less the chat
        // frame's height and the gap.
        info.m_height2 = o - m.browserRow - kLayoutChatFrameGap;
        if (info.m_height2 < 0) info.m_height2 = 0;
        break;
    case 3:
        if (o > 0) info.m_top3 = Percent(m.browserRow, o);
        break;
    default:
        break;
    }
    info.m_hasLayout = 1;
    info.m_changed = 1;
}

CLayoutInfo DefaultLayoutFor(const CLayoutInfo& info, int viewMode, const CLayoutDefaults& defaults, int x, int y) {
    CLayoutInfo shown = info;
    shown.m_left = defaults.left;
    if (viewMode == 0) shown.m_top0 = defaults.top0;
    if (viewMode == 2) shown.m_height2 = defaults.height2;
    if (viewMode == 3) shown.m_top3 = defaults.top3;
    shown.m_x = x;
    shown.m_y = y;
    return shown;
}
