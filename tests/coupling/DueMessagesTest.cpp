// A DDE peer's or a control's messages for a view: each kind of report
// waits once, in the order of its latest arrival; every barrier (a link
// handed back) stands with what it carries; one post carries them all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DueMessages.h"

namespace {

enum : unsigned { Begin = 1, Status = 2, Page = 3, Screen = 4 };

using Due = CDueMessages<std::string>;

// What the window runs, as "kind:flags" for a report and "link:URL" for a
// barrier, oldest first.
std::vector<std::string> Taken(Due& due) {
    std::vector<std::string> run;
    for (const Due::Due& message : due.Take())
        run.push_back(message.isBarrier ? "link:" + message.barrier
                                        : std::to_string(message.message) + ":" + std::to_string(message.flags));
    return run;
}

TEST(DueMessages, AFloodOfReportsKeepsOnePostAndOneOfEachKind) {
    Due due;
    int posts = 0;
    // Progress texts and URL echoes (a begin and a page each), 10,000
    // rounds before the window gets its turn.
    for (int i = 0; i < 10000; ++i)
        for (unsigned kind : {Status, Begin, Page})
            if (due.Add(kind, kind == Page ? 1 : 0)) {
                ++posts;
                due.Posted(true);
            }
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(Taken(due), (std::vector<std::string>{"2:0", "1:0", "3:1"}));
    EXPECT_EQ(due.Size(), 0u);
}

TEST(DueMessages, EveryLinkStandsInOrderAndNothingBeforeOneWaitsPastIt) {
    Due due;
    // A page, two links handed back from it before the view had its turn,
    // then the next page: each link is judged on the first page, as it came,
    // and the second is not lost to the first.
    due.Add(Begin, 0);
    due.Add(Page, 1);
    due.AddBarrier(Screen, "ZuS://first");
    due.AddBarrier(Screen, "ZuS://second");
    due.Add(Page, 0);
    due.Add(Status, 0);
    due.Add(Page, 0);
    due.AddBarrier(Screen, "ZuS://third");
    due.Add(Status, 0);
    EXPECT_EQ(Taken(due), (std::vector<std::string>{"1:0", "3:1", "link:ZuS://first", "link:ZuS://second", "2:0",
                                                  "3:0", "link:ZuS://third", "2:0"}));
    // A new round starts with no barrier.
    due.Add(Page, 0);
    due.Add(Status, 0);
    due.Add(Page, 0);
    EXPECT_EQ(Taken(due), (std::vector<std::string>{"2:0", "3:0"}));
}

TEST(DueMessages, PagesAndLinksInTurnStopAtTheirBoundsAndAreCounted) {
    Due due;
    int posts = 0;
    for (int i = 0; i < 10000; ++i) {
        if (due.Add(Page, 0)) {
            ++posts;
            due.Posted(true);
        }
        if (due.AddBarrier(Screen, "ZuS://" + std::to_string(i))) {
            ++posts;
            due.Posted(true);
        }
    }
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(due.Size(), Due::kMaxReports + Due::kMaxBarriers);
    // The first links and the pages between them are kept; what came past
    // the bounds is dropped and counted, once.
    EXPECT_EQ(due.TakeDropped(), 20000u - Due::kMaxReports - Due::kMaxBarriers);
    EXPECT_EQ(due.TakeDropped(), 0u);
    const std::vector<std::string> run = Taken(due);
    EXPECT_EQ(run[1], "link:ZuS://0");
    EXPECT_EQ(run.back(), "link:ZuS://" + std::to_string(Due::kMaxBarriers - 1));
}

TEST(DueMessages, LinksAtTheirBoundLeaveRoomForThePageShown) {
    // A program hands back links without end before the view has its turn;
    // the page the browser shows meanwhile is still told, and so is the
    // page after it once a link past the bound was dropped.
    Due due;
    for (int i = 0; i < 1000; ++i) due.AddBarrier(Screen, "ZuS://" + std::to_string(i));
    due.Add(Begin, 0);
    due.Add(Page, 1);
    EXPECT_EQ(due.TakeDropped(), 1000u - Due::kMaxBarriers);
    const std::vector<std::string> run = Taken(due);
    ASSERT_EQ(run.size(), Due::kMaxBarriers + 2);
    EXPECT_EQ(run[Due::kMaxBarriers - 1], "link:ZuS://" + std::to_string(Due::kMaxBarriers - 1));
    EXPECT_EQ(run[Due::kMaxBarriers], "1:0");
    EXPECT_EQ(run.back(), "3:1");
    // Each round starts with its bounds whole.
    for (int i = 0; i < 70; ++i) due.AddBarrier(Screen, "ZuS://again");
    due.Add(Page, 0);
    EXPECT_EQ(Taken(due).back(), "3:0");
}

TEST(DueMessages, AKindThatCameAgainRunsAfterWhatCameBetween) {
    Due due;
    // A page ended, a new one began and ended: the view ends with a page
    // shown, not with one loading; the first page asked for the window's
    // URL, so the merged one still asks.
    due.Add(Page, 1);
    due.Add(Begin, 0);
    due.Add(Page, 0);
    EXPECT_EQ(Taken(due), (std::vector<std::string>{"1:0", "3:1"}));
}

TEST(DueMessages, AfterTheCarrierOrAFailedPostTheNextMessagePostsAgain) {
    Due due;
    EXPECT_TRUE(due.Add(Status, 0));
    due.Posted(false);
    EXPECT_TRUE(due.AddBarrier(Screen, "ZuS://a"));
    due.Posted(true);
    EXPECT_FALSE(due.Add(Begin, 0));
    EXPECT_FALSE(due.AddBarrier(Screen, "ZuS://b"));
    EXPECT_EQ(due.Take().size(), 4u);
    EXPECT_TRUE(due.Add(Status, 0));
}

}  // namespace
