/*
 * Checks small containers through their return values: 1 means a change was accepted or a bit is
 * set, 0 means it was refused or the bit is clear. The bit set is tried at the edges of its range
 * and across resizes, the array for uniqueness, growth and its big-endian form, the address for
 * its unresolved value. Each test builds its own objects, so order does not matter.
 */
#include <gtest/gtest.h>

#include "TmyBitSet.h"
#include "TmyIpAddress.h"
#include "TmyNdr.h"
#include "TmyU32Array.h"

namespace {

TEST(CBitSet, AcceptsOnlyBitsInsideItsRange) {
    // 40 bits starting at 100 cover 100 to 139, so 99 and 140 are the nearest numbers outside.
    CBitSet bits(40, 100);
    EXPECT_EQ(bits.Set(99), 0);
    EXPECT_EQ(bits.Set(140), 0);
    EXPECT_EQ(bits.Test(99), 0);
    EXPECT_EQ(bits.Set(100), 1);
    EXPECT_EQ(bits.Set(139), 1);
    EXPECT_EQ(bits.Set(131), 1);
    EXPECT_EQ(bits.Test(100), 1);
    EXPECT_EQ(bits.Test(139), 1);
    EXPECT_EQ(bits.Test(101), 0);
    EXPECT_EQ(bits.Clear(139), 1);
    EXPECT_EQ(bits.Test(139), 0);
    EXPECT_EQ(bits.Clear(140), 0);
    EXPECT_EQ(bits.Test(131), 1);
}

TEST(CBitSet, EmptySetRefusesEverything) {
    CBitSet bits(0, 5);
    EXPECT_EQ(bits.Set(5), 0);
    EXPECT_EQ(bits.Test(5), 0);
}

TEST(CBitSet, ResizeKeepsCoveredBitsAndClearsTheRest) {
    CBitSet bits(64, 0);
    bits.Set(3);
    bits.Set(40);
    bits.Set(63);
    // A size of 41 from base 0 leaves 0 to 40: bit 40 is the last one kept and 63 is cut off.
    bits.Resize(41);
    EXPECT_EQ(bits.Test(3), 1);
    EXPECT_EQ(bits.Test(40), 1);
    EXPECT_EQ(bits.Set(41), 0);
    bits.Resize(64);
    EXPECT_EQ(bits.Test(40), 1);
    // Bits cut off by the shrink do not come back with the growth.
    EXPECT_EQ(bits.Test(63), 0);
    bits.Resize(100);
    EXPECT_EQ(bits.Set(99), 1);
    EXPECT_EQ(bits.Test(3), 1);
}

TEST(TmyU32Array, AddsUniqueValuesFindsThemAndGrows) {
    TmyU32Array values(3);
    EXPECT_EQ(values.Capacity(), 10u);
    for (std::uint32_t v = 0; v < 10; ++v)
        EXPECT_EQ(values.Add(v * 5, 1), 1);
    EXPECT_EQ(values.Add(15, 1), 0);
    EXPECT_EQ(values.Count(), 10u);
    EXPECT_EQ(values.Add(15, 0), 1);  // duplicates allowed without the flag
    // The eleventh value no longer fits the first ten places, so the capacity goes to 20.
    EXPECT_EQ(values.Capacity(), 20u);
    // 15 now stands at index 3 (3 * 5) and at index 10; the search gives the first.
    EXPECT_EQ(values.Find(15), 3);
    EXPECT_EQ(values.Find(16), -1);
    EXPECT_EQ(values.At(10), 15u);
    values.Empty();
    EXPECT_EQ(values.Count(), 0u);
    EXPECT_EQ(values.Find(15), -1);
}

TEST(TmyU32Array, WritesItsCountAndValuesBigEndian) {
    TmyU32Array values(10);
    values.Add(1, 0);
    values.Add(0x01020304, 0);
    TmyNdrOut out;
    values.Write(out);
    const std::vector<std::uint8_t> expected = {0, 0, 0, 2, 0, 0, 0, 1, 1, 2, 3, 4};
    EXPECT_EQ(std::vector<std::uint8_t>(out.Data(), out.Data() + out.Length()), expected);
}

TEST(CIpAddress, AllOnesIsUnresolved) {
    EXPECT_FALSE(CIpAddress().IsResolved());
    EXPECT_TRUE(CIpAddress(0x0100007f).IsResolved());
}

}  // namespace
