// The people panel's rules: menu item states over online people, '@' names,
// multi-selection, the service and a running chat client; row colours; the
// drag threshold.
#include <gtest/gtest.h>

#include "BuddyViewRules.h"

namespace {

// Facts: current online, '@' name, multi-selection, service ready, chat
// client running, selection online. States: Send, Edit, Conference,
// Profile, Go To Room, Launch.
struct PersonCase {
    int online, at, multi, ready, chat, selectionOnline;
    const char* states;
};

std::string PersonStates(const PersonCase& c) {
    PanelMenuFacts facts;
    facts.currentOnline = c.online;
    facts.memberName = c.at ? "amy@mail.example" : "amy";
    facts.multiSelection = c.multi;
    facts.serviceReady = c.ready;
    facts.chatClientRunning = c.chat;
    facts.selectionOnline = c.selectionOnline;
    facts.sendEnabled = PanelSendEnabled(1, c.multi, c.ready, c.online);
    std::string states;
    for (int command : {PersonSendCommand, PersonEditCommand, PersonConferenceCommand, PersonProfileCommand,
                        PersonGoToRoomCommand, PersonLaunchCommand})
        states += PersonMenuEnabled(command, facts) ? '1' : '0';
    EXPECT_TRUE(PersonMenuEnabled(PersonRemoveCommand, facts));
    return states;
}

TEST(PanelMenuRulesTest, PersonMenu) {
    const PersonCase cases[] = {
        {1, 0, 0, 1, 0, 0, "110111"},  // online member: room and profile, no conference
        {1, 1, 0, 1, 0, 0, "111001"},  // online '@' name: conference only
        {0, 0, 0, 1, 0, 0, "010001"},  // offline: nothing to reach
        {1, 0, 0, 0, 0, 0, "010001"},  // service not ready
        {1, 0, 0, 1, 1, 0, "110110"},  // chat client runs: Launch greyed
        {0, 0, 1, 1, 0, 1, "001111"},  // offline current, online people among several selected
        {0, 0, 1, 1, 0, 0, "000001"},  // several selected, nobody online
        {1, 0, 1, 1, 0, 0, "000001"},  // online current counts only alone
    };
    for (const PersonCase& c : cases) EXPECT_EQ(c.states, PersonStates(c)) << &c - cases;
}

TEST(PanelMenuRulesTest, GroupMenu) {
    struct Case { int online, multi, ready, selectionOnline; const char* states; } cases[] = {
        {1, 0, 1, 0, "111"}, {0, 0, 1, 0, "110"}, {1, 0, 0, 0, "110"},
        {1, 1, 1, 0, "100"}, {0, 1, 1, 1, "101"},
    };
    for (const Case& c : cases) {
        PanelMenuFacts facts;
        facts.currentOnline = c.online;
        facts.multiSelection = c.multi;
        facts.serviceReady = c.ready;
        facts.selectionOnline = c.selectionOnline;
        std::string states;
        for (int command : {GroupAddCommand, GroupEditCommand, GroupConferenceCommand})
            states += GroupMenuEnabled(command, facts) ? '1' : '0';
        EXPECT_TRUE(GroupMenuEnabled(GroupRemoveCommand, facts));
        EXPECT_EQ(c.states, states) << &c - cases;
    }
}

TEST(PanelMenuRulesTest, SendAndSearchButtons) {
    EXPECT_TRUE(PanelSendEnabled(1, 0, 1, 1));
    EXPECT_FALSE(PanelSendEnabled(0, 0, 1, 1));
    EXPECT_FALSE(PanelSendEnabled(1, 1, 1, 1));
    EXPECT_FALSE(PanelSendEnabled(1, 0, 0, 1));
    EXPECT_FALSE(PanelSendEnabled(1, 0, 1, 0));
    EXPECT_TRUE(PanelSearchEnabled(1, "amy"));
    EXPECT_FALSE(PanelSearchEnabled(1, "amy@mail.example"));
    EXPECT_FALSE(PanelSearchEnabled(0, "amy"));
}

TEST(BuddyRowLookTest, OnlineBlueOfflineBlackSelectedOnBlack) {
    struct Case { int selected, online, showAll; std::uint32_t text, background; int bold; } cases[] = {
        {0, 1, 1, 0xC60000, 0xFFFFFF, 1}, {0, 1, 0, 0xC60000, 0xFFFFFF, 0}, {0, 0, 1, 0x000000, 0xFFFFFF, 0},
        {1, 1, 1, 0x00CC00, 0x000000, 1}, {1, 0, 1, 0xFFFFFF, 0x000000, 0},
    };
    for (const Case& c : cases) {
        BuddyRowStyle style = BuddyRowLook(c.selected, c.online, c.showAll);
        EXPECT_EQ(c.text, style.text);
        EXPECT_EQ(c.background, style.background);
        EXPECT_EQ(c.bold, style.bold);
    }
}

TEST(BuddyRowLookTest, DragCursorNeedsMoreThanThreePixelsBothWays) {
    EXPECT_FALSE(DragMovedFar(10, 10, 20, 12));  // 10 right, 2 down: still the arrow
    EXPECT_FALSE(DragMovedFar(10, 10, 13, 13));
    EXPECT_TRUE(DragMovedFar(10, 10, 14, 6));
}

}  // namespace
