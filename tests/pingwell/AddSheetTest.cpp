// The Add Person/Group sheet under Wine, opened by the people panel and
// filled in by a script that runs inside its modal loop: trimmed names,
// the preselected group, the pre-filled member name's limit, and refusals.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Afx.h"
#include "BuddyNode.h"
#include "MemoryList.h"
#include "PeoplePanel.h"

namespace {

class TestList : public MemoryList {
public:
    void SetReady(int ready) { ready_ = ready; }
};

std::vector<std::string> g_boxes;
int Answer(HWND, const char*, const char* text, UINT) {
    g_boxes.push_back(text);
    return IDOK;
}

// The steps run one per timer tick while the sheet is up.
std::vector<std::function<void(HWND sheet)>> g_steps;
std::size_t g_next = 0;

// The caption of the window the steps drive.
const char* g_caption = "Add Person/Group";

// A step acts as the user does, on the window he sees: the modal loop
// shows it only once its queue has first run empty, and on a slow machine
// a tick may come before that.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND sheet = ::FindWindowA(nullptr, g_caption);
    if (!sheet || !::IsWindowVisible(sheet) || g_next >= g_steps.size()) return;
    g_steps[g_next++](sheet);
}

// Keys typed ahead: a message posted before the dialog opens waits in the
// queue, so the dialog's loop takes it before it first shows the dialog.
const UINT kTypedAhead = WM_APP + 1;
LRESULT CALLBACK TypeAheadProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTypedAhead) {
        HWND dialog = ::FindWindowA(nullptr, g_caption);
        if (dialog && g_next < g_steps.size()) g_steps[g_next++](dialog);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

HWND TypeAheadWindow() {
    static HWND window = nullptr;
    if (window) return window;
    WNDCLASSA type = {};
    type.lpfnWndProc = TypeAheadProc;
    type.hInstance = ::GetModuleHandleA(nullptr);
    type.lpszClassName = "AddSheetTypeAhead";
    ::RegisterClassA(&type);
    window = ::CreateWindowExA(0, type.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance,
                               nullptr);
    return window;
}

HWND Page(HWND sheet) { return (HWND)::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0); }

std::string Text(HWND dialog, int id) {
    char text[512] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof(text));
    return text;
}

class AddSheet : public testing::Test {
protected:
    void SetUp() override {
        g_boxes.clear();
        g_steps.clear();
        g_next = 0;
        g_caption = "Add Person/Group";
        old_ = AfxSetMessageBoxHandler(Answer);
        ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "sheet parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                     0, 250, 400, nullptr, nullptr));
        ASSERT_EQ(BuddyFileOk, list_.ReadText("0\n[List]\nG Workmates O\nB Amy amy\nG Work O\nB Ben ben\n"));
        list_.SetReady(1);
        ASSERT_EQ(1, panel_.Create(parent_.GetSafeHwnd()));
        panel_.MoveWindow(0, 0, 240, 380);
        panel_.Refresh(1, 0);
        timer_ = ::SetTimer(nullptr, 0, 100, Tick);
    }
    void TearDown() override {
        ::KillTimer(nullptr, timer_);
        panel_.Close();
        parent_.DestroyWindow();
        AfxSetMessageBoxHandler(old_);
    }
    CBuddyNode* Group(const std::string& name) { return list_.GetRoot()->FindByName(name, CBuddyNode::GroupKind); }
    void SelectRow(const std::string& display) {
        for (int i = 0; i < panel_.View().Rows().GetCount(); ++i)
            if (panel_.View().GetNode(i)->GetDisplayName() == display) panel_.View().RowWindow().SelectItem(i, 1);
    }

    AfxMessageBoxHandler old_ = nullptr;
    UINT_PTR timer_ = 0;
    CWnd parent_;
    TestList list_;
    CBuddyPanel panel_{&list_, nullptr};
};

TEST_F(AddSheet, APersonIsAddedTrimmedIntoTheCurrentRowsOwnGroup) {
    SelectRow("Ben");  // in Work, which a name search would confuse with Workmates
    std::string group, okCaption;
    g_steps.push_back([&](HWND sheet) {
        HWND page = Page(sheet);
        HWND combo = ::GetDlgItem(page, 1018);
        int index = int(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
        char text[64] = "";
        ::SendMessageA(combo, CB_GETLBTEXT, index, LPARAM(text));
        group = text;
        okCaption = Text(sheet, IDOK);
        ::SetDlgItemTextA(page, 1009, " dave ");
        ::SendMessageA(sheet, WM_COMMAND, IDOK, 0);
    });
    panel_.OpenAddWizard("");
    EXPECT_EQ("Work", group);
    EXPECT_EQ("Add Person", okCaption);
    CBuddyNode* dave = Group("Work")->FindByMember("dave", CBuddyNode::PersonKind);
    ASSERT_NE(nullptr, dave);
    EXPECT_EQ("dave", dave->GetDisplayName());
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(AddSheet, APrefilledNameIsCutToSixtyFourAndAnEmptyMemberIsRefused) {
    std::string prefilled;
    g_steps.push_back([&](HWND sheet) {
        prefilled = Text(Page(sheet), 1009);
        ::SetDlgItemTextA(Page(sheet), 1009, "   ");
        ::SendMessageA(sheet, WM_COMMAND, IDOK, 0);  // refused: the sheet stays
    });
    g_steps.push_back([&](HWND sheet) { ::SendMessageA(sheet, WM_COMMAND, IDCANCEL, 0); });
    panel_.OpenAddWizard(std::string(70, 'z'));
    EXPECT_EQ(std::string(64, 'z'), prefilled);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Please enter person's membername", g_boxes[0]);
    EXPECT_EQ(2u, g_next);
}

TEST_F(AddSheet, AGroupThatExistsIsRefusedAndANewOneAdded) {
    std::string okCaption;
    auto addGroup = [&](const char* name) {
        g_steps.push_back([&, name](HWND sheet) {
            ::SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
            okCaption = Text(sheet, IDOK);
            ::SetDlgItemTextA(Page(sheet), 1014, name);
            ::SendMessageA(sheet, WM_COMMAND, IDOK, 0);
        });
    };
    addGroup("Work");
    panel_.OpenAddWizard("");
    EXPECT_EQ("Add Group", okCaption);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("A group with this name already exists", g_boxes[0]);
    EXPECT_EQ(2u, list_.GetRoot()->ChildCount());
    addGroup("  Family ");
    panel_.OpenAddWizard("");
    ASSERT_NE(nullptr, Group("Family"));
    EXPECT_EQ(3u, list_.GetRoot()->ChildCount());
}

// Edit name: the fields take what the list keeps (240 and 64 characters),
// a renamed person keeps his place, and a clash is refused by name.
TEST_F(AddSheet, EditNameTakesTheListsLimitsAndRefusesAClash) {
    SelectRow("Amy");
    g_caption = "Edit Person Name";
    LRESULT listLimit = 0, memberLimit = 0;
    g_steps.push_back([&](HWND dialog) {
        listLimit = ::SendDlgItemMessageA(dialog, 1010, EM_GETLIMITTEXT, 0, 0);
        memberLimit = ::SendDlgItemMessageA(dialog, 1011, EM_GETLIMITTEXT, 0, 0);
        ::SetDlgItemTextA(dialog, 1010, "Amy Lee");
        ::SetDlgItemTextA(dialog, 1011, "amylee");
        ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    panel_.EditName();
    EXPECT_EQ(240, listLimit);
    EXPECT_EQ(64, memberLimit);
    CBuddyNode* amy = Group("Workmates")->FindByMember("amylee", CBuddyNode::PersonKind);
    ASSERT_NE(nullptr, amy);
    EXPECT_EQ("Amy Lee", amy->GetDisplayName());
    EXPECT_TRUE(g_boxes.empty());

    // A group renamed to an existing group's name is refused.
    SelectRow("Work");
    g_caption = "Edit Group Name";
    g_next = 0;
    g_steps.clear();
    LRESULT groupLimit = 0;
    g_steps.push_back([&](HWND dialog) {
        groupLimit = ::SendDlgItemMessageA(dialog, 1010, EM_GETLIMITTEXT, 0, 0);
        ::SetDlgItemTextA(dialog, 1010, "Workmates");
        ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    panel_.EditName();
    EXPECT_EQ(240, groupLimit);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Cannot rename to \"Workmates\". The name you specified already exists", g_boxes[0]);
    EXPECT_NE(nullptr, Group("Work"));
}

// Names typed and Done pressed before the dialog has first shown (keys
// typed ahead on a slow machine) are the names the person gets: the list
// name is not replaced by the member name because the dialog was not yet
// on the screen.
TEST_F(AddSheet, EditNameKeepsANameTypedBeforeTheDialogShows) {
    SelectRow("Amy");
    g_caption = "Edit Person Name";
    bool shownYet = true;
    g_steps.push_back([&](HWND dialog) {
        shownYet = ::IsWindowVisible(dialog) != 0;
        ::SetDlgItemTextA(dialog, 1010, "Amy Lee");
        ::SetDlgItemTextA(dialog, 1011, "amylee");
        ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(::PostMessageA(TypeAheadWindow(), kTypedAhead, 0, 0));
    panel_.EditName();
    ASSERT_EQ(1u, g_next);
    EXPECT_FALSE(shownYet);
    CBuddyNode* amy = Group("Workmates")->FindByMember("amylee", CBuddyNode::PersonKind);
    ASSERT_NE(nullptr, amy);
    EXPECT_EQ("Amy Lee", amy->GetDisplayName());
    EXPECT_TRUE(g_boxes.empty());
}

}  // namespace
