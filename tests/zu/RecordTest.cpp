// Every record against bytes written out by hand from its layout: reading,
// writing back, and refusal of every truncation and of bad values.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "TmyNdr.h"
#include "ZuAttributeList.h"
#include "ZuAttributeSet.h"
#include "ZuBroadcast.h"
#include "ZuBytes.h"
#include "ZuKey.h"
#include "ZuNamedAttribute.h"
#include "ZuObjectAddress.h"
#include "ZuObjectRecord.h"
#include "ZuPersonRecord.h"
#include "ZuPlaceInfoRecord.h"

namespace {

// Copies the output into a vector, so a comparison works on contents and length together and a
// failed one prints the bytes.
std::vector<std::uint8_t> Written(const TmyNdrOut& out) { return {out.Data(), out.Data() + out.Length()}; }

// Reads the bytes; writes the result back when the record is written too.
// Returns false when the read fails.
using ReadWrite = std::function<bool(TmyNdrIn& in, TmyNdrOut* out)>;

// One input for the parameterized tests. The bytes serve twice: as what the reader gets and, when
// writesBack is set, as what the writer has to produce.
struct RecordCase {
    const char* name;
    Bytes bytes;
    ReadWrite readWrite;
    // When false, the reader gets a null output pointer and only reading is tested.
    bool writesBack;
};

// Each reader makes a fresh object per call, because the truncation test runs the same reader once
// for every shorter length.
ReadWrite KeyCase() {
    return [](TmyNdrIn& in, TmyNdrOut* out) {
        ZuKey key;
        if (!key.Read(in)) return false;
        if (out) key.Write(*out);
        return true;
    };
}

// The form is captured once and used for both directions, so an attribute read in the full form is
// also written in it.
ReadWrite AttributeCase(bool full) {
    return [full](TmyNdrIn& in, TmyNdrOut* out) {
        ZuNamedAttribute attribute;
        if (!attribute.Read(in, full)) return false;
        if (out) attribute.Write(*out, full);
        return true;
    };
}

// The body has to sit at the very start of the input, since the form is taken from the first byte
// after the whole body has been read. A successful read implies that this byte exists.
template <typename Body>
ReadWrite BodyCase() {
    return [](TmyNdrIn& in, TmyNdrOut* out) {
        Body body;
        if (!body.Read(in)) return false;
        // The leading bool says which form was read; write the same form.
        if (out) body.Write(*out, in.Begin()[0] != 0);
        return true;
    };
}

// For records that are read by their constructor and report success through a bool. The extra
// arguments are stored in the closure by value and passed again on each call; for ZuObjectRecord
// this is the id of the local person. Record needs a Write that takes a TmyNdrOut even in cases
// that never write, because the call is compiled either way.
template <typename Record, typename... Extra>
ReadWrite RecordReader(Extra... extra) {
    return [extra...](TmyNdrIn& in, TmyNdrOut* out) {
        bool ok = false;
        Record record(in, &ok, extra...);
        if (ok && out) record.Write(*out);
        return ok;
    };
}

// The list is only read here, so the output pointer stays unnamed and its cases set writesBack to
// false.
ReadWrite PlaceListCase() {
    return [](TmyNdrIn& in, TmyNdrOut*) {
        bool ok = false;
        ZuPlaceList list(in, &ok);
        return ok;
    };
}

// The community byte 7 is a number, so no community name follows it; a 0 there would announce a
// text. Only the id varies, which lets callers use the record as a child or as the local person.
Bytes PersonRecordBytes(std::uint32_t id) {
    return Bytes()
        .u32(id).u16(0x101).u8(1).str("Ann").u8(2).u16(3).u16(4)  // id, type, flag, name, pair key
        .u16(1).u8(0).u16(21).str("http://stage")                    // one text attribute
        .u8(7).str("Ann Smith").str("Oslo").str("ann@example.org")    // community, texts
        .raw(Bytes{10, 0, 0, 1});                                     // address as stored
}

// The numbers satisfy both container rules: the population 1 is not above the capacity 4 and not
// below the child count 1. The child's bytes come last, straight after the count.
Bytes GroupRecordBytes() {
    return Bytes()
        .u32(50).u16(0x207).u8(0).str("Talk").u8(1).u16(2).u16(0)  // id, type, flag, name, slot 2, no attributes
        .u16(4).u32(1).u32(99).u32(1)                              // capacity, population, value, one child
        .raw(PersonRecordBytes(51));
}

// The nine numbers are all different, so two swapped fields would change the written bytes. The
// last octets need the explicit length 4: built from the literal alone, the string would end at
// its first zero byte and be empty.
Bytes BroadcastBytes() {
    return Bytes()
        .str("http://link").str("Hello all").str("http://pic")
        .octets("GIF89a")
        .u16(1).u16(2).u16(3).u16(4).u16(5)
        .octets("")
        .u16(6).u16(7).u16(8).u16(9)
        .octets(std::string("\0\0\0\x2a", 4));
}

// The type and withInstance must agree: the reader expects the extra byte for 0x841, which is
// 0x801 plus bit 0x40, and not for 0x801. A mismatch would shift everything that follows in a
// place list.
Bytes PlaceInfoBytes(std::uint16_t type, std::uint32_t id, std::uint8_t instance, bool withInstance) {
    Bytes b = Bytes().u16(type).str("Lobby").str("http://lobby").u16(25).u32(id).u32(100).u16(12);
    if (withInstance) b.u8(instance);
    return b;
}

// Every entry runs through both parameterized tests. An input therefore has to be used up
// completely by its reader, and no shorter prefix of it may be a valid record. Names must stay
// different after all characters other than letters and digits have become underscores.
std::vector<RecordCase> Cases() {
    // The person record has id 9 and is read with local id 1, so its type comes back unchanged. In
    // the place list the total 4 counts follow-ups too: two full records, then two short ones with
    // instances 2 and 5. After an 0x841 record, a byte 0 introduces a follow-up and a byte 1 ends
    // the run.
    return {
        {"key none", Bytes{0}, KeyCase(), true},
        {"key number", Bytes{1, 0, 5}, KeyCase(), true},
        {"key pair", Bytes{2, 0x12, 0x34, 0x56, 0x78}, KeyCase(), true},
        {"key text", Bytes().u8(3).str("row A"), KeyCase(), true},
        {"attribute text", Bytes().u8(0).u16(21).str("url"), AttributeCase(false), true},
        {"attribute octets", Bytes().u8(1).u16(2).octets("abc"), AttributeCase(false), true},
        {"attribute u32", Bytes().u8(2).u16(3).u32(0xdeadbeef), AttributeCase(false), true},
        {"attribute u16", Bytes().u8(3).u16(4).u16(0xbeef), AttributeCase(false), true},
        {"attribute byte", Bytes().u8(4).u16(5).u8(0xfe), AttributeCase(false), true},
        {"attribute bool", Bytes().u8(5).u16(6).u8(1), AttributeCase(false), true},
        {"full-only attribute in full form", Bytes().u8(0x82).u16(7).u32(9), AttributeCase(true), true},
        {"body short", Bytes().u8(0).str("Room").u8(3).u8(1).u16(1).u8(4).u16(8).u8(2), BodyCase<ZuAttributeSet>(),
         true},
        {"body full with data", Bytes().u8(1).str("Me").u8(4).u8(1).octets("face").u16(0),
         BodyCase<ZuAttributeSet>(), true},
        {"person body", Bytes().u8(0).str("Bob").u8(0).u8(0).u16(0).str("Bob B").str("Here").str("b@x").str("4th")
                            .raw(Bytes{192, 168, 1, 2}),
         BodyCase<ZuPersonAttributeSet>(), true},
        {"group body", Bytes().u8(0).str("Tour").u8(0).u8(0).u16(0).u16(6).u16(0x15),
         BodyCase<ZuGroupAttributeSet>(), true},
        {"person record", PersonRecordBytes(9), RecordReader<ZuObjectRecord>(std::uint32_t(1)), true},
        {"container record with child", GroupRecordBytes(), RecordReader<ZuObjectRecord>(std::uint32_t(1)), true},
        {"outside area record",
         Bytes().u32(3).u16(1025).u8(0).str("").u8(0).u16(0).u16(0).u32(70000).u32(0).u32(0),
         RecordReader<ZuObjectRecord>(std::uint32_t(0)), false},
        {"place record with instance",
         Bytes().u32(4).u16(0x841).u8(0).str("Hall").u8(0).u16(0).u16(10).u32(0).u32(0).u32(0).u8(2),
         RecordReader<ZuObjectRecord>(std::uint32_t(0)), true},
        {"location record",
         Bytes().u32(8).u16(0x101).u8(1).str("ann").u8(1).str("Ann").str("Oslo").str("a@b").raw(Bytes{1, 2, 3, 4})
             .str("http://hall").str("Hall").u16(0x841).u8(3).u32(77).str("Row 1").u16(519).u8(1)
             .u16(1).u8(3).u16(9).u16(2),
         RecordReader<ZuLocationRecord>(std::uint32_t(0)), true},
        {"place info", PlaceInfoBytes(0x801, 12, 0, false), RecordReader<ZuPlaceInfoRecord>(), true},
        {"place info with instance", PlaceInfoBytes(0x841, 12, 1, true), RecordReader<ZuPlaceInfoRecord>(), true},
        {"place list with follow-ups",
         Bytes().u32(4).raw(PlaceInfoBytes(0x801, 1, 0, false)).raw(PlaceInfoBytes(0x841, 2, 1, true))
             .u8(0).u32(3).u32(5).u16(6).u8(2)
             .u8(0).u32(4).u32(5).u16(6).u8(5)
             .u8(1),
         PlaceListCase(), false},
        {"person record (sender)", Bytes().u32(5).u16(0x111).str("host").u8(1).raw(Bytes{127, 0, 0, 1}),
         RecordReader<ZuPersonRecord>(std::uint32_t(0)), true},
        {"service record", Bytes().u32(6).u16(289).u32(1234).raw(Bytes{10, 1, 2, 3}), RecordReader<ZuServiceRecord>(),
         true},
        {"object address", Bytes().str("bigbluesky").u8(3), RecordReader<ZuObjectAddress>(false), true},
        {"broadcast", BroadcastBytes(), RecordReader<ZuBroadcast>(), true},
    };
}

// Carries no state of its own; it only ties both tests to the same list of cases.
class RecordBytes : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordBytes, ReadsWholeInputAndWritesItBack) {
    const RecordCase& c = GetParam();
    TmyNdrIn in(c.bytes.size(), c.bytes.data());
    TmyNdrOut out;
    ASSERT_TRUE(c.readWrite(in, c.writesBack ? &out : nullptr));
    // A reader that stops early would still report success, so the leftover is checked separately.
    // For cases that are not written back this is the only check on the amount read.
    EXPECT_EQ(in.Remaining(), 0u);
    if (c.writesBack) {
        EXPECT_EQ(Written(out), c.bytes.vec());
    }
}

// Runs over all lengths from 0 up to one less than the full size. The three-byte key {1, 0, 5},
// for example, is tried with 0, 1 and 2 bytes, and each try must fail.
TEST_P(RecordBytes, RefusesEveryTruncation) {
    const RecordCase& c = GetParam();
    for (std::uint32_t length = 0; length < c.bytes.size(); ++length) {
        // A copy of exactly that many bytes, so an overread shows under ASan.
        std::vector<std::uint8_t> cut(c.bytes.data(), c.bytes.data() + length);
        // At length 0 the vector is empty and its data pointer may be null, so a reader has to
        // look at the length before it touches a byte.
        TmyNdrIn in(length, cut.data());
        EXPECT_FALSE(c.readWrite(in, nullptr)) << "accepted " << length << " of " << c.bytes.size() << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Records, RecordBytes, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<RecordCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so "key none" becomes "key_none".
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

// Looks only at the reader's verdict. Bytes left over after a successful read do not make the
// result false.
bool ReadsOk(const ReadWrite& readWrite, const Bytes& bytes) {
    TmyNdrIn in(bytes.size(), bytes.data());
    return readWrite(in, nullptr);
}

TEST(RecordValues, BadValuesAreRefused) {
    struct Bad {
        const char* what;
        ReadWrite reader;
        Bytes bytes;
    };
    // The type 0x300 sets 0x100 and 0x200 together, and 0x80 sets neither. The containers break
    // one count rule each: population 4 over capacity 3, and two children with population 1. In
    // the place lists, a follow-up repeats instance 3, and another would be the second record
    // where the total is 1.
    std::vector<Bad> bad = {
        {"key kind 4", KeyCase(), Bytes{4, 0, 1}},
        {"attribute kind 6", AttributeCase(true), Bytes().u8(6).u16(1).u8(0)},
        {"full-only attribute in short form", AttributeCase(false), Bytes().u8(0x82).u16(7)},
        {"record type with two class bits", RecordReader<ZuObjectRecord>(std::uint32_t(0)),
         Bytes().u32(1).u16(0x300).u8(0).str("x").u8(0).u16(0)},
        {"record type without class bit", RecordReader<ZuObjectRecord>(std::uint32_t(0)),
         Bytes().u32(1).u16(0x80).u8(0).str("x").u8(0).u16(0)},
        {"container capacity 3 population 4", RecordReader<ZuObjectRecord>(std::uint32_t(0)),
         Bytes().u32(1).u16(0x200).u8(0).str("g").u8(0).u16(0).u16(3).u32(4).u32(0).u32(0)},
        {"container population below child count", RecordReader<ZuObjectRecord>(std::uint32_t(0)),
         Bytes().u32(1).u16(0x200).u8(0).str("g").u8(0).u16(0).u16(9).u32(1).u32(0).u32(2)},
        {"place record instance 0", RecordReader<ZuObjectRecord>(std::uint32_t(0)),
         Bytes().u32(4).u16(0x841).u8(0).str("Hall").u8(0).u16(0).u16(10).u32(0).u32(0).u32(0).u8(0)},
        {"location of a group", RecordReader<ZuLocationRecord>(std::uint32_t(0)), Bytes().u32(8).u16(0x200)},
        {"place info instance 0", RecordReader<ZuPlaceInfoRecord>(), PlaceInfoBytes(0x841, 1, 0, true)},
        {"place info of a person", RecordReader<ZuPlaceInfoRecord>(), PlaceInfoBytes(0x101, 1, 0, false)},
        {"place list 0x841 with instance 0", PlaceListCase(),
         Bytes().u32(1).raw(PlaceInfoBytes(0x841, 2, 0, true)).u8(1)},
        {"follow-up with the same instance", PlaceListCase(),
         Bytes().u32(2).raw(PlaceInfoBytes(0x841, 2, 3, true)).u8(0).u32(3).u32(5).u16(6).u8(3).u8(1)},
        {"follow-up beyond the total", PlaceListCase(),
         Bytes().u32(1).raw(PlaceInfoBytes(0x841, 2, 3, true)).u8(0).u32(3).u32(5).u16(6).u8(4).u8(1)},
        {"sender record of a group", RecordReader<ZuPersonRecord>(std::uint32_t(0)),
         Bytes().u32(5).u16(0x200).str("g").u8(1).raw(Bytes{0, 0, 0, 0})},
        {"service record invalid type", RecordReader<ZuServiceRecord>(), Bytes().u32(6).u16(0).u32(1).u32(0)},
    };
    // EXPECT rather than ASSERT, so one run names every bad input that was accepted.
    for (const Bad& b : bad) EXPECT_FALSE(ReadsOk(b.reader, b.bytes)) << b.what;
}

// The other bits are ignored rather than refused: 2 reads as 0, while 3 and 0xff read as 1.
TEST(RecordValues, BoolAttributeCountsOnlyBitZero) {
    for (std::uint8_t byte : {0, 1, 2, 3, 0xff}) {
        Bytes b = Bytes().u8(5).u16(1).u8(byte);
        TmyNdrIn in(b.size(), b.data());
        ZuNamedAttribute attribute;
        ASSERT_TRUE(attribute.Read(in, false));
        // The byte is printed as an int, since a std::uint8_t would be streamed as a character.
        EXPECT_EQ(attribute.GetNumber(), std::uint32_t(byte & 1)) << int(byte);
    }
}

// The kind 2 for a 32-bit number gains bit 0x80 and becomes 0x82. The two zero bytes are the
// attribute's number, which was never set; the value 5 is left out of the short form. Reading
// those three bytes in the short form fails and leaves the attribute without a value.
TEST(RecordValues, FullOnlyAttributeInShortFormIsThreeBytesAndUnreadable) {
    ZuNamedAttribute attribute;
    attribute.SetNumber(ZuNamedAttribute::U32, 5);
    attribute.SetFullOnly(true);
    TmyNdrOut out;
    attribute.Write(out, false);
    EXPECT_EQ(Written(out), (std::vector<std::uint8_t>{0x82, 0, 0}));
    TmyNdrIn in(out.Length(), out.Data());
    ZuNamedAttribute back;
    EXPECT_FALSE(back.Read(in, false));
    EXPECT_FALSE(back.HasValue());
}

// The bit 0x80 is not in the input. The reader adds it when the record's id equals the local id
// passed in, here 42: 0x101 becomes 0x181, and for the sender record 0x100 becomes 0x180.
TEST(RecordValues, RecordsOfTheLocalPersonGetTheOwnBit) {
    Bytes b = PersonRecordBytes(42);
    TmyNdrIn in(b.size(), b.data());
    bool ok = false;
    ZuObjectRecord mine(in, &ok, 42);
    ASSERT_TRUE(ok);
    EXPECT_EQ(mine.GetType(), 0x181u);

    Bytes sender = Bytes().u32(42).u16(0x100).str("me").u8(1).raw(Bytes{0, 0, 0, 0});
    TmyNdrIn senderIn(sender.size(), sender.data());
    ZuPersonRecord record(senderIn, &ok, 42);
    ASSERT_TRUE(ok);
    EXPECT_EQ(record.GetType(), 0x180u);
}

// The population 70000 is larger than any 16-bit capacity, so raising the capacity to 0xffff would
// not be enough to pass the comparison. The type 1025 has to be exempt from it. The object then
// holds 0xffff instead of the 0 that was read.
TEST(RecordValues, OutsideAreaNeverFailsTheCapacityTest) {
    Bytes b = Bytes().u32(3).u16(1025).u8(0).str("").u8(0).u16(0).u16(0).u32(70000).u32(0).u32(0);
    TmyNdrIn in(b.size(), b.data());
    bool ok = false;
    ZuObjectRecord area(in, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(area.GetCapacity(), 0xffff);
}

TEST(RecordValues, ContainerRecordsCopyTheirSubtree) {
    Bytes b = GroupRecordBytes();
    TmyNdrIn in(b.size(), b.data());
    bool ok = false;
    std::unique_ptr<ZuObjectRecord> original(new ZuObjectRecord(in, &ok));
    ASSERT_TRUE(ok);
    ZuObjectRecord copy(*original);
    // The original goes away before the copy is looked at, so a child shared between the two would
    // be a dangling pointer in the checks below.
    original.reset();
    ASSERT_EQ(copy.GetChildren().Count(), 1u);
    TmyListIter it;
    copy.GetChildren().Begin(&it);
    EXPECT_EQ(static_cast<ZuObjectRecord*>(it.Current())->GetFullName(), "Ann Smith");
    TmyNdrOut out;
    copy.Write(out);
    // Equal bytes show that the child was copied with all its fields, not just the name checked
    // above.
    EXPECT_EQ(Written(out), b.vec());
}

// Nested container records: depth levels of one child each.
Bytes NestedRecords(int depth) {
    // Each level announces one child and the innermost none, so the records simply follow one
    // another. For depth 2 that is record 100 with one child, then record 101 with zero. The
    // population stays 1 throughout, which both count rules allow.
    Bytes b;
    for (int level = 0; level < depth; ++level) {
        b.u32(100 + level).u16(0x200).u8(0).str("g").u8(0).u16(0).u16(1).u32(1).u32(0).u32(level + 1 < depth ? 1 : 0);
    }
    return b;
}

// The outermost record counts as the first level. The input with 33 levels is well formed
// otherwise, so only its depth can get it refused.
TEST(RecordValues, NestingIsLimitedTo32Levels) {
    EXPECT_TRUE(ReadsOk(RecordReader<ZuObjectRecord>(std::uint32_t(0)), NestedRecords(32)));
    EXPECT_FALSE(ReadsOk(RecordReader<ZuObjectRecord>(std::uint32_t(0)), NestedRecords(33)));
}

// The first input uses type 1025 because the capacity comparison would stop another container
// before its children. Its population equals its child count, so that rule holds as well and the
// reader really starts on the children.
TEST(RecordValues, HugeCountsFailOnShortInputWithoutAllocating) {
    // Counts far beyond the input: each read stops at the end of the bytes.
    EXPECT_FALSE(ReadsOk(RecordReader<ZuObjectRecord>(std::uint32_t(0)),
                         Bytes().u32(1).u16(1025).u8(0).str("").u8(0).u16(0).u16(0).u32(0xffffffff).u32(0)
                             .u32(0xffffffff)));
    EXPECT_FALSE(ReadsOk(PlaceListCase(), Bytes().u32(0xffffffff)));
    EXPECT_FALSE(ReadsOk(BodyCase<ZuAttributeSet>(), Bytes().u8(0).str("x").u8(0).u8(0).u16(0xffff)));
}

// The follow-up brings only an id, two counts and an instance; its URL and name come from the full
// record before it. The byte 1 ends that run, after which the third record is a full one again.
// All three count toward the total.
TEST(RecordValues, PlaceListKeepsEveryInstance) {
    Bytes b = Bytes().u32(3).raw(PlaceInfoBytes(0x841, 2, 1, true)).u8(0).u32(3).u32(7).u16(8).u8(4)
                  .u8(1).raw(PlaceInfoBytes(0x802, 9, 0, false));
    TmyNdrIn in(b.size(), b.data());
    bool ok = false;
    ZuPlaceList list(in, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(list.GetRecords().Count(), 3u);
    TmyListIter it;
    list.GetRecords().Begin(&it);
    // Begin stands on the full record, so one step leads to the follow-up.
    it.Next();
    const ZuPlaceInfoRecord* followUp = static_cast<const ZuPlaceInfoRecord*>(it.Current());
    EXPECT_EQ(followUp->GetUrl(), "http://lobby");
    EXPECT_EQ(followUp->GetName(), "Lobby");
    EXPECT_EQ(followUp->GetId(), 3u);
    EXPECT_EQ(followUp->GetAudienceCount(), 7u);
    EXPECT_EQ(followUp->GetPeopleCount(), 8);
    EXPECT_EQ(followUp->GetInstance(), 4);
}

// The byte 0xC4 must stay as it is, while the Z after it is lowered. A conversion that follows the
// locale could change both. The last argument of the address asks for the same normalizing.
TEST(Names, NormalizingDropsWhiteSpaceAndLowersAsciiLetters) {
    EXPECT_EQ(ZuNormalizeName(" Big  Blue\tSky "), "bigbluesky");
    EXPECT_EQ(ZuNormalizeName("\xC4Z-9_"), "\xC4z-9_");
    ZuObjectAddress address(" Big Blue ", 3, true);
    EXPECT_EQ(address.GetName(), "bigblue");
}

// Setting a name replaces the number 7: the output is a 0 byte and the text. Reading it back also
// overwrites the 9 that the target started with, leaving number 1.
TEST(Names, CommunityByNameReadsBackAsNumberOne) {
    ZuCommunityRef ref(7);
    ref.SetName("abc");
    TmyNdrOut out;
    ref.Write(out);
    EXPECT_EQ(Written(out), (Bytes().u8(0).str("abc").vec()));
    TmyNdrIn in(out.Length(), out.Data());
    ZuCommunityRef back(9);
    ASSERT_TRUE(back.Read(in));
    EXPECT_FALSE(back.IsNumber());
    EXPECT_EQ(back.GetNumber(), 1);
    // Only the low byte is replaced: 0x78 gives way to 0x9a and the upper three bytes stay.
    EXPECT_EQ(MergeCommunityNumber(0x12345678, ZuCommunityRef(0x9a)), 0x1234569au);
}

// Texts and numbers are counted from 1, so GetText(2) is the second string. The merges keep the
// upper 16 bits and replace the lower ones; starting from 0x1234ffff shows that the old low half
// is dropped and not combined with the 9.
TEST(Broadcast, AccessorsAndMerges) {
    Bytes b = BroadcastBytes();
    TmyNdrIn in(b.size(), b.data());
    bool ok = false;
    ZuBroadcast broadcast(in, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(broadcast.GetText(2), "Hello all");
    EXPECT_EQ(broadcast.GetNumber(9), 9);
    EXPECT_EQ(broadcast.MergeShort5(0xabcd0000u), 0xabcd0005u);
    EXPECT_EQ(broadcast.MergeShort9(0x1234ffffu), 0x12340009u);
    EXPECT_EQ(broadcast.GetThirdOctets().Length(), 4u);
    // An empty broadcast still writes every field. Each of the three octet fields appears as a
    // 32-bit length of 0.
    ZuBroadcast empty;
    TmyNdrOut out;
    empty.Write(out);
    EXPECT_EQ(Written(out), (Bytes().str("").str("").str("").u32(0).u16(0).u16(0).u16(0).u16(0).u16(0).u32(0)
                                 .u16(0).u16(0).u16(0).u16(0).u32(0).vec()));
}

}  // namespace
