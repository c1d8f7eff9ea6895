// The main window's status bar on a real window: permanent texts become the
// default, temporary texts fall back to it when their timer runs out, an
// empty text or the framework's idle prompt shows the default, and the
// placeholder text "bla" changes nothing.
#include <gtest/gtest.h>

#include "Afx.h"
#include "ZuStatusBar.h"

namespace {

class StatusBar : public testing::Test {
protected:
    void SetUp() override {
        LPCSTR cls = AfxRegisterWndClass(0);
        ASSERT_TRUE(parent_.CreateEx(0, cls, "status bar test", WS_OVERLAPPEDWINDOW, 0, 0, 600, 200, nullptr, nullptr));
        ASSERT_TRUE(bar_.Create(&parent_));
    }
    void TearDown() override {
        bar_.DestroyWindow();
        parent_.DestroyWindow();
    }
    std::string Pane() {
        std::string text(LOWORD(bar_.SendMessage(SB_GETTEXTLENGTHA, 0, 0)) + 1, '\0');
        bar_.SendMessage(SB_GETTEXTA, 0, (LPARAM)&text[0]);
        return text.c_str();
    }
    void Expire() { bar_.SendMessage(WM_TIMER, CZuStatusBar::TimerId, 0); }

    CWnd parent_;
    CZuStatusBar bar_;
};

TEST_F(StatusBar, TemporaryTextsFallBackToTheDefault) {
    bar_.SetText("Connecting to chat.example...", TRUE);
    EXPECT_EQ(Pane(), "Connecting to chat.example...");
    bar_.SetText("Loading page", FALSE);
    EXPECT_EQ(Pane(), "Loading page");
    Expire();
    EXPECT_EQ(Pane(), "Connecting to chat.example...");

    bar_.SetText("Saved", FALSE, "Signed on");
    EXPECT_EQ(Pane(), "Saved");
    Expire();
    EXPECT_EQ(Pane(), "Signed on");
}

TEST_F(StatusBar, PlaceholderAndEmptyTexts) {
    bar_.SetText("Ready here", TRUE);
    bar_.SetWindowText("BLA");
    EXPECT_EQ(Pane(), "Ready here");
    bar_.SetWindowText("bla");
    EXPECT_EQ(Pane(), "Ready here");
    bar_.SetWindowText("Menu prompt");
    EXPECT_EQ(Pane(), "Menu prompt");
    bar_.SetWindowText("");
    EXPECT_EQ(Pane(), "Ready here");
    // An empty permanent text keeps the default.
    bar_.SetText("", TRUE);
    EXPECT_EQ(bar_.GetDefaultText(), CString("Ready here"));
}

TEST_F(StatusBar, MarqueeStopsIntoAStillText) {
    bar_.SetTextAndValue("Scrolling news", RGB(200, 0, 0));
    for (int i = 0; i < 5; ++i) bar_.SendMessage(WM_TIMER, CZuStatusBar::TimerId, 0);
    bar_.SetText("After", FALSE);
    EXPECT_EQ(Pane(), "After");
}

TEST_F(StatusBar, TheMarqueeIsMeasuredInTheApplicationsFont) {
    bar_.SetTextAndValue("Scrolling news", RGB(200, 0, 0));
    const int ownFont = bar_.GetMarqueeWidth();
    HFONT big = ::CreateFontA(-40, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    bar_.SetAppFont(big);
    bar_.SetTextAndValue("Scrolling news", RGB(200, 0, 0));
    EXPECT_GT(bar_.GetMarqueeWidth(), 2 * ownFont);
    // The ticks draw in it too, and a still text ends the marquee.
    for (int i = 0; i < 3; ++i) bar_.SendMessage(WM_TIMER, CZuStatusBar::TimerId, 0);
    bar_.SetText("still", FALSE);
    EXPECT_EQ(Pane(), "still");
    bar_.SetAppFont(nullptr);
    ::DeleteObject(big);
}

TEST_F(StatusBar, ALongTextFromAPageSurvivesTheIdleUpdate) {
    const std::string text = std::string(3999, 'p') + "!";
    bar_.SetText(text.c_str(), FALSE);
    EXPECT_EQ(Pane(), text);
    bar_.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(Pane(), text);
    // A second temporary text restarts the fall-back: it is what shows.
    bar_.SetText("second", FALSE);
    EXPECT_EQ(Pane(), "second");
    Expire();
    EXPECT_EQ(Pane(), "");
}

}  // namespace
