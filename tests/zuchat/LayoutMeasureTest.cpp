// Save Layout takes the pane proportions of the view mode from the window;
// Reset Layout shows the defaults of the view mode. A saved and reparsed
// record lays the window out as it was measured, so saving again after a
// restart gives the same numbers.
#include <gtest/gtest.h>

#include <string>

#include "LayoutMeasure.h"

namespace {

CLayoutDefaults Defaults() {
    CLayoutDefaults d;
    d.height2 = 90;
    return d;
}

CLayoutMeasurement Window(int leftColumn, int browserRow, int paneArea) {
    CLayoutMeasurement m;
    m.x = 10;
    m.y = 20;
    m.width = 1000;
    m.height = 700;
    m.clientWidth = 1000;
    m.paneArea = paneArea;
    m.leftColumn = leftColumn;
    m.browserRow = browserRow;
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
        // Avatars only: the chat frame's height in pixels, less the bar.
        {2, true, 600, 60, 40, 293, 30},
        {2, false, 600, 60, 60, 293, 20},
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
        // The first column is the left share less the 25 pixels of the bar.
        MeasureLayout(info, c.mode, Window(575, 300, c.paneArea), Defaults());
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
    MeasureLayout(info, 2, Window(575, 700, 600), Defaults());
    EXPECT_EQ(info.m_height2, 0);

    CLayoutMeasurement empty = Window(0, 0, 0);
    empty.clientWidth = 0;
    ASSERT_TRUE(info.Parse("33,40,120,30"));
    MeasureLayout(info, 0, empty, Defaults());
    EXPECT_EQ(info.m_left, 33);
}

TEST(LayoutMeasure, SavedTextLaysTheWindowOutAsMeasured) {
    CLayoutInfo measured;
    MeasureLayout(measured, 0, Window(475, 240, 600), Defaults());
    EXPECT_EQ(measured.Format(), "50,40,90,20");
    CLayoutInfo restored;
    ASSERT_TRUE(restored.Parse(measured.Format()));
    CLayoutSizes sizes;
    sizes.barsHeight = 100;
    CLayoutResult r = restored.Compute(0, 1000, 700, sizes);
    EXPECT_EQ(r.leftWidth, 500);
    EXPECT_EQ(r.column0, 475);
    EXPECT_EQ(r.row0, 240);
    EXPECT_EQ(r.row1, 360);
}

// The window as the layout leaves it for the record, measured back.
CLayoutMeasurement LaidOut(const CLayoutInfo& info, int mode, int clientWidth, int clientHeight) {
    CLayoutSizes sizes;
    sizes.barsHeight = 60;
    CLayoutResult r = info.Compute(mode, clientWidth, clientHeight, sizes);
    CLayoutMeasurement m = Window(r.column0, r.row0, r.paneAreaHeight);
    m.clientWidth = clientWidth;
    return m;
}

// Save, restart (the text parsed and laid out again), save again: the same
// numbers, for every share and window size, where the pane measured used to
// lose the bar's 25 pixels (about 3 points) on every round.
TEST(LayoutMeasure, SaveAndRestoreIsAFixedPoint) {
    const int widths[] = {240, 333, 640, 800, 1021, 1600};
    const int heights[] = {260, 480, 777, 1200};
    for (int mode : {0, 2, 3}) {
        for (int width : widths) {
            for (int height : heights) {
                for (int share = 1; share <= 100; ++share) {
                    CLayoutInfo saved;
                    ASSERT_TRUE(saved.Parse(std::to_string(share) + "," + std::to_string(share) + "," +
                                            std::to_string(share * 3) + "," + std::to_string(share)));
                    // The first save may move a share the people frame's
                    // minimum clips; from then on nothing moves.
                    MeasureLayout(saved, mode, LaidOut(saved, mode, width, height), Defaults());
                    const std::string first = saved.Format();
                    CLayoutInfo restarted;
                    ASSERT_TRUE(restarted.Parse(first));
                    MeasureLayout(restarted, mode, LaidOut(restarted, mode, width, height), Defaults());
                    ASSERT_EQ(first, restarted.Format())
                        << "mode " << mode << ", client " << width << " x " << height << ", share " << share;
                    if (width * share / 100 <= width - 165 && (mode != 2 || share * 3 + 7 <= height - 60)) {
                        EXPECT_EQ(saved.m_left, share) << width;
                        if (mode == 0) {
                            EXPECT_EQ(saved.m_top0, share);
                        }
                        if (mode == 2) {
                            EXPECT_EQ(saved.m_height2, share * 3);
                        }
                    }
                }
            }
        }
    }
}

// A divider the user dragged to any pixel is saved as the nearest share,
// and that share then stays.
TEST(LayoutMeasure, DraggedDividerSettlesAtTheNearestShare) {
    for (int column = 0; column <= 600; column += 7) {
        CLayoutInfo info;
        MeasureLayout(info, 0, Window(column, 233, 600), Defaults());
        const int wanted = ((column + 25) * 100 + 500) / 1000;
        EXPECT_EQ(info.m_left, wanted);
        CLayoutInfo again;
        ASSERT_TRUE(again.Parse(info.Format()));
        MeasureLayout(again, 0, LaidOut(again, 0, 1000, 660), Defaults());
        EXPECT_EQ(again.Format(), info.Format());
    }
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
