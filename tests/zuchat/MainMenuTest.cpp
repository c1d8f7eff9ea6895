// The main window's menu bar on a real window with the resource library's
// menus: the auditorium swaps Guided Tours and Games for the Auditorium
// menu and back, and each popup shows the items of the local user's place,
// group and kind. The room pane's input follows the same place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Afx.h"
#include "MainMenu.h"
#include "ZuResourceIds.h"

namespace {

// Each test runs against a real frame window whose menu bar is loaded anew in SetUp, so what one
// test does to the bar never reaches the next. The resource library is loaded once for the whole
// suite and shared through library_. The helpers read the live bar back through the Win32 menu
// calls, so the tests check what the user would see.
class MainMenu : public testing::Test {
protected:
    // The path is relative to the working directory. A failed load leaves library_ null, which
    // SetUp reports for each test.
    static void SetUpTestSuite() { library_ = LoadLibraryA("..\\..\\zures\\zures.dll"); }
    static void TearDownTestSuite() {
        if (library_) FreeLibrary(library_);
    }
    void SetUp() override {
        ASSERT_NE(library_, nullptr) << "zures.dll not found";
        AfxSetResourceHandle(library_);
        HMENU bar = LoadMenuA(library_, MAKEINTRESOURCEA(IDR_MAINFRAME));
        ASSERT_NE(bar, nullptr);
        LPCSTR cls = AfxRegisterWndClass(0);
        // The bar now belongs to the window: DestroyWindow in TearDown destroys it with its
        // popups, so no test frees it.
        ASSERT_TRUE(frame_.CreateEx(0, cls, "menu test", WS_OVERLAPPEDWINDOW, 0, 0, 800, 500, nullptr, bar));
    }
    void TearDown() override {
        frame_.DestroyWindow();
        AfxSetResourceHandle(nullptr);
    }
    HMENU Bar() { return GetMenu(frame_.m_hWnd); }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (int i = 0; i < GetMenuItemCount(Bar()); ++i) {
            char text[64] = {};
            // Read by position, because a popup on the bar has no command id to look it up by.
            GetMenuStringA(Bar(), i, text, sizeof text, MF_BYPOSITION);
            titles.push_back(text);
        }
        return titles;
    }
    static std::string ItemText(HMENU menu, UINT id) {
        char text[128] = {};
        // GetMenuStringA returns 0 for an id the menu lacks, and the marker makes that differ from
        // any real text. MF_BYCOMMAND also searches submenus, so a nested item counts as present.
        if (!GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND)) return "<absent>";
        return text;
    }
    // The item must exist: for an absent one GetMenuState returns -1, whose bits include
    // MF_GRAYED.
    static bool Grayed(HMENU menu, UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED; }
    // A fresh copy of the bar's popup at position, fitted to state.
    HMENU Prepared(int position, const CMenuState& state) {
        // GetSubMenu returns the handle of the bar's own popup, so whatever PrepareMenuPopup adds
        // or removes is still there at the next call for that position. The tests that prepare one
        // popup several times depend on this.
        HMENU popup = GetSubMenu(Bar(), position);
        PrepareMenuPopup(popup, position, state);
        return popup;
    }

    static HINSTANCE library_;
    CWnd frame_;
};

HINSTANCE MainMenu::library_ = nullptr;

TEST_F(MainMenu, AuditoriumSwapsTheRoomMenusAndBack) {
    std::vector<std::string> before = Titles();
    ASSERT_EQ(before[4], "Guided &Tours");
    ASSERT_EQ(before[5], "&Games");

    SwitchAuditoriumMenus(Bar(), TRUE);
    std::vector<std::string> inside = Titles();
    // Two popups leave and one comes in, so the bar is one shorter and the title that was at 6 is
    // now at 5, while those before 4 stay put.
    EXPECT_EQ(inside.size(), before.size() - 1);
    EXPECT_EQ(inside[3], before[3]);
    EXPECT_NE(inside[4], before[4]);
    // GetMenuState gives (UINT)-1 when no item has the id, so any other value proves the new popup
    // holds it.
    EXPECT_NE(GetMenuState(GetSubMenu(Bar(), 4), ID_AUDITORIUM_PARTICIPATE, MF_BYCOMMAND), (UINT)-1);
    EXPECT_EQ(inside[5], before[6]);

    SwitchAuditoriumMenus(Bar(), FALSE);
    EXPECT_EQ(Titles(), before);
    // Equal titles would not show that the restored popups have their items, so one item of each
    // is looked up as well.
    EXPECT_EQ(ItemText(GetSubMenu(Bar(), 4), ID_TOUR_GUIDE), "&Guide a Tour");
    EXPECT_EQ(ItemText(GetSubMenu(Bar(), 5), ID_GAME_START), "&Start a Game...");
}

TEST_F(MainMenu, ReturnMenuAndMissingResources) {
    std::vector<std::string> before = Titles();
    // Inserting at 9 pushes the old entry 9 to 10. The removal must name the same position to
    // restore the bar.
    ASSERT_TRUE(InsertMenuBarPopup(Bar(), kReturnMenuId, 9));
    EXPECT_EQ(Titles().size(), before.size() + 1);
    EXPECT_EQ(Titles()[10], before[9]);
    DeleteMenuBarPopup(Bar(), 9);
    EXPECT_EQ(Titles(), before);
    // A menu the resource library lacks leaves the bar as it was.
    EXPECT_FALSE(InsertMenuBarPopup(Bar(), 12345, 4));
    EXPECT_EQ(Titles(), before);
}

TEST_F(MainMenu, RoomItemsFollowThePlaceAndTheGroup) {
    struct Case {
        BOOL auditorium, inChatRoom;
        CMenuGroupKind group;
        BOOL leader;
        const char *enterLeave, *game, *tour;
        bool tourGrayed;
    } cases[] = {
        {FALSE, FALSE, kMenuNoGroup, FALSE, "&Enter Room", "&Start a Game...", "&Guide a Tour", false},
        {FALSE, TRUE, kMenuNoGroup, FALSE, "L&eave Room", "&Start a Game...", "&Guide a Tour", false},
        {FALSE, TRUE, kMenuGame, TRUE, "L&eave Room", "&End Game", "&Leave Tour", true},
        {FALSE, TRUE, kMenuGame, FALSE, "L&eave Room", "&Leave Game", "&Leave Tour", true},
        {FALSE, FALSE, kMenuTour, TRUE, "&Enter Room", "&Start a Game...", "&End Tour", false},
        {FALSE, FALSE, kMenuTour, FALSE, "&Enter Room", "&Start a Game...", "&Leave Tour", false},
        {FALSE, FALSE, kMenuOneOnOne, FALSE, "&Enter Room", "&Start a Game...", "&Guide a Tour", false},
        {TRUE, FALSE, kMenuSeatRow, FALSE, "&Enter Stage", "&Start a Game...", "&Leave Row", false},
        {TRUE, TRUE, kMenuNoGroup, FALSE, "L&eave Stage", "&Start a Game...", "&Guide a Tour", true},
        {TRUE, FALSE, kMenuNoGroup, FALSE, "&Enter Stage", "&Start a Game...", "&Guide a Tour", false},
    };
    // One menu holding the three items, as any popup may.
    for (const Case& c : cases) {
        // The popup hangs on no window, so the test destroys it itself. Every item starts as "x",
        // so each expected text must have been written by PrepareMenuPopup, which has to find the
        // items by id.
        HMENU popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, ID_GO_ENTER_LEAVE_ROOM, "x");
        AppendMenuA(popup, MF_STRING, ID_GAME_START, "x");
        AppendMenuA(popup, MF_STRING, ID_TOUR_GUIDE, "x");
        CMenuState s;
        s.started = TRUE;
        s.auditorium = c.auditorium;
        s.inChatRoom = c.inChatRoom;
        s.group = c.group;
        s.groupLeader = c.leader;
        PrepareMenuPopup(popup, 2, s);
        SCOPED_TRACE(testing::Message() << c.enterLeave << " / " << c.tour);
        EXPECT_EQ(ItemText(popup, ID_GO_ENTER_LEAVE_ROOM), c.enterLeave);
        EXPECT_EQ(ItemText(popup, ID_GAME_START), c.game);
        EXPECT_EQ(ItemText(popup, ID_TOUR_GUIDE), c.tour);
        EXPECT_EQ(Grayed(popup, ID_TOUR_GUIDE), c.tourGrayed);
        DestroyMenu(popup);
    }
}

TEST_F(MainMenu, NothingChangesBeforeTheStart) {
    CMenuState s;
    s.inChatRoom = TRUE;
    HMENU go = Prepared(2, s);
    // This is the resource's own wording. It differs from both "&Enter Room" and "L&eave Room", so
    // any rewriting before started is set would show.
    EXPECT_EQ(ItemText(go, ID_GO_ENTER_LEAVE_ROOM), "&Enter Chat Room");
}

TEST_F(MainMenu, ToolsItemsByPersonTypeInBothModes) {
    // All rows run on the same popup, so the order matters: going from 272 to 273 must take
    // Broadcast out as Event Management comes in, and the closing 256 must clear what 274 added.
    struct Case {
        unsigned type;
        const char *broadcast, *events;
    } cases[] = {
        {256, "<absent>", "<absent>"},
        {272, "&Broadcast", "<absent>"},
        {273, "<absent>", "&Event Management"},
        {274, "&Broadcast", "&Event Management"},
        {256, "<absent>", "<absent>"},
    };
    for (BOOL auditorium : {FALSE, TRUE}) {
        if (auditorium) SwitchAuditoriumMenus(Bar(), TRUE);
        // Tools sits at 6, or at 5 once the swap has shortened the bar by one.
        int tools = auditorium ? 5 : 6;
        for (const Case& c : cases) {
            CMenuState s;
            s.started = TRUE;
            s.auditorium = auditorium;
            s.personType = c.type;
            HMENU menu = Prepared(tools, s);
            SCOPED_TRACE(testing::Message() << c.type << (auditorium ? " auditorium" : " room"));
            EXPECT_EQ(ItemText(menu, ID_TOOLS_BROADCAST), c.broadcast);
            EXPECT_EQ(ItemText(menu, ID_TOOLS_EVENT_MANAGEMENT), c.events);
            EXPECT_EQ(ItemText(menu, ID_TOOLS_LOCATE), "&Locate...\tCtrl+L");
        }
    }
}

TEST_F(MainMenu, AuditoriumMenuOffersStaffItemsOnly) {
    SwitchAuditoriumMenus(Bar(), TRUE);
    CMenuState s;
    s.started = TRUE;
    s.auditorium = TRUE;
    s.personType = 273;
    HMENU menu = Prepared(4, s);
    EXPECT_EQ(ItemText(menu, ID_AUDITORIUM_INVITEES), "&Event Invitee Selection");
    EXPECT_EQ(ItemText(menu, ID_AUDITORIUM_STAGE_BACKGROUND), "&Slide Show");
    EXPECT_EQ(ItemText(menu, ID_AUDITORIUM_UNINVITE_ALL), "&UnInvite all Guests");
    int staffCount = GetMenuItemCount(menu);
    // Opening again adds nothing twice.
    Prepared(4, s);
    EXPECT_EQ(GetMenuItemCount(menu), staffCount);
    s.personType = 256;
    Prepared(4, s);
    EXPECT_EQ(ItemText(menu, ID_AUDITORIUM_UNINVITE_ALL), "<absent>");
    // Exactly the three staff items checked above go, and the rest of the popup stays.
    EXPECT_EQ(GetMenuItemCount(menu), staffCount - 3);
    // Outside the auditorium the same position is Guided Tours, untouched.
    SwitchAuditoriumMenus(Bar(), FALSE);
    s.auditorium = FALSE;
    s.personType = 274;
    EXPECT_EQ(ItemText(Prepared(4, s), ID_AUDITORIUM_UNINVITE_ALL), "<absent>");
}

TEST_F(MainMenu, FileAndViewItems) {
    CMenuState s;
    HMENU file = Prepared(0, s);
    EXPECT_EQ(ItemText(file, ID_FILE_BACK_TO_ORB), "<absent>");
    EXPECT_EQ(ItemText(file, ID_FILE_OPEN_LOCATION), "&Open Location...");
    HMENU view = Prepared(8, s);
    EXPECT_EQ(ItemText(view, ID_VIEW_ORB_CLASSIC), "T&ext Only");
    EXPECT_EQ(ItemText(view, ID_VIEW_SAVE_LAYOUT), "&Save Layout");
}

TEST_F(MainMenu, AvatarsMenuFlipsAndMoods) {
    // The handle stays valid throughout, since Prepared edits this popup in place; plain is the
    // count all later sums start from.
    HMENU avatars = GetSubMenu(Bar(), 3);
    const int plain = GetMenuItemCount(avatars);
    CMenuState s;
    s.started = TRUE;
    // Outside the chat room and seat rows: no flip items.
    Prepared(3, s);
    EXPECT_EQ(GetMenuItemCount(avatars), plain);
    EXPECT_EQ(ItemText(avatars, ID_FLIP_HORIZONTALLY), "<absent>");

    s.inChatRoom = TRUE;
    Prepared(3, s);
    EXPECT_EQ(GetMenuItemCount(avatars), plain + 3);
    EXPECT_EQ(ItemText(avatars, ID_FLIP_VERTICALLY), "Flip Vertically");

    // Moods: a Normal picture hides moods that have none of their own.
    s.inChatRoom = FALSE;
    s.group = kMenuSeatRow;
    s.moodChoice = TRUE;
    s.normalPicture = TRUE;
    s.angryPicture = TRUE;
    s.mood = 3;
    Prepared(3, s);
    // The seat row keeps the three flip entries although inChatRoom is now false, and the moods
    // add three more. Happy has no picture set, so it is left out.
    EXPECT_EQ(GetMenuItemCount(avatars), plain + 3 + 3);
    EXPECT_EQ(ItemText(avatars, ID_MOOD_HAPPY), "<absent>");
    EXPECT_TRUE(GetMenuState(avatars, ID_MOOD_ANGRY, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(avatars, ID_MOOD_NORMAL, MF_BYCOMMAND) & MF_CHECKED);

    // Without any Normal picture every mood is offered.
    s.normalPicture = FALSE;
    s.group = kMenuNoGroup;
    Prepared(3, s);
    // With neither a chat room nor a seat row the flip entries are gone, so all five extra entries
    // come from the moods.
    EXPECT_EQ(GetMenuItemCount(avatars), plain + 5);
    EXPECT_EQ(ItemText(avatars, ID_MOOD_SAD), "Sad");

    // Back to nothing added: the menu is as the resource has it.
    s.moodChoice = FALSE;
    Prepared(3, s);
    EXPECT_EQ(GetMenuItemCount(avatars), plain);
}

// In these cases the first argument is enough by itself, with or without the second; when it is
// false, the second and third are needed together.
TEST(RoomInput, OnlyForUsersWhoMaySpeak) {
    EXPECT_TRUE(MayChatInRoom(TRUE, FALSE, FALSE));
    EXPECT_FALSE(MayChatInRoom(FALSE, FALSE, TRUE));
    EXPECT_TRUE(MayChatInRoom(FALSE, TRUE, TRUE));
    EXPECT_FALSE(MayChatInRoom(FALSE, TRUE, FALSE));
    EXPECT_TRUE(MayChatInRoom(TRUE, TRUE, FALSE));
}

}  // namespace
