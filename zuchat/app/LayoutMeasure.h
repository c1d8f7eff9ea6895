#ifndef ZUCHAT_LAYOUT_MEASURE_H
#define ZUCHAT_LAYOUT_MEASURE_H

// Taking the main window's pane proportions from the screen (Save Layout)
// and the values shown for a moment by Reset Layout. Portable so that the
// arithmetic is tested on the host.
#include "LayoutInfo.h"

// The layout values a window without a stored layout starts with.
struct CLayoutDefaults {
    int left = 75, top0 = 60, height2 = 0, top3 = 20;
};

// What the window shows now: the splitter tracks as the layout set them (or
// as the user dragged them since), not the panes inside them, so that the
// measured values lay the window out again exactly as it was.
struct CLayoutMeasurement {
    int x = 0, y = 0, width = 0, height = 0;  // window rectangle
    int clientWidth = 0;
    int paneArea = 0;     // client height less the bars, at least 0
    int leftColumn = 0;   // the main splitter's first column
    int browserRow = 0;   // the left splitter's first row (the browser pane)
};

// The pixels the layout keeps between the left column's share of the
// client width and the main splitter's first column (the bar and the
// borders), and between the Avatars-only chat frame height and the rest of
// the pane area (the bar): the same numbers CLayoutInfo::Compute takes off.
enum { kLayoutColumnGap = 25, kLayoutChatFrameGap = 7 };

// Reads the proportions of the view mode from the window into the record;
// values the mode does not show keep their stored value (or the default
// while the record has none). Sets both flags. Shares are rounded to the
// nearest percent, so that a saved layout measured again after a restart
// gives the same numbers.
void MeasureLayout(CLayoutInfo& info, int viewMode, const CLayoutMeasurement& m, const CLayoutDefaults& defaults);

// The record with the view mode's values replaced by the defaults and the
// position by the off-screen replacement position.
CLayoutInfo DefaultLayoutFor(const CLayoutInfo& info, int viewMode, const CLayoutDefaults& defaults, int x, int y);

#endif
