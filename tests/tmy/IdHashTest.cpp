// Ids another party chose, hashed for the tables that look them up: a set
// the identity hash puts into a single bucket spreads as chance would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "TmyIdHash.h"

namespace {

const std::uint32_t kIds = 40000;

// The largest bucket once every id is in the table.
template <typename Hash>
std::size_t LargestBucket(const std::vector<std::uint32_t>& ids) {
    std::unordered_map<std::uint32_t, int, Hash> table;
    for (std::uint32_t id : ids) table.emplace(id, 0);
    std::size_t largest = 0;
    for (std::size_t b = 0; b < table.bucket_count(); ++b) largest = std::max(largest, table.bucket_size(b));
    return largest;
}

TEST(IdHash, IdsChosenForOneBucketSpread) {
    // Multiples of the bucket count a table of kIds ids ends with.
    std::unordered_map<std::uint32_t, int> identity;
    for (std::uint32_t i = 0; i < kIds; ++i) identity.emplace(i, 0);
    const std::uint32_t step = std::uint32_t(identity.bucket_count());
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 1; i <= kIds; ++i) ids.push_back(i * step);
    // The shape is the hostile one: the identity hash keeps them together.
    for (std::uint32_t id : ids) ASSERT_EQ(identity.bucket(id), identity.bucket(ids[0]));
    // Spread, the largest of about 40,000 buckets holds a handful.
    EXPECT_LE(LargestBucket<TmyIdHash>(ids), 16u);
}

// The runtime's own table reduces the hash by 10 times a power of two.
TEST(IdHash, SpreadsOverTheRuntimeTablesBucketsToo) {
    const std::uint32_t buckets = 10 << 12;
    std::vector<std::uint32_t> counts(buckets, 0);
    for (std::uint32_t i = 1; i <= kIds; ++i) ++counts[TmyIdHashValue(i * buckets) % buckets];
    EXPECT_LE(*std::max_element(counts.begin(), counts.end()), 16u);
}

TEST(IdHash, SameIdSameValueWithinTheProcess) {
    for (std::uint32_t id : {0u, 1u, 0xffffffffu, 40009u}) EXPECT_EQ(TmyIdHashValue(id), TmyIdHashValue(id));
}

}  // namespace
