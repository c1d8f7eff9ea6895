#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BannerPanelRules.h"
#include "BroadcastDlgRules.h"
#include "BroadcastPaneRules.h"
#include "PromoOutline.h"
#include "ZoomRectRules.h"

namespace {

// -- zoom flight ------------------------------------------------------------------

TEST(ZoomRect, StepsAndRectanglesOfAFlight) {
    struct {
        ZoomRect from, to;
        int pixels, steps;
    } cases[] = {
        {{0, 0, 50, 50}, {10, 0, 60, 50}, 60, 2},      // 10 px apart: source, one between, destination
        {{0, 0, 50, 50}, {0, 0, 50, 50}, 60, 2},       // no distance at all
        {{0, 0, 50, 50}, {300, 400, 320, 410}, 60, 8}, // 500 px / 60
        {{0, 0, 50, 50}, {300, 400, 320, 410}, 30, 16},
        {{300, 400, 320, 410}, {0, 0, 50, 50}, 0, 8},  // no pixels per step: 60
    };
    for (const auto& c : cases) {
        ZoomPlan plan = PlanZoom(c.from, c.to, -1, c.pixels);
        EXPECT_EQ(c.steps, plan.steps) << c.to.left;
        EXPECT_EQ(c.from, ZoomRectAt(plan, 0));
        EXPECT_EQ(c.to, ZoomRectAt(plan, plan.steps));
    }
    EXPECT_EQ(30, DefaultZoomPixelsPerStep(480));
    EXPECT_EQ(30, DefaultZoomPixelsPerStep(500));
    EXPECT_EQ(60, DefaultZoomPixelsPerStep(768));
}

TEST(ZoomRect, InBetweenRectanglesMoveAndShrinkByWholeSteps) {
    // 500 px in 8 steps: per step 300/9 and 400/9 moved, 30/9 and 40/9 shrunk.
    ZoomPlan plan = PlanZoom({0, 0, 50, 50}, {300, 400, 320, 410}, -1, 60);
    ZoomRect r1 = ZoomRectAt(plan, 1);
    EXPECT_EQ((ZoomRect{33, 44, 33 + 50 - 3, 44 + 50 - 4}), r1);
    ZoomRect r4 = ZoomRectAt(plan, 4);
    EXPECT_EQ((ZoomRect{133, 177, 133 + 50 - 13, 177 + 50 - 17}), r4);
    // Flying up and left, growing.
    ZoomPlan back = PlanZoom({300, 400, 320, 410}, {0, 0, 50, 50}, 1, 60);
    EXPECT_EQ(-1, back.xDirection);
    EXPECT_EQ(-1, back.yDirection);
    EXPECT_EQ((ZoomRect{267, 356, 267 + 20 + 3, 356 + 10 + 4}), ZoomRectAt(back, 1));
    // Positions from a broken window far off the screen do not run away.
    ZoomPlan far = PlanZoom({-2000000000, 0, 0, 10}, {2000000000, 0, 2000000010, 10}, -1, 1);
    EXPECT_LE(far.steps, 10000);
}

// -- outline tracing ----------------------------------------------------------------

bool PathInside(const std::vector<OutlinePoint>& path, int w, int h) {
    for (const auto& p : path)
        if (p.x < 0 || p.y < 0 || p.x > w || p.y > h) return false;
    return true;
}

TEST(PromoOutline, BackgroundIsTheTopLeftColour) {
    std::vector<OutlinePoint> path;
    // One colour everywhere: no region, the window stays rectangular.
    std::vector<std::uint32_t> plain(6 * 4, 0x123456);
    EXPECT_EQ(OutlineResult::None, TracePromoOutline(plain.data(), 6, 4, &path));
    // One colour everywhere but the top-left pixel: that pixel is the
    // background and the rest is the shape, traced along the picture's edges.
    std::vector<std::uint32_t> offCorner(6 * 4, 7);
    offCorner[0] = 1;
    ASSERT_EQ(OutlineResult::Path, TracePromoOutline(offCorner.data(), 6, 4, &path));
    EXPECT_TRUE(PathInside(path, 6, 4));
    EXPECT_EQ(1, path.front().x);
    EXPECT_EQ(0, path.front().y);
    // A lone pixel: the whole window.
    std::vector<std::uint32_t> lone(5 * 5, 0);
    lone[12] = 9;
    EXPECT_EQ(OutlineResult::WholeWindow, TracePromoOutline(lone.data(), 5, 5, &path));
}

TEST(PromoOutline, ASquareIsTracedAlongItsOuterEdgesBackToItsStart) {
    // A 3 x 2 block at (1, 1) in a 5 x 4 picture.
    std::vector<std::uint32_t> pixels(5 * 4, 0);
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 3; ++x) pixels[y * 5 + x] = 1;
    std::vector<OutlinePoint> path;
    int steps = 0;
    ASSERT_EQ(OutlineResult::Path, TracePromoOutline(pixels.data(), 5, 4, &path, &steps));
    EXPECT_EQ(6, steps);  // every border pixel once, ending on the start pixel
    std::vector<std::pair<int, int>> corners;
    for (const auto& p : path) corners.emplace_back(p.x, p.y);
    // The outer corners of the block are all on the path.
    for (auto corner : {std::make_pair(1, 1), std::make_pair(4, 1), std::make_pair(4, 3), std::make_pair(1, 3)})
        EXPECT_NE(corners.end(), std::find(corners.begin(), corners.end(), corner)) << corner.first << "," << corner.second;
    EXPECT_TRUE(PathInside(path, 5, 4));
}

// -- the What's Hot pane ------------------------------------------------------------

TEST(BroadcastPicture, FitsIntoTheImageWindowWithoutGrowing) {
    struct {
        int w, h, W, H, fw, fh;
    } cases[] = {
        {400, 100, 200, 50, 200, 50},  // halved
        {100, 40, 200, 50, 100, 40},   // natural size
        {150, 50, 200, 50, 150, 50},   // height not strictly smaller: divisor 1
        {600, 100, 200, 50, 200, 33},  // the width decides
        {0, 0, 200, 50, 0, 0},         // no picture
    };
    for (const auto& c : cases) {
        int fw = -1, fh = -1;
        ASSERT_TRUE(FitBroadcastPicture(c.w, c.h, c.W, c.H, &fw, &fh)) << c.w;
        EXPECT_EQ(c.fw, fw) << c.w << "x" << c.h;
        EXPECT_EQ(c.fh, fh) << c.w << "x" << c.h;
    }
    int fw = 11, fh = 12;
    EXPECT_FALSE(FitBroadcastPicture(400, 100, 0, 50, &fw, &fh));  // a window without size
    EXPECT_EQ(11, fw);
}

NewsLine Bullet(const char* text) { return NewsLine{text, "http://news.example/a EXBULLET"}; }

TEST(BroadcastNews, BulletTextJoinsOnlyBulletLines) {
    NewsLine lines[kNewsLineCount];
    lines[0] = NewsLine{"plain", "http://x/"};
    lines[3] = Bullet("A");
    lines[7] = Bullet("B");
    EXPECT_EQ(2, CountBulletLines(lines, kNewsLineCount));
    EXPECT_EQ(1, CountPlainLines(lines, kNewsLineCount));
    EXPECT_EQ(std::string("\xB0 A\n\xB0 B"), BuildNewsText(lines, kNewsLineCount));
}

TEST(BroadcastNews, TextNeverPassesItsBufferAndDropsWholeLines) {
    NewsLine lines[kNewsLineCount];
    for (auto& line : lines) line = Bullet(std::string(254, 'x').c_str());
    std::string text = BuildNewsText(lines, kNewsLineCount);
    EXPECT_LT(text.size(), std::size_t(kNewsTextBuffer));
    // 15 lines of 256 bytes plus 14 line feeds fit; the 16th is left out whole.
    EXPECT_EQ(15u * 256u + 14u, text.size());
    EXPECT_EQ('x', text.back());
}

TEST(BroadcastNews, RowsMapToTheBulletLineShown) {
    NewsLine lines[kNewsLineCount];
    lines[0] = NewsLine{"one", "http://a/"};
    lines[1] = NewsLine{"two", "http://b/"};
    lines[2] = Bullet("first");
    lines[3] = Bullet("second");
    for (int y = 7; y <= 22; ++y) EXPECT_EQ(2, NewsLineAtY(lines, kNewsLineCount, y)) << y;
    EXPECT_EQ(3, NewsLineAtY(lines, kNewsLineCount, 23));
    EXPECT_EQ(-1, NewsLineAtY(lines, kNewsLineCount, 39));  // no third bullet line
    EXPECT_EQ(-1, NewsLineAtY(lines, kNewsLineCount, 407));
    EXPECT_EQ(-1, NewsLineAtY(lines, kNewsLineCount, -30));
    // Plain lines after the bullets: the row still names the line under it.
    NewsLine mixed[kNewsLineCount];
    mixed[0] = Bullet("first");
    mixed[1] = NewsLine{"plain", "http://a/"};
    mixed[2] = Bullet("second");
    EXPECT_EQ(2, NewsLineAtY(mixed, kNewsLineCount, 30));
}

TEST(BroadcastNews, OnlyWebAddressesAreOpened) {
    struct {
        const char* link;
        const char* target;
    } cases[] = {
        {"http://news.example/a EXBULLET", ""},  // a blank in the address
        {"http://news.example/aEXBULLET", "http://news.example/a"},
        {"HTTPS://news.example/EXBULLET", "HTTPS://news.example/"},
        {"c:\\windows\\calc.exeEXBULLET", ""},
        {"file:///c:/x.batEXBULLET", ""},
        {"http://EXBULLET", ""},
        {"EXBULLET", ""},
        {"x", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.target, NewsLineTarget(NewsLine{"t", c.link})) << c.link;
}

TEST(BroadcastClick, ReportNumberAndPayloadInNetworkOrder) {
    const std::uint8_t third[] = {0, 0, 0, 77, 1, 2};
    EXPECT_EQ(77u, ClickReportNumber(third, sizeof third));
    EXPECT_EQ(0u, ClickReportNumber(third, 3));
    EXPECT_EQ(0u, ClickReportNumber(nullptr, 0));
    std::uint8_t payload[4];
    ClickReportPayload(7, payload);
    EXPECT_EQ(0, payload[0] | payload[1] | payload[2]);
    EXPECT_EQ(7, payload[3]);
    ClickReportPayload(0x01020304u, payload);
    EXPECT_EQ(0x01020304u, ClickReportNumber(payload, 4));
}

// -- the Broadcast dialog -----------------------------------------------------------

TEST(BroadcastDialog, CleaningDropsControlsAndFoldsBlanks) {
    struct {
        std::string in, out;
    } cases[] = {
        {"  Hello   world ", "Hello world "},
        {"a\tb", "ab"},
        {"\t \x7f x", "x"},
        {"", ""},
        {"   ", ""},
        {"caf\xe9  \xff", "caf\xe9 \xff"},  // bytes above 127 are ordinary
        {"line\r\nnext", "linenext"},
    };
    for (auto c : cases) {
        std::string text = c.in;
        CleanBroadcastText(&text);
        EXPECT_EQ(c.out, text) << c.in;
    }
}

TEST(BroadcastDialog, KindsFromTheThreeBoxes) {
    struct {
        bool w, c, m;
        int kind;
    } cases[] = {
        {false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2}, {true, true, false, 2},
        {false, false, true, 4},  {true, false, true, 5},  {false, true, true, 6},  {true, true, true, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(c.kind, BroadcastKind(c.w, c.c, c.m)) << c.w << c.c << c.m;
    EXPECT_TRUE(KindShowsInTab(5));
    EXPECT_FALSE(KindShowsInTab(6));
    EXPECT_TRUE(KindShowsPromo(6));
    EXPECT_TRUE(KindShowsBanner(4));
    EXPECT_FALSE(KindShowsBanner(2));
}

TEST(BroadcastDialog, NumbersFromTheChoices) {
    std::uint16_t n[9];
    BroadcastChoices monitorOnly;
    monitorOnly.monitor = true;
    monitorOnly.entryTime = 12;
    monitorOnly.exitTime = 30;
    BroadcastNumbers(monitorOnly, n);
    EXPECT_EQ(4, n[0]);
    EXPECT_EQ(0, n[7]);   // entry time only with Content
    EXPECT_EQ(30, n[8]);
    EXPECT_EQ(1, n[4]);   // Permanent unchecked: 1, not 0
    EXPECT_EQ(0, n[2]);
    EXPECT_EQ(0, n[3]);

    BroadcastChoices promo;
    promo.content = true;
    promo.whatsHot = true;
    promo.blink = true;
    promo.nonRectangular = true;
    promo.permanent = true;
    promo.entryTime = 5;
    promo.exitTime = 0;  // exit time 0 is a value like any other
    BroadcastNumbers(promo, n);
    EXPECT_EQ(2, n[0]);
    EXPECT_EQ(1, n[2]);
    EXPECT_EQ(1, n[3]);
    EXPECT_EQ(2, n[4]);
    EXPECT_EQ(5, n[7]);
    EXPECT_EQ(0, n[8]);
    EXPECT_EQ(0, n[1] | n[5] | n[6]);

    BroadcastChoices none;
    none.exitTime = 40;
    BroadcastNumbers(none, n);
    EXPECT_EQ(0, n[0]);
    EXPECT_EQ(0, n[8]);
}

// -- the banner panel ---------------------------------------------------------------

TEST(BannerPanel, PositionAndHitTest) {
    BannerPanelRules banner;
    banner.SetPosition(10, 3, 144, 102);
    EXPECT_EQ(13, banner.PictureRect().left);
    EXPECT_EQ(6, banner.PictureRect().top);
    EXPECT_EQ(138, banner.PictureRect().right);
    EXPECT_EQ(96, banner.PictureRect().bottom);
    EXPECT_FALSE(banner.HitTest(10, 50));   // the left edge
    EXPECT_TRUE(banner.HitTest(11, 50));
    EXPECT_FALSE(banner.HitTest(144, 50));
    EXPECT_FALSE(banner.HitTest(50, 3));
    EXPECT_FALSE(banner.HitTest(50, 102));
}

TEST(BannerPanel, TicksBringTheDefaultBackUnlessPermanent) {
    using Tick = BannerPanelRules::TickAction;
    BannerPanelRules banner;
    EXPECT_EQ(Tick::None, banner.OnTick(1));  // the default stays
    banner.Receive(1, 0);                     // exit time 0: one second
    banner.ShowBroadcast();
    EXPECT_EQ(1000u, banner.TimerPeriod());
    EXPECT_EQ(Tick::None, banner.OnTick(2));  // not the panel's timer
    EXPECT_EQ(Tick::ShowDefault, banner.OnTick(1));
    EXPECT_EQ(Tick::None, banner.OnTick(1));

    banner.Receive(2, 30);  // permanent
    banner.ShowBroadcast();
    EXPECT_EQ(30000u, banner.TimerPeriod());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Tick::None, banner.OnTick(1));
    EXPECT_EQ(BannerPanelRules::Item::Broadcast, banner.Current());

    // The sender's exit time never makes a timer that spins or wraps.
    struct Case {
        int seconds;
        unsigned period;
    } cases[] = {{0, 1000u}, {-1, 1000u}, {-2147483647 - 1, 1000u}, {1, 1000u}, {4294968, 2147483000u},
                 {2147483647, 2147483000u}};
    for (const Case& c : cases) EXPECT_EQ(c.period, BannerPanelRules::PeriodOf(c.seconds)) << c.seconds;
}

TEST(BannerPanel, PreviewPutsTheShownItemAsideAndTheDefaultFollows) {
    using Tick = BannerPanelRules::TickAction;
    BannerPanelRules banner;
    banner.Receive(2, 30);
    banner.ShowBroadcast();
    banner.BeginPreview(5);
    banner.ShowBroadcast();
    EXPECT_TRUE(banner.InPreview());
    EXPECT_EQ(5, banner.Interval());
    EXPECT_EQ(Tick::RestoreSaved, banner.OnTick(1));
    EXPECT_EQ(BannerPanelRules::Item::Broadcast, banner.SavedItem());
    EXPECT_EQ(30, banner.Interval());
    // The preview cleared the keep flag: the default follows one interval later.
    EXPECT_EQ(Tick::ShowDefault, banner.OnTick(1));

    BannerPanelRules twice;
    twice.Receive(2, 30);
    twice.ShowBroadcast();
    twice.BeginPreview(5);
    twice.BeginPreview(6);
    EXPECT_EQ(Tick::RestoreSaved, twice.OnTick(1));
    EXPECT_EQ(30, twice.Interval());

    BannerPanelRules fromDefault;
    fromDefault.BeginPreview(3);
    EXPECT_EQ(Tick::RestoreSaved, fromDefault.OnTick(1));
    EXPECT_EQ(BannerPanelRules::Item::Default, fromDefault.Current());
    EXPECT_TRUE(fromDefault.Keep());
    EXPECT_EQ(Tick::None, fromDefault.OnTick(1));
}

// A broadcast received while the sender's preview is up stays: the
// preview's end puts back nothing over it, and its own time holds.
TEST(BannerPanel, ABroadcastReceivedDuringAPreviewOutlivesThePreview) {
    using Tick = BannerPanelRules::TickAction;
    for (int permanence : {0, 2}) {
        BannerPanelRules banner;
        banner.BeginPreview(5);
        banner.ShowBroadcast();
        banner.Receive(permanence, 30);
        banner.ShowBroadcast();
        EXPECT_FALSE(banner.InPreview());
        EXPECT_EQ(30, banner.Interval());
        EXPECT_EQ(permanence == 2 ? Tick::None : Tick::ShowDefault, banner.OnTick(1));
        EXPECT_EQ(permanence == 2 ? BannerPanelRules::Item::Broadcast : BannerPanelRules::Item::Default,
                  banner.Current());
    }
}

}  // namespace
