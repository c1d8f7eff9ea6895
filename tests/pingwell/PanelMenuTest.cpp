// The people panel under Wine over a real buddy list: the person and group
// menus' item states as a table over online people, '@' names,
// multi-selection, the service and a running chat client; Remove of a
// multi-selection with one question; a dropped name with no current row.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Afx.h"
#include "PeoplePanelFixture.h"

namespace {

class TestList : public MemoryList {
public:
    void SetReady(int ready) { ready_ = ready; }
};

std::vector<std::string> g_questions;
int AnswerYes(HWND, const char*, const char* text, UINT) {
    g_questions.push_back(text);
    return IDYES;
}

class Panel : public PeoplePanelTest<TestList> {
protected:
    void SetUp() override {
        g_questions.clear();
        AnswerBoxesWith(AnswerYes);
        ASSERT_NO_FATAL_FAILURE(ReadList("0\n[List]\nG Work O\nB Amy amy\nB Ann ann@mail.example\nB Ben ben\n"
                                         "G Home O\nB Ben ben\nB Dot dot\n"));
        list_.SetReady(1);
        ASSERT_NO_FATAL_FAILURE(OpenPanel("panel parent"));
    }
    CBuddyNode* Node(const std::string& display) { return panel_.View().GetNode(Row(display)); }
    // The states of the menu for a row: '1' enabled, '0' greyed, in item order.
    std::string MenuStates(const std::string& display) {
        HMENU bar = panel_.BuildRowMenu(Node(display));
        std::string states;
        HMENU menu = ::GetSubMenu(bar, 0);
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            UINT id = ::GetMenuItemID(menu, i);
            if (id == 0) continue;
            states += (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) ? '0' : '1';
        }
        ::DestroyMenu(bar);
        return states;
    }
    void AddToSelection(const std::string& display) { panel_.View().RowWindow().ToggleItem(Row(display)); }
};

// Person menu order: Send, Edit, Remove, Conference, Profile, Go To Room, Launch.
TEST_F(Panel, PersonMenuStatesFollowTheSelection) {
    Node("Amy")->SetOnline(1);
    Node("Ann")->SetOnline(1);
    struct Case {
        const char* select;
        const char* also;
        int ready;
        int chat;
        const char* states;
    } cases[] = {
        {"Amy", nullptr, 1, 0, "1110111"},  // online member: room and profile, no conference
        {"Ann", nullptr, 1, 0, "1111001"},  // online '@' name: conference only
        {"Dot", nullptr, 1, 0, "0110001"},  // offline
        {"Amy", nullptr, 0, 0, "0110001"},  // service not ready
        {"Amy", nullptr, 1, 1, "1110110"},  // the chat client runs
        {"Dot", "Amy", 1, 0, "0011111"},    // several selected, one online
    };
    for (const Case& c : cases) {
        list_.SetReady(c.ready);
        HWND chat = nullptr;
        if (c.chat) {
            WNDCLASSA cls = {};
            cls.lpfnWndProc = ::DefWindowProcA;
            cls.hInstance = ::GetModuleHandleA(nullptr);
            cls.lpszClassName = "ZuFrame";
            ::RegisterClassA(&cls);
            chat = ::CreateWindowExA(0, "ZuFrame", "chat", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, cls.hInstance, nullptr);
        }
        Select(c.select);
        if (c.also) AddToSelection(c.also);
        EXPECT_EQ(c.states, MenuStates(c.select)) << c.select << (c.also ? "+" : "") << " ready=" << c.ready;
        if (chat) ::DestroyWindow(chat);
    }
}

// Group menu order: Add, Edit, Remove, Conference.
TEST_F(Panel, GroupMenuStatesFollowOnlinePeople) {
    Select("Work");
    EXPECT_EQ("1110", MenuStates("Work"));
    Node("Amy")->SetOnline(1);
    EXPECT_EQ("1111", MenuStates("Work"));
    AddToSelection("Home");
    EXPECT_EQ("1011", MenuStates("Work"));  // Edit only alone
}

TEST_F(Panel, RemovingASelectionAsksOnceAndTakesPersonsBeforeGroups) {
    Select("Amy");
    AddToSelection("Dot");
    AddToSelection("Home");
    ::SendMessageA(panel_.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1175, 0), 0);
    ASSERT_EQ(1u, g_questions.size());
    EXPECT_NE(std::string::npos, g_questions[0].find("Remove all selected people?"));
    CBuddyNode* root = list_.GetRoot();
    ASSERT_EQ(1u, root->ChildCount());
    CBuddyNode* work = root->ChildAt(0);
    EXPECT_EQ("Work", work->GetDisplayName());
    EXPECT_EQ(2u, work->ChildCount());  // Ann and Ben stay
    EXPECT_EQ(0, panel_.View().Rows().GetSelectedIndex());
    EXPECT_EQ(3, panel_.View().Rows().GetCount());
}

TEST_F(Panel, ANameDroppedWithoutACurrentRowGoesIntoTheFirstGroup) {
    panel_.View().DropText("mailto:zed\r\nmore");
    CBuddyNode* work = list_.GetRoot()->ChildAt(0);
    ASSERT_EQ(4u, work->ChildCount());
    EXPECT_EQ("zed", work->ChildAt(3)->GetMemberName());
    EXPECT_EQ("zed", panel_.View().GetCurrentNode()->GetDisplayName());
    // Dropped again into the same group it is refused with the list's text.
    panel_.View().DropText("to:zed");
    EXPECT_EQ(4u, work->ChildCount());
    ASSERT_EQ(1u, g_questions.size());
    EXPECT_EQ("This group already contains a member with this name", g_questions[0]);
}

// A drag with the left button from one row to another, as the mouse sends it.
void Drag(CBuddyPanel& panel, int from, int to) {
    HWND window = panel.View().RowWindow().GetSafeHwnd();
    CListRows& rows = panel.View().Rows();
    auto y = [&](int index) { return rows.GetMargin() + (index - rows.GetTopRow()) * rows.GetRowHeight() + 3; };
    ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, y(from)));
    ::SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(85, y(to)));
    ::SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(85, y(to)));
}

TEST_F(Panel, DraggingAPersonMovesItUnlessTheGroupHoldsTheMember) {
    Drag(panel_, Row("Amy"), Row("Home"));
    CBuddyNode* home = list_.GetRoot()->ChildAt(1);
    EXPECT_NE(nullptr, home->FindByMember("amy", CBuddyNode::PersonKind));
    EXPECT_EQ(nullptr, list_.GetRoot()->ChildAt(0)->FindByMember("amy", CBuddyNode::PersonKind));
    EXPECT_EQ(home, Node("Amy")->GetParent());
    EXPECT_TRUE(g_questions.empty());
    // Ben of Work onto Home, which holds a Ben already: refused, nothing moves.
    int workBen = Row("Ann") + 1;
    Drag(panel_, workBen, Row("Home"));
    ASSERT_EQ(1u, g_questions.size());
    EXPECT_EQ("This group already contains a member with this name", g_questions[0]);
    EXPECT_EQ(2u, list_.GetRoot()->ChildAt(0)->ChildCount());
}

// The picture buttons follow the current row: Send IM and Search only for
// one online person (Search never for an e-mail name); Search without a
// person says so; the buttons' commands reach the panel from the pictures.
TEST_F(Panel, PictureButtonsFollowTheCurrentRow) {
    HWND panel = panel_.GetSafeHwnd();
    auto enabled = [&](int id) { return ::IsWindowEnabled(::GetDlgItem(panel, id)) != 0; };
    Node("Amy")->SetOnline(1);
    Node("Ann")->SetOnline(1);
    Select("Amy");
    EXPECT_TRUE(enabled(1030));
    EXPECT_TRUE(enabled(1177));
    Select("Ann");
    EXPECT_TRUE(enabled(1030));
    EXPECT_FALSE(enabled(1177)) << "an e-mail name has no member to look up";
    Select("Dot");
    EXPECT_FALSE(enabled(1030));
    EXPECT_FALSE(enabled(1177));
    Select("Work");
    panel_.Search();
    ASSERT_EQ(1u, g_questions.size());
    EXPECT_EQ("Please select a buddy from your list!", g_questions[0]);
    char name[64] = "";
    ::GetClassNameA(::GetDlgItem(panel, 1176), name, sizeof name);
    EXPECT_NE("Button", std::string(name)) << "Add is a picture button";
}

}  // namespace
