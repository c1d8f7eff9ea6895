// The one bound on the windows a place makes per object it shows: granted
// up to the bound, refused past it (said once each time it is reached), a
// freed window goes to the next who asks, and the user's own are always
// made, even past the bound.
#include <gtest/gtest.h>

#include "WindowQuota.h"

namespace {

TEST(WindowQuota, RefusesPastTheBoundSaysItOnceAndGivesAFreedWindowToTheNext) {
    CWindowQuota quota(3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(quota.Ask(false), CWindowQuota::Granted);
        quota.Made();
    }
    EXPECT_EQ(quota.Ask(false), CWindowQuota::RefusedFirst);
    EXPECT_EQ(quota.Ask(false), CWindowQuota::Refused);
    EXPECT_EQ(quota.Ask(false), CWindowQuota::Refused);
    // The user's avatar or his group's window: made past the bound, and
    // counted, so the others wait until the count is under it again.
    EXPECT_EQ(quota.Ask(true), CWindowQuota::Granted);
    quota.Made();
    EXPECT_EQ(quota.Live(), 4);
    quota.Freed();
    EXPECT_EQ(quota.Ask(false), CWindowQuota::Refused);
    quota.Freed();
    EXPECT_EQ(quota.Ask(false), CWindowQuota::Granted);
    quota.Made();
    // Reached again: said again, once.
    EXPECT_EQ(quota.Ask(false), CWindowQuota::RefusedFirst);
    EXPECT_EQ(quota.Ask(false), CWindowQuota::Refused);
    for (int i = 0; i < 5; ++i) quota.Freed();
    EXPECT_EQ(quota.Live(), 0);
    EXPECT_EQ(quota.Ask(false), CWindowQuota::Granted);
}

}  // namespace
