// The tracker's small dialogs on real windows under Wine, driven from
// inside their own modal loops by a thread timer; message boxes are seen
// through the framework's box handler.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "AfxMessageBox.h"
#include "PeopleDialogs.h"
#include "PwResourceIds.h"
#include "Settings.h"
#include "SmallDialogs.h"

namespace {

// Holds the box texts only, not their captions. It outlives a single test, so it is cleared before
// each run whose boxes are counted.
std::vector<std::string> g_boxes;

// Answers OK at once without opening a window, so the dialog under test stays the active one and
// the next step still finds it through Active().
int RecordBox(HWND, const char*, const char* text, UINT) {
    g_boxes.push_back(text);
    return IDOK;
}

// Runs one step per timer tick inside whatever modal loop is running.
class ModalDriver {
public:
    // A timer without a window is delivered by whichever message loop runs on this thread, so the
    // steps run inside DoModal. The driver must therefore be made before DoModal, on the same
    // thread.
    explicit ModalDriver(std::vector<std::function<void()>> steps) : m_steps(std::move(steps)) {
        // A timer callback gets no pointer of ours, so the driver is reached through this static.
        // The newest driver takes all ticks, whichever timer they come from.
        s_current = this;
        m_timer = ::SetTimer(nullptr, 0, 40, &ModalDriver::Tick);
    }
    ~ModalDriver() {
        ::KillTimer(nullptr, m_timer);
        // A tick that still arrives after this finds no driver and does nothing.
        s_current = nullptr;
    }
    bool Finished() const { return m_next == m_steps.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        ModalDriver* self = s_current;
        // A step may itself pump messages, and a tick arriving then must not start the next step
        // in the middle of this one.
        if (!self || self->m_running || self->Finished()) return;
        self->m_running = true;
        // The index moves on before the step runs, so each step is run once, and Finished() is
        // already true while the last one executes.
        self->m_steps[self->m_next++]();
        self->m_running = false;
    }
    static inline ModalDriver* s_current = nullptr;
    std::vector<std::function<void()>> m_steps;
    size_t m_next = 0;
    bool m_running = false;
    UINT_PTR m_timer = 0;
};

// The steps run on the dialog's own thread, so its active window is the dialog whose modal loop is
// running.
HWND Active() { return ::GetActiveWindow(); }

std::string Text(HWND wnd) {
    // Zeroed so that a missing window or control reads as an empty string. Texts longer than 1023
    // characters are cut.
    char text[1024] = {};
    ::GetWindowTextA(wnd, text, sizeof text);
    return text;
}
std::string Item(int id) { return Text(::GetDlgItem(Active(), id)); }
void SetItem(int id, const std::string& text) { ::SetDlgItemTextA(Active(), id, text.c_str()); }
// Sends what a clicked button would send to its parent, with its handle in lParam. The call
// returns only after the dialog has handled it, so a box it raises is in g_boxes by then.
void Press(int id) { ::SendMessageA(Active(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(Active(), id)); }

class SmallDialogs : public testing::Test {
protected:
    void SetUp() override {
        g_boxes.clear();
        // The earlier handler is kept and put back in TearDown, so the recorder does not stay
        // installed for tests outside this fixture.
        old_ = AfxSetMessageBoxHandler(RecordBox);
    }
    void TearDown() override { AfxSetMessageBoxHandler(old_); }
    AfxMessageBoxHandler old_ = nullptr;
};

// An away text of up to 70 characters is shown as it is, and one of 71 gives way to the default
// sentence. A dot is added in either case, which is why the default, having its own, is expected
// with two.
TEST_F(SmallDialogs, AwayNoticeShowsTheTextAndWantsAMessage) {
    struct Case {
        std::string away;
        std::string shown;
    };
    const std::string seventy(70, 'a');
    for (const Case& c : {Case{seventy, seventy + "."}, Case{std::string(71, 'b'), "I'm currently away from my desk.."},
                          Case{"back at 5", "back at 5."}}) {
        CAwayNoticeDlg dialog(c.away, "", "bob", nullptr);
        // The list name appears in the heading, while the caption keeps the member name "bob".
        dialog.SetListName("Bobby");
        std::string caption, heading, shown;
        // Two steps are needed: the first presses OK with no reply and the dialog must stay open,
        // the second fills the reply in and closes it. If the first press closed the dialog, the
        // second step would never run and the message would be empty.
        ModalDriver driver({[&] {
                                caption = Text(Active());
                                heading = Item(IDC_PW_AWAY_HEADING);
                                shown = Item(IDC_PW_AWAY_TEXT);
                                Press(IDOK);  // empty message: 594, stays
                            },
                            [&] {
                                SetItem(IDC_PW_AWAY_REPLY, "see you");
                                ::CheckRadioButton(Active(), IDC_PW_AWAY_ON_SCREEN, IDC_PW_AWAY_BY_EMAIL,
                                                   IDC_PW_AWAY_BY_EMAIL);
                                Press(IDOK);
                            }});
        // Three dialogs run in this one test and each must raise exactly one box, so the count
        // starts again every round.
        g_boxes.clear();
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ("bob is away", caption);
        EXPECT_EQ("Bobby left the following message:", heading);
        EXPECT_EQ(c.shown, shown);
        ASSERT_EQ(1u, g_boxes.size());
        EXPECT_EQ("Please enter message text.", g_boxes[0]);
        EXPECT_EQ("see you", std::string(dialog.m_message));
        // The by-email button, checked in the second step, reads back as 1.
        EXPECT_EQ(1, dialog.m_choice);
    }
}

// The limit must hold for text that arrives in one piece, as a paste does: 90 characters replace
// the whole text, 70 stay, and the selection is empty at position 70, so typing would go on at the
// end. The every-time box starts checked, and clearing it must come back as 0.
TEST_F(SmallDialogs, AwayEditorCutsAtSeventyWithTheCaretAtTheEnd) {
    CAwayMessageDlg dialog("gone fishing", nullptr);
    std::string kept;
    DWORD start = 0, end = 0;
    int checked = 0;
    ModalDriver driver({[&] {
        checked = ::IsDlgButtonChecked(Active(), IDC_PW_AWAY_EVERY_TIME);
        HWND edit = ::GetDlgItem(Active(), IDC_PW_AWAY_EDIT);
        ::SendMessageA(edit, EM_SETSEL, 0, -1);
        ::SendMessageA(edit, EM_REPLACESEL, TRUE, (LPARAM)std::string(90, 'x').c_str());
        // Read before OK is pressed, so the cut is seen in the edit itself and not just in the
        // text kept on closing.
        kept = Text(edit);
        ::SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        ::CheckDlgButton(Active(), IDC_PW_AWAY_EVERY_TIME, BST_UNCHECKED);
        Press(IDOK);
    }});
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(1, checked);
    EXPECT_EQ(std::string(70, 'x'), kept);
    EXPECT_EQ(70u, start);
    EXPECT_EQ(70u, end);
    EXPECT_EQ(std::string(70, 'x'), std::string(dialog.m_awayText));
    EXPECT_EQ(0, dialog.m_everyTime);
}

// Each editor is first confirmed with a blank field, which must raise its box and leave it open,
// and then with a padded value, which must come back trimmed.
TEST_F(SmallDialogs, NameEditorsTrimAndRefuseBlanks) {
    {
        CEditPersonNameDlg dialog("bob", "Bobby", nullptr);
        ModalDriver driver({[&] {
                                SetItem(IDC_PW_MEMBER_NAME, "   ");
                                Press(IDOK);
                            },
                            [&] {
                                SetItem(IDC_PW_MEMBER_NAME, "  carol ");
                                // A blank list name is no error: the trimmed member name takes its
                                // place, so both fields end as "carol".
                                SetItem(IDC_PW_NAME, "  ");
                                Press(IDOK);
                            }});
        ASSERT_EQ(IDOK, dialog.DoModal());
        ASSERT_EQ(1u, g_boxes.size());
        EXPECT_EQ("Please enter person's membername", g_boxes[0]);
        EXPECT_EQ("carol", std::string(dialog.m_memberName));
        EXPECT_EQ("carol", std::string(dialog.m_listName));
    }
    g_boxes.clear();
    {
        CEditGroupNameDlg dialog("Friends", nullptr);
        ModalDriver driver({[&] {
                                SetItem(IDC_PW_NAME, " ");
                                Press(IDOK);
                            },
                            [&] {
                                SetItem(IDC_PW_NAME, " Work ");
                                Press(IDOK);
                            }});
        ASSERT_EQ(IDOK, dialog.DoModal());
        ASSERT_EQ(1u, g_boxes.size());
        EXPECT_EQ("Please enter a new group name", g_boxes[0]);
        EXPECT_EQ("Work", std::string(dialog.m_name));
    }
    g_boxes.clear();
    {
        CAddByEmailDlg dialog(nullptr);
        bool focused = false;
        ModalDriver driver({[&] {
                                // Asked before OK is pressed, so this is the focus the dialog
                                // opened with. The field is still empty at that point, which is
                                // what makes the press raise the box.
                                focused = ::GetFocus() == ::GetDlgItem(Active(), IDC_PW_EMAIL);
                                Press(IDOK);
                            },
                            [&] {
                                SetItem(IDC_PW_EMAIL, " dave@example.test ");
                                Press(IDOK);
                            }});
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_TRUE(focused);
        ASSERT_EQ(1u, g_boxes.size());
        EXPECT_EQ("Please enter membername.", g_boxes[0]);
        EXPECT_EQ("dave@example.test", std::string(dialog.m_text));
    }
}

// One dialog serves two situations: the session asks for mode 0 on code 226 and for mode 1 once
// the reconnect window has run out. Only the texts change; the buttons keep IDOK and IDCANCEL, so
// a caller must remember which mode it opened to know what OK means.
TEST_F(SmallDialogs, ServerInaccessibleModes) {
    struct Case {
        int mode;
        const char* caption;
        const char* text;
        const char* ok;
        const char* cancel;
    };
    for (const Case& c : {Case{1, "Server Inaccessible", "Press Reconnect to reconnect now, or Cancel to try again later.",
                               "Reconnect", "Cancel"},
                          Case{0, "Registration", "The membername you entered is either incorrect or you are not "
                                                  "registered.Check your typing, or click \"register\" to register "
                                                  "for Kinlink.",
                               "Register", "Try again"}}) {
        CServerInaccessibleDlg dialog(c.mode, nullptr);
        std::string caption, text, ok, cancel;
        ModalDriver driver({[&] {
            caption = Text(Active());
            text = Item(IDC_PW_INACCESSIBLE_TEXT);
            ok = Item(IDOK);
            cancel = Item(IDCANCEL);
            Press(IDCANCEL);
        }});
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_EQ(c.caption, caption);
        EXPECT_EQ(c.text, text);
        EXPECT_EQ(c.ok, ok);
        EXPECT_EQ(c.cancel, cancel);
    }
}

TEST_F(SmallDialogs, ConfirmStoresTheBoxOnlyOnYes) {
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    // Deleted before the first load, so ConfExit starts from its default of 0 and not from what an
    // earlier run left behind.
    std::string ini = std::string(folder) + "pw_confirm_test.ini";
    ::DeleteFileA(ini.c_str());
    CIniSettings settings(ini);
    settings.Load();
    struct Case {
        int press;
        int expected;
    };
    // No with the box checked keeps ConfExit; Yes with it stores it.
    for (const Case& c : {Case{IDCANCEL, 0}, Case{IDOK, 1}}) {
        CConfirmDlg dialog(nullptr, &settings);
        dialog.m_question = "Are you sure you want to exit Pingwell?";
        std::string caption, question;
        ModalDriver driver({[&] {
            caption = Text(Active());
            question = Item(IDC_PW_CONFIRM_QUESTION);
            ::CheckDlgButton(Active(), IDC_PW_CONFIRM_DONT_ASK, BST_CHECKED);
            Press(c.press);
        }});
        EXPECT_EQ(c.press, dialog.DoModal());
        EXPECT_EQ("Exit?", caption);
        EXPECT_EQ("Are you sure you want to exit Pingwell?", question);
        EXPECT_EQ(c.expected, settings.GetConfExit());
    }
    // A second object reads the file afresh, since the first one would show 1 even if nothing had
    // reached the disk.
    CIniSettings reread(ini);
    reread.Load();
    EXPECT_EQ(1, reread.GetConfExit()) << "Yes saved the settings";
    ::DeleteFileA(ini.c_str());
}

// Merge runs the callback once and ends the dialog with its own id. OK ends it without the
// callback, so the count stays at 1 and the list's loading is left to whoever opened the dialog.
TEST_F(SmallDialogs, ImportMergeMergesAndEnds) {
    int merged = 0;
    CImportListDlg dialog([&] { ++merged; }, nullptr);
    ModalDriver driver({[&] { Press(CImportListDlg::Merge); }});
    EXPECT_EQ(CImportListDlg::Merge, dialog.DoModal());
    EXPECT_EQ(1, merged);
    CImportListDlg load([&] { ++merged; }, nullptr);
    // The first driver is still in scope, but making this one points the shared static at it, so
    // ticks from either timer run this step.
    ModalDriver loadDriver({[&] { Press(IDOK); }});
    EXPECT_EQ(IDOK, load.DoModal());
    EXPECT_EQ(1, merged);
}

TEST_F(SmallDialogs, TipsAboutAndIdleLayout) {
    {
        CTipsDlg dialog(nullptr);
        RECT window{}, client{}, button{};
        ModalDriver driver({[&] {
            ::GetWindowRect(Active(), &window);
            ::GetClientRect(Active(), &client);
            // The button's rectangle comes in screen coordinates and is mapped into the dialog's
            // client area, where the centring is checked. The click goes to the button itself
            // here, not through Press, so the button has to produce its own command.
            HWND b = ::GetDlgItem(Active(), IDOK);
            ::GetWindowRect(b, &button);
            ::MapWindowPoints(nullptr, Active(), (POINT*)&button, 2);
            ::SendMessageA(b, BM_CLICK, 0, 0);
        }});
        EXPECT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ(277, window.right - window.left);
        EXPECT_EQ(26 + 300, window.bottom - window.top);
        EXPECT_EQ(60, button.right - button.left);
        // Centred with whole-number division: in a client area 271 wide, the left edge would be
        // (271 - 60) / 2 = 105.
        EXPECT_EQ((client.right - 60) / 2, button.left);
        EXPECT_EQ(client.bottom - 10, button.bottom);
    }
    {
        CAboutDlg dialog;
        std::string version, build, date;
        ModalDriver driver({[&] {
            version = Item(IDC_PW_ABOUT_VERSION);
            build = Item(IDC_PW_ABOUT_BUILD);
            date = Item(IDC_PW_ABOUT_DATE);
            Press(IDOK);
        }});
        EXPECT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ("Pingwell version 1.0", version);
        EXPECT_EQ("Build 133 (32 bit)", build);
        // The build's own date, as the compiler spells it ("Dec 17 2026");
        // not this file's, which a build across midnight compiles a day later.
        EXPECT_TRUE(std::regex_match(date, std::regex("Created on [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}"))) << date;
    }
    {
        CIdleDlg dialog(nullptr);
        std::string text;
        ModalDriver driver({[&] {
            // The text is taken from the first child window, without an id, so it has to stay the
            // first control in the dialog.
            text = Text(::GetWindow(Active(), GW_CHILD));
            Press(IDOK);
        }});
        EXPECT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ("You have been idle for a while. Do you want to stay online?", text);
    }
}

// A dialog whose edit is a CEnterEdit: Enter posts the default command.
class EnterDialog : public CEditGroupNameDlg {
public:
    EnterDialog() : CEditGroupNameDlg("x", nullptr) {}
    CEnterEdit edit;
    std::vector<std::pair<UINT, HWND>> commands;

protected:
    // The base class goes first, and the edit is then subclassed by its id, which needs the
    // control to exist already.
    BOOL OnInitDialog() override {
        CEditGroupNameDlg::OnInitDialog();
        edit.SubclassDlgItem(IDC_PW_NAME, this);
        return TRUE;
    }
    // Every command is recorded and swallowed, so an OK does not reach the base class and close
    // the dialog before the second step has looked. Only Cancel ends it.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back({LOWORD(wParam), (HWND)lParam});
        if (LOWORD(wParam) == IDCANCEL) EndDialog(IDCANCEL);
        return TRUE;
    }
};

// The key messages are sent straight to the edit, past the modal loop's own handling of Enter, so
// it is the edit's reaction that is tested. That reaction is a posted command, which arrives after
// the first step has returned; hence the second step for reading the result and closing.
TEST_F(SmallDialogs, EnterEditPostsTheDefaultCommand) {
    EnterDialog dialog;
    std::string textAfter;
    HWND okButton = nullptr;
    ModalDriver driver({[&] {
                            okButton = ::GetDlgItem(Active(), IDOK);
                            HWND edit = ::GetDlgItem(Active(), IDC_PW_NAME);
                            ::SendMessageA(edit, EM_SETSEL, 1, 1);
                            ::SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
                            ::SendMessageA(edit, WM_CHAR, 'q', 0);
                        },
                        [&] {
                            textAfter = Item(IDC_PW_NAME);
                            ::PostMessageA(Active(), WM_COMMAND, IDCANCEL, 0);
                        }});
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    // The edit's own notifications land in the same list, so the OK commands are picked out before
    // counting.
    std::vector<HWND> okSenders;
    for (auto& command : dialog.commands)
        if (command.first == UINT(IDOK)) okSenders.push_back(command.second);
    ASSERT_EQ(1u, okSenders.size());
    // The command has to carry the OK button's handle, as a real click would, not the edit's.
    EXPECT_EQ(okButton, okSenders[0]);
    // Other keys reach the edit.
    EXPECT_EQ("xq", textAfter);
}

}  // namespace
