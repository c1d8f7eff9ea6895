// The place's picture fetch queue over the library's test world: pictures
// are asked for in the order their members arrived, one at a time, passing
// over members that left or whose picture is held or on its way; members
// coming and going while no answer comes keep the queue small.
#include <gtest/gtest.h>

#include "PictureFetchQueue.h"
#include "ZuAttributeSet.h"
#include "ZuPlaceWorld.h"

namespace {

Bytes Offering(std::uint32_t id, unsigned i) {
    return Bytes()
        .u16(0x100).u32(id).raw(Pair(i % 60000 + 1, 1))
        .u8(0).str("p").u8(1).u8(1).u16(0)  // version 1, a picture offered
        .str("").str("").str("").str("").u32(0)
        .u8(1).u16(0);
}

bool Pending(PlaceWorld& world, std::uint32_t id) { return world.Find(id)->GetBody()->GetFetchPending() != 0; }

TEST(PictureFetchQueue, AsksInArrivalOrderPassingOverThoseGoneOrServed) {
    PlaceWorld world;
    world.Enter();
    world.place->GetOpenArea()->SetCapacity(1000);
    CPictureFetchQueue queue;
    for (unsigned i = 0; i < 5; ++i) {
        world.Feed(Request(kOpen, 4, Offering(100 + i, i)));
        queue.Offer(world.Find(100 + i));
    }
    queue.Offer(world.Find(kAlice));  // offers nothing: never waits
    queue.Offer(world.Find(100));     // waits once
    EXPECT_EQ(queue.Waiting(), 5u);
    ASSERT_TRUE(queue.RequestNext(world.place));
    EXPECT_TRUE(Pending(world, 100));
    world.Feed(Request(101, 5, Bytes().str("bye")));                                    // left
    world.Feed(Request(102, 21, Bytes().u16(1).u32(4).u32(7)));                         // came unasked
    ASSERT_TRUE(world.LinkAlive()) << world.LastError().first << "/" << world.LastError().second;
    ASSERT_TRUE(queue.RequestNext(world.place));
    EXPECT_TRUE(Pending(world, 103));
    ASSERT_TRUE(queue.RequestNext(world.place));
    EXPECT_TRUE(Pending(world, 104));
    EXPECT_FALSE(queue.RequestNext(world.place));
    queue.Offer(world.Find(100));  // on its way: not again
    EXPECT_EQ(queue.Waiting(), 0u);
}

TEST(PictureFetchQueue, MembersComingAndGoingUnansweredKeepItSmall) {
    PlaceWorld world;
    world.Enter();
    world.place->GetOpenArea()->SetCapacity(1000);
    CPictureFetchQueue queue;
    std::size_t most = 0;
    for (unsigned i = 0; i < 20000; ++i) {
        world.Feed(Request(kOpen, 4, Offering(1000 + i, i)));
        queue.Offer(world.Find(1000 + i));
        world.Feed(Request(1000 + i, 5, Bytes().str("bye")));
        most = std::max(most, queue.Waiting());
    }
    ASSERT_TRUE(world.LinkAlive());
    EXPECT_LE(most, 64u);
    EXPECT_FALSE(queue.RequestNext(world.place));
}

}  // namespace
