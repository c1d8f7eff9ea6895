/*
 * Checks the wire format: a writer that grows its buffer, a reader that checks every length
 * against the bytes left, and octet sequences that either own their bytes or borrow them. Numbers
 * go out high byte first, strings behind a two-byte length and octets behind a four-byte one. The
 * stream carries no type marks, so a reader must ask for values in the order they were written.
 * Reads return 1 or 0, and a failed one leaves its output unchanged. First blocks of writers come
 * from a pool shared by the whole process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TmyNdr.h"
#include "TmyNdrPool.h"
#include "TmyOctets.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies only the bytes written so far; the rest of the capacity is left out.
Bytes Written(const TmyNdrOut& out) {
    return Bytes(out.Data(), out.Data() + out.Length());
}

// Each case starts with a fresh writer, so the expected bytes are the complete output. Any nonzero
// bool is written as 1, which is why 42 gives {1}, and a zero byte inside a string counts like any
// other.
TEST(TmyNdrOut, EncodesEveryValueKind) {
    struct Case {
        const char* name;
        void (*write)(TmyNdrOut&);
        Bytes expected;
    };
    const Case cases[] = {
        {"u8", [](TmyNdrOut& o) { o.PutU8(0xfe); }, {0xfe}},
        {"bool true", [](TmyNdrOut& o) { o.PutBool(42); }, {1}},
        {"bool false", [](TmyNdrOut& o) { o.PutBool(0); }, {0}},
        {"u16", [](TmyNdrOut& o) { o.PutU16(0x1234); }, {0x12, 0x34}},
        {"u32", [](TmyNdrOut& o) { o.PutU32(1); }, {0, 0, 0, 1}},
        {"u32 high", [](TmyNdrOut& o) { o.PutU32(0xa1b2c3d4); }, {0xa1, 0xb2, 0xc3, 0xd4}},
        {"empty string", [](TmyNdrOut& o) { o.PutString(""); }, {0, 0}},
        {"abc", [](TmyNdrOut& o) { o.PutString("abc"); }, {0, 3, 'a', 'b', 'c'}},
        {"string with zero byte", [](TmyNdrOut& o) { o.PutString(std::string("a\0b", 3)); }, {0, 3, 'a', 0, 'b'}},
        {"no bytes", [](TmyNdrOut& o) { o.PutBytes(0, nullptr); }, {}},
        {"raw bytes", [](TmyNdrOut& o) { o.PutBytes(2, "xy"); }, {'x', 'y'}},
        {"octets", [](TmyNdrOut& o) { o.PutOctets(TmyOctets(2, "hi", 0)); }, {0, 0, 0, 2, 'h', 'i'}},
        {"empty octets", [](TmyNdrOut& o) { o.PutOctets(TmyOctets()); }, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TmyNdrOut out;
        c.write(out);
        EXPECT_EQ(Written(out), c.expected) << c.name;
    }
}

TEST(TmyNdrOut, UnconvertedIntegersKeepTheirMemoryBytes) {
    // Values already in network order are copied as they lie in memory.
    const std::uint8_t port[2] = {0x05, 0xfd};
    // Copying the bytes in gives a value that lies in memory as 05 fd on any host, whatever number
    // that makes there. The 0 passed to PutU16 and PutU32 below turns the conversion off.
    std::uint16_t networkPort;
    std::memcpy(&networkPort, port, 2);
    const std::uint8_t address[4] = {127, 0, 0, 1};
    std::uint32_t networkAddress;
    std::memcpy(&networkAddress, address, 4);
    TmyNdrOut out;
    out.PutU16(networkPort, 0);
    out.PutU32(networkAddress, 0);
    EXPECT_EQ(Written(out), (Bytes{0x05, 0xfd, 127, 0, 0, 1}));
}

TEST(TmyNdrOut, LongestStringIsWritten) {
    TmyNdrOut out;
    out.PutString(std::string(TmyNdrMaxString, 'x'));
    EXPECT_EQ(out.Length(), 2u + TmyNdrMaxString);
    // The first two bytes are the length: 7f ff is 32767, the longest string, which leaves bit 15
    // clear.
    EXPECT_EQ(out.Data()[0], 0x7f);
    EXPECT_EQ(out.Data()[1], 0xff);
}

// A need that fits leaves the capacity alone. Otherwise the new capacity is twice the need,
// rounded up to a multiple of 65536: 2 * 32768 is exactly 65536 and stays, while 2 * 32769 = 65538
// goes up to 131072.
TEST(TmyNdrOut, ReserveGrowsToTwiceTheNeedRoundedToSixtyFourKilobytes) {
    struct Case {
        std::uint32_t used, reserve, capacity;
    };
    const Case cases[] = {
        {0, 1024, 1024},        // fits the first block
        {1000, 24, 1024},       // exactly fits
        {1000, 100, 65536},     // 2 * 1100 rounded up
        {40000, 30000, 196608}, // 2 * 70000 = 140000 rounded up
        {0, 32768, 65536},
        {0, 32769, 131072},
    };
    for (const Case& c : cases) {
        TmyNdrOut out;
        // Filled in small pieces, as messages are, so it grows step by step.
        Bytes fill(c.used, 0x5a);
        // The size of the pieces matters to the expected numbers. In steps of 1000 the buffer
        // grows to 65536 at 2000 bytes and stays there up to 40000. One write of 40000 would give
        // 131072 at once, and the further 30000 would then fit without growing.
        for (std::uint32_t done = 0; done < c.used; done += 1000)
            out.PutBytes(std::min<std::uint32_t>(1000, c.used - done), fill.data() + done);
        out.Reserve(c.reserve);
        EXPECT_EQ(out.Capacity(), c.capacity) << c.used << " + " << c.reserve;
        EXPECT_EQ(Written(out), fill) << "the used bytes survive the move";
    }
}

TEST(TmyNdrOut, GrowsWhileWritingAndKeepsEveryByte) {
    TmyNdrOut out;
    for (std::uint32_t i = 0; i < 50000; ++i)
        out.PutU32(i);
    ASSERT_EQ(out.Length(), 200000u);
    // After the first growth each capacity is a multiple of 65536; reading the numbers back shows
    // that no move lost or shifted a byte.
    EXPECT_EQ(out.Capacity() % 65536, 0u);
    TmyNdrIn in(out.Length(), out.Data());
    for (std::uint32_t i = 0; i < 50000; ++i) {
        std::uint32_t value = 0;
        ASSERT_EQ(in.GetU32(&value), 1);
        ASSERT_EQ(value, i);
    }
}

TEST(TmyNdrOut, CopiesAreIndependentAndResetReusesTheBuffer) {
    TmyNdrOut original;
    original.PutString("abc");
    // The copy has its own buffer, so the byte added to it does not show up in the original.
    TmyNdrOut copy(original);
    copy.PutU8(9);
    EXPECT_EQ(Written(original), (Bytes{0, 3, 'a', 'b', 'c'}));
    EXPECT_EQ(Written(copy), (Bytes{0, 3, 'a', 'b', 'c', 9}));

    TmyNdrOut assigned;
    assigned.PutU8(1);
    assigned = copy;
    EXPECT_EQ(Written(assigned), Written(copy));
    TmyNdrOut& same = assigned;
    // Assigning a writer to itself must not drop the bytes it is about to copy.
    assigned = same;
    EXPECT_EQ(Written(assigned), Written(copy));

    // Only the position goes back to the start, so the next byte overwrites the old contents and
    // Length counts from zero again.
    copy.ResetPosition();
    EXPECT_EQ(copy.Length(), 0u);
    copy.PutU8(7);
    EXPECT_EQ(Written(copy), Bytes{7});
}

TEST(TmyNdrPool, RecyclesFirstBlocksUpToFiveSpares) {
    {
        // Seven writers take seven first blocks, and on their destruction the pool keeps no more
        // than Slots of them. This also brings the pool to a known state, whatever earlier tests
        // left in it.
        TmyNdrOut buffers[7];
        (void)buffers;
    }
    EXPECT_EQ(TmyNdrPool::SpareCount(), TmyNdrPool::Slots);
    {
        TmyNdrOut one;
        EXPECT_EQ(TmyNdrPool::SpareCount(), TmyNdrPool::Slots - 1);
        // 5000 bytes do not fit the first block of 1024, so the writer moves to a larger one and
        // the spare count rises while it is still alive.
        one.Reserve(5000);  // a grown buffer gives its first block back
        EXPECT_EQ(TmyNdrPool::SpareCount(), TmyNdrPool::Slots);
    }
    EXPECT_EQ(TmyNdrPool::SpareCount(), TmyNdrPool::Slots);
}

// ---- input ----------------------------------------------------------------

TEST(TmyNdrIn, ReadsWhatTheWriterWrote) {
    TmyNdrOut out;
    out.PutU8(200);
    out.PutBool(1);
    out.PutU16(0xbeef);
    out.PutU32(0xdeadbeef);
    out.PutString(std::string("z\0z", 3));
    out.PutU16(65535);
    out.PutU8(3);
    out.PutBytes(3, "raw");

    TmyNdrIn in(out.Length(), out.Data());
    std::uint8_t u8 = 0;
    bool flag = false;
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    std::string text;
    int asInt = 0;
    unsigned asUnsigned = 0;
    char raw[3];
    EXPECT_EQ(in.GetU8(&u8), 1);
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(in.GetBool(&flag), 1);
    EXPECT_TRUE(flag);
    EXPECT_EQ(in.GetU16(&u16), 1);
    EXPECT_EQ(u16, 0xbeef);
    EXPECT_EQ(in.GetU32(&u32), 1);
    EXPECT_EQ(u32, 0xdeadbeefu);
    EXPECT_EQ(in.GetString(&text), 1);
    EXPECT_EQ(text, std::string("z\0z", 3));
    // The wider outputs receive the unsigned value: 65535 must not arrive in the int as -1.
    EXPECT_EQ(in.GetU16(&asInt), 1);
    EXPECT_EQ(asInt, 65535);
    EXPECT_EQ(in.GetU8(&asUnsigned), 1);
    EXPECT_EQ(asUnsigned, 3u);
    EXPECT_EQ(in.GetBytes(3, raw), 1);
    EXPECT_EQ(std::string(raw, 3), "raw");
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(in.GetU8(&u8), 0);
}

// The byte 0xfe is not zero but has bit 0 clear and reads as false; 0x03 has it set and reads as
// true.
TEST(TmyNdrIn, BoolKeepsOnlyBitZero) {
    const std::uint8_t bytes[] = {0xfe, 0x03};
    TmyNdrIn in(2, bytes);
    bool flag = true;
    in.GetBool(&flag);
    EXPECT_FALSE(flag);
    in.GetBool(&flag);
    EXPECT_TRUE(flag);
}

// Two of the three bytes are read first, so each case asks for more than the single byte left. The
// position must stay at 2, ready for another try. For the huge count, 2 + 0xffffffff would wrap to
// 1 in 32 bits, so the check cannot rest on such a sum.
TEST(TmyNdrIn, ShortReadsFailWhereTheyStartAndLeaveTheOutputAlone) {
    const std::uint8_t bytes[] = {1, 2, 3};
    struct Case {
        const char* name;
        int (*read)(TmyNdrIn&);
    };
    const Case cases[] = {
        {"u16 after 2", [](TmyNdrIn& in) { std::uint16_t v = 7; int r = in.GetU16(&v); EXPECT_EQ(v, 7); return r; }},
        {"u32", [](TmyNdrIn& in) { std::uint32_t v = 7; int r = in.GetU32(&v); EXPECT_EQ(v, 7u); return r; }},
        {"bytes", [](TmyNdrIn& in) { char d[2] = {'q', 'q'}; int r = in.GetBytes(2, d); EXPECT_EQ(d[0], 'q'); return r; }},
        {"huge bytes", [](TmyNdrIn& in) { char d[1]; return in.GetBytes(0xffffffffu, d); }},
        {"skip", [](TmyNdrIn& in) { return in.Skip(2); }},
        {"octets", [](TmyNdrIn& in) { TmyOctets o; return o.Read(in, 1); }},
    };
    for (const Case& c : cases) {
        TmyNdrIn in(3, bytes);
        std::uint16_t head = 0;
        ASSERT_EQ(in.GetU16(&head), 1);  // leaves one byte
        EXPECT_EQ(c.read(in), 0) << c.name;
        EXPECT_EQ(in.Offset(), 2u) << c.name;
    }
}

// Unlike the other reads, a string with a bad length leaves the position behind its two length
// bytes, hence offset 2. Only when the length itself is cut short does it stay at 0. A good string
// moves past its text too: 2 + 2 = 4 for "ok".
TEST(TmyNdrIn, BadStringLengthsFailAfterTheLengthBytes) {
    struct Case {
        const char* name;
        Bytes bytes;
        int ok;
        std::uint32_t offset;
    };
    const Case cases[] = {
        {"bit 15 set", {0x80, 0x00, 'a'}, 0, 2},
        {"bit 15 with room", Bytes(0x8001 + 2, 0x80), 0, 2},
        {"longer than the rest", {0x00, 0x05, 'a', 'b', 'c'}, 0, 2},
        {"one length byte", {0x00}, 0, 0},
        {"exact", {0x00, 0x02, 'o', 'k'}, 1, 4},
        {"empty", {0x00, 0x00}, 1, 2},
    };
    for (const Case& c : cases) {
        TmyNdrIn in(static_cast<std::uint32_t>(c.bytes.size()), c.bytes.data());
        std::string text = "unchanged";
        EXPECT_EQ(in.GetString(&text), c.ok) << c.name;
        EXPECT_EQ(in.Offset(), c.offset) << c.name;
        if (!c.ok) {
            EXPECT_EQ(text, "unchanged") << c.name;
        }
    }
}

TEST(TmyNdrIn, GetBytesWithZeroOrNullDestination) {
    const std::uint8_t bytes[] = {1};
    TmyNdrIn in(1, bytes);
    // Asking for no bytes succeeds even without a destination; asking for one without a
    // destination fails and moves nothing.
    EXPECT_EQ(in.GetBytes(0, nullptr), 1);
    EXPECT_EQ(in.GetBytes(1, nullptr), 0);
    EXPECT_EQ(in.Offset(), 0u);
}

TEST(TmyNdrIn, CopiesContinueAtTheSamePosition) {
    const std::uint8_t bytes[] = {0, 1, 0, 2};
    TmyNdrIn in(4, bytes);
    std::uint16_t value = 0;
    in.GetU16(&value);
    // The copy starts at offset 2 and reads the second number, and its progress does not move the
    // original.
    TmyNdrIn copy(in);
    copy.GetU16(&value);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(in.Offset(), 2u);
}

// ---- octets -----------------------------------------------------------------

TEST(TmyOctets, ReadCopiesOrBorrowsAndChecksTheLength) {
    Bytes frame = {0, 0, 0, 3, 'a', 'b', 'c', 0xff};
    TmyNdrIn in(static_cast<std::uint32_t>(frame.size()), frame.data());
    // A second reader at the same start lets the frame be read twice, once into a copy and once as
    // a borrowed view.
    TmyNdrIn again(in);

    TmyOctets copied;
    ASSERT_EQ(copied.Read(in, 1), 1);
    // Four length bytes and three data bytes; the trailing 0xff is left for the next read.
    EXPECT_EQ(in.Offset(), 7u);
    TmyOctets borrowed;
    ASSERT_EQ(borrowed.Read(again, 0), 1);
    EXPECT_TRUE(copied.IsOwned());
    EXPECT_FALSE(borrowed.IsOwned());
    EXPECT_EQ(borrowed.Data(), frame.data() + 4);

    // The frame's buffer is reused: only the copy keeps the old bytes.
    frame[4] = 'X';
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copied.Data()), 3), "abc");
    EXPECT_EQ(borrowed.Data()[0], 'X');

    // A length that runs past the end, even one that would wrap a pointer.
    for (Bytes bad : {Bytes{0, 0, 0, 9, 1, 2}, Bytes{0xff, 0xff, 0xff, 0xff, 1}}) {
        TmyNdrIn short_in(static_cast<std::uint32_t>(bad.size()), bad.data());
        TmyOctets target(2, "ok", 1);
        // A failed Read goes back to before the length, and the target keeps its old two bytes.
        // The first frame claims 9 bytes where 2 are left.
        EXPECT_EQ(target.Read(short_in, 1), 0);
        EXPECT_EQ(short_in.Offset(), 0u);
        EXPECT_EQ(target.Length(), 2u);
    }
}

TEST(TmyOctets, TwoByteHeadAndSplit) {
    TmyOctets joined(7, 9, 3, "abc");
    EXPECT_EQ(joined.Length(), 5u);
    std::uint8_t first = 0, second = 0;
    std::uint32_t rest = 99;
    // Split hands out the first two bytes by value and returns a pointer to the rest, with its
    // count in the last argument. Without a rest the pointer is null and the count 0.
    const std::uint8_t* tail = joined.Split(&first, &second, &rest);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 9);
    ASSERT_EQ(rest, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tail), 3), "abc");

    TmyOctets headOnly(1, 2, 5, nullptr);  // null data counts as none
    EXPECT_EQ(headOnly.Length(), 2u);
    EXPECT_EQ(headOnly.Split(&first, &second, &rest), nullptr);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(rest, 0u);

    TmyOctets one(1, "q", 1);
    // A missing byte comes back as 0, so one byte gives 'q' and 0, and an empty sequence gives 0
    // twice.
    EXPECT_EQ(one.Split(&first, &second, &rest), nullptr);
    EXPECT_EQ(first, 'q');
    EXPECT_EQ(second, 0);

    TmyOctets empty;
    EXPECT_EQ(empty.Split(&first, &second, &rest), nullptr);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
}

TEST(TmyOctets, AssignAdoptBorrowAndCopies) {
    char text[] = "hello";
    // The last argument chooses between borrowing (0) and copying (1). Borrowed bytes must outlive
    // the sequence, as text does here. Copying or assigning from a borrowing sequence still makes
    // an owned copy.
    TmyOctets octets(5, text, 0);
    EXPECT_FALSE(octets.IsOwned());
    TmyOctets copy(octets);
    EXPECT_TRUE(copy.IsOwned());
    EXPECT_NE(copy.Data(), octets.Data());

    EXPECT_EQ(octets.Assign(3, "abc"), 3u);
    EXPECT_TRUE(octets.IsOwned());
    // A length of zero or a null source leaves the sequence empty, with a null pointer.
    EXPECT_EQ(octets.Assign(0, "abc"), 0u);
    EXPECT_EQ(octets.Data(), nullptr);
    EXPECT_EQ(octets.Assign(4, nullptr), 0u);

    // Assigning a sequence its own bytes keeps them.
    octets.Assign(5, text);
    // The source is the sequence's own block, so it has to be copied before it is released.
    octets.Assign(octets.Length(), octets.Data());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(octets.Data()), 5), "hello");

    void* block = TmyNew(2);
    std::memcpy(block, "ok", 2);
    // Adopt takes over the block itself without copying, so the test does not release it. The
    // block comes from TmyNew, not from plain new or malloc.
    octets.Adopt(2, block);
    EXPECT_EQ(octets.Data(), block);
    octets.Borrow(5, text);
    EXPECT_EQ(octets.Data(), reinterpret_cast<std::uint8_t*>(text));

    copy = octets;
    EXPECT_TRUE(copy.IsOwned());
    TmyOctets& same = copy;
    copy = same;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.Data()), 5), "hello");
}

}  // namespace
