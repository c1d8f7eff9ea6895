// The What's Hot pane and the banner panel as real windows: the pane's
// lines and fitted picture, its clicks through the report, browser and
// shell seams (news links that are not web addresses refused), its display
// timer, its preview; the banner's ticks, permanence and preview.
#include <regex>

#include "BannerPanel.h"
#include "BroadcastPane.h"
#include "ChatWindowsSupport.h"
#include "GestureTestFiles.h"

namespace {

class BroadcastHost : public RecordingChatHost {
public:
    std::vector<std::string> links, newsLinks, status;
    std::vector<std::uint32_t> reports;
    std::vector<NewsLine> news;
    void OpenBroadcastLink(const std::string& link) override { links.push_back(link); }
    void ReportBroadcastClick(std::uint32_t number) override { reports.push_back(number); }
    void OpenNewsLink(const std::string& link) override { newsLinks.push_back(link); }
    void SetStatusText(const std::string& text) override { status.push_back(text); }
    void GetNewsLines(std::vector<NewsLine>* lines) override { *lines = news; }
};

std::string WindowText(HWND wnd) {
    char buffer[512] = "";
    ::GetWindowTextA(wnd, buffer, sizeof buffer);
    return buffer;
}

class BroadcastPaneTest : public ChatWindowsTest {
protected:
    void SetUp() override {
        ChatWindowsTest::SetUp();
        ZuSetChatHost(&bhost_);
        pane_ = new CBroadcastPane("What's Hot");
        ASSERT_TRUE(pane_->CreateIn(&frame, 0, tabs.rect, FALSE, &tabs));
        tabs.panes.push_back(pane_);
        pane_->MoveToRect(tabs.rect);
        pane_->ShowWindow(SW_SHOW);
        Pump(20);
    }

    void TearDown() override {
        ChatWindowsTest::TearDown();  // destroys the pane
        ZuSetChatHost(nullptr);
    }

    void Show(int w, int h, const char* text, std::uint32_t number, unsigned seconds) {
        Bytes gif = MakeTestGif(w, h, 7);
        pane_->ShowBroadcastData("http://pic.example/", gif.data(), gif.size(), "http://text.example/", text, number,
                                 seconds, TRUE);
        Pump(20);
    }
    void ShowPreview(int w, int h, const char* text, unsigned seconds) {
        Bytes gif = MakeTestGif(w, h, 7);
        pane_->ShowPreviewData("http://pic.example/", gif.data(), gif.size(), "http://text.example/", text, seconds);
        Pump(20);
    }

    // A click at a point of a child, in the pane's client coordinates.
    void ClickIn(HWND child, int x, int y) {
        POINT p = {x, y};
        ::MapWindowPoints(child, pane_->m_hWnd, &p, 1);
        pane_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }

    BroadcastHost bhost_;
    CBroadcastPane* pane_ = nullptr;
};

TEST_F(BroadcastPaneTest, ABroadcastShowsItsTimeTextAndFittedPicture) {
    Show(400, 100, "buy now", 77, 0);
    CBroadcastTextWnd& text = pane_->TextWnd();
    EXPECT_TRUE(std::regex_match(WindowText(text.TimeLine().m_hWnd), std::regex("\\d\\d:\\d\\d [AP]M")));
    EXPECT_EQ("buy now", WindowText(text.TextLine().m_hWnd));
    // The picture window keeps the fixed 50-pixel height: 400 x 100 is halved.
    RECT image;
    pane_->ImageWnd().GetClientRect(&image);
    EXPECT_EQ(50, image.bottom);
    const RECT& fitted = pane_->ImageWnd().GetFitted();
    EXPECT_EQ(200, fitted.right);
    EXPECT_EQ(50, fitted.bottom);
    EXPECT_TRUE(::IsWindowVisible(text.m_hWnd));
    // Bytes that do not decode keep the picture and drop its link and number.
    const char junk[] = "not a picture at all";
    pane_->ShowBroadcastData("http://x/", junk, sizeof junk, "", "plain", 9, 0, TRUE);
    EXPECT_EQ(400, pane_->ImageWnd().GetPicture()->GetWidth());
    EXPECT_EQ("", pane_->GetPictureLink());
    EXPECT_EQ(0u, pane_->GetClickNumber());
    EXPECT_EQ("plain", pane_->GetText());
}

TEST_F(BroadcastPaneTest, ClicksOpenTheLinkUnderThemAndReportEveryTime) {
    Show(100, 40, "buy now", 77, 30);
    pane_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 100));  // the pane's empty margin
    EXPECT_TRUE(bhost_.links.empty());
    ASSERT_EQ(1u, bhost_.reports.size());
    EXPECT_EQ(77u, bhost_.reports[0]);
    ClickIn(pane_->TextWnd().m_hWnd, 10, 20);
    ClickIn(pane_->ImageWnd().m_hWnd, 5, 5);
    ASSERT_EQ(2u, bhost_.links.size());
    EXPECT_EQ("http://text.example/", bhost_.links[0]);
    EXPECT_EQ("http://pic.example/", bhost_.links[1]);
    EXPECT_EQ(3u, bhost_.reports.size());
    // Before the program has started a click does nothing.
    bhost_.started = FALSE;
    ClickIn(pane_->ImageWnd().m_hWnd, 5, 5);
    EXPECT_EQ(3u, bhost_.reports.size());
    pane_->ResetToDefault();
}

TEST_F(BroadcastPaneTest, TheDisplayTimeBringsTheDefaultBack) {
    Show(100, 40, "short", 0, 1);
    EXPECT_TRUE(CBroadcastPane::IsShowing());
    EXPECT_EQ("short", pane_->GetText());
    EXPECT_TRUE(Pump(3000, [&] { return pane_->GetText() != "short"; }));
    EXPECT_FALSE(CBroadcastPane::IsShowing());
    EXPECT_EQ(ZuBuiltInText(16), pane_->GetText());
    EXPECT_EQ(0u, pane_->GetClickNumber());
}

TEST_F(BroadcastPaneTest, PreviewPutsTheShownBroadcastAsideOnce) {
    Show(100, 40, "first", 5, 0);
    const std::string time = pane_->GetTimeText();
    pane_->SetPreview(TRUE);
    ShowPreview(120, 50, "preview", 0);
    pane_->SetPreview(TRUE);  // a second turn-on saves nothing new
    EXPECT_TRUE(pane_->IsPreview());
    pane_->SetPreview(FALSE);
    EXPECT_FALSE(pane_->IsPreview());
    EXPECT_EQ("first", pane_->GetText());
    EXPECT_EQ(time, pane_->GetTimeText());
    EXPECT_EQ(100, pane_->ImageWnd().GetPicture()->GetWidth());
    EXPECT_EQ(5u, pane_->GetClickNumber());
    pane_->SetPreview(FALSE);  // off while off: nothing changes
    EXPECT_EQ("first", pane_->GetText());
}

// What comes during a preview is what its end leaves up: a broadcast, or
// the default content after a reset. The preview's own display time
// running out puts back what was there before it.
TEST_F(BroadcastPaneTest, ThePreviewsEndLeavesWhatCameDuringIt) {
    Show(100, 40, "first", 5, 0);
    pane_->SetPreview(TRUE);
    ShowPreview(120, 50, "preview", 0);
    Show(140, 60, "arrived", 9, 0);
    ShowPreview(120, 50, "preview again", 0);
    pane_->SetPreview(FALSE);
    EXPECT_EQ("arrived", pane_->GetText());
    EXPECT_EQ(140, pane_->ImageWnd().GetPicture()->GetWidth());
    EXPECT_EQ(9u, pane_->GetClickNumber());

    pane_->SetPreview(TRUE);
    ShowPreview(120, 50, "preview", 0);
    pane_->ResetToDefault();  // a lost connection
    pane_->SetPreview(FALSE);
    EXPECT_EQ(ZuBuiltInText(16), pane_->GetText());

    Show(100, 40, "first", 5, 0);
    pane_->SetPreview(TRUE);
    ShowPreview(120, 50, "short preview", 1);
    EXPECT_TRUE(Pump(3000, [&] { return pane_->GetText() != "short preview"; }));
    pane_->SetPreview(FALSE);
    EXPECT_EQ("first", pane_->GetText());
}

TEST_F(BroadcastPaneTest, NewsRowsOpenOnlyWebAddressesUnderThePointer) {
    bhost_.news.resize(kNewsLineCount);
    bhost_.news[0] = NewsLine{"plain one", "http://a/"};
    bhost_.news[1] = NewsLine{"plain two", "http://b/"};
    bhost_.news[2] = NewsLine{"web", "http://news.example/aEXBULLET"};
    bhost_.news[3] = NewsLine{"program", "c:\\windows\\notepad.exeEXBULLET"};
    pane_->ShowDefault();
    Pump(20);
    EXPECT_TRUE(pane_->IsNewsMode());
    EXPECT_EQ("\xB0 web\n\xB0 program", pane_->GetText());
    EXPECT_FALSE(::IsWindowVisible(pane_->ImageWnd().m_hWnd));
    pane_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(30, 10));
    pane_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(30, 30));   // the program's row: refused
    pane_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(30, 407));  // past the list
    ASSERT_EQ(1u, bhost_.newsLinks.size());
    EXPECT_EQ("http://news.example/a", bhost_.newsLinks[0]);
    bhost_.news.clear();
    pane_->ShowDefault();
}

// -- the banner panel ---------------------------------------------------------------

class BannerPanelTest : public ChatWindowsTest {};

TEST_F(BannerPanelTest, TicksGiveWayToTheDefaultUnlessPermanent) {
    CBannerPanel banner(&frame);
    banner.SetPosition(10, 3, 144, 102);
    banner.ShowDefault();
    ASSERT_NE(nullptr, banner.Picture());  // bitmap 498 from the start
    EXPECT_EQ("", banner.PictureName());
    Bytes gif = MakeTestGif(100, 80, 3);
    banner.ReceiveBroadcast(1, 30, gif.data(), gif.size(), "http://ad.example/");
    EXPECT_EQ("BROADCAST", banner.PictureName());
    EXPECT_EQ("http://ad.example/", banner.GetLink());
    banner.OnTimer(2);  // not the panel's timer
    EXPECT_EQ("BROADCAST", banner.PictureName());
    banner.OnTimer(1);
    EXPECT_EQ("", banner.PictureName());
    ASSERT_NE(nullptr, banner.Picture());
    EXPECT_NE(100, banner.Picture()->GetWidth());

    banner.ReceiveBroadcast(2, 1, gif.data(), gif.size(), "http://ad.example/");
    for (int i = 0; i < 3; ++i) banner.OnTimer(1);
    EXPECT_EQ("BROADCAST", banner.PictureName());
    // Too few bytes for a picture: the interval changes, the picture stays.
    banner.ReceiveBroadcast(1, 5, gif.data(), 8, "x");
    EXPECT_EQ("http://ad.example/", banner.GetLink());
    EXPECT_FALSE(banner.HitTest(10, 50));
    EXPECT_TRUE(banner.HitTest(11, 50));
}

TEST_F(BannerPanelTest, APreviewEndsWithTheBroadcastItCoveredThenTheDefault) {
    CBannerPanel banner(&frame);
    Bytes shown = MakeTestGif(100, 80, 3), preview = MakeTestGif(60, 30, 4);
    banner.ReceiveBroadcast(1, 30, shown.data(), shown.size(), "http://ad.example/");
    banner.Preview("http://mine.example/", preview.data(), preview.size(), 5);
    EXPECT_EQ(60, banner.Picture()->GetWidth());
    EXPECT_TRUE(banner.Rules().InPreview());
    banner.OnTimer(1);
    EXPECT_EQ("BROADCAST", banner.PictureName());
    ASSERT_NE(nullptr, banner.Picture());
    EXPECT_EQ(100, banner.Picture()->GetWidth());
    EXPECT_EQ(30, banner.Rules().Interval());
    banner.OnTimer(1);
    EXPECT_EQ("", banner.PictureName());
}

}  // namespace
