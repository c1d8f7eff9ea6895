/*
 * Checks a byte queue from the bottom up: one 8192-byte ring block, the queue that chains such
 * blocks, and the pool that takes emptied blocks back. Data goes in by writing or appending, is
 * read as the contiguous run at the head, and leaves by consuming. The tests compare bytes as well
 * as lengths, so lost, repeated or reordered data shows. The pool is shared by all the tests, so
 * its free count is mostly checked as a difference.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TmyByteQueue.h"

namespace {

std::vector<std::uint8_t> Pattern(std::uint32_t n, std::uint8_t seed = 0) {
    std::vector<std::uint8_t> bytes(n);
    for (std::uint32_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 8));
    return bytes;
}

std::vector<std::uint32_t> BlockLengths(const CByteQueue& queue) {
    std::vector<std::uint32_t> lengths;
    for (const CRingBlock* block = queue.FirstBlock(); block; block = block->Next())
        lengths.push_back(block->Length());
    return lengths;
}

// Reads the queue's bytes out the way the sender does: head run, consume.
std::vector<std::uint8_t> Drain(CByteQueue& queue) {
    std::vector<std::uint8_t> bytes;
    // The head run stops where a block's data wraps or ends, so a wrapped block takes two passes.
    // The bytes must be copied before they are consumed.
    while (queue.HeadLength()) {
        bytes.insert(bytes.end(), queue.HeadData(), queue.HeadData() + queue.HeadLength());
        queue.Consume(queue.HeadLength());
    }
    return bytes;
}

TEST(CRingBlock, WritesWrapToTheFrontUpToTheStart) {
    CRingBlock block;
    std::vector<std::uint8_t> fill = Pattern(8192);
    EXPECT_EQ(block.Write(fill.data(), 8192), 0u);
    EXPECT_EQ(block.Consume(7692), 0u);  // start 7692, length 500
    EXPECT_EQ(block.Consume(0), 0u);
    EXPECT_EQ(block.Start(), 7692);
    EXPECT_EQ(block.Length(), 500);

    // start 8,000, length 500: the data wraps and ends at offset 308.
    CRingBlock wrapped;
    wrapped.Write(fill.data(), 8000);
    wrapped.Consume(8000);
    EXPECT_EQ(wrapped.Start(), 0);  // emptied blocks restart at 0
    // Filling the block and consuming 8000 leaves 192 bytes at the very end, so the next 308 have
    // to go to the front.
    wrapped.Write(fill.data(), 8192);
    wrapped.Consume(8000);
    std::vector<std::uint8_t> more = Pattern(308, 1);
    EXPECT_EQ(wrapped.Write(more.data(), 308), 0u);
    EXPECT_EQ(wrapped.Start(), 8000);
    EXPECT_EQ(wrapped.Length(), 500);
    // Only the bytes up to the block's end are contiguous: 8192 - 8000 = 192 of the 500 held.
    EXPECT_EQ(wrapped.HeadLength(), 192u);

    // Further writes land at offset 308 and stop at the start offset.
    std::vector<std::uint8_t> rest = Pattern(9000, 2);
    // Write returns what did not fit: 7692 bytes are free between 308 and 8000, so 1308 of the
    // 9000 are left over.
    EXPECT_EQ(wrapped.Write(rest.data(), 9000), 9000u - (8000 - 308));
    EXPECT_EQ(wrapped.Length(), 8192);
    EXPECT_EQ(wrapped.Write(rest.data(), 1), 1u);
}

TEST(CRingBlock, ConsumingMoreThanHeldEmptiesAndReturnsTheRest) {
    CRingBlock block;
    std::vector<std::uint8_t> bytes = Pattern(100);
    block.Write(bytes.data(), 100);
    EXPECT_EQ(block.Consume(150), 50u);
    EXPECT_EQ(block.Length(), 0);
    EXPECT_EQ(block.Start(), 0);
}

TEST(CByteQueue, TwentyThousandBytesFillThreeBlocks) {
    std::vector<std::uint8_t> bytes = Pattern(20000);
    CByteQueue queue;
    queue.Append(bytes.data(), 20000);
    EXPECT_EQ(BlockLengths(queue), (std::vector<std::uint32_t>{8192, 8192, 3616}));
    EXPECT_EQ(queue.Length(), 20000u);

    // Taken after the append, which may itself draw blocks from the pool, so the difference shows
    // only what consuming gives back.
    const int pooled = CRingBlockPool::FreeCount();
    queue.Consume(8192);
    EXPECT_EQ(CRingBlockPool::FreeCount(), pooled + 1);
    EXPECT_EQ(BlockLengths(queue), (std::vector<std::uint32_t>{8192, 3616}));

    std::vector<std::uint8_t> rest = Drain(queue);
    EXPECT_EQ(rest, std::vector<std::uint8_t>(bytes.begin() + 8192, bytes.end()));
    // A drained queue keeps its last block, with length 0, instead of returning it to the pool.
    EXPECT_EQ(BlockLengths(queue), (std::vector<std::uint32_t>{0}));
    queue.Consume(10);  // consuming stops at the last, empty block
    EXPECT_EQ(BlockLengths(queue), (std::vector<std::uint32_t>{0}));
}

TEST(CByteQueue, KeepsOrderAcrossWrapsAndPartialConsumes) {
    CByteQueue queue;
    std::vector<std::uint8_t> expected;
    std::vector<std::uint8_t> received;
    for (int round = 0; round < 40; ++round) {
        std::vector<std::uint8_t> chunk = Pattern(1000 + round * 97, static_cast<std::uint8_t>(round));
        queue.Append(chunk.data(), static_cast<std::uint32_t>(chunk.size()));
        expected.insert(expected.end(), chunk.begin(), chunk.end());
        // Send part of the head run, as a socket that accepts only some.
        std::uint32_t run = queue.HeadLength() / 2 + 1;
        // Half the head run plus one is at least 1 and never more than the run, which is not empty
        // after the append. In round 0, 501 of 1000 bytes go, so data piles up and later writes
        // meet a start offset inside the block.
        received.insert(received.end(), queue.HeadData(), queue.HeadData() + run);
        queue.Consume(run);
    }
    std::vector<std::uint8_t> rest = Drain(queue);
    received.insert(received.end(), rest.begin(), rest.end());
    EXPECT_EQ(received, expected);
}

TEST(CByteQueue, MoveTakesEverythingFromTheOtherQueue) {
    std::vector<std::uint8_t> a = Pattern(5000, 1), b = Pattern(12000, 2);
    CByteQueue target, source;
    target.Append(a.data(), 5000);
    source.Append(b.data(), 12000);
    // Makes the source's first block start at offset 100, so the move has to respect a partly
    // consumed head.
    source.Consume(100);
    target.Move(source);
    EXPECT_EQ(target.Length(), 5000u + 11900u);
    EXPECT_EQ(source.Length(), 0u);
    std::vector<std::uint8_t> expected = a;
    expected.insert(expected.end(), b.begin() + 100, b.end());
    EXPECT_EQ(Drain(target), expected);
}

TEST(CRingBlockPool, RecyclesResetBlocks) {
    CRingBlock* block = CRingBlockPool::Get();
    std::uint8_t byte = 1;
    block->Write(&byte, 1);
    // Linking the block to itself leaves a stale pointer, so the null Next() below proves that
    // recycling clears the link.
    block->SetNext(block);
    const int pooled = CRingBlockPool::FreeCount();
    CRingBlockPool::Put(block);
    EXPECT_EQ(CRingBlockPool::FreeCount(), pooled + 1);
    CRingBlock* again = CRingBlockPool::Get();
    EXPECT_EQ(again, block);
    EXPECT_EQ(again->Length(), 0);
    EXPECT_EQ(again->Next(), nullptr);
    CRingBlockPool::Put(again);
}

TEST(CRingBlockPool, KeepsAtMostItsSlotsAndDeletesTheRest) {
    std::vector<CRingBlock*> blocks;
    // All blocks are held at once before any goes back, so Slots + 5 returns overfill the pool
    // whatever it held at the start.
    for (int i = 0; i < CRingBlockPool::Slots + 5; ++i)
        blocks.push_back(CRingBlockPool::Get());
    for (CRingBlock* block : blocks)
        CRingBlockPool::Put(block);
    EXPECT_EQ(CRingBlockPool::FreeCount(), CRingBlockPool::Slots);
}

}  // namespace
