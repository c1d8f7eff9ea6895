// Promos and the zoom flight as real windows: the blink sequence read back
// as pixels while WM_TIMER drives it, a repaint that must not put the end
// off, the outline region, the hand-over; the flight's rectangles, what
// Stop gives back (capture, cursor, priority, desktop drawing), and one
// flight at a time: a promo whose time is up during an avatar zoom lets
// the zoom land, and a flight that never flies blocks no avatar zoom.
#include <cstdint>
#include <vector>

#include "GestureTestFiles.h"
#include "PromoWnd.h"
#include "RoomTestHost.h"
#include "ZoomRectAnimation.h"

namespace {

class PromoTest : public RoomHostTest {
protected:
    void SetUp() override { OpenHost(400, 300); }
    void TearDown() override { CloseHost(); }

    PromoContent Content(bool blink, int seconds) {
        PromoContent content;
        Bytes gif = MakeTestGif(60, 40, 11);
        content.pictureBytes.assign(gif.begin(), gif.end());
        content.bubbleText = "bubble";
        content.linkText = "http://link/";
        content.titleText = "title";
        content.blink = blink;
        content.displaySeconds = seconds;
        content.handOver = 9;
        return content;
    }

    // The colour in the middle of the promo as painted now.
    COLORREF Middle(CPromoWnd& promo) {
        ::RedrawWindow(promo.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        RECT r;
        ::GetWindowRect(promo.m_hWnd, &r);
        HDC screen = ::GetDC(nullptr);
        COLORREF c = ::GetPixel(screen, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ::ReleaseDC(nullptr, screen);
        return c;
    }
};

// A 24-bit BMP file: white with a black block from (10, 8) to (29, 21).
std::vector<std::uint8_t> BlockBmp(int w, int h) {
    const int stride = (w * 3 + 3) & ~3;
    std::vector<std::uint8_t> b(54 + std::size_t(stride) * h, 0);
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, std::uint32_t(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(w));
    put32(22, std::uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int top = h - 1 - y;  // rows are stored bottom up
            const bool block = x >= 10 && x < 30 && top >= 8 && top < 22;
            std::uint8_t* p = &b[54 + std::size_t(y) * stride + x * 3];
            p[0] = p[1] = p[2] = block ? 0 : 255;
        }
    return b;
}

bool IsPure(COLORREF c) {
    return c == RGB(255, 0, 0) || c == RGB(0, 255, 0) || c == RGB(0, 0, 255);
}

// Pumps until the flight is down (at most three seconds).
void PumpUntilLanded(const CZoomRectAnimation& flight) {
    const DWORD start = ::GetTickCount();
    while (flight.IsRunning() && ::GetTickCount() - start < 3000) {
        PumpRoomMessages();
        ::Sleep(5);
    }
}

TEST_F(PromoTest, BlinkingShowsPictureRedPictureGreenPictureBluePicture) {
    CPromoWnd promo(Content(true, 30));
    ASSERT_TRUE(promo.IsValid());
    ASSERT_TRUE(promo.CreateWnd(&host_.main));
    promo.ShowInPlace(TRUE);
    std::vector<COLORREF> seen;
    seen.push_back(Middle(promo));
    for (int step = 1; step <= 6; ++step) {
        promo.SendMessage(WM_TIMER, CPromoWnd::BlinkTimerId, 0);
        seen.push_back(Middle(promo));
    }
    ASSERT_EQ(7u, seen.size());
    EXPECT_FALSE(IsPure(seen[0]));
    EXPECT_EQ(RGB(255, 0, 0), seen[1]);
    EXPECT_FALSE(IsPure(seen[2]));
    EXPECT_EQ(RGB(0, 255, 0), seen[3]);
    EXPECT_FALSE(IsPure(seen[4]));
    EXPECT_EQ(RGB(0, 0, 255), seen[5]);
    EXPECT_FALSE(IsPure(seen[6]));
    // Its bubble carries the text at the promo's bottom left.
    ASSERT_NE(nullptr, promo.GetBubble());
    char text[32] = "";
    ::GetWindowTextA(promo.GetBubble()->m_hWnd, text, sizeof text);
    EXPECT_STREQ("bubble", text);
}

TEST_F(PromoTest, ARepaintDoesNotPutTheEndOffAndTheEndHandsOver) {
    CPromoWnd promo(Content(false, 1));
    ASSERT_TRUE(promo.CreateWnd(&host_.main));
    int ended = 0;
    std::string title;
    unsigned handOver = 0;
    promo.onEnded = [&](CPromoWnd& p) {
        ++ended;
        title = p.GetContent().titleText;
        handOver = unsigned(p.GetContent().handOver);
    };
    promo.ShowInPlace(TRUE);
    const DWORD start = ::GetTickCount();
    // Repaints every 100 ms: the one-second display timer still fires.
    while (!promo.IsEnded() && ::GetTickCount() - start < 4000) {
        ::RedrawWindow(promo.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpRoomMessages();
        ::Sleep(100);
    }
    EXPECT_TRUE(promo.IsEnded());
    EXPECT_LT(::GetTickCount() - start, 2500u);
    EXPECT_EQ(1, ended);
    EXPECT_EQ("title", title);
    EXPECT_EQ(9u, handOver);
    EXPECT_FALSE(promo.IsWindowVisible());
    // The flight it started runs on its own; end it here.
    if (CZoomRectAnimation* flight = CZoomRectAnimation::Running()) {
        flight->Stop();
        delete flight;
    }
}

TEST_F(PromoTest, ItsEndDuringAnAvatarZoomLetsTheZoomLandAndGiveTheMouseBack) {
    static int landed = 0;
    landed = 0;
    CZoomRectAnimation::SetEndHandler([](CZoomRectAnimation*) { ++landed; });
    CZoomRectAnimation avatar;
    ASSERT_EQ(0, avatar.SetupAvatarZoom(1, RECT{0, 0, 10, 10}, RECT{300, 200, 336, 248}, nullptr));
    ASSERT_TRUE(avatar.Start(TRUE));
    CPromoWnd promo(Content(false, 30));
    ASSERT_TRUE(promo.CreateWnd(&host_.main));
    promo.flightTarget = [] { return RECT{10, 10, 40, 30}; };
    int ended = 0;
    promo.onEnded = [&](CPromoWnd&) { ++ended; };
    promo.ShowInPlace(TRUE);
    ::UpdateWindow(promo.m_hWnd);
    // Its time is up while the avatar zooms: it is handed over without a
    // flight of its own, and blocks nothing.
    promo.SendMessage(WM_TIMER, CPromoWnd::DisplayTimerId, 0);
    EXPECT_EQ(1, ended);
    EXPECT_EQ(&avatar, CZoomRectAnimation::Running());
    EXPECT_FALSE(CZoomRectAnimation::IsBlocking());
    PumpUntilLanded(avatar);
    EXPECT_FALSE(avatar.IsRunning());
    EXPECT_EQ(1, landed);
    EXPECT_EQ(nullptr, CZoomRectAnimation::Running());
    EXPECT_EQ(nullptr, ::GetCapture());
    CZoomRectAnimation::SetEndHandler(nullptr);
    if (CZoomRectAnimation* flight = CZoomRectAnimation::Running()) {
        flight->Stop();
        delete flight;
    }
}

TEST_F(PromoTest, AShapedPromoTakesItsOutlineAsRegion) {
    PromoContent content = Content(false, 30);
    content.shaped = true;
    content.pictureBytes = BlockBmp(40, 30);
    CPromoWnd promo(content);
    ASSERT_TRUE(promo.IsValid());
    ASSERT_TRUE(promo.CreateWnd(&host_.main));
    promo.ShowInPlace(TRUE);
    ::UpdateWindow(promo.m_hWnd);
    EXPECT_TRUE(promo.HasRegion());
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(promo.m_hWnd, region));
    EXPECT_FALSE(::PtInRegion(region, 1, 1));
    EXPECT_FALSE(::PtInRegion(region, 35, 25));
    EXPECT_TRUE(::PtInRegion(region, 20, 15));
    EXPECT_TRUE(::PtInRegion(region, 10, 8));   // the block's corner pixels are inside
    EXPECT_TRUE(::PtInRegion(region, 29, 21));
    ::DeleteObject(region);
}

TEST_F(PromoTest, BytesThatDoNotDecodeMakeNoWindow) {
    PromoContent content;
    content.pictureBytes = {'n', 'o', 'p', 'e'};
    CPromoWnd promo(content);
    EXPECT_FALSE(promo.IsValid());
    EXPECT_FALSE(promo.CreateWnd(&host_.main));
    CPromoWnd missing("no-such-picture.gif", content);
    EXPECT_FALSE(missing.IsValid());
}

// -- the flight ---------------------------------------------------------------------

class ZoomTest : public RoomHostTest {
protected:
    void SetUp() override { OpenHost(400, 300); }
    void TearDown() override { CloseHost(); }
};

TEST_F(ZoomTest, StopGivesBackCaptureCursorPriorityAndDesktop) {
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_POPUP | WS_VISIBLE, 500, 40, 50, 50, nullptr,
                               nullptr));
    ::SetCapture(other.m_hWnd);
    CZoomRectAnimation zoom;
    zoom.Setup(RECT{50, 50, 150, 130}, RECT{300, 250, 330, 270}, -1, 20, TRUE);
    ASSERT_TRUE(zoom.Start(TRUE));
    EXPECT_EQ(&zoom, CZoomRectAnimation::Running());
    EXPECT_EQ(host_.main.m_hWnd, ::GetCapture());
    EXPECT_EQ(DWORD(HIGH_PRIORITY_CLASS), ::GetPriorityClass(::GetCurrentProcess()));
    // An avatar zoom waits while a blocking flight is up.
    EXPECT_EQ(2, zoom.SetupAvatarZoom(1, RECT{0, 0, 10, 10}, RECT{100, 100, 136, 148}, nullptr));
    zoom.Tick();
    zoom.Tick();
    EXPECT_EQ(2, zoom.GetStepsDrawn());
    zoom.Stop();
    EXPECT_EQ(nullptr, CZoomRectAnimation::Running());
    EXPECT_FALSE(zoom.IsRunning());
    EXPECT_FALSE(CZoomRectAnimation::IsBlocking());
    EXPECT_EQ(other.m_hWnd, ::GetCapture());
    EXPECT_EQ(DWORD(NORMAL_PRIORITY_CLASS), ::GetPriorityClass(::GetCurrentProcess()));
    EXPECT_EQ(::LoadCursorA(nullptr, IDC_ARROW), ::GetCursor());
    // Desktop drawing is unlocked: another window may lock it now.
    EXPECT_TRUE(::LockWindowUpdate(other.m_hWnd));
    ::LockWindowUpdate(nullptr);
    ::ReleaseCapture();
    other.DestroyWindow();
    EXPECT_EQ(0, zoom.SetupAvatarZoom(1, RECT{0, 0, 10, 10}, RECT{100, 100, 136, 148}, nullptr));
    EXPECT_EQ(1, zoom.GetPlan().sizeDirection);
}

TEST_F(ZoomTest, OneFlightAtATimeAndTheBlockGoesWithAFlightThatNeverFlies) {
    const RECT from = {50, 50, 150, 130}, to = {300, 250, 330, 270};
    const RECT indicator = {0, 0, 10, 10}, avatar = {100, 100, 136, 148};
    CZoomRectAnimation probe;
    // A blocking flight refused while a plain one flies.
    CZoomRectAnimation plain;
    plain.Setup(from, to, -1, 20, FALSE);
    ASSERT_TRUE(plain.Start(TRUE));
    auto* refused = new CZoomRectAnimation;
    refused->Setup(from, to, -1, 20, TRUE);
    EXPECT_EQ(2, probe.SetupAvatarZoom(1, indicator, avatar, nullptr));
    EXPECT_FALSE(refused->Start(FALSE));
    EXPECT_EQ(&plain, CZoomRectAnimation::Running());
    EXPECT_FALSE(CZoomRectAnimation::IsBlocking());
    delete refused;
    plain.Stop();
    // A blocking flight in the air keeps its block when a second is refused.
    CZoomRectAnimation blocking;
    blocking.Setup(from, to, -1, 20, TRUE);
    ASSERT_TRUE(blocking.Start(TRUE));
    {
        CZoomRectAnimation second;
        second.Setup(from, to, -1, 20, TRUE);
        EXPECT_FALSE(second.Start(FALSE));
    }
    EXPECT_TRUE(CZoomRectAnimation::IsBlocking());
    EXPECT_EQ(2, probe.SetupAvatarZoom(1, indicator, avatar, nullptr));
    blocking.Stop();
    // Set up to block and dropped without a start.
    {
        CZoomRectAnimation dropped;
        dropped.Setup(from, to, -1, 20, TRUE);
    }
    EXPECT_FALSE(CZoomRectAnimation::IsBlocking());
    EXPECT_EQ(0, probe.SetupAvatarZoom(1, indicator, avatar, nullptr));
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(ZoomTest, AnOwnedFlightTellsTheApplicationWhenItEnds) {
    static int ends = 0;
    ends = 0;
    CZoomRectAnimation::SetEndHandler([](CZoomRectAnimation*) { ++ends; });
    CZoomRectAnimation zoom;
    zoom.Setup(RECT{10, 10, 60, 60}, RECT{20, 10, 70, 60}, 1, 60, FALSE);
    EXPECT_EQ(2, zoom.GetPlan().steps);  // 10 pixels apart: three rectangles
    ASSERT_TRUE(zoom.Start(TRUE));
    PumpUntilLanded(zoom);
    EXPECT_FALSE(zoom.IsRunning());
    EXPECT_EQ(3, zoom.GetStepsDrawn());
    EXPECT_EQ(1, ends);
    CZoomRectAnimation::SetEndHandler(nullptr);
}

}  // namespace
