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
    // An open sender is counted once, however often he writes.
    EXPECT_TRUE(windows.Opened(11));
    EXPECT_EQ(3u, windows.Count());
    // A window closed, or one never counted, makes room as it should.
    windows.Closed(99);
    EXPECT_FALSE(windows.MayOpen());
    windows.Closed(11);
    EXPECT_TRUE(windows.Opened(13));
    EXPECT_FALSE(windows.Opened(11));
    windows.Clear();
    EXPECT_EQ(0u, windows.Count());
    EXPECT_TRUE(windows.MayOpen());
}

TEST(TmySenderWindows, BothProgramsShareOneBound) {
    TmySenderWindows windows;
    std::uint32_t sender = 1;
    while (windows.Opened(sender)) ++sender;
    EXPECT_EQ(TmySenderWindows::kMaxOpen, windows.Count());
    EXPECT_EQ(16u, TmySenderWindows::kMaxOpen);
}

}  // namespace
