#include <gtest/gtest.h>

#include "GroupStanding.h"

namespace {

const CGroupStanding kNone;
const CGroupStanding kMember{7, false};
const CGroupStanding kLeader{7, true};
const CGroupStanding kOtherGroup{8, false};

TEST(GroupStanding, ACommandRunsOnlyWhileTheMenuStillSaysWhatItDoes) {
    struct Case {
        const char* what;
        CGroupStanding shown;
        CGroupItem shownItem;
        CGroupStanding now;
        CGroupItem nowItem;
        bool runs;
    } cases[] = {
        {"nothing changed", kMember, CGroupItem::Leave, kMember, CGroupItem::Leave, true},
        {"the group ended", kMember, CGroupItem::Named, kNone, CGroupItem::Named, false},
        {"the lead passed to the user", kMember, CGroupItem::Named, kLeader, CGroupItem::Named, false},
        {"another group joined", kMember, CGroupItem::Join, kOtherGroup, CGroupItem::Join, false},
        // The leader's Enter Room, and the group moved into the chat room
        // meanwhile: the same standing, but the item would now end it.
        {"the group moved into the room", kLeader, CGroupItem::EnterRoom, kLeader, CGroupItem::End, false},
        {"the user joined the game shown", kNone, CGroupItem::Join, kMember, CGroupItem::Leave, false},
    };
    for (const Case& c : cases) {
        CShownGroupStanding note;
        note.Shown(c.shown, c.shownItem);
        EXPECT_EQ(note.Take(c.now, c.nowItem), c.runs) << c.what;
        // The note is used up: the next command acts on the standing as it is.
        EXPECT_TRUE(note.Take(c.now, c.nowItem)) << c.what;
    }
}

TEST(GroupStanding, AWindowsItemFollowsTheUsersPlaceTowardItsGroup) {
    EXPECT_EQ(GroupWindowItem(false, false, true), CGroupItem::Join);
    EXPECT_EQ(GroupWindowItem(true, false, true), CGroupItem::Leave);
    EXPECT_EQ(GroupWindowItem(true, true, true), CGroupItem::End);
    EXPECT_EQ(GroupWindowItem(true, true, false), CGroupItem::EnterRoom);
}

TEST(GroupStanding, AMenuClosedWithoutAGroupCommandLeavesNoNote) {
    CShownGroupStanding note;
    const unsigned menu = note.Shown(kMember);
    note.MenuEnded(menu);
    EXPECT_FALSE(note.IsPending());
    // A later command with no menu in front of it acts on the standing as
    // it is, not on the closed menu's.
    EXPECT_TRUE(note.Take(kNone));
}

TEST(GroupStanding, AnEarlierMenusEndKeepsTheNoteOfTheMenuDroppedSince) {
    CShownGroupStanding note;
    const unsigned first = note.Shown(kMember);
    note.Shown(kLeader, CGroupItem::EnterRoom);
    note.MenuEnded(first);
    EXPECT_TRUE(note.IsPending());
    EXPECT_FALSE(note.Take(kLeader, CGroupItem::End));
}

}  // namespace
