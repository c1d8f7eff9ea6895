// The open balloons' table: found by avatar and by balloon after any mix of
// removals, and a 200 ms tick over B balloons (each aged, then each looked
// up again before it is redrawn) counted in steps: four times the balloons
// cost about four times the steps, not sixteen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "BalloonTable.h"
#include "CostCounter.h"

namespace {

std::vector<int> g_avatars(40000), g_balloons(40000);

CBalloonTable::Entry EntryOf(int i, int lifetime) {
    return CBalloonTable::Entry{&g_avatars[i], &g_balloons[i], 0, lifetime, 1};
}

TEST(BalloonTable, FindsEveryEntryByAvatarAndBalloonAfterRemovals) {
    CBalloonTable table;
    for (int i = 0; i < 10; ++i) table.Add(EntryOf(i, i));
    EXPECT_EQ(table.RemoveAt(table.FindAvatar(&g_avatars[3])).balloon, &g_balloons[3]);
    EXPECT_EQ(table.RemoveAt(table.FindBalloon(&g_balloons[9])).avatar, &g_avatars[9]);  // the last
    EXPECT_EQ(table.RemoveAt(table.FindAvatar(&g_avatars[0])).lifetime, 0);
    EXPECT_EQ(table.Size(), 7u);
    for (int i = 0; i < 10; ++i) {
        const bool gone = i == 0 || i == 3 || i == 9;
        const std::size_t byAvatar = table.FindAvatar(&g_avatars[i]);
        EXPECT_EQ(byAvatar == CBalloonTable::npos, gone) << i;
        EXPECT_EQ(table.FindBalloon(&g_balloons[i]), byAvatar) << i;
        if (!gone) EXPECT_EQ(table.At(byAvatar).lifetime, i);
    }
    EXPECT_EQ(table.FindAvatar(&g_avatars[20]), CBalloonTable::npos);
    table.Add(EntryOf(3, 33));  // the avatar speaks again
    EXPECT_EQ(table.At(table.FindAvatar(&g_avatars[3])).lifetime, 33);
    table.Clear();
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(table.FindBalloon(&g_balloons[3]), CBalloonTable::npos);
}

// Ticks until every balloon has expired, as the manager's timer runs them:
// each tick ages every entry (an expired one goes, the last taking its
// slot) and looks each survivor up again by its balloon before redrawing
// it; then the avatars that spoke are looked up as a move of their group
// does.
std::uint64_t TickSteps(int balloons) {
    CBalloonTable table;
    for (int i = 0; i < balloons; ++i) table.Add(EntryOf(i, 1 + i % 4));
    sweep::CostMeter meter;
    meter.Start();
    std::size_t found = 0;
    for (int i = 0; i < balloons; ++i) found += table.FindAvatar(&g_avatars[i]) != CBalloonTable::npos;
    while (!table.Empty()) {
        std::vector<void*> alive;
        for (std::size_t i = 0; i < table.Size();) {
            CBalloonTable::Entry& e = table.At(i);
            if (++e.age > e.lifetime) {
                table.RemoveAt(i);
                continue;
            }
            alive.push_back(e.balloon);
            ++i;
        }
        for (void* balloon : alive) found += table.FindBalloon(balloon) != CBalloonTable::npos;
    }
    const std::uint64_t steps = meter.Stop();
    EXPECT_GT(found, std::size_t(balloons));
    return steps;
}

TEST(BalloonTable, TicksCostInLineWithTheOpenBalloons) {
    if (!sweep::CountingAvailable()) GTEST_SKIP() << "steps are counted in the host tree only";
    const std::uint64_t small = TickSteps(1000), large = TickSteps(4000);
    std::printf("balloon ticks: %llu steps over 1,000 balloons, %llu over 4,000\n", (unsigned long long)small, (unsigned long long)large);
    EXPECT_LE(large, 6 * small) << small << " steps over 1,000 balloons, " << large << " over 4,000";
}

}  // namespace
