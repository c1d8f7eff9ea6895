// A follow-up of a place request (an invitation's chat room, Locate's seat
// row) is applied at the entry that answers its own request and never at a
// later place: a denial, a newer request, a sign-on or a lost connection
// ends it.
#include <gtest/gtest.h>

#include <functional>

#include "PlaceFollowUp.h"

namespace {

const char kHall[] = "http://events.example/hall";
const char kAnnex[] = "http://places.example/annex";

TEST(PlaceFollowUp, OnlyTheEntryAnsweringItsOwnRequestTakesIt) {
    CPlaceFollowUpAction room;
    room.enterChatRoom = true;
    CPlaceFollowUpAction row;
    row.seatRow = "Row7";
    struct Case {
        const char* what;
        CPlaceFollowUpAction asked;
        std::function<void(CPlaceFollowUp&)> between;  // after the request
        bool applied;
    } cases[] = {
        {"entered as asked: the chat room", room, [](CPlaceFollowUp&) {}, true},
        {"entered as asked: the seat row", row, [](CPlaceFollowUp&) {}, true},
        {"the entry denied", room, [](CPlaceFollowUp& f) { f.Drop(); }, false},
        {"another place asked for meanwhile", row, [](CPlaceFollowUp& f) { f.OnPlaceRequest(kAnnex); }, false},
        {"the server moved the user to another place first", row,
         [](CPlaceFollowUp& f) { f.OnEntered(kAnnex); }, false},
        {"asked anew without a request", room,
         [](CPlaceFollowUp& f) { f.Ask(CPlaceFollowUpAction()); }, false},
    };
    for (const Case& c : cases) {
        CPlaceFollowUp followUp;
        followUp.Ask(c.asked);
        followUp.OnPlaceRequest(kHall);
        c.between(followUp);
        CPlaceFollowUpAction action = followUp.OnEntered(kHall);
        EXPECT_EQ(c.applied && c.asked.enterChatRoom, action.enterChatRoom) << c.what;
        EXPECT_EQ(c.applied ? c.asked.seatRow : std::string(), action.seatRow) << c.what;
        // Ended: the next place, entered by hand, takes nothing.
        followUp.OnPlaceRequest(kHall);
        action = followUp.OnEntered(kHall);
        EXPECT_FALSE(action.enterChatRoom) << c.what;
        EXPECT_EQ("", action.seatRow) << c.what;
        EXPECT_FALSE(followUp.IsWaiting()) << c.what;
    }
}

// An entry that comes before the request went out (the server moving the
// user on its own while the browser still loads the page) is not its
// answer; nor does a follow-up asked before an older request's entry wait
// for it.
TEST(PlaceFollowUp, AnEntryBeforeTheRequestIsNotItsAnswer) {
    CPlaceFollowUpAction room;
    room.enterChatRoom = true;
    CPlaceFollowUp followUp;
    followUp.Ask(room);
    EXPECT_TRUE(followUp.IsWaiting());
    EXPECT_FALSE(followUp.OnEntered(kHall).enterChatRoom);
    followUp.OnPlaceRequest(kHall);
    EXPECT_FALSE(followUp.OnEntered(kHall).enterChatRoom);
}

// The request's answer is the entry of the place it asked for, its address
// as the server writes it (case and the default port aside); an entry of
// another place, where the server moved the user, takes nothing.
TEST(PlaceFollowUp, OnlyThePlaceAskedForTakesIt) {
    CPlaceFollowUpAction room;
    room.enterChatRoom = true;
    struct Case {
        const char* entered;
        bool applied;
    } cases[] = {{kHall, true}, {"HTTP://events.example:80/hall", true}, {kAnnex, false}, {"", false}};
    for (const Case& c : cases) {
        CPlaceFollowUp followUp;
        followUp.Ask(room);
        followUp.OnPlaceRequest(kHall);
        EXPECT_EQ(c.applied, followUp.OnEntered(c.entered).enterChatRoom) << c.entered;
        EXPECT_FALSE(followUp.IsWaiting()) << c.entered;
    }
}

}  // namespace
