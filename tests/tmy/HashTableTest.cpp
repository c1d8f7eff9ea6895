/*
 * Checks a chained hash table that grows and shrinks with its entry count, and the iterator that
 * walks its buckets. The entries hash to their own key, so a test picks the bucket by picking the
 * key. The table keeps pointers and deletes whatever it still holds when cleared or destroyed;
 * entries on the stack or in a vector must therefore be removed before the table goes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TmyHash.h"

namespace {

// The optional counter records destructions and must outlive the entry; entries without one pass
// null.
struct Entry : CHashEntry {
    Entry(std::uint32_t key, int* deaths = nullptr) : key(key), deaths(deaths) {}
    ~Entry() override {
        if (deaths)
            ++*deaths;
    }
    std::uint32_t Hash() const override { return key; }
    int Matches(const void* k) const override { return *static_cast<const std::uint32_t*>(k) == key; }
    std::uint32_t key;
    int* deaths;
};

// The key serves both as the hash and, by address, as the value Matches compares. This works only
// because Entry::Hash returns the key unchanged.
CHashEntry* Find(const CHashTable& table, std::uint32_t key) {
    return table.Find(key, &key);
}

TEST(CHashTable, GrowsAtTwiceTheCountAndShrinksBackNeverBelowTheMinimum) {
    CHashTable table(3);
    EXPECT_EQ(table.BucketCount(), 10u);
    std::vector<Entry> entries;
    // The table holds the addresses of these elements, so the vector must not reallocate once they
    // are inserted.
    entries.reserve(5);
    for (std::uint32_t key = 0; key < 5; ++key)
        entries.emplace_back(key * 7);
    // The requested 3 buckets were raised to 10. Four entries give 2 * 4 = 8, still below 10, so
    // nothing grows yet.
    for (int i = 0; i < 4; ++i)
        table.Insert(&entries[i]);
    EXPECT_EQ(table.BucketCount(), 10u);
    table.Insert(&entries[4]);  // 2 * 5 = 10
    EXPECT_EQ(table.BucketCount(), 20u);
    for (auto& entry : entries)
        EXPECT_EQ(Find(table, entry.key), &entry);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(table.Remove(&entries[i]), &entries[i]);
    EXPECT_EQ(table.BucketCount(), 20u);  // 10 * 2 = 20 is not below 20
    table.Remove(&entries[3]);            // 10 * 1 < 20
    EXPECT_EQ(table.BucketCount(), 10u);
    table.Remove(&entries[4]);
    EXPECT_EQ(table.BucketCount(), 10u);
    EXPECT_EQ(table.Count(), 0u);
}

TEST(CHashTable, ALargerInitialSizeIsTheFloor) {
    CHashTable table(40);
    Entry a(1);
    table.Insert(&a);
    // An empty table would shrink, but not below the 40 buckets it was built with.
    table.Remove(&a);
    EXPECT_EQ(table.BucketCount(), 40u);
}

TEST(CHashTable, FindWalksTheChainOfCollidingKeys) {
    CHashTable table(10);
    Entry a(3), b(13), c(23);  // all in bucket 3 of 10... until the table grows
    table.Insert(&a);
    table.Insert(&b);
    table.Insert(&c);
    EXPECT_EQ(Find(table, 3), &a);
    EXPECT_EQ(Find(table, 13), &b);
    EXPECT_EQ(Find(table, 23), &c);
    // Key 33 falls into the same bucket, so the search passes all three entries before it fails.
    EXPECT_EQ(Find(table, 33), nullptr);
    table.Remove(&b);
    EXPECT_EQ(Find(table, 13), nullptr);
    EXPECT_EQ(Find(table, 23), &c);
    table.Remove(&a);
    table.Remove(&c);
}

TEST(CHashTable, RemovingAnEntryThatIsNotInTheTableChangesNothing) {
    CHashTable table(10);
    Entry inside(4), outside(4);
    table.Insert(&inside);
    // Both entries have key 4, so Remove must go by the entry's address and not by its key.
    EXPECT_EQ(table.Remove(&outside), nullptr);
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_EQ(Find(table, 4), &inside);
    table.Remove(&inside);
}

TEST(CHashTable, ResizeRehashesEveryEntryAndClearDeletesThem) {
    int deaths = 0;
    CHashTable table(10);
    for (std::uint32_t key = 0; key < 100; ++key)
        table.Insert(new Entry(key * 31, &deaths));
    EXPECT_GE(table.BucketCount(), 200u);
    for (std::uint32_t key = 0; key < 100; ++key)
        ASSERT_NE(Find(table, key * 31), nullptr) << key;

    int seen = 0;
    for (CHashIterator it(table, 0); it.Current(); it.Next())
        ++seen;
    EXPECT_EQ(seen, 100);

    table.Clear();
    EXPECT_EQ(deaths, 100);
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(table.BucketCount(), 10u);
}

TEST(CHashTable, DestructorDeletesRemainingEntries) {
    int deaths = 0;
    {
        CHashTable table(10);
        table.Insert(new Entry(1, &deaths));
        table.Insert(new Entry(2, &deaths));
    }
    EXPECT_EQ(deaths, 2);
}

TEST(CHashIterator, StartsAtTheGivenBucketOrAtZeroBeyondTheTable) {
    CHashTable table(10);
    Entry a(2), b(7);
    table.Insert(&a);
    table.Insert(&b);

    CHashIterator fromFive(table, 5);
    EXPECT_EQ(fromFive.Current(), &b);
    // The walk ends after the last bucket and does not wrap round to the entry in bucket 2.
    EXPECT_EQ(fromFive.Next(), 0);
    EXPECT_EQ(fromFive.Current(), nullptr);

    CHashIterator beyond(table, 99);
    EXPECT_EQ(beyond.Current(), &a);
    EXPECT_EQ(beyond.Next(), 1);
    EXPECT_EQ(beyond.Current(), &b);

    CHashTable empty(10);
    CHashIterator none(empty, 0);
    EXPECT_EQ(none.Current(), nullptr);
    table.Remove(&a);
    table.Remove(&b);
}

}  // namespace
