// The Preferences sheet on real windows under Wine, driven from inside its
// modal loop: the Connectivity page's checks and route numbering, the
// Messages page's kept texts and the Alerts page's sound checks.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AfxMessageBox.h"
#include "Preference.h"
#include "PwResourceIds.h"
#include "Settings.h"

namespace {

// Opens the Preferences sheet in its real modal loop and checks which choices reach the settings.
// DoModal blocks the test body, so a timer callback dispatched by that same loop does the work:
// fill the pages, press OK, then press Cancel if the sheet is still there. Message boxes go to a
// recorder, so a refusal ends up as a text in a list. Each test then compares DoModal's result,
// the recorded texts and the settings object, which outlives the sheets opened over it within a
// test.
std::vector<std::string> g_boxes;
// Returns at once without opening a window, so a refusal inside a step cannot stall the sheet's
// loop.
int RecordBox(HWND, const char*, const char* text, UINT) {
    g_boxes.push_back(text);
    return IDOK;
}

// Runs one step per timer tick on the test's own thread, so steps may touch windows and locals
// without locking. It must exist before DoModal is entered, since nothing else gets control until
// the sheet closes.
class Driver {
public:
    explicit Driver(std::vector<std::function<void()>> steps) : m_steps(std::move(steps)) {
        // A timer callback gets no pointer of ours, so the driver is reached through this static;
        // only one driver can be live at a time.
        s_current = this;
        m_timer = ::SetTimer(nullptr, 0, 40, &Driver::Tick);
    }
    ~Driver() {
        ::KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        Driver* self = s_current;
        // A step that pumps messages itself could let the next tick in; m_running keeps steps from
        // nesting.
        if (!self || self->m_running || self->m_next == self->m_steps.size()) return;
        HWND active = ::GetActiveWindow();
        // Ticks before the sheet is up are skipped without using up a step.
        if (!active || !::IsWindowVisible(active)) return;
        self->m_running = true;
        // m_next moves on before the step runs, so a step is never repeated.
        self->m_steps[self->m_next++]();
        self->m_running = false;
    }
    static inline Driver* s_current = nullptr;
    std::vector<std::function<void()>> m_steps;
    size_t m_next = 0;
    bool m_running = false;
    UINT_PTR m_timer = 0;
};

// The message is sent, not posted: the page has handled the click when this returns, and the next
// line of a step can read its effect.
void Click(CWnd& page, int id) { ::SendMessageA(::GetDlgItem(page.m_hWnd, id), BM_CLICK, 0, 0); }
void Set(CWnd& page, int id, const std::string& text) { ::SetDlgItemTextA(page.m_hWnd, id, text.c_str()); }
// The control's own visibility (its page may be behind another).
bool Visible(CWnd& page, int id) { return (::GetWindowLongA(::GetDlgItem(page.m_hWnd, id), GWL_STYLE) & WS_VISIBLE) != 0; }
void Press(CPreference& sheet, int id) {
    ::SendMessageA(sheet.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(sheet.m_hWnd, id));
}

// Gives each test fresh settings over its own ini file, which is deleted before and after so that
// no value carries over.
class Preferences : public testing::Test {
protected:
    void SetUp() override {
        g_boxes.clear();
        old_ = AfxSetMessageBoxHandler(RecordBox);
        char folder[MAX_PATH];
        ::GetTempPathA(MAX_PATH, folder);
        ini_ = std::string(folder) + "pw_preference_test.ini";
        ::DeleteFileA(ini_.c_str());
        settings_.reset(new CIniSettings(ini_));
        settings_->Load();
        // Both sounds start off, so the Alerts page has no reason to ask for a file in tests about
        // other pages, and one click there turns a sound on.
        settings_->SetBeepIM(0);
        settings_->SetBeepBuddy(0);
    }
    void TearDown() override {
        AfxSetMessageBoxHandler(old_);
        ::DeleteFileA(ini_.c_str());
    }
    // Runs the sheet with the steps on its pages, then OK; when the OK was
    // refused, Cancel ends it.
    INT_PTR Run(std::function<void(CPreference&)> fill) {
        // The sheet is declared before the driver, so the timer is killed first and no step can
        // run on a destroyed sheet.
        CPreference sheet("Preferences", settings_.get(), 0, nullptr);
        Driver driver({[&] { fill(sheet); }, [&] { Press(sheet, IDOK); },
                       [&] {
                           // After an accepted OK the window is gone and there is nothing to
                           // cancel; after a refusal this is what lets DoModal return, with
                           // IDCANCEL.
                           if (::IsWindow(sheet.m_hWnd)) Press(sheet, IDCANCEL);
                       }});
        return sheet.DoModal();
    }
    AfxMessageBoxHandler old_ = nullptr;
    std::string ini_;
    std::unique_ptr<CIniSettings> settings_;
};

// Tries both sides of the upper limit, 65535 and 65536. The server is always filled in, so the
// empty port alone brings the other message.
TEST_F(Preferences, SocksPortIsOneToFiveDigitsUpTo65535) {
    struct Case {
        const char* port;
        const char* refusal;  // null: accepted
    } cases[] = {{"1080", nullptr},
                 {"12345", nullptr},
                 {"65535", nullptr},
                 {"0", "Please enter a port number from 1 to 65535."},
                 {"65536", "Please enter a port number from 1 to 65535."},
                 {"-1", "Please enter a port number from 1 to 65535."},
                 {"12ab", "Please enter a port number from 1 to 65535."},
                 {"", "Please enter proxy Server and Port number"}};
    for (const Case& c : cases) {
        g_boxes.clear();
        // Known values before each run: route 0 must survive a refusal, and port 1 is none of the
        // accepted ones, so a match proves that OK stored it.
        settings_->SetUseSocksProxy(0);
        settings_->SetPort(1);
        INT_PTR result = Run([&](CPreference& sheet) {
            Click(sheet.m_connectivity, IDC_PW_ROUTE_SOCKS);
            Set(sheet.m_connectivity, IDC_PW_SOCKS_HOST, "proxy.test");
            Set(sheet.m_connectivity, IDC_PW_SOCKS_PORT, c.port);
        });
        if (c.refusal) {
            EXPECT_EQ(IDCANCEL, result) << c.port;
            // Asserted rather than expected, because the next line indexes the list.
            ASSERT_EQ(1u, g_boxes.size()) << c.port;
            EXPECT_EQ(c.refusal, g_boxes[0]);
            EXPECT_EQ(0, settings_->GetUseSocksProxy());
        } else {
            EXPECT_EQ(IDOK, result) << c.port;
            EXPECT_TRUE(g_boxes.empty()) << c.port;
            EXPECT_EQ(1, settings_->GetUseSocksProxy());
            EXPECT_EQ(std::atoi(c.port), settings_->GetPort());
            EXPECT_EQ("proxy.test", settings_->GetServer());
        }
    }
}

TEST_F(Preferences, RoutesViewsAndSocks5Names) {
    // Page numbering 0 No Proxy, 1 FTP, 2 HTTPS, 3 SOCKS stores 0, 2, 3, 1.
    struct Case {
        int radio;
        int stored;
    } cases[] = {{IDC_PW_ROUTE_NONE, 0}, {IDC_PW_ROUTE_FTP, 2}, {IDC_PW_ROUTE_HTTPS, 3}, {IDC_PW_ROUTE_SOCKS, 1}};
    for (const Case& c : cases) {
        // Starts on a route other than the expected one: stored 0 starts from 1, the others from
        // 0. A sheet that stored nothing would fail each case.
        settings_->SetUseSocksProxy(c.stored == 0 ? 1 : 0);
        // Read inside the step, since the controls exist only while the sheet is open.
        bool communityShown = false, socksShown = false, httpsShown = false;
        EXPECT_EQ(IDOK, Run([&](CPreference& sheet) {
                      CConnectivityPage& page = sheet.m_connectivity;
                      Click(page, c.radio);
                      communityShown = Visible(page, IDC_PW_COMMUNITY);
                      socksShown = Visible(page, IDC_PW_SOCKS_HOST);
                      httpsShown = Visible(page, IDC_PW_HTTPS_HOST);
                      // Fields of the routes not chosen are filled too; the HTTPS port and the
                      // community are expected in the settings whichever route is picked.
                      Set(page, IDC_PW_SOCKS_HOST, "socks.test");
                      Set(page, IDC_PW_SOCKS_PORT, "1080");
                      Set(page, IDC_PW_HTTPS_HOST, "https.test");
                      Set(page, IDC_PW_HTTPS_PORT, "8080");
                      Set(page, IDC_PW_COMMUNITY, "community.test");
                  }));
        EXPECT_EQ(c.stored, settings_->GetUseSocksProxy());
        EXPECT_EQ(c.stored == 0 || c.stored == 2, communityShown) << c.stored;
        EXPECT_EQ(c.stored == 1, socksShown) << c.stored;
        EXPECT_EQ(c.stored == 3, httpsShown) << c.stored;
        EXPECT_EQ(8080, settings_->GetHttpsPort());
        EXPECT_EQ("community.test", settings_->GetCommunity());
    }

    // SOCKS5 with the name box and no password: 32802, nothing stored.
    settings_->SetUseSocksProxy(0);
    g_boxes.clear();
    // Each flag starts as the opposite of what is expected, so a step that never ran shows up as a
    // failure.
    bool nameEnabledUnder4 = true, nameEnabledUnder5 = false;
    EXPECT_EQ(IDCANCEL, Run([&](CPreference& sheet) {
                  CConnectivityPage& page = sheet.m_connectivity;
                  Click(page, IDC_PW_ROUTE_SOCKS);
                  Click(page, IDC_PW_SOCKS4);
                  ::CheckDlgButton(page.m_hWnd, IDC_PW_SOCKS_NAME_PASSWORD, BST_CHECKED);
                  // CheckDlgButton sets the mark without notifying the page. Clicking SOCKS4 again
                  // makes the page update with the box checked, and the name field must still be
                  // disabled.
                  Click(page, IDC_PW_SOCKS4);
                  nameEnabledUnder4 = ::IsWindowEnabled(::GetDlgItem(page.m_hWnd, IDC_PW_SOCKS_NAME)) != FALSE;
                  Click(page, IDC_PW_SOCKS5);
                  nameEnabledUnder5 = ::IsWindowEnabled(::GetDlgItem(page.m_hWnd, IDC_PW_SOCKS_NAME)) != FALSE;
                  Set(page, IDC_PW_SOCKS_HOST, "socks.test");
                  Set(page, IDC_PW_SOCKS_PORT, "1080");
                  Set(page, IDC_PW_SOCKS_NAME, "user");
                  Set(page, IDC_PW_SOCKS_PASSWORD, "");
              }));
    EXPECT_FALSE(nameEnabledUnder4);
    EXPECT_TRUE(nameEnabledUnder5);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Please enter user name and password or uncheck the User Name/ Password checkbox", g_boxes[0]);
    EXPECT_EQ(0, settings_->GetUseSocksProxy());
}

// An emptied away text leaves the old one in place, while a changed invite text is stored by the
// same OK.
TEST_F(Preferences, MessagesKeepEmptiedTextsAndAlertsWantSounds) {
    settings_->SetAwayMessage("out for lunch");
    EXPECT_EQ(IDOK, Run([&](CPreference& sheet) {
                  Set(sheet.m_messages, IDC_PW_MSG_AWAY, "");
                  Set(sheet.m_messages, IDC_PW_MSG_INVITE, "come in");
              }));
    EXPECT_EQ("out for lunch", settings_->GetAwayMessage());
    EXPECT_EQ("come in", settings_->GetInviteMsg());

    struct Case {
        int box;
        int file;
        const char* message;
    } cases[] = {{IDC_PW_ALERT_ENTRY_SOUND, IDC_PW_ALERT_ENTRY_FILE,
                  "Please select a sound to play for people entry alert."},
                 {IDC_PW_ALERT_MESSAGE_SOUND, IDC_PW_ALERT_MESSAGE_FILE,
                  "Please select a sound to play for new message alert."}};
    // The sound is switched on and its file emptied, so OK is refused with that alert's own
    // message.
    for (const Case& c : cases) {
        g_boxes.clear();
        bool fileEnabled = false;
        EXPECT_EQ(IDCANCEL, Run([&](CPreference& sheet) {
                      Click(sheet.m_alerts, c.box);
                      fileEnabled = ::IsWindowEnabled(::GetDlgItem(sheet.m_alerts.m_hWnd, c.file)) != FALSE;
                      Set(sheet.m_alerts, c.file, "");
                  }));
        EXPECT_TRUE(fileEnabled);
        ASSERT_EQ(1u, g_boxes.size());
        EXPECT_EQ(c.message, g_boxes[0]);
    }
    // Relies on the cancelled runs having stored nothing: with the message sound already on, this
    // click would turn it off.
    EXPECT_EQ(IDOK, Run([&](CPreference& sheet) {
                  Click(sheet.m_alerts, IDC_PW_ALERT_MESSAGE_SOUND);
                  Set(sheet.m_alerts, IDC_PW_ALERT_MESSAGE_FILE, "c:\\ding.wav");
              }));
    EXPECT_EQ(1, settings_->GetBeepIM());
    EXPECT_EQ("c:\\ding.wav", settings_->GetMessageAlertFile());
}

}  // namespace
