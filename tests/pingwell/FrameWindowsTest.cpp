// The tracker frame's small windows on real windows under Wine: the tray
// icon's shell messages (seen through its replaceable shell call), the
// blink of the main frame, the People menu's items following the people
// panel, the status bar's "Ready" rule and the window list.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Afx.h"
#include "BuddyNode.h"
#include "FrameBuddyList.h"
#include "MainFrame.h"
#include "MemoryList.h"
#include "PeoplePanel.h"
#include "MainStatusBar.h"
#include "PwResourceIds.h"
#include "TrayIcon.h"
#include "WindowList.h"

namespace {

struct ShellCall {
    DWORD message;
    HICON icon;
    UINT flags;
    std::string tip;
};
std::vector<ShellCall> g_calls;

BOOL WINAPI RecordShell(DWORD message, PNOTIFYICONDATAA data) {
    g_calls.push_back({message, data->hIcon, data->uFlags, data->szTip});
    return TRUE;
}

HICON Icon(UINT id) { return ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)); }

class RecordingWnd : public CWnd {
public:
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

class FrameWindows : public testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        old_ = CTrayIcon::SetShellNotify(RecordShell);
    }
    void TearDown() override { CTrayIcon::SetShellNotify(old_); }
    PwShellNotifyFn old_ = nullptr;
};

TEST_F(FrameWindows, TrayIconAddsModifiesAndRemovesOnce) {
    RecordingWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "tray owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    {
        CTrayIcon tray(IDR_PW_TRAY);
        tray.SetNotificationWnd(&owner, PWM_TRAY);
        EXPECT_TRUE(tray.SetIcon(IDI_PW_TRAY, "Double-click to activate Pingwell"));
        EXPECT_TRUE(tray.SetIcon(IDI_PW_TRAY_BLINK, "Double-click to activate Pingwell"));
        ASSERT_EQ(2u, g_calls.size());
        EXPECT_EQ(DWORD(NIM_ADD), g_calls[0].message);
        EXPECT_EQ(Icon(IDI_PW_TRAY), g_calls[0].icon);
        EXPECT_EQ(UINT(NIF_ICON | NIF_TIP | NIF_MESSAGE), g_calls[0].flags);
        EXPECT_EQ(DWORD(NIM_MODIFY), g_calls[1].message);
        EXPECT_EQ(Icon(IDI_PW_TRAY_BLINK), g_calls[1].icon);
        EXPECT_EQ("Double-click to activate Pingwell", g_calls[1].tip);

        // The tip field ends with its NUL: 63 characters at most.
        tray.SetIcon(IDI_PW_TRAY, std::string(100, 't').c_str());
        EXPECT_EQ(std::string(63, 't'), g_calls.back().tip);

        // A double click sends the first item of menu 101; another icon's
        // notification is not ours.
        EXPECT_EQ(1, tray.OnNotify(IDR_PW_TRAY, WM_LBUTTONDBLCLK));
        EXPECT_EQ(0, tray.OnNotify(IDR_PW_TRAY + 1, WM_LBUTTONDBLCLK));
        EXPECT_EQ(0, tray.OnNotify(IDR_PW_TRAY, WM_MOUSEMOVE));
        ASSERT_EQ(1u, owner.commands.size());
        EXPECT_EQ(UINT(ID_PW_OPEN), owner.commands[0]);

        g_calls.clear();
        tray.SetIcon(0);
        tray.SetIcon(0);
        ASSERT_EQ(1u, g_calls.size());
        EXPECT_EQ(DWORD(NIM_DELETE), g_calls[0].message);
        g_calls.clear();
    }
    // Removed already: the destructor sends nothing more.
    EXPECT_TRUE(g_calls.empty());
    owner.DestroyWindow();
}

TEST_F(FrameWindows, BlinkShowsTheOtherIconThenTheUsualOne) {
    CMainFrame* frame = new CMainFrame(0);
    ASSERT_TRUE(frame->Create());
    auto tick = [&] { frame->SendMessage(WM_TIMER, PwTimerBlink, 0); };
    auto icons = [&] {
        std::vector<HICON> shown;
        for (const ShellCall& c : g_calls)
            if (c.message == NIM_MODIFY) shown.push_back(c.icon);
        return shown;
    };
    const HICON usual = Icon(IDI_PW_TRAY), other = Icon(IDI_PW_TRAY_BLINK);

    g_calls.clear();
    frame->BlinkTray(2);
    tick();
    tick();
    tick();  // the count is spent: nothing more is shown
    EXPECT_EQ((std::vector<HICON>{other, usual}), icons());

    // A blink of 8 asked for during a running blink restarts the count.
    g_calls.clear();
    frame->BlinkTray(2);
    tick();
    frame->BlinkTray(8);
    for (int i = 0; i < 12; ++i) tick();
    std::vector<HICON> expected = {other};
    for (int i = 0; i < 4; ++i) {
        expected.push_back(other);
        expected.push_back(usual);
    }
    EXPECT_EQ(expected, icons());
    frame->DestroyWindow();
    AfxDeleteLater(frame);
}

// The People menu as it opens, over the real panel of the real frame: Add,
// Remove, Edit name, Send message and Conference as '1' enabled or '0'
// greyed, and Who Can See Me, which only needs the panel.
TEST_F(FrameWindows, PeopleMenuItemsFollowThePanel) {
    CMainFrame* frame = new CMainFrame(0);
    ASSERT_TRUE(frame->Create());
    CFrameBuddyList* list = dynamic_cast<CFrameBuddyList*>(frame->GetPeopleList());
    ASSERT_NE(nullptr, list);
    CBuddyPanel* panel = dynamic_cast<CBuddyPanel*>(list->GetPanel());
    ASSERT_NE(nullptr, panel);
    auto read = [&](const std::string& text) {
        MemoryTextFile file(text);
        return list->Read(&file, 0, 0);
    };
    ASSERT_EQ(BuddyFileOk, read("0\n[List]\nG Work O\nB Amy amy\nB Ann ann@mail.example\nB Ben ben\n"
                                 "G Home O\nB Dot dot\n"));
    auto row = [&](const char* display) {
        for (int i = 0; i < panel->View().Rows().GetCount(); ++i)
            if (panel->View().GetNode(i)->GetDisplayName() == display) return i;
        return -1;
    };
    HMENU people = ::GetSubMenu(::GetMenu(frame->m_hWnd), 2);
    ASSERT_NE(nullptr, people);
    auto states = [&] {
        frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)people, MAKELPARAM(2, FALSE));
        std::string text;
        for (UINT id : {ID_PW_ADD, ID_PW_REMOVE, ID_PW_EDIT_NAME, ID_PW_SEND_MESSAGE, ID_PW_CONFERENCE,
                        ID_PW_WHO_CAN_SEE_ME})
            text += (::GetMenuState(people, id, MF_BYCOMMAND) & MF_GRAYED) ? '0' : '1';
        return text;
    };
    // Connected: the buddy-list service is ready and amy comes online.
    list->OnServiceState(1);
    list->OnStatus(1, "amy", 21);
    ASSERT_TRUE(frame->IsConnected());
    struct Case {
        const char* current;
        const char* also;  // Ctrl+click on a second row
        const char* states;
    } cases[] = {
        {"Amy", nullptr, "111111"},  // one online person
        {"Dot", nullptr, "111001"},  // offline: no message, no conference
        {"Work", nullptr, "111011"},  // a group with an online person: conference
        {"Home", nullptr, "111001"},
        {"Dot", "Amy", "111011"},  // two rows: no message, conference for amy
    };
    for (const Case& c : cases) {
        panel->View().RowWindow().SelectItem(row(c.current), 1);
        if (c.also) panel->View().RowWindow().ToggleItem(row(c.also));
        EXPECT_EQ(c.states, states()) << c.current << (c.also ? "+" : "") << (c.also ? c.also : "");
    }
    // Disconnected: amy is offline again and nobody can be written to.
    list->OnServiceState(0);
    panel->View().RowWindow().SelectItem(row("Amy"), 1);
    EXPECT_EQ("111001", states());
    // An empty list leaves no row current: only Add and Who Can See Me.
    ASSERT_EQ(BuddyFileOk, read("0\n[List]\n"));
    EXPECT_EQ(0, panel->View().Rows().GetCount());
    EXPECT_EQ("100001", states());
    frame->DestroyWindow();
    AfxDeleteLater(frame);
}

TEST_F(FrameWindows, ReadyShowsTheConnectionText) {
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "status host", WS_OVERLAPPEDWINDOW));
    frame->ShowWindow(SW_SHOWNOACTIVATE);
    CMainStatusBar bar;
    ASSERT_TRUE(bar.Create(frame));
    auto shown = [&] {
        char text[256] = {};
        ::SendMessageA(bar.m_hWnd, SB_GETTEXTA, 0, (LPARAM)text);
        return std::string(text);
    };
    bar.SetStatusText("Connected");
    EXPECT_EQ("Connected", shown());
    frame->SetMessageText("Ready");
    EXPECT_EQ("Connected", shown());
    frame->SetMessageText("Opens the window");
    EXPECT_EQ("Opens the window", shown());
    frame->SetMessageText("");
    EXPECT_EQ("Connected", shown());
    bar.SetStatusText("Disconnected");
    frame->SetMessageText("Ready");
    EXPECT_EQ("Disconnected", shown());
    EXPECT_GT(bar.GetHeight(), 0);
    bar.ShowWindow(SW_HIDE);
    EXPECT_EQ(0, bar.GetHeight());
    frame->DestroyWindow();
}

TEST_F(FrameWindows, AWindowRegisteredTwiceIsListedOnce) {
    CWindowList list;
    CWnd a, b;
    RegisterWindow(&a);
    RegisterWindow(&a);
    RegisterWindow(&b);
    EXPECT_EQ(2u, list.Windows().size());
    UnregisterWindow(&a);
    UnregisterWindow(&a);
    ASSERT_EQ(1u, list.Windows().size());
    EXPECT_EQ(&b, list.Windows()[0]);
    // Windows without a handle are skipped by the repaint.
    RepaintAllWindows();
}

}  // namespace
