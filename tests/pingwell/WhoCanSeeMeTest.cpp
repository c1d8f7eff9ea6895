// The Who Can See Me dialog under Wine over a real buddy list: modes and
// their boxes, names kept across mode switches, case-blind duplicates,
// Remove's selection, OK's refusal and the visibility it applies.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Afx.h"
#include "MemoryList.h"
#include "WhoCanSeeMeDlg.h"

namespace {

class TestList : public MemoryList {
public:
    void SetVisibility(int mode, const CNameList& allowed, const CNameList& notAllowed) override {
        applied.push_back(mode);
        MemoryList::SetVisibility(mode, allowed, notAllowed);
    }
    std::vector<int> applied;
};

std::vector<std::string> g_boxes;
int Answer(HWND, const char*, const char* text, UINT) {
    g_boxes.push_back(text);
    return IDOK;
}

std::vector<std::string> Entries(HWND dialog, int id) {
    std::vector<std::string> names;
    HWND box = ::GetDlgItem(dialog, id);
    for (int i = 0; i < int(::SendMessageA(box, LB_GETCOUNT, 0, 0)); ++i) {
        char text[300] = "";
        ::SendMessageA(box, LB_GETTEXT, i, LPARAM(text));
        names.push_back(text);
    }
    return names;
}

class WhoCanSeeMe : public testing::Test {
protected:
    void SetUp() override {
        g_boxes.clear();
        old_ = AfxSetMessageBoxHandler(Answer);
        std::string text = "1\n[Allowed]\n3\namy\nben\n" + std::string(300, 'x') + "\n[Not Allowed]\n2\ncy\nCY\n[List]\n";
        ASSERT_EQ(BuddyFileOk, list_.ReadText(text));
        dialog_ = CWhoCanSeeMeDlg::Open(&list_, nullptr);
        ASSERT_NE(nullptr, dialog_);
        hwnd_ = dialog_->GetSafeHwnd();
    }
    void TearDown() override {
        if (CWhoCanSeeMeDlg::GetOpen()) ::SendMessageA(hwnd_, WM_COMMAND, IDCANCEL, 0);
        AfxSetMessageBoxHandler(old_);
    }
    void Click(int id) { ::SendMessageA(::GetDlgItem(hwnd_, id), BM_CLICK, 0, 0); }
    int Visible(int id) { return ::IsWindowVisible(::GetDlgItem(hwnd_, id)); }
    int Enabled(int id) { return ::IsWindowEnabled(::GetDlgItem(hwnd_, id)); }

    AfxMessageBoxHandler old_ = nullptr;
    TestList list_;
    CWhoCanSeeMeDlg* dialog_ = nullptr;
    HWND hwnd_ = nullptr;
};

TEST_F(WhoCanSeeMe, OpensInTheListsModeWithoutOverlongNames) {
    EXPECT_EQ(1, dialog_->GetMode());
    EXPECT_TRUE(Visible(1055));
    EXPECT_FALSE(Visible(1056));
    EXPECT_FALSE(Visible(1057));
    EXPECT_EQ((std::vector<std::string>{"amy", "ben"}), Entries(hwnd_, 1055));
    EXPECT_EQ(0, int(::SendDlgItemMessageA(hwnd_, 1055, LB_GETCURSEL, 0, 0)));
    EXPECT_TRUE(Enabled(1175));
    // A second command brings up the same dialog.
    EXPECT_EQ(dialog_, CWhoCanSeeMeDlg::Open(&list_, nullptr));
}

TEST_F(WhoCanSeeMe, ModesKeepTheirNamesAndDuplicatesIgnoreCase) {
    Click(1004);
    EXPECT_EQ(2, dialog_->GetMode());
    EXPECT_TRUE(Visible(1056));
    dialog_->AddName("dee");
    dialog_->AddName("DEE");
    // The pushed "CY" is the box's "cy" in another case: shown once.
    EXPECT_EQ((std::vector<std::string>{"cy", "dee"}), Entries(hwnd_, 1056));
    Click(1001);
    dialog_->AddName("AMY");
    EXPECT_EQ((std::vector<std::string>{"amy", "ben"}), Entries(hwnd_, 1055));
    Click(1000);
    EXPECT_FALSE(Enabled(1176));
    EXPECT_FALSE(Enabled(1175));
    EXPECT_TRUE(Visible(1057));
    dialog_->AddName("eve");  // nothing in mode 0
    Click(1004);
    EXPECT_EQ((std::vector<std::string>{"cy", "dee"}), Entries(hwnd_, 1056));
}

// Only ASCII letters fold, as on the server: an accented letter in the
// other case is another person, whatever the system's locale says; and a
// removed name can be added again.
TEST_F(WhoCanSeeMe, AnAccentedLettersCaseIsAnotherPersonAndARemovedNameComesBack) {
    dialog_->AddName("\xC9ve");
    dialog_->AddName("\xE9ve");
    dialog_->AddName("\xC9VE");  // the first in another ASCII case
    EXPECT_EQ((std::vector<std::string>{"amy", "ben", "\xC9ve", "\xE9ve"}), Entries(hwnd_, 1055));
    Click(1175);  // the last added, selected
    EXPECT_EQ((std::vector<std::string>{"amy", "ben", "\xC9ve"}), Entries(hwnd_, 1055));
    dialog_->AddName("\xE9VE");
    EXPECT_EQ((std::vector<std::string>{"amy", "ben", "\xC9ve", "\xE9VE"}), Entries(hwnd_, 1055));
}

TEST_F(WhoCanSeeMe, RemoveSelectsTheEntryBeforeAndOkRefusesAnEmptyList) {
    Click(1175);  // amy, the first
    EXPECT_EQ((std::vector<std::string>{"ben"}), Entries(hwnd_, 1055));
    EXPECT_EQ(0, int(::SendDlgItemMessageA(hwnd_, 1055, LB_GETCURSEL, 0, 0)));
    Click(1175);
    EXPECT_FALSE(Enabled(1175));
    ::SendMessageA(hwnd_, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("For this option you must add people to the list.", g_boxes[0]);
    EXPECT_NE(nullptr, CWhoCanSeeMeDlg::GetOpen());
    dialog_->AddName("carol");
    ::SendMessageA(hwnd_, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(nullptr, CWhoCanSeeMeDlg::GetOpen());
    ASSERT_EQ(1u, list_.applied.size());
    EXPECT_EQ(1, list_.GetMode());
    // The name too long for the box was kept out of it, not out of the list.
    CNameList allowed;
    list_.GetVisibilityLists(&allowed, nullptr);
    std::vector<std::string> names;
    for (const CNameListNode* n = allowed.Head(); n; n = n->next) names.push_back(n->name);
    EXPECT_EQ((std::vector<std::string>{std::string(300, 'x'), "carol"}), names);
}

TEST_F(WhoCanSeeMe, OkInModeZeroAppliesItAndCancelAppliesNothing) {
    Click(1000);
    ::SendMessageA(hwnd_, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(1u, list_.applied.size());
    EXPECT_EQ(0, list_.applied[0]);
    CWhoCanSeeMeDlg* again = CWhoCanSeeMeDlg::Open(&list_, nullptr);
    ASSERT_NE(nullptr, again);
    hwnd_ = again->GetSafeHwnd();
    Click(1001);
    ::SendMessageA(hwnd_, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(1u, list_.applied.size());
    EXPECT_EQ(nullptr, CWhoCanSeeMeDlg::GetOpen());
}

}  // namespace
