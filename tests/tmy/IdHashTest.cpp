// Ids and names another party chose, hashed for the tables that look them
// up: a set the identity hash (or an unkeyed hash) puts into a single
// bucket spreads as chance would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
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

// The hash keeps an id's low byte as an offset into a run of buckets; ids
// that share it, or whose upper parts differ only in a few bits, must still
// spread.
TEST(IdHash, IdsAlikeInTheirLowOrHighBitsSpread) {
    struct Shape {
        const char* name;
        std::uint32_t first, step;
    } shapes[] = {
        {"multiples of 256 (one low byte)", 256, 256},
        {"multiples of 65536", 65536, 65536},
        {"a run's last id, run after run", 255, 256},
        {"multiples of 10 * 4096 from 7", 7, 10 << 12},
    };
    for (const Shape& shape : shapes) {
        std::vector<std::uint32_t> ids;
        for (std::uint32_t i = 0; i < kIds / 4; ++i) ids.push_back(shape.first + i * shape.step);
        EXPECT_LE(LargestBucket<TmyIdHash>(ids), 16u) << shape.name;
    }
}

TEST(IdHash, SameIdSameValueWithinTheProcess) {
    for (std::uint32_t id : {0u, 1u, 0xffffffffu, 40009u}) EXPECT_EQ(TmyIdHashValue(id), TmyIdHashValue(id));
}

// The published values of SipHash-2-4 (key 00 01 .. 0f, message 00 01 ..
// of the given length): the names' hash is its 1-3 variant, the same
// rounds, and a slip in them weakens the hash without any other sign.
TEST(TextHash, SipHashGivesThePublishedValues) {
    const std::uint64_t k0 = 0x0706050403020100ull, k1 = 0x0f0e0d0c0b0a0908ull;
    struct Case {
        std::size_t length;
        std::uint64_t value;
    } cases[] = {
        {0, 0x726fdb47dd0e0e31ull},
        {1, 0x74f839c593dc67fdull},
        {8, 0x93f5f5799a932462ull},
        {15, 0xa129ca6149be45e5ull},
    };
    std::string message;
    for (int i = 0; i < 16; ++i) message += char(i);
    for (const Case& c : cases) EXPECT_EQ(TmySipHash(k0, k1, message.data(), c.length, 2, 4), c.value) << c.length;
}

// Names as a list file or the server may bring them, each shape 40,000
// names, in a table keyed by the names' hash.
TEST(TextHash, NamesAlikeSpread) {
    struct Shape {
        const char* name;
        std::string (*make)(std::uint32_t);
    } shapes[] = {
        {"numbered", [](std::uint32_t i) { return "member" + std::to_string(i); }},
        {"alike but for the last bytes of a word",
         [](std::uint32_t i) { return std::string("abcdefgh") + char(i) + char(i >> 8) + char(i >> 16); }},
        {"alike but for the first bytes",
         [](std::uint32_t i) { return std::string(1, char(i)) + char(i >> 8) + char(i >> 16) + "abcdefghijklmnop"; }},
        {"one letter, every length", [](std::uint32_t i) { return std::string(i % 400 + 1, char(33 + i / 400)); }},
    };
    for (const Shape& shape : shapes) {
        std::unordered_set<std::string, TmyTextHash> table;
        for (std::uint32_t i = 0; i < kIds; ++i) table.insert(shape.make(i));
        ASSERT_EQ(table.size(), kIds) << shape.name;
        std::size_t largest = 0;
        for (std::size_t b = 0; b < table.bucket_count(); ++b) largest = std::max(largest, table.bucket_size(b));
        EXPECT_LE(largest, 16u) << shape.name;
    }
}

}  // namespace
