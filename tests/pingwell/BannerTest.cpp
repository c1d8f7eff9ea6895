// The banner service and its windows on real windows under Wine: where the
// banner sits, which broadcasts change its picture (read back from the
// window's pixels), the display time and the banner id's block.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Afx.h"
#include "Promo.h"
#include "PromoRules.h"
#include "SolidBmp.h"

namespace {

// Window timers reach a thread only through its message loop, so waiting with a plain Sleep would
// hold them back.
void Pump(DWORD ms) {
    DWORD end = ::GetTickCount() + ms;
    // The signed reading of the unsigned difference survives the tick count wrapping: with end at
    // 0x10 and the clock at 0xFFFFFFF0 it is still 32, so the loop goes on.
    while (int(end - ::GetTickCount()) > 0) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    }
}

// RDW_UPDATENOW paints before RedrawWindow returns, so the pixel shows the current picture. The
// point (85, 17) is the middle of the 170 by 35 window measured below.
COLORREF Middle(HWND banner) {
    ::RedrawWindow(banner, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = ::GetDC(banner);
    COLORREF c = ::GetPixel(dc, 85, 17);
    ::ReleaseDC(banner, dc);
    return c;
}

class Banners : public testing::Test {
protected:
    void SetUp() override {
        // The parent has to be visible: GetPixel returns CLR_INVALID for a point outside the
        // visible region.
        ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "banner parent", WS_POPUP | WS_VISIBLE, 100, 100,
                                     300, 200, nullptr, nullptr));
    }
    // The service is a local of each test body, so it is gone before the parent window is
    // destroyed.
    void TearDown() override { parent_.DestroyWindow(); }
    CWnd parent_;
};

TEST_F(Banners, PlacedAtTheTopLeftWithItsOwnSize) {
    CPromoService service;
    void* handle = service.CreateBanner(&parent_);
    ASSERT_NE(nullptr, handle);
    EXPECT_TRUE(service.HasBanner(handle));
    SIZE size = service.GetBannerSize(handle);
    EXPECT_EQ(172, size.cx);
    EXPECT_EQ(37, size.cy);
    // Asks for x = 87 - 172 / 2 = 1 and y = 6, yet the window is expected at 0, 0 and two pixels
    // smaller each way than the reported size.
    EXPECT_EQ(1, service.MoveBanner(handle, 87 - size.cx / 2, 6, size.cx, size.cy));
    // The opaque handle is the banner's CWnd itself.
    HWND wnd = ((CWnd*)handle)->m_hWnd;
    RECT r;
    ::GetWindowRect(wnd, &r);
    ::MapWindowPoints(nullptr, parent_.m_hWnd, (POINT*)&r, 2);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(170, r.right);
    EXPECT_EQ(35, r.bottom);
    CPromoClient client(&service);
    void* second = nullptr;
    EXPECT_EQ(0, client.CreateBanner(nullptr, &second));
    EXPECT_EQ(1, client.CreateBanner(&parent_, &second));
    client.RemoveBanner(second);
    EXPECT_FALSE(service.HasBanner(second));
    EXPECT_TRUE(service.HasBanner(handle));
}

TEST_F(Banners, ServerPictureShowsForItsTimeThenTheDefaultReturns) {
    CPromoService service;
    void* handle = service.CreateBanner(&parent_);
    ASSERT_NE(nullptr, handle);
    service.MoveBanner(handle, 0, 0, 0, 0);
    HWND wnd = ((CWnd*)handle)->m_hWnd;
    // Taken before any broadcast, as the reference for the default picture's return.
    const COLORREF standard = Middle(wnd);
    std::vector<unsigned char> red = SolidBmp(255, 0, 0);
    std::vector<unsigned char> blue = SolidBmp(0, 0, 255);

    // Disconnected: ignored.
    service.OnBanner(4, "http://ads.test/", red.data(), unsigned(red.size()), 1, 7);
    EXPECT_EQ(0, service.HasServerBanner());
    service.SetConnected(1);
    // Other kinds: ignored.
    service.OnBanner(7, "http://ads.test/", red.data(), unsigned(red.size()), 1, 7);
    EXPECT_EQ(standard, Middle(wnd));

    // The same arguments as in the first call, so only the connection makes the difference. The
    // last two are the seconds and the id.
    service.OnBanner(4, "http://ads.test/", red.data(), unsigned(red.size()), 1, 7);
    EXPECT_EQ(RGB(255, 0, 0), Middle(wnd));
    EXPECT_EQ(7u, service.GetBannerId());
    // An undecodable picture: the picture stays.
    const unsigned char junk[] = {'B', 'M', 1, 2, 3};
    // The bytes start like a bitmap but end well before its 14-byte file header does.
    service.OnBanner(5, "http://ads.test/", junk, sizeof junk, 1, 8);
    EXPECT_EQ(RGB(255, 0, 0), Middle(wnd));
    // A second banner restarts the display time with its own.
    service.OnBanner(6, "http://ads.test/", blue.data(), unsigned(blue.size()), 2, 9);
    EXPECT_EQ(RGB(0, 0, 255), Middle(wnd));
    // Past red's one second but inside blue's two; the next wait brings the total to 2.8 seconds.
    Pump(1300);
    EXPECT_EQ(RGB(0, 0, 255), Middle(wnd)) << "two seconds, not one";
    Pump(1500);
    EXPECT_EQ(standard, Middle(wnd));
    EXPECT_EQ(0u, service.GetBannerId());
    EXPECT_EQ(0, service.HasServerBanner());
}

TEST(BannerFields, IdNeedsFourBytes) {
    const unsigned char id[] = {0x00, 0x01, 0x02, 0x03, 0xff};
    // The first byte is the highest, and a fifth byte is left out of the id.
    EXPECT_EQ(0x00010203u, BannerIdFromBlock(id, 4));
    EXPECT_EQ(0x00010203u, BannerIdFromBlock(id, 5));
    EXPECT_EQ(0u, BannerIdFromBlock(id, 3));
    EXPECT_EQ(0u, BannerIdFromBlock(nullptr, 4));
    const std::uint16_t numbers[9] = {4, 0, 0, 0, 1, 0, 0, 0, 3};
    // The kind comes from numbers[0] and the seconds from numbers[8]; two-byte blocks are too
    // short for an id, which stays 0.
    PromoBroadcast b = PromoFromBroadcast("link", id, 2, id, 2, numbers);
    EXPECT_EQ(4, b.kind);
    EXPECT_EQ(3, b.seconds);
    EXPECT_EQ("link", b.linkText);
    EXPECT_EQ(0u, b.id);
    unsigned char body[4];
    ClickReportBody(0x0a0b0c0du, body);
    EXPECT_EQ(0, std::memcmp(body, "\x0a\x0b\x0c\x0d", 4));
}

}  // namespace
