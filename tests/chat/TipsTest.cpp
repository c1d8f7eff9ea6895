// The tips of the day as real windows: which tip the dialog shows for a
// saved state and a request, the state written back to the settings file,
// Next Tip and Close with the box's state, and the tip area's card read
// back as pixels.
#include <cstdio>
#include <string>
#include <vector>

#include "ChatWindowsSupport.h"
#include "ClientSettings.h"
#include "TipManager.h"
#include "ZuResourceIds.h"

namespace {

std::string Text(UINT id) {
    CString text;
    text.LoadString(id);
    return (LPCSTR)text;
}

std::string WindowText(HWND wnd) {
    char text[1024] = {};
    ::GetWindowTextA(wnd, text, sizeof text);
    return text;
}

class Tips : public ChatWindowsTest {
protected:
    void SetUp() override {
        ChatWindowsTest::SetUp();
        char folder[MAX_PATH] = {};
        ::GetTempPathA(sizeof folder, folder);
        path_ = std::string(folder) + "zuchat_tips_test.ini";
        std::remove(path_.c_str());
        settings.SetFileName(path_);
    }
    void TearDown() override {
        std::remove(path_.c_str());
        ChatWindowsTest::TearDown();
    }
    // A manager as the application holds it, after loading these settings.
    void Start(const std::string& saved, int startUpFlag) {
        settings.m_lastTipNew = saved;
        settings.m_startUpTip = startUpFlag;
        manager.SetSettings(&settings);
    }
    HWND Dialog() const { return manager.GetDialog() ? manager.GetDialog()->m_hWnd : nullptr; }
    bool Shown() const { return Dialog() && ::IsWindowVisible(Dialog()); }
    std::string AreaText() const { return WindowText(::GetDlgItem(Dialog(), IDC_TIP_AREA)); }
    bool Checked() const { return ::IsDlgButtonChecked(Dialog(), IDC_TIP_WANTED) == BST_CHECKED; }
    std::string Saved() const {
        char value[256] = {};
        ::GetPrivateProfileStringA("Tips", "LastTipNew", "", value, sizeof value, path_.c_str());
        return value;
    }
    void Press(int id) {
        ::SendMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(Dialog(), id));
        Pump(10);
    }
    void SetBox(bool on) { ::CheckDlgButton(Dialog(), IDC_TIP_WANTED, on ? BST_CHECKED : BST_UNCHECKED); }

    CClientSettings settings;
    CTipManager manager;
    std::string path_;
};

TEST_F(Tips, TheSavedStateDecidesWhatShows) {
    struct Case {
        const char* saved;
        int startUpFlag;
        int type, forced;
        int textId;  // 0: nothing shows
        bool checked;
        const char* savedAfter;
    } cases[] = {
        {"1,Y3;", 1, 1, 0, 287, true, "1,Y4;"},
        {"1,Y3;", 0, 1, 0, 0, false, ""},
        {"", 0, 1, 1, 275, false, "1,N0;"},
        {"", 1, 1, 0, 0, false, ""},                        // no entry: the first start-up tip is asked for
        {"1,N3;", 1, 1, 0, 0, false, ""},                   // not wanted
        {"1,N3;", 0, 1, 1, 287, false, "1,N4;"},            // the Help command still shows it
        {"1,Y15;", 1, 1, 0, 275, true, "1,Y0;"},            // round to row 0
        {"1,Y3;7,Y1;2,Y17;", 1, 2, 0, 270, true, "1,Y3;2,Y16;"},   // type 7 ends the text
        {"1,Y3;2,Y22;2,Y16;", 1, 2, 0, 270, true, "1,Y3;2,Y16;"},  // so does index 22
        {"2,Y16;", 0, 2, 0, 278, true, "2,Y17;"},
        {"", 0, 3, 0, 0, false, ""},
        {"", 0, 3, 1, 291, false, "3,N18;"},
        {"", 0, 5, 0, 301, true, "5,Y20;"},
        {"1,Y3;", 1, 0, 1, 0, false, ""},  // types 0 and 4 have no tips and get no entry
        {"1,Y3;", 1, 4, 1, 0, false, ""},
        {"1,Y3;", 1, 6, 1, 0, false, ""},
    };
    for (const Case& c : cases) {
        CTipManager fresh;
        std::remove(path_.c_str());
        settings.m_lastTipNew = c.saved;
        settings.m_startUpTip = c.startUpFlag;
        fresh.SetSettings(&settings);
        fresh.Show(c.type, c.forced);
        CTipDlg* dialog = fresh.GetDialog();
        const std::string what = std::string(c.saved) + " type " + std::to_string(c.type);
        if (!c.textId) {
            EXPECT_TRUE(!dialog || !dialog->m_hWnd) << what;
            EXPECT_EQ(Saved(), "") << what;
            continue;
        }
        ASSERT_TRUE(dialog && dialog->m_hWnd) << what;
        EXPECT_EQ(WindowText(::GetDlgItem(dialog->m_hWnd, IDC_TIP_AREA)), Text(c.textId)) << what;
        EXPECT_EQ(::IsDlgButtonChecked(dialog->m_hWnd, IDC_TIP_WANTED) == BST_CHECKED, c.checked) << what;
        EXPECT_EQ(Saved(), c.savedAfter) << what;
        EXPECT_EQ(settings.m_lastTipNew, c.savedAfter) << what;
        // The dialog sets the start-up flag from the tip's type, whatever it is.
        EXPECT_EQ(settings.m_startUpTip, c.checked ? 1 : 0) << what;
    }
}

TEST_F(Tips, NextTipGoesRoundAndCloseKeepsTheBox) {
    Start("", 0);
    manager.Show(CTipManager::Startup, 1);
    ASSERT_TRUE(Shown());
    char caption[64] = {};
    ::GetWindowTextA(Dialog(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Tip of the Day");
    EXPECT_EQ(WindowText(::GetDlgItem(Dialog(), IDC_TIP_WANTED)), Text(272));
    EXPECT_EQ(AreaText(), Text(275));
    EXPECT_FALSE(Checked());
    HWND first = Dialog();
    SetBox(true);
    Press(IDC_TIP_NEXT);
    EXPECT_EQ(Dialog(), first);  // Next Tip keeps the dialog
    EXPECT_EQ(AreaText(), Text(288));
    EXPECT_TRUE(Checked());
    EXPECT_EQ(Saved(), "1,Y1;");
    for (int i = 2; i < 16; ++i) Press(IDC_TIP_NEXT);
    EXPECT_EQ(AreaText(), Text(1311));
    Press(IDC_TIP_NEXT);
    EXPECT_EQ(AreaText(), Text(275));
    // Closed unchecked: later unforced start-up tips stay away.
    SetBox(false);
    Press(IDOK);
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_EQ(Saved(), "1,N0;");
    manager.Show(CTipManager::Startup, 0);
    EXPECT_FALSE(Shown());
    manager.Show(CTipManager::Startup, 1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(AreaText(), Text(288));
}

TEST_F(Tips, TourTipsAlternateAndTheCardShowsItsPicture) {
    Start("1,Y3;", 1);
    manager.Show(CTipManager::Tour, 0);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(AreaText(), Text(270));
    char caption[64] = {};
    ::GetWindowTextA(Dialog(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Tour Tip");
    // The card: white inside, black border, the tour picture at the bottom
    // left, nothing of it on a tip without picture.
    HWND area = ::GetDlgItem(Dialog(), IDC_TIP_AREA);
    ::RedrawWindow(area, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CRect r;
    ::GetClientRect(area, &r);
    auto count = [&](int x0, int y0, int x1, int y1, bool (*test)(COLORREF)) {
        HDC dc = ::GetDC(area);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(::GetPixel(dc, x, y) & 0xFFFFFF);
        ::ReleaseDC(area, dc);
        return n;
    };
    auto notWhite = [](COLORREF c) { return c != RGB(255, 255, 255); };
    HDC dc = ::GetDC(area);
    EXPECT_EQ(::GetPixel(dc, 0, r.bottom / 2) & 0xFFFFFF, RGB(0, 0, 0));
    EXPECT_EQ(::GetPixel(dc, r.right - 3, r.bottom - 3) & 0xFFFFFF, RGB(255, 255, 255));
    ::ReleaseDC(area, dc);
    const int withPicture = count(6, r.bottom - 20, 40, r.bottom - 6, notWhite);
    EXPECT_GT(withPicture, 20);
    EXPECT_EQ(Saved(), "1,Y3;2,Y16;");
    manager.Show(CTipManager::Tour, 0);
    EXPECT_EQ(AreaText(), Text(278));
    area = ::GetDlgItem(Dialog(), IDC_TIP_AREA);
    ::RedrawWindow(area, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ::GetClientRect(area, &r);
    EXPECT_LT(count(6, r.bottom - 20, 40, r.bottom - 6, notWhite), withPicture / 2);
    manager.Show(CTipManager::Tour, 0);
    EXPECT_EQ(AreaText(), Text(270));
    EXPECT_EQ(Saved(), "1,Y3;2,Y16;");
}

}  // namespace
