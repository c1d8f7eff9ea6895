// The bound on message windows other members' messages open: a sender
// whose window is open always reaches it, a new one only under the bound,
// and a closed window makes room again.
#include <gtest/gtest.h>

#include "TmySenderWindows.h"

namespace {

TEST(TmySenderWindows, NewSendersStopAtTheBoundOpenOnesNever) {
    TmySenderWindows windows(3);
    for (std::uint32_t sender : {10u, 11u, 12u}) EXPECT_TRUE(windows.Opened(sender));
    EXPECT_FALSE(windows.MayOpen());
    EXPECT_FALSE(windows.Opened(13));
    EXPECT_FALSE(windows.Has(13));
    // An open sender is counted once, however often he writes: one
    // window closed makes room for exactly one new sender.
    EXPECT_TRUE(windows.Opened(11));
    EXPECT_TRUE(windows.Opened(11));
    // A window never counted makes no room.
    windows.Closed(99);
    EXPECT_FALSE(windows.MayOpen());
    windows.Closed(11);
    EXPECT_TRUE(windows.MayOpen());
    EXPECT_TRUE(windows.Opened(13));
    EXPECT_FALSE(windows.MayOpen());
    EXPECT_FALSE(windows.Opened(11));
    windows.Clear();
    for (std::uint32_t sender : {20u, 21u, 22u}) EXPECT_TRUE(windows.Opened(sender));
    EXPECT_FALSE(windows.MayOpen());
}

TEST(TmySenderWindows, BothProgramsShareOneBound) {
    TmySenderWindows windows;
    std::uint32_t sender = 1;
    while (windows.Opened(sender)) ++sender;
    EXPECT_EQ(TmySenderWindows::kMaxOpen + 1, sender);
    EXPECT_FALSE(windows.MayOpen());
    EXPECT_EQ(16u, TmySenderWindows::kMaxOpen);
}

}  // namespace
