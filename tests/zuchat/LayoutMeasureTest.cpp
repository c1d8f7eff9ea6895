// Save Layout takes the pane proportions of the view mode from the window;
// Reset Layout shows the defaults of the view mode. A saved and reparsed
// record lays the window out as it was measured.
#include <gtest/gtest.h>

#include "LayoutMeasure.h"

namespace {

CLayoutDefaults Defaults() {
    CLayoutDefaults d;
    d.height2 = 90;
    return d;
}

CLayoutMeasurement Window(int placeWidth, int placeHeight, int paneArea) {
    CLayoutMeasurement m;
    m.x = 10;
    m.y = 20;
    m.width = 1000;
    m.height = 700;
    m.clientWidth = 1000;
    m.paneArea = paneArea;
    m.placeViewWidth = placeWidth;
    m.placeViewHeight = placeHeight;
    return m;
}

TEST(LayoutMeasure, EachViewModeTakesItsOwnValue) {
    struct Case {
        int mode;
        bool stored;
        int paneArea;
        int left, top0, height2, top3;
    } cases[] = {
        // Classic: the browser pane's share of the pane area.
        {0, true, 600, 60, 50, 120, 30},
        {0, false, 600, 60, 50, 90, 20},
        // Avatars only: the chat frame's height in pixels.
        {2, true, 600, 60, 40, 300, 30},
        {2, false, 600, 60, 60, 300, 20},
        // Text only: a share of its own.
        {3, true, 600, 60, 40, 120, 50},
        // Browser only measures the column alone.
        {1, true, 600, 60, 40, 120, 30},
        {1, false, 600, 60, 60, 90, 20},
        // No pane area: the shares keep their stored or default values.
        {0, true, 0, 60, 40, 120, 30},
        {3, false, 0, 60, 60, 90, 20},
    };
    for (const Case& c : cases) {
        CLayoutInfo info;
        if (c.stored) {
            ASSERT_TRUE(info.Parse("50,40,120,30"));
        }
        MeasureLayout(info, c.mode, Window(600, 300, c.paneArea), Defaults());
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(info.m_left, c.left);
        EXPECT_EQ(info.m_top0, c.top0);
        EXPECT_EQ(info.m_height2, c.height2);
        EXPECT_EQ(info.m_top3, c.top3);
        EXPECT_EQ(info.m_hasLayout, 1);
        EXPECT_EQ(info.m_changed, 1);
        EXPECT_EQ(info.m_x, 10);
        EXPECT_EQ(info.m_height, 700);
    }
}

TEST(LayoutMeasure, ChatFrameTallerThanThePaneAreaAndEmptyWindow) {
    CLayoutInfo info;
    MeasureLayout(info, 2, Window(600, 700, 600), Defaults());
    EXPECT_EQ(info.m_height2, 0);

    CLayoutMeasurement empty = Window(0, 0, 0);
    empty.clientWidth = 0;
    ASSERT_TRUE(info.Parse("33,40,120,30"));
    MeasureLayout(info, 0, empty, Defaults());
    EXPECT_EQ(info.m_left, 33);
}

TEST(LayoutMeasure, SavedTextLaysTheWindowOutAsMeasured) {
    CLayoutInfo measured;
    MeasureLayout(measured, 0, Window(500, 240, 600), Defaults());
    EXPECT_EQ(measured.Format(), "50,40,90,20");
    CLayoutInfo restored;
    ASSERT_TRUE(restored.Parse(measured.Format()));
    CLayoutSizes sizes;
    sizes.barsHeight = 100;
    CLayoutResult r = restored.Compute(0, 1000, 700, sizes);
    EXPECT_EQ(r.leftWidth, 500);
    EXPECT_EQ(r.row0, 240);
    EXPECT_EQ(r.row1, 360);
}

TEST(LayoutMeasure, ResetShowsTheModesDefaultsOnly) {
    CLayoutInfo info;
    ASSERT_TRUE(info.Parse("50,40,120,30"));
    info.SetWindowRect(1, 2, 3, 4);
    struct Case {
        int mode, left, top0, height2, top3;
    } cases[] = {{0, 75, 60, 120, 30}, {1, 75, 40, 120, 30}, {2, 75, 40, 90, 30}, {3, 75, 40, 120, 20}};
    for (const Case& c : cases) {
        CLayoutInfo shown = DefaultLayoutFor(info, c.mode, Defaults(), -5, -6);
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(shown.m_left, c.left);
        EXPECT_EQ(shown.m_top0, c.top0);
        EXPECT_EQ(shown.m_height2, c.height2);
        EXPECT_EQ(shown.m_top3, c.top3);
        EXPECT_EQ(shown.m_x, -5);
        EXPECT_EQ(shown.m_y, -6);
        EXPECT_EQ(shown.m_width, 3);
    }
    EXPECT_EQ(info.Format(), "50,40,120,30");
}

}  // namespace
