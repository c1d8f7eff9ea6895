// A DDE peer's or a control's messages for a view: each kind waits once,
// in the order of its latest arrival, and one post carries them.
#include <gtest/gtest.h>

#include "DueMessages.h"

namespace {

enum : unsigned { Begin = 1, Status = 2, Page = 3, Screen = 4 };

TEST(DueMessages, AFloodOfEveryKindKeepsOnePostAndOneOfEachKind) {
    CDueMessages due;
    int posts = 0;
    // Progress texts, URL echoes (a begin and a page each) and handed-back
    // URLs, 10,000 rounds before the window gets its turn.
    for (int i = 0; i < 10000; ++i)
        for (unsigned kind : {Status, Begin, Page, Screen})
            if (due.Add(kind, kind == Page ? 1 : 0)) {
                ++posts;
                due.Posted(true);
            }
    EXPECT_EQ(posts, 1);
    std::vector<CDueMessages::Due> taken = due.Take();
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[0], CDueMessages::Due(Status, 0));
    EXPECT_EQ(taken[3], CDueMessages::Due(Screen, 0));
    EXPECT_EQ(due.Size(), 0u);
}

TEST(DueMessages, NothingBeforeABarrierWaitsPastIt) {
    CDueMessages due;
    // A page, the link it hands back, the next page: the link is judged on
    // the first page, as it came.
    due.Add(Begin, 0);
    due.Add(Page, 1);
    due.Add(Screen, 0, true);
    due.Add(Screen, 0, true);  // one with the barrier just before it
    due.Add(Page, 0);
    due.Add(Status, 0);
    due.Add(Page, 0);
    std::vector<CDueMessages::Due> taken = due.Take();
    ASSERT_EQ(taken.size(), 5u);
    EXPECT_EQ(taken[0], CDueMessages::Due(Begin, 0));
    EXPECT_EQ(taken[1], CDueMessages::Due(Page, 1));
    EXPECT_EQ(taken[2], CDueMessages::Due(Screen, 0));
    EXPECT_EQ(taken[3], CDueMessages::Due(Status, 0));
    EXPECT_EQ(taken[4], CDueMessages::Due(Page, 0));
    // A new round starts with no barrier.
    due.Add(Page, 0);
    due.Add(Status, 0);
    due.Add(Page, 0);
    EXPECT_EQ(due.Take().size(), 2u);
}

TEST(DueMessages, PagesAndLinksInTurnStopAtTheBoundAndAreCounted) {
    CDueMessages due;
    int posts = 0;
    for (int i = 0; i < 10000; ++i)
        for (unsigned kind : {Page, Screen})
            if (due.Add(kind, 0, kind == Screen)) {
                ++posts;
                due.Posted(true);
            }
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(due.Size(), CDueMessages::kMaxDue);
    // At the bound each page is dropped; each link is one with the link
    // waiting last.
    EXPECT_EQ(due.TakeDropped(), 10000u - CDueMessages::kMaxDue / 2);
    EXPECT_EQ(due.TakeDropped(), 0u);
}

TEST(DueMessages, AKindThatCameAgainRunsAfterWhatCameBetween) {
    CDueMessages due;
    // A page ended, a new one began and ended: the view ends with a page
    // shown, not with one loading.
    due.Add(Page, 1);
    due.Add(Begin, 0);
    due.Add(Page, 0);
    std::vector<CDueMessages::Due> taken = due.Take();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].first, Begin);
    // The first page asked for the window's URL: the merged one still asks.
    EXPECT_EQ(taken[1], CDueMessages::Due(Page, 1));
}

TEST(DueMessages, AfterTheCarrierOrAFailedPostTheNextMessagePostsAgain) {
    CDueMessages due;
    EXPECT_TRUE(due.Add(Status, 0));
    due.Posted(false);
    EXPECT_TRUE(due.Add(Status, 0));
    due.Posted(true);
    EXPECT_FALSE(due.Add(Begin, 0));
    EXPECT_EQ(due.Take().size(), 2u);
    EXPECT_TRUE(due.Add(Status, 0));
}

}  // namespace
