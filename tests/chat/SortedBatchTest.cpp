// A batch of rows merged into a sorted list (the scroll list's Locate
// answers and directory pages): the order a one-at-a-time insert gives, and
// a cost that stays near k log k + n whatever order the server sends,
// counted in comparisons and element moves, not timed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "SortedBatch.h"

namespace {

std::uint64_t g_steps = 0;

// A row that counts every move and copy made of it.
struct Counted {
    int key = 0;
    int arrival = 0;
    Counted(int k, int a) : key(k), arrival(a) {}
    Counted(const Counted& o) : key(o.key), arrival(o.arrival) { ++g_steps; }
    Counted(Counted&& o) noexcept : key(o.key), arrival(o.arrival) { ++g_steps; }
    Counted& operator=(const Counted& o) {
        key = o.key;
        arrival = o.arrival;
        ++g_steps;
        return *this;
    }
    Counted& operator=(Counted&& o) noexcept {
        key = o.key;
        arrival = o.arrival;
        ++g_steps;
        return *this;
    }
};

bool Less(const Counted& a, const Counted& b) {
    ++g_steps;
    return a.key < b.key;
}

enum Shape { Ascending, Descending, AllEqual, Shuffled };

std::vector<Counted> Batch(Shape shape, int n, int firstArrival) {
    std::vector<Counted> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        int key = shape == Ascending ? i : shape == Descending ? n - i : shape == AllEqual ? 7 : (i * 7919) % n;
        rows.emplace_back(key, firstArrival + i);
    }
    return rows;
}

// The list after a first batch of existing rows and a second batch: what
// an insert in front of every equal row, one at a time, gives.
std::vector<Counted> OneAtATime(std::vector<Counted> sorted, const std::vector<Counted>& batch) {
    for (const Counted& row : batch) {
        auto at = std::lower_bound(sorted.begin(), sorted.end(), row, [](const Counted& a, const Counted& b) { return a.key < b.key; });
        sorted.insert(at, row);
    }
    return sorted;
}

std::uint64_t Cost(Shape shape, int n) {
    std::vector<Counted> sorted;
    MergeSortedBatch(sorted, Batch(Ascending, n / 2, 0), Less);
    std::vector<Counted> batch = Batch(shape, n, n);
    g_steps = 0;
    MergeSortedBatch(sorted, std::move(batch), Less);
    return g_steps;
}

TEST(SortedBatch, GivesTheOrderOfOneAtATimeInsertsInFrontOfEqualRows) {
    for (Shape shape : {Ascending, Descending, AllEqual, Shuffled}) {
        std::vector<Counted> existing = OneAtATime({}, Batch(Shuffled, 40, 0));
        std::vector<Counted> batch = Batch(shape, 50, 100);
        for (std::size_t i = 0; i < batch.size(); i += 3) batch[i].key %= 5;  // ties with rows already there
        std::vector<Counted> expected = OneAtATime(existing, batch);
        MergeSortedBatch(existing, batch, Less);
        ASSERT_EQ(existing.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(existing[i].key, expected[i].key) << "shape " << shape << " row " << i;
            EXPECT_EQ(existing[i].arrival, expected[i].arrival) << "shape " << shape << " row " << i;
        }
    }
    std::vector<Counted> none = Batch(Ascending, 3, 0);
    MergeSortedBatch(none, {}, Less);
    EXPECT_EQ(none.size(), 3u);
}

// Rows in descending order or all alike once moved the list's whole tail
// for each row: 4,000 rows cost some 8 million moves, 16,000 four times
// that again. Now any order costs about what ascending rows cost, and four
// times the rows about four times the steps.
TEST(SortedBatch, AnyOrderCostsAboutWhatAscendingRowsCost) {
    const int n = 4000;
    const std::uint64_t friendly = Cost(Ascending, n), friendly4 = Cost(Ascending, 4 * n);
    for (Shape shape : {Descending, AllEqual, Shuffled}) {
        const std::uint64_t small = Cost(shape, n), large = Cost(shape, 4 * n);
        std::printf("shape %d: %llu steps at %d rows, %llu at %d (ascending: %llu, %llu)\n", shape,
                    (unsigned long long)small, n, (unsigned long long)large, 4 * n, (unsigned long long)friendly,
                    (unsigned long long)friendly4);
        EXPECT_LE(small, 3 * friendly) << "shape " << shape << ": " << small << " steps against " << friendly;
        EXPECT_LE(large, 3 * friendly4) << "shape " << shape << ": " << large << " steps against " << friendly4;
        EXPECT_LE(large, 6 * small) << "shape " << shape << ": " << small << " steps at " << n << ", " << large
                                    << " at " << 4 * n;
    }
}

}  // namespace
