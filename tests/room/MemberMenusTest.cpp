// The Person, Myself, Bus and Game menus on real windows under Wine: each
// menu resource of the resource library is made ready by its window's
// PrepareMenu for a place and a local user the test stands up through the
// room's services, and its items are read back (text, grayed, checked,
// present) the way the user would see them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Afx.h"
#include "AfxMessageBox.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPerson.h"
#include "ClientPlace.h"
#include "MemberWnd.h"
#include "PlaceRules.h"
#include "RoomServices.h"
#include "RoomTestHost.h"
#include "TesterPlace.h"
#include "ZuAttributeSet.h"
#include "ZuChatApp.h"
#include "ZuKey.h"
#include "ZuNamedAttribute.h"

namespace {

// Command ids as the menu resources use them. The tests find items by these numbers, so a changed
// resource id shows up as a missing item, "-".
enum : UINT {
    kIdentity = 32801,
    kInstantMessage = 32783,
    kAlert = 32784,
    kCall = 32831,
    kIgnore = 32809,
    kRetrievePicture = 32781,
    kEjectFromGroup = 32820,
    kSendFile = 32858,
    kAddToPingwell = 32898,
    kWarn = 32816,
    kGag = 32813,
    kBan = 32815,
    kEjectFromCommunity = 32811,
    kEjectFromRoom = 32819,
    kInviteToStage = 32834,
    kParticipate = 32860,
    kEnterLeaveRoom = 32782,
    kGuideTour = 32789,
    kStartGame = 32833,
    kEditIdentity = 32775,
    kMoodNormal = 32793,
    kMoodHappy = 32794,
    kMoodAngry = 32806,
    kMoodSad = 32807,
    kFlipHorizontal = 32861,
    kFlipVertical = 32862,
    kJoinTour = 32795,
    kJoinGame = 126,
    kGameDetails = 32638,
    kSitHere = 32669,
    kSeat1 = 32644,
    // Not a command: the entry that opens the seats' submenu.
    kSubmenu = 0,
};

// Answers OK at once and keeps nothing, so a message box raised during a test cannot stop it
// waiting for a user.
int RecordBox(HWND, const char*, const char*, UINT) { return IDOK; }

// "text|on", "text|off" (grayed), with "|checked" when checked; "-" for an
// item the menu does not hold.
std::string Item(HMENU menu, UINT id) {
    // Searching by command also looks into submenus. That is why the seat entries, which sit below
    // "Join Game As", are found from the top of the Game menu.
    const UINT state = ::GetMenuState(menu, id, MF_BYCOMMAND);
    if (state == (UINT)-1) return "-";
    char text[160] = {};
    ::GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
    // Grayed and disabled both read as "off". The check mark is added after that, as in
    // "I&gnore|on|checked".
    std::string out = std::string(text) + ((state & (MF_GRAYED | MF_DISABLED)) ? "|off" : "|on");
    if (state & MF_CHECKED) out += "|checked";
    return out;
}

// The same for the entry that opens a submenu ("-" without one).
std::string SubmenuEntry(HMENU menu) {
    // An entry that opens a submenu is looked for by position, as it has no command id to search
    // for. The first one found is reported.
    const int count = ::GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        if (!::GetSubMenu(menu, pos)) continue;
        // For such an entry the state carries the number of subitems in its high byte and the
        // flags in its low byte. The gray and disabled bits lie in the low byte, so the count does
        // not disturb the test below.
        const UINT state = ::GetMenuState(menu, pos, MF_BYPOSITION);
        char text[160] = {};
        ::GetMenuStringA(menu, pos, text, sizeof text, MF_BYPOSITION);
        return std::string(text) + ((state & (MF_GRAYED | MF_DISABLED)) ? "|off" : "|on");
    }
    return "-";
}

// Pairs of a command id and the text that Item must give for it. Items that are not listed are not
// checked, so a case names only what it is about.
typedef std::vector<std::pair<UINT, std::string>> Expected;

// Holds one host window, one current place with its local user, and the lists of what has to be
// undone later. Cases within a test share the host but start from a new place through NewPlace.
class MemberMenus : public RoomHostTest {
protected:
    void SetUp() override {
        OpenHost(420, 320, WS_EX_TOPMOST);
        AfxSetResourceHandle(library_);
        previousBox_ = AfxSetMessageBoxHandler(&RecordBox);
        CClientSettings& settings = GetZuChatApp()->GetSettings();
        // The settings belong to the application and outlive the test, so their values are kept
        // here and written back in TearDown.
        saved_ = {settings.m_enableSendingFiles, settings.m_sel, settings.m_normal, settings.m_happy,
                  settings.m_angry, settings.m_sad};
    }
    void TearDown() override {
        // Windows go before CloseHost closes the host they were placed in. One whose handle is
        // already gone is skipped, but its object is still read through the pointer.
        for (CMemberWnd* wnd : windows_)
            if (wnd->m_hWnd && ::IsWindow(wnd->m_hWnd)) wnd->Dispose();
        windows_.clear();
        // The person table is the application's too, so marks left here would reach later tests.
        ForgetIgnored();
        Settings(saved_);
        host_.place = nullptr;
        host_.myself = nullptr;
        // 1 is the state that NewPlace also starts from: connected, with the user in the room.
        host_.connectionState = 1;
        AfxSetMessageBoxHandler(previousBox_);
        AfxSetResourceHandle(nullptr);
        CloseHost();
    }

    // The settings the menus read.
    struct MenuSettings {
        int enableSendingFiles;
        // The number of the current mood; the cases use 1 for Normal and 2 for Happy.
        int sel;
        // Picture files for the moods. An empty text means that none is chosen.
        std::string normal, happy, angry, sad;
    };
    static void Settings(const MenuSettings& s) {
        CClientSettings& settings = GetZuChatApp()->GetSettings();
        settings.m_enableSendingFiles = s.enableSendingFiles;
        settings.m_sel = s.sel;
        settings.m_normal = s.normal;
        settings.m_happy = s.happy;
        settings.m_angry = s.angry;
        settings.m_sad = s.sad;
    }
    void ForgetIgnored() {
        // Writes 0 over all flags of the member and not only the one that Ignore set.
        for (const ZuMemberRef& member : ignored_) GetZuChatApp()->GetPersonTable().SetFlags(member, 0);
        ignored_.clear();
    }

    // A fresh place (an auditorium when asked) with the local user Tester,
    // signed on, standing in the room at the middle; the people and groups
    // live as long as the program's place would keep them: the test's run.
    // Each case starts with sending files on, the Normal mood without mood
    // pictures, nobody ignored and the user in the chat room.
    void NewPlace(bool auditorium = false) {
        ForgetIgnored();
        // Sending files on, mood 1 (Normal), and no picture for any of the four moods.
        Settings({1, 1, "", "", "", ""});
        const TesterPlace made = NewTesterPlace(true);
        myself_ = made.myself;
        place_ = made.place;
        if (auditorium) place_->SetType(0x801, true);
        Stand(myself_, place_->GetOpenArea(), ZuKey(5000, 5000));
        host_.place = place_;
        host_.myself = myself_;
        host_.connectionState = 1;
        // Conferencing and participation are closed again here, so a case that opens one does not
        // affect the next.
        host_.conferenceConnected = false;
        host_.participationOpen = false;
    }
    // Moves an object into a group, as leader when asked. The key is a position when the group is
    // an area of the place, such as 2000 by 7000, and a single number such as 1 or 2 when it is a
    // tour or a game.
    static void Stand(ZuObject* object, ZuGroup* group, const ZuKey& key, bool leader = false) {
        // An object that was just made has no parent and skips this. Any other leaves its old
        // group first, so that it does not stand in two at once.
        if (ZuGroup* old = object->GetParent() ? object->GetParent()->AsGroup() : nullptr) old->Remove(object);
        // Set before the object is added, so the group receives it with its final key.
        object->SetKey(key);
        if (leader)
            group->AddAsLeader(object);
        else
            group->Add(object);
    }
    CClientPerson* NewPerson(std::uint32_t id, const std::string& name, ZuGroup* where, const ZuKey& key) {
        ZuPersonAttributeSet* body = new ZuPersonAttributeSet;
        body->SetName(name);
        // The person takes the body it is made from, and the tests then reach that body through
        // GetBody. Neither is deleted here.
        CClientPerson* person = new CClientPerson(body);
        person->SetId(id);
        Stand(person, where, key);
        return person;
    }
    template <class Group>
    Group* NewGroup(std::uint32_t id, std::uint32_t type, const std::string& name, int capacity, ZuGroup* where) {
        Group* group = new Group;
        // Type, id, name and capacity are all in place before the group joins its parent, so
        // nothing joins half described.
        group->SetType(type);
        group->SetId(id);
        group->GetBody()->SetName(name);
        group->SetCapacity((std::uint16_t)capacity);
        // Each new group gets this same spot. A case that needs the group elsewhere calls Stand on
        // it again.
        Stand(group, where, ZuKey(3000, 3000));
        return group;
    }
    void Ignore(ZuObject* person) {
        // Remembered before the flag is set, since ForgetIgnored can only undo what is in this
        // list.
        ignored_.push_back(GetZuChatApp()->MemberOf(person));
        GetZuChatApp()->GetPersonTable().SetFlags(ignored_.back(), 1);
    }
    // The subtype goes into the low bits below 0x100: staff 16 becomes 0x110 and the host, 18,
    // becomes 0x112. It applies to the current user only, so it must follow NewPlace.
    void SetUserType(int subtype) { myself_->SetType(0x100 | (std::uint32_t)subtype, true); }

    // A window of the host for the object.
    template <class Wnd>
    Wnd* Show(Wnd* wnd, int x, int y, int width, int height) {
        // A RECT holds edges and not sizes: 20, 20, 36, 48 gives a window from 20 to 56 across and
        // 20 to 68 down.
        RECT rect = {x, y, x + width, y + height};
        EXPECT_TRUE(wnd->CreateWnd(&host_.main, rect));
        // Shows the window without activating it, so the focus does not move while the test runs.
        wnd->ShowWindow(SW_SHOWNA);
        windows_.push_back(wnd);
        // Handles the messages waiting after the window was made and shown, so the menu is read
        // from a settled window.
        PumpRoomMessages();
        return wnd;
    }

    // The game's own window, as the game makes it (reading its seats), moved
    // into the host.
    CGameWnd* GameWindow(CClientGame* game) {
        game->CreateWnd();
        // Yields null when the game made no window or one of another kind. Callers that go on to
        // use the window must check for this.
        CGameWnd* wnd = DYNAMIC_DOWNCAST(CGameWnd, game->GetWnd());
        if (!wnd || !wnd->m_hWnd) return nullptr;
        windows_.push_back(wnd);
        // The style has to change from popup to child before SetParent, which does not adjust
        // these bits itself.
        wnd->ModifyStyle(WS_POPUP, WS_CHILD);
        ::SetParent(wnd->m_hWnd, host_.main.m_hWnd);
        // SWP_NOSIZE makes the two zeros ignored: the window keeps the size the game gave it and
        // only moves to 10, 150.
        wnd->SetWindowPos(nullptr, 10, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        PumpRoomMessages();
        return wnd;
    }

    // The menu resource made ready by the window for a right-click at the
    // screen point; the caller destroys what it returns.
    HMENU Prepared(CZuWnd* wnd, UINT menuId, int screenX = 0, int screenY = 0) {
        // The loaded bar owns the popup that is returned. It goes into menus_, and FreeMenus
        // destroys it, so a caller must not destroy the popup itself and must not use it after
        // FreeMenus.
        HMENU bar = ::LoadMenuA(library_, MAKEINTRESOURCEA(menuId));
        EXPECT_NE(bar, nullptr) << menuId;
        if (!bar) return nullptr;
        HMENU popup = ::GetSubMenu(bar, 0);
        wnd->PrepareMenu(CMenu::FromHandle(popup), screenX, screenY);
        menus_.push_back(bar);
        return popup;
    }
    void ExpectItems(HMENU menu, const Expected& expected, const std::string& what) {
        // A fatal assertion leaves only this function. The caller goes on, so it still reaches
        // FreeMenus and the cases that follow.
        ASSERT_NE(menu, nullptr) << what;
        // kSubmenu is 0 and no command, so it takes the search by position; all other ids are
        // looked up by command.
        for (const auto& e : expected)
            EXPECT_EQ(e.second, e.first == kSubmenu ? SubmenuEntry(menu) : Item(menu, e.first)) << what << ", item " << e.first;
    }
    void FreeMenus() {
        // Destroying a bar destroys its popups with it.
        for (HMENU bar : menus_) ::DestroyMenu(bar);
        menus_.clear();
    }

    CPlace* place_ = nullptr;
    CClientMyself* myself_ = nullptr;
    // Each window that Show or GameWindow places, kept so that TearDown can dispose of it. The
    // list grows over all cases of a test.
    std::vector<CMemberWnd*> windows_;
    std::vector<HMENU> menus_;
    std::vector<ZuMemberRef> ignored_;
    MenuSettings saved_;
    AfxMessageBoxHandler previousBox_ = nullptr;
};

struct Case {
    const char* name;
    // Runs when the place and the people already exist but before the window under test is made,
    // so the window is built from the changed state.
    std::function<void()> setUp;
    Expected expected;
};

// -- the Person menu ------------------------------------------------------------------------------

TEST_F(MemberMenus, PersonMenuFollowsViewerPersonAndPlace) {
    // The cases capture these by reference. They are null while the table is built and get their
    // values in the loop or in a case's own setup, before anything reads them.
    CClientPerson* amy = nullptr;
    CClientGame* game = nullptr;
    CClientTour* tour = nullptr;
    const std::vector<Case> cases = {
        {"a person in the room",
         [] {},
         {{kIdentity, "&Identity...|on"},
          {kInstantMessage, "Send Instant &Message...|on"},
          {kAlert, "&Alert|on"},
          {kCall, "&Call|off"},
          {kIgnore, "I&gnore|on"},
          {kRetrievePicture, "&Retrieve Picture|off"},
          {kEjectFromGroup, "Eject from My Tour|off"},
          {kSendFile, "Send &File...|on"},
          {kAddToPingwell, "Add Person To Pingwell|on"},
          {kWarn, "-"},
          {kEjectFromRoom, "-"},
          {kInviteToStage, "-"},
          {kParticipate, "-"}}},
        {"the conferencing program connected", [&] { host_.conferenceConnected = true; }, {{kCall, "&Call|on"}}},
        {"ignored", [&] { Ignore(amy); }, {{kIgnore, "I&gnore|on|checked"}, {kSendFile, "Send &File...|off"}}},
        {"the viewer outside the room", [&] { Stand(myself_, place_->GetOutsideArea(), ZuKey()); },
         {{kAlert, "&Alert|off"}}},
        {"not signed on", [&] { myself_->SetId(0); }, {{kAlert, "&Alert|off"}}},
        {"picture on its way", [&] { amy->GetBody()->SetOffered(true); }, {{kRetrievePicture, "&Retrieve Picture|on"}}},
        {"sending files off", [] { GetZuChatApp()->GetSettings().m_enableSendingFiles = 0; }, {{kSendFile, "-"}}},
        {"the viewer leads a game the person plays",
         [&] {
             // Both leave the room for the game, the viewer as its leader. The same command then
             // reads "My Game" instead of the "My Tour" it shows by default.
             game = NewGroup<CClientGame>(700, kGroupTypeGame, "chess", 4, place_->GetOpenArea());
             Stand(myself_, game, ZuKey(1), true);
             Stand(amy, game, ZuKey(2));
         },
         {{kEjectFromGroup, "Eject from My Game|on"}}},
        {"the viewer leads a tour without the person",
         [&] {
             // The viewer leads, but amy stays in the room, so there is nobody to eject and the
             // entry is grayed.
             tour = NewGroup<CClientTour>(600, kGroupTypeTour, "bus", 11, place_->GetOpenArea());
             Stand(myself_, tour, ZuKey(1), true);
         },
         {{kEjectFromGroup, "Eject from My Tour|off"}}},
        {"the viewer leads a tour the person follows",
         [&] {
             // Differs from the case before only by amy joining the tour, and that alone enables
             // the entry.
             tour = NewGroup<CClientTour>(600, kGroupTypeTour, "bus", 11, place_->GetOpenArea());
             Stand(myself_, tour, ZuKey(1), true);
             Stand(amy, tour, ZuKey(2));
         },
         {{kEjectFromGroup, "Eject from My Tour|on"}}},
        {"staff 16",
         [&] { SetUserType(16); },
         {{kWarn, "Warn|on"},
          {kGag, "Gag|on"},
          {kBan, "Ban Avatar|on"},
          {kEjectFromRoom, "Eject from Room|on"},
          {kEjectFromCommunity, "Eject from Community|on"},
          {kInviteToStage, "-"}}},
        {"staff 17 in a page place",
         [&] { SetUserType(17); },
         {{kWarn, "Warn|on"}, {kEjectFromRoom, "Eject from Stage|on"}, {kEjectFromCommunity, "-"}, {kInviteToStage, "-"}}},
        {"staff 20, the person outside the room",
         [&] {
             // Compared with the other staff cases, the missing "Eject from Room" shows that this
             // entry needs the person to be in the room, while "Warn" does not.
             SetUserType(20);
             Stand(amy, place_->GetOutsideArea(), ZuKey());
         },
         {{kWarn, "Warn|on"}, {kEjectFromRoom, "-"}, {kEjectFromCommunity, "-"}}},
    };
    for (const Case& c : cases) {
        NewPlace();
        // Assigned after NewPlace, because amy has to stand in the new place and the case about to
        // run refers to her through this variable.
        amy = NewPerson(501, "amy", place_->GetOpenArea(), ZuKey(2000, 7000));
        c.setUp();
        CPresenceWnd* wnd = Show(new CPresenceWnd(amy), 20, 20, 36, 48);
        // 253 is the Person menu. The case's name goes along so that a failure tells which row it
        // came from.
        ExpectItems(Prepared(wnd, 253), c.expected, c.name);
        FreeMenus();
    }
}

TEST_F(MemberMenus, CallGoesToTheConferencingLink) {
    NewPlace();
    CClientPerson* amy = NewPerson(501, "amy", place_->GetOpenArea(), ZuKey(2000, 7000));
    host_.conferenceConnected = true;
    CPresenceWnd* wnd = Show(new CPresenceWnd(amy), 20, 20, 36, 48);
    // Cleared after the window is up, so that only the command sent next can fill it in.
    host_.called = nullptr;
    // SendMessage returns after the command has been handled, so the result can be checked at
    // once.
    wnd->SendMessage(WM_COMMAND, kCall);
    EXPECT_EQ(amy, host_.called);
}

TEST_F(MemberMenus, PersonMenuOnAnAuditoriumStage) {
    // Here the open area is the stage, and the viewer and bob both stand on it. A guest loses most
    // entries of the ordinary menu, while the host sees "Uninvite" because bob is already on the
    // stage.
    const std::vector<Case> cases = {
        {"a guest", [] {},
         {{kIdentity, "&Identity...|on"},
          {kInstantMessage, "-"},
          {kAlert, "-"},
          {kIgnore, "-"},
          {kEjectFromGroup, "-"},
          {kCall, "-"},
          {kSendFile, "-"},
          {kParticipate, "PARTICIPATE|off"},
          {kInviteToStage, "-"}}},
        {"a guest while the event takes participation", [&] { host_.participationOpen = true; },
         {{kParticipate, "PARTICIPATE|on"}}},
        {"the host, subtype 18", [&] { SetUserType(18); },
         {{kEjectFromRoom, "Eject from Stage|on"},
          {kEjectFromCommunity, "Eject from Community|on"},
          {kInviteToStage, "Uninvite|on"}}},
    };
    for (const Case& c : cases) {
        NewPlace(true);
        CClientPerson* speaker = NewPerson(502, "bob", place_->GetOpenArea(), ZuKey(2000, 2000));
        c.setUp();
        CPresenceWnd* wnd = Show(new CPresenceWnd(speaker), 20, 20, 36, 48);
        ExpectItems(Prepared(wnd, 253), c.expected, c.name);
        FreeMenus();
    }
    // PARTICIPATE runs the application's Participate command.
    NewPlace(true);
    CClientPerson* speaker = NewPerson(504, "dee", place_->GetOpenArea(), ZuKey(2000, 2000));
    CPresenceWnd* stage = Show(new CPresenceWnd(speaker), 20, 20, 36, 48);
    // Compared as a difference, so participations counted earlier in the run do not matter.
    const int before = host_.participations;
    // NewPlace has closed participation again, so the menu would show this item grayed. The
    // command is sent straight to the window and still reaches the application: graying concerns
    // the menu alone.
    stage->SendMessage(WM_COMMAND, kParticipate);
    EXPECT_EQ(before + 1, host_.participations);
    // A person in the audience is invited by the host.
    NewPlace(true);
    SetUserType(18);
    // The outside area is the audience of an auditorium. From there the same command reads "Invite
    // to Stage" instead of "Uninvite", and "Alert" is offered again.
    CClientPerson* guest = NewPerson(503, "cal", place_->GetOutsideArea(), ZuKey());
    CPresenceWnd* wnd = Show(new CPresenceWnd(guest), 70, 20, 36, 48);
    ExpectItems(Prepared(wnd, 253), {{kInviteToStage, "Invite to Stage|on"}, {kAlert, "&Alert|on"}}, "audience");
    FreeMenus();
}

// -- the Myself menu ------------------------------------------------------------------------------

TEST_F(MemberMenus, MyselfMenuFollowsWhereTheUserStands) {
    CClientTour* tour = nullptr;
    CClientGame* game = nullptr;
    // Makes a tour and puts the user in it, with key 1 as guide or key 2 as follower.
    auto inTour = [&](bool leader) {
        tour = NewGroup<CClientTour>(600, kGroupTypeTour, "bus", 11, place_->GetOpenArea());
        Stand(myself_, tour, ZuKey(leader ? 1 : 2), leader);
    };
    // The same for a game. The pointer stays in the outer variable so that the frame case can go
    // on to change the game.
    auto inGame = [&](bool leader) {
        game = NewGroup<CClientGame>(700, kGroupTypeGame, "chess", 4, place_->GetOpenArea());
        Stand(myself_, game, ZuKey(leader ? 1 : 2), leader);
    };
    const std::vector<Case> cases = {
        {"in the room",
         [] {},
         {{kEditIdentity, "&Edit Identity...|on"},
          {kEnterLeaveRoom, "L&eave Room|on"},
          {kGuideTour, "&Guide a Tour|on"},
          {kStartGame, "&Start a Game...|on"},
          {kFlipHorizontal, "Flip Horizontally|on"},
          {kFlipVertical, "Flip Vertically|on"},
          {kMoodNormal, "Normal|on|checked"},
          {kMoodHappy, "Happy|on"},
          {kMoodAngry, "Angry|on"},
          {kMoodSad, "Sad|on"}}},
        {"in the place outside the room",
         [&] {
             Stand(myself_, place_->GetOutsideArea(), ZuKey());
             // The connection state does not follow from where the user stands and has to be set
             // by hand: the cases use 1 in the room, 2 outside it and 0 when not connected.
             host_.connectionState = 2;
         },
         {{kEnterLeaveRoom, "&Enter Room|on"},
          {kGuideTour, "&Guide a Tour|off"},
          {kStartGame, "&Start a Game...|off"},
          {kFlipHorizontal, "-"},
          {kMoodNormal, "-"}}},
        {"not connected",
         [&] { host_.connectionState = 0; },
         {{kEnterLeaveRoom, "L&eave Room|off"},
          {kGuideTour, "&Guide a Tour|off"},
          {kStartGame, "&Start a Game...|off"},
          {kEditIdentity, "&Edit Identity...|on"}}},
        {"a tour's follower", [&] { inTour(false); },
         {{kEnterLeaveRoom, "&Enter Room|on"},
          {kGuideTour, "&Leave Tour|on"},
          {kStartGame, "&Start a Game...|off"},
          {kFlipHorizontal, "-"}}},
        {"a tour's guide", [&] { inTour(true); }, {{kGuideTour, "&End Tour|on"}, {kStartGame, "&Start a Game...|off"}}},
        {"a game's player", [&] { inGame(false); }, {{kStartGame, "&Leave Game|on"}, {kGuideTour, "&Guide a Tour|off"}}},
        {"a game's leader", [&] { inGame(true); }, {{kStartGame, "&End Game|on"}, {kGuideTour, "&Guide a Tour|off"}}},
        {"a frame's leader",
         [&] {
             // Attribute 1, which otherwise holds a game's class id, carries the frame mark here.
             // It must be stored before the window is made, and the last entry then reads "End
             // Frame" instead of "End Game".
             inGame(true);
             game->GetBody()->StoreAttribute(ZuNamedAttribute(1, "{ZESTCHAT_FRAME_HEAD}"));
             // The game reads the frame mark when it makes its window.
             GameWindow(game);
         },
         {{kStartGame, "&End Frame|on"}}},
        {"only a Happy picture chosen, Happy now",
         [] {
             // Pictures decide which moods appear. With none chosen, all four are offered, as in
             // the first case. With Normal and Happy chosen, Angry and Sad disappear. With Normal
             // alone there is nothing to choose between, so no mood is listed.
             CClientSettings& settings = GetZuChatApp()->GetSettings();
             settings.m_normal = "C:\\normal.gif";
             settings.m_happy = "C:\\happy.gif";
             // Moves the check mark from Normal to Happy.
             settings.m_sel = 2;
         },
         {{kMoodNormal, "Normal|on"}, {kMoodHappy, "Happy|on|checked"}, {kMoodAngry, "-"}, {kMoodSad, "-"}}},
        {"no mood choice: only a Normal picture",
         [] { GetZuChatApp()->GetSettings().m_normal = "C:\\normal.gif"; },
         {{kFlipHorizontal, "Flip Horizontally|on"}, {kMoodNormal, "-"}, {kMoodHappy, "-"}}},
    };
    for (const Case& c : cases) {
        NewPlace();
        c.setUp();
        CMyselfWnd* wnd = Show(new CMyselfWnd(myself_), 20, 20, 36, 48);
        // 252 is the Myself menu. The window is made from the local user, which NewPlace replaces
        // for each case.
        ExpectItems(Prepared(wnd, 252), c.expected, c.name);
        FreeMenus();
    }
}

TEST_F(MemberMenus, MyselfMenuInAnAuditorium) {
    const std::vector<Case> cases = {
        {"a guest in the audience",
         [&] {
             // In an auditorium the command reads "Enter Stage". A guest sees it grayed, and the
             // next case shows that a staff subtype is enough to enable it.
             Stand(myself_, place_->GetOutsideArea(), ZuKey());
             host_.connectionState = 2;
         },
         {{kEnterLeaveRoom, "&Enter Stage|off"}, {kGuideTour, "&Guide a Tour|off"}, {kStartGame, "&Start a Game...|off"}}},
        {"staff in the audience",
         [&] {
             SetUserType(17);
             Stand(myself_, place_->GetOutsideArea(), ZuKey());
             host_.connectionState = 2;
         },
         {{kEnterLeaveRoom, "&Enter Stage|on"}}},
        {"a guest on the stage", [] {}, {{kEnterLeaveRoom, "L&eave Stage|on"}, {kStartGame, "&Start a Game...|off"}}},
    };
    for (const Case& c : cases) {
        // The argument makes the place an auditorium, so the user starts on the stage. The last
        // case therefore needs no setup of its own.
        NewPlace(true);
        c.setUp();
        CMyselfWnd* wnd = Show(new CMyselfWnd(myself_), 20, 20, 36, 48);
        ExpectItems(Prepared(wnd, 252), c.expected, c.name);
        FreeMenus();
    }
}

// -- the Bus menu ---------------------------------------------------------------------------------

TEST_F(MemberMenus, BusMenuFollowsTheUsersPlaceInTheTour) {
    CClientTour* tour = nullptr;
    const std::vector<Case> cases = {
        {"another's tour", [] {}, {{kJoinTour, "Join Tour|on"}, {kRetrievePicture, "Retrieve Picture|off"}}},
        {"not connected", [&] { host_.connectionState = 0; }, {{kJoinTour, "Join Tour|off"}}},
        {"the user guides another tour",
         [&] {
             // A second tour with its own id. Guiding it rules out joining the tour under test,
             // just as leading a game does in the next case.
             CClientTour* other = NewGroup<CClientTour>(601, kGroupTypeTour, "van", 2, place_->GetOpenArea());
             Stand(myself_, other, ZuKey(1), true);
         },
         {{kJoinTour, "Join Tour|off"}}},
        {"the user leads a game",
         [&] {
             CClientGame* game = NewGroup<CClientGame>(700, kGroupTypeGame, "chess", 4, place_->GetOpenArea());
             Stand(myself_, game, ZuKey(1), true);
         },
         {{kJoinTour, "Join Tour|off"}}},
        {"the user follows another tour",
         [&] {
             // Only leading holds the user back: a follower may go straight from one tour to
             // another, so the entry stays enabled.
             CClientTour* other = NewGroup<CClientTour>(601, kGroupTypeTour, "van", 2, place_->GetOpenArea());
             Stand(myself_, other, ZuKey(2));
         },
         {{kJoinTour, "Join Tour|on"}}},
        {"a follower", [&] { Stand(myself_, tour, ZuKey(2)); }, {{kJoinTour, "&Leave Tour|on"}}},
        {"the guide in the room", [&] { Stand(myself_, tour, ZuKey(1), true); }, {{kJoinTour, "&End Tour|on"}}},
        {"the guide outside the room",
         [&] {
             // The tour itself moves outside and the user then joins it as guide. The entry now
             // offers to enter the room, where a guide inside the room is offered to end the tour.
             Stand(tour, place_->GetOutsideArea(), ZuKey());
             Stand(myself_, tour, ZuKey(1), true);
             host_.connectionState = 2;
         },
         {{kJoinTour, "&Enter Room|on"}}},
        {"its picture on its way", [&] { tour->GetBody()->SetOffered(true); },
         {{kRetrievePicture, "Retrieve Picture|on"}}},
    };
    for (const Case& c : cases) {
        NewPlace();
        tour = NewGroup<CClientTour>(600, kGroupTypeTour, "bus", 11, place_->GetOpenArea());
        // With amy aboard and the user elsewhere, the tour starts out as another person's, which
        // is what the first case expects.
        NewPerson(501, "amy", tour, ZuKey(1));
        c.setUp();
        CTourWnd* wnd = Show(new CTourWnd(tour, 5), 20, 20, 146, 64);
        // 251 is the Bus menu.
        ExpectItems(Prepared(wnd, 251), c.expected, c.name);
        FreeMenus();
    }
}

// -- the Game menu --------------------------------------------------------------------------------

// Three seats side by side; the third has no name. bob sits on the first.
const char kSeats[] = "4,4,30,40,North;40,4,30,40,East;76,4,30,40,";

TEST_F(MemberMenus, GameMenuOffersTheSeatUnderTheClick) {
    // As in the Person table, these are captured by reference and filled in later. The seat to
    // click is captured too, so a case can choose another one.
    CClientGame* game = nullptr;
    CClientGame* other = nullptr;
    // Where a click lands: on seat n (1 to 3) or, with 0, beside every seat.
    int clickSeat = 2;
    // Seat n has the command kSeat1 + n - 1, so East, the second seat, is 32645. The ids three and
    // nineteen past the first must be absent, since no entry may be left over beyond the game's
    // three seats.
    const std::vector<Case> cases = {
        {"a free seat",
         [] {},
         {{kGameDetails, "Show Game Details...|on"},
          {kRetrievePicture, "Retrieve Picture|off"},
          {kSitHere, "Sit here  (East)|on"},
          {kSeat1, "North|off"},
          {kSeat1 + 1, "East|on"},
          {kSeat1 + 2, "Slot 3|on"},
          {kSeat1 + 3, "-"},
          {kSeat1 + 19, "-"},
          {kJoinGame, "-"},
          {kSubmenu, "Join Game As|on"}}},
        {"a taken seat", [&] { clickSeat = 1; },
         {{kSitHere, "Sit here  (North)|off"}, {kSeat1 + 1, "East|on"}, {kSubmenu, "Join Game As|on"}}},
        {"a seat without a name", [&] { clickSeat = 3; }, {{kSitHere, "Sit here  (Slot 3)|on"}}},
        {"beside the seats", [&] { clickSeat = 0; }, {{kSitHere, "Sit Here|off"}, {kSeat1 + 1, "East|on"}}},
        {"not connected", [&] { host_.connectionState = 0; },
         {{kSitHere, "Sit here  (East)|off"}, {kSeat1 + 1, "East|off"}, {kSeat1 + 2, "Slot 3|off"},
          {kSubmenu, "Join Game As|off"}}},
        {"the user plays another game",
         [&] {
             // A player of another game still sees the seats, but all are grayed, unlike a player
             // of this game, for whom they are removed.
             other = NewGroup<CClientGame>(701, kGroupTypeGame, "go", 2, place_->GetOpenArea());
             Stand(myself_, other, ZuKey(2));
         },
         {{kSitHere, "Sit here  (East)|off"}, {kSeat1 + 1, "East|off"}, {kSubmenu, "Join Game As|off"}}},
        {"the user guides a tour",
         [&] {
             CClientTour* tour = NewGroup<CClientTour>(600, kGroupTypeTour, "bus", 11, place_->GetOpenArea());
             Stand(myself_, tour, ZuKey(1), true);
         },
         {{kSitHere, "Sit here  (East)|off"}, {kSubmenu, "Join Game As|off"}}},
        {"a player of this game", [&] { Stand(myself_, game, ZuKey(2)); },
         {{kSitHere, "-"},
          {kSeat1 + 1, "-"},
          {kSubmenu, "-"},
          {kJoinGame, "&Leave Game|on"},
          {kGameDetails, "Show Game Details...|on"}}},
        {"its leader in the room", [&] { Stand(myself_, game, ZuKey(2), true); },
         {{kSitHere, "-"}, {kSubmenu, "-"}, {kJoinGame, "&End Game|on"}, {kGameDetails, "Set Game Details...|on"}}},
        {"its picture on its way", [&] { game->GetBody()->SetOffered(true); },
         {{kRetrievePicture, "Retrieve Picture|on"}}},
    };
    for (const Case& c : cases) {
        NewPlace();
        // Set back for every case, because an earlier one may have changed it.
        clickSeat = 2;
        game = NewGroup<CClientGame>(700, kGroupTypeGame, "chess", 3, place_->GetOpenArea());
        game->GetBody()->StoreAttribute(ZuNamedAttribute(1, "{C0FFEE00-0000-0000-0000-000000000001}"));
        // Stored before GameWindow, as the window reads the seats when it is made. Each seat is x,
        // y, width, height and name. The third ends after its last comma, so the menu calls it
        // "Slot 3".
        game->GetBody()->StoreAttribute(ZuNamedAttribute(3, kSeats));
        // Key 1 puts bob on the first seat, so North is grayed while the other two stay free.
        NewPerson(502, "bob", game, ZuKey(1));
        c.setUp();
        CGameWnd* wnd = GameWindow(game);
        ASSERT_NE(wnd, nullptr) << c.name;
        // Shows that all three seats were read, the one without a name included, before the menu
        // is judged by them.
        ASSERT_EQ(3, game->GetSlotCount()) << c.name;
        // Seat n spans x = 4 + 36 (n - 1) to 30 pixels further; 72 lies
        // between the second and the third.
        POINT click = {clickSeat ? 4 + 36 * (clickSeat - 1) + 10 : 72, 20};
        ::ClientToScreen(wnd->m_hWnd, &click);
        // The click for seat 2 is at x = 4 + 36 + 10 = 50, inside the seat's 40 to 70; 72 falls in
        // the gap before 76. PrepareMenu takes screen coordinates, hence the conversion after the
        // window was moved into the host.
        ExpectItems(Prepared(wnd, 439, click.x, click.y), c.expected, c.name);
        FreeMenus();
    }
}

TEST_F(MemberMenus, GameMenuWithoutSeatsOrClassId) {
    struct GameCase {
        const char* name;
        bool classId;
        bool seats;
        bool outside;  // the game stands outside the room
        bool leader;
        // Without seats a plain "Join Game" entry takes the place of the submenu. A leader whose
        // game stands outside is offered the way into the room instead, and the seats are not
        // shown even though the game has some.
        Expected expected;
    } cases[] = {
        {"no seats", true, false, false, false,
         {{kJoinGame, "Join Game|on"}, {kSitHere, "-"}, {kSubmenu, "-"}, {kGameDetails, "Show Game Details...|on"}}},
        {"its leader outside the room", true, true, true, true,
         {{kJoinGame, "&Enter Room|on"}, {kSitHere, "-"}, {kSubmenu, "-"}}},
    };
    for (const GameCase& c : cases) {
        NewPlace();
        CClientGame* game = NewGroup<CClientGame>(700, kGroupTypeGame, "chess", 3,
                                                  c.outside ? place_->GetOutsideArea() : place_->GetOpenArea());
        // The class id and the seats are stored before the window is made, in the same order as in
        // the test above.
        if (c.classId) game->GetBody()->StoreAttribute(ZuNamedAttribute(1, "{C0FFEE00-0000-0000-0000-000000000001}"));
        if (c.seats) game->GetBody()->StoreAttribute(ZuNamedAttribute(3, kSeats));
        if (c.leader) {
            // The game already stands in the outside area, so the user is outside as well and the
            // connection state must say so.
            Stand(myself_, game, ZuKey(1), true);
            host_.connectionState = 2;
        }
        CGameWnd* wnd = GameWindow(game);
        ASSERT_NE(wnd, nullptr) << c.name;
        ExpectItems(Prepared(wnd, 439, 0, 0), c.expected, c.name);
        FreeMenus();
    }
    // Without its class id a game offers nothing at all.
    NewPlace();
    CClientGame* game = NewGroup<CClientGame>(700, kGroupTypeGame, "chess", 3, place_->GetOpenArea());
    // The seats are given on purpose: they show that the missing class id alone is enough to empty
    // the menu.
    game->GetBody()->StoreAttribute(ZuNamedAttribute(3, kSeats));
    CGameWnd* wnd = GameWindow(game);
    ASSERT_NE(wnd, nullptr);
    HMENU menu = Prepared(wnd, 439, 0, 0);
    ASSERT_NE(menu, nullptr);
    // An invalid menu would give -1, so 0 means that the menu exists and all its entries were
    // removed.
    EXPECT_EQ(0, ::GetMenuItemCount(menu));
    FreeMenus();
}

}  // namespace
