// Outside input kept for a window's own turn: one post on its way at a
// time, items in order, a bound with the rest counted, latest-wins mode,
// and a failed post retried by the next item.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AfxPostQueue.h"

namespace {

// A window's side of the queue: a message queue of posts, a drain that
// takes everything, and an item whose work may run a nested loop.
template <std::size_t Bound, bool LatestWins = false>
struct Window {
    void Give(std::string item) {
        if (queue.Add(std::move(item))) {
            ++posts;
            queue.Posted(postsWork);
            if (postsWork) ++inQueue;
        }
    }
    // The message loop: every post waiting is delivered.
    void Pump() {
        while (inQueue > 0) {
            --inQueue;
            Drain();
        }
    }
    void Drain() {
        queue.Delivered();
        std::string item;
        while (queue.Take(&item)) {
            done.push_back(item);
            if (item == "loop") {
                // The item's work opens a loop, and more comes meanwhile.
                Give("during 1");
                Give("during 2");
                Pump();
            }
        }
    }
    CAfxPostQueue<std::string, Bound, LatestWins> queue;
    std::vector<std::string> done;
    int posts = 0;
    int inQueue = 0;
    bool postsWork = true;
};

TEST(AfxPostQueueTest, AFloodIsCarriedByOnePostInOrderAndBounded) {
    Window<64> w;
    for (int i = 0; i < 10000; ++i) w.Give(std::to_string(i));
    EXPECT_EQ(1, w.posts);
    EXPECT_EQ(64u, w.queue.Size());
    EXPECT_EQ(10000u - 64u, w.queue.TakeDropped());
    EXPECT_EQ(0u, w.queue.TakeDropped());
    w.Pump();
    ASSERT_EQ(64u, w.done.size());
    for (int i = 0; i < 64; ++i) EXPECT_EQ(std::to_string(i), w.done[std::size_t(i)]);
    // Once drained, the next item is posted again.
    w.Give("next");
    EXPECT_EQ(2, w.posts);
    w.Pump();
    EXPECT_EQ("next", w.done.back());
}

TEST(AfxPostQueueTest, WorkThatLoopsKeepsTheOrder) {
    Window<8> w;
    for (const char* item : {"a", "loop", "b", "c"}) w.Give(item);
    w.Pump();
    EXPECT_EQ((std::vector<std::string>{"a", "loop", "b", "c", "during 1", "during 2"}), w.done);
    EXPECT_EQ(0u, w.queue.Size());
}

TEST(AfxPostQueueTest, AFailedPostIsRetriedByTheNextItem) {
    Window<8> w;
    w.postsWork = false;
    w.Give("a");
    EXPECT_FALSE(w.queue.IsPosted());
    w.postsWork = true;
    w.Give("b");
    EXPECT_EQ(2, w.posts);
    w.Pump();
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), w.done);
}

TEST(AfxPostQueueTest, LatestWinsKeepsTheNewestAndCountsTheRest) {
    Window<1, true> w;
    for (const char* item : {"first", "second", "third"}) w.Give(item);
    EXPECT_EQ(1, w.posts);
    EXPECT_EQ(2u, w.queue.TakeDropped());
    w.Pump();
    EXPECT_EQ((std::vector<std::string>{"third"}), w.done);
}

TEST(AfxPostQueueTest, ItemsLeftAreFreedWithTheQueue) {
    // Under AddressSanitizer a leak of the kept items fails the run.
    typedef CAfxPostQueue<std::unique_ptr<std::string>, 4> Queue;
    std::unique_ptr<Queue> queue(new Queue);
    for (int i = 0; i < 10; ++i) queue->Add(std::unique_ptr<std::string>(new std::string(100, 'x')));
    EXPECT_EQ(4u, queue->Size());
    queue.reset();
}

}  // namespace
