// The automation interface's records: their bytes, both forms of every
// type, reads that must stop at the data's end, and the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "DdeRecords.h"

namespace {

// Owns what CreateDdeRecord returns as a bare pointer; it stays null for a type the factory does
// not know.
typedef std::unique_ptr<CDdeRecord> RecordPtr;

// Checks on every write that the size handed back equals EncodedSize(), so each test that encodes
// a record also checks that the two agree.
CDdeBytes Encode(CDdeRecord& record) {
    // Starts at a value Write has to replace: a Write that forgot to set the size would be caught
    // for any record not 99 bytes long.
    std::size_t size = 99;
    const std::uint8_t* data = record.Write(&size);
    EXPECT_EQ(size, record.EncodedSize());
    return CDdeBytes(data, data + size);
}

// Spaces in the text just group the fields and do not reach the bytes: "0100 67" gives 01 00 67.
// Reading stops at the end or at the first character that is no hex digit.
CDdeBytes Hex(const char* text) {
    CDdeBytes out;
    unsigned value;
    int used;
    // %n is not counted in sscanf's result, so one conversion means one byte was read; used then
    // holds the spaces and digits to step over.
    while (std::sscanf(text, " %2x%n", &value, &used) == 1) {
        out.push_back((std::uint8_t)value);
        text += used;
    }
    return out;
}

// Reads exactly these bytes from a fresh, exactly sized copy, so that a
// read past them is caught by the address checker.
bool ReadExact(CDdeRecord& record, const CDdeBytes& bytes) {
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size() ? bytes.size() : 1]);
    if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
    // Empty input goes in as a null pointer with size 0, so each Read tried this way must cope
    // with null.
    return record.Read(bytes.empty() ? nullptr : copy.get(), bytes.size());
}

// Pins the layout byte by byte. Numbers are little-endian, so 0x102 is written 02010000; texts and
// blocks follow a 16-bit length; 2C, a comma, stands between fields. A position of 1250 / 100 is
// integer division, 12, hence 0C000000. The empty place list still writes its 12-byte closing
// entry, which has no separators.
TEST(DdeRecord, KnownEncodings) {
    CDdeVersion version;
    CDdeMyPosition position(0, 0, 1250 / 100, 740 / 100, 0);
    CDdeNavigate navigate(std::string(""));
    CDdeQueryPlaces noPlaces(std::vector<CDdePlaceEntry>{});
    CDdeGroupInfo emptyGroup(0x102, "g", 4, CDdeBytes{}, {});
    CDdeMove move(3, 4);
    CDdeGameHandle handle(0);
    CDdeGameState state(0);
    CDdeSetPresenceFace face(7, CDdeBytes{1, 2, 3});
    std::unique_ptr<CDdeRecord> start1on1Command(CreateDdeRecord(DdeStart1on1, 1));
    struct Case {
        CDdeRecord* record;
        const char* bytes;
    } cases[] = {
        {&version, "00 00 01 00"},
        {&position, "00000000 2C 00000000 2C 0C000000 2C 07000000 2C 00000000"},
        {&navigate, "0000"},
        {&noPlaces, "0000 0000 00000000 00000000"},
        {&emptyGroup, "02010000 2C 0100 67 2C 04000000 2C 0000 2C 00000000"},
        {&move, "03000000 2C 04000000"},
        {&handle, "0100 2C 00000000 2C 00000000"},
        {&state, "0000"},
        {&face, "07000000 2C 0300 010203"},
        {start1on1Command.get(), "00000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Encode(*c.record), Hex(c.bytes)) << std::hex << c.record->GetType();
}

// The factory must know these types and no others in the range tried below; a new record type has
// to be added here, which also puts it through the round trip and prefix test.
const int kTypes[] = {0x000, 0x001, 0x002, 0x003, 0x004, 0x100, 0x101, 0x102, 0x103, 0x200, 0x201, 0x202,
                      0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x400, 0x401, 0x500, 0x501, 0x502,
                      0x600, 0x700, 0x800, 0x900, 0x901, 0x902};

TEST(DdeRecord, FactoryKnowsExactlyTheItems) {
    for (int type = -1; type < 0xA00; ++type) {
        RecordPtr record(CreateDdeRecord(type, 0));
        bool known = std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
        ASSERT_EQ(record != nullptr, known) << std::hex << type;
        if (record) {
            EXPECT_EQ(record->GetType(), type);
        }
    }
    // The side is kept as given, even one that is neither 0 nor 1.
    RecordPtr other(CreateDdeRecord(0x200, 7));
    EXPECT_EQ(other->GetSide(), 7);
}

// Where a prefix of a form may still be read: forms that hold nothing, and
// forms whose last field is optional (as many bytes as that field takes).
std::size_t OptionalTail(int type, int writerSide) {
    // One separator and a 4-byte id.
    if (type == DdeSay) return 5;
    if (type == DdeSend && writerSide != 0) return 5;
    // One separator and the 16-bit length of an empty picture; this fits because the prefix test
    // writes the record as the factory makes it, without a picture.
    if (type == DdeStartGroup && writerSide != 0) return 3;
    return 0;
}

TEST(DdeRecord, EveryTypeAndSideIsReadByTheOtherEndAndNoPrefixReadsPast) {
    for (int type : kTypes) {
        for (int writerSide : {0, 1}) {
            RecordPtr writer(CreateDdeRecord(type, writerSide));
            CDdeBytes bytes = Encode(*writer);
            int readerSide = writerSide == 0 ? 1 : 0;
            RecordPtr reader(CreateDdeRecord(type, readerSide));
            ASSERT_TRUE(ReadExact(*reader, bytes)) << std::hex << type << " side " << writerSide;
            std::size_t optional = OptionalTail(type, writerSide);
            for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
                CDdeBytes prefix(bytes.begin(), bytes.begin() + cut);
                RecordPtr partial(CreateDdeRecord(type, readerSide));
                // With no optional tail this is never true, since cut stays below the size, and
                // every shorter prefix must fail. With a tail of 5, just the prefix that ends
                // right before its separator may be read.
                bool expected = cut == bytes.size() - optional;
                EXPECT_EQ(ReadExact(*partial, prefix), expected)
                    << std::hex << type << " side " << writerSide << std::dec << " cut " << cut;
            }
        }
    }
}

// The server side accepts three stray bytes here, so a form without fields does not object to what
// follows.
TEST(DdeRecord, EmptyCommandFormsWriteNothingAndReadAnything) {
    for (int type : {DdeQueryPlaces, DdeEnterRoom, DdeLeaveRoom, DdeBreak1on1, DdeBreakGroup}) {
        RecordPtr command(CreateDdeRecord(type, 1));
        EXPECT_TRUE(Encode(*command).empty());
        RecordPtr server(CreateDdeRecord(type, 0));
        EXPECT_TRUE(ReadExact(*server, Hex("01 02 03")));
    }
}

TEST(DdeRecord, SayCommandTargetIdIsOptional) {
    CDdeSay say(0);
    ASSERT_TRUE(ReadExact(say, Hex("0200 6869 2C 0000 2C 04000000")));
    EXPECT_EQ(say.GetText(), "hi");
    EXPECT_EQ(say.GetTargetKind(), 4);
    EXPECT_EQ(say.GetTargetId(), 0);
    // The single data byte is itself 2C. Its length of 1 marks it as data, and the next 2C is the
    // separator. The id 39300000 is 0x3039, 12345.
    ASSERT_TRUE(ReadExact(say, Hex("0200 6869 2C 0100 2C 2C 04000000 2C 39300000")));
    EXPECT_EQ(say.GetData(), CDdeBytes{','});
    EXPECT_EQ(say.GetTargetId(), 12345);
    // A separator without the id after it fails rather than reading on.
    EXPECT_FALSE(ReadExact(say, Hex("0200 6869 2C 0000 2C 04000000 2C 3930")));
}

// The comma inside "a,b" travels unescaped, as the length before the text says where it ends.
TEST(DdeRecord, SayNotificationCarriesSenderAndTarget) {
    CDdeSay say(12, "Ann", "a,b", CDdeBytes{9}, 2, 0);
    CDdeBytes bytes = Encode(say);
    EXPECT_EQ(bytes, Hex("0C000000 2C 0300 416E6E 2C 0300 612C62 2C 0100 09 2C 02000000 2C 00000000"));
    CDdeSay client(1);
    ASSERT_TRUE(ReadExact(client, bytes));
    EXPECT_EQ(client.GetSenderId(), 12);
    EXPECT_EQ(client.GetSenderName(), "Ann");
    EXPECT_EQ(client.GetText(), "a,b");
}

TEST(DdeRecord, SendCommandFromAGameComponentReachesTheClient) {
    CDdeSend command("t", CDdeBytes{1, 2}, 4, 77, 900);
    CDdeBytes bytes = Encode(command);
    EXPECT_EQ(bytes, Hex("0100 74 2C 0200 0102 2C 04000000 2C 4D000000 2C 84030000"));
    CDdeSend server(0);
    ASSERT_TRUE(ReadExact(server, bytes));
    EXPECT_EQ(server.GetDataType(), 77);
    EXPECT_EQ(server.GetTargetId(), 900);
    // Cuts the separator and the id 84030000 (900). The same record held 900 from the read before,
    // so a read without the id must set it back to 0.
    ASSERT_TRUE(ReadExact(server, CDdeBytes(bytes.begin(), bytes.end() - 5)));
    EXPECT_EQ(server.GetTargetId(), 0);
}

TEST(DdeRecord, StartGroupCommandWithAndWithoutPicture) {
    CDdeStartGroup withPicture(0x102, "tour", 3, CDdeBytes{'G', 'I', 'F'});
    CDdeBytes bytes = Encode(withPicture);
    CDdeStartGroup server(0);
    ASSERT_TRUE(ReadExact(server, bytes));
    EXPECT_EQ(server.GetKind(), 0x102);
    EXPECT_EQ(server.GetName(), "tour");
    EXPECT_EQ(server.GetSize(), 3);
    EXPECT_EQ(server.GetPicture(), (CDdeBytes{'G', 'I', 'F'}));
    // The six bytes cut are the separator, the 16-bit length and the three picture bytes. The
    // picture from the earlier read must not survive.
    ASSERT_TRUE(ReadExact(server, CDdeBytes(bytes.begin(), bytes.end() - 6)));
    EXPECT_TRUE(server.GetPicture().empty());
}

// 2D in place of the comma fails the read, and the record can still be read into afterwards.
TEST(DdeRecord, WrongSeparatorFails) {
    CDdeMove move(0);
    EXPECT_FALSE(ReadExact(move, Hex("01000000 2D 02000000")));
    EXPECT_TRUE(ReadExact(move, Hex("01000000 2C 02000000")));
    EXPECT_EQ(move.GetY(), 2);
}

TEST(DdeRecord, PlaceListsEndWithTheEmptyEntryAndStopAtTheData) {
    std::vector<CDdePlaceEntry> places(2);
    places[0].name = "http://a/", places[0].title = "A", places[0].audience = 5, places[0].people = 2;
    places[1].name = "http://b/", places[1].people = 1;
    CDdeQueryPlaces notice(places);
    CDdeBytes bytes = Encode(notice);
    // Each entry is a counted name, a counted title and two 4-byte numbers: 22 bytes for the
    // first, 21 for the second, then 12 for the empty closing entry, 55 in all.
    EXPECT_EQ(bytes.size(), (2u + 9 + 2 + 1 + 8) + (2u + 9 + 2 + 8) + 12);
    CDdeQueryPlaces client(1);
    ASSERT_TRUE(ReadExact(client, bytes));
    ASSERT_EQ(client.GetPlaces().size(), 2u);
    EXPECT_EQ(client.GetPlaces()[0].title, "A");
    EXPECT_EQ(client.GetPlaces()[1].people, 1);
    // Without the closing entry the list fails instead of running on.
    EXPECT_FALSE(ReadExact(client, CDdeBytes(bytes.begin(), bytes.end() - 12)));
    // A list that already ends with the empty entry gets no second one.
    places.push_back(CDdePlaceEntry());
    CDdeQueryPlaces closed(places);
    EXPECT_EQ(Encode(closed), bytes);
}

// Zero closes the list, so a zero among the ids cannot be sent: {5, 0, 6} arrives as {5, 6}.
// Cutting the last 4 bytes removes the closing zero, and the read fails.
TEST(DdeRecord, GroupMemberIdsEndWithZero) {
    CDdeGroupInfo info(0x103, "g", 8, CDdeBytes{}, {5, 0, 6});
    CDdeBytes bytes = Encode(info);
    CDdeGroupInfo client(1);
    ASSERT_TRUE(ReadExact(client, bytes));
    EXPECT_EQ(client.GetMemberIds(), (std::vector<std::int32_t>{5, 6}));
    EXPECT_FALSE(ReadExact(client, CDdeBytes(bytes.begin(), bytes.end() - 4)));
}

// A slot is five 16-bit values. The one whose fifth is zero is a real slot and the last: 6 7 8 9 0
// is kept, the FFFF after it is ignored, and writing adds no further closing slot. A lone slot
// ending in 5 promises another and fails.
TEST(DdeRecord, GameSlotsEndWithAZeroFifthValue) {
    CDdeGameSlots slots(0);
    ASSERT_TRUE(ReadExact(slots, Hex("0100 0200 0300 0400 0500  0600 0700 0800 0900 0000  FFFF")));
    ASSERT_EQ(slots.GetSlots().size(), 2u);
    EXPECT_EQ(slots.GetSlots()[1].values[3], 9);
    EXPECT_EQ(Encode(slots), Hex("0100 0200 0300 0400 0500  0600 0700 0800 0900 0000"));
    EXPECT_FALSE(ReadExact(slots, Hex("0100 0200 0300 0400 0500")));
}

// A 16-bit length reaches 65535, so a block of 65536 goes out with length 0 and no bytes, keeping
// the record readable. The largest that fits is written whole, after 7 bytes of id, separator and
// length.
TEST(DdeRecord, OverlongTextsAndBlocksAreWrittenEmpty) {
    CDdeBytes face(65536, 7);
    CDdeSetPresenceFace record(1, face);
    EXPECT_EQ(Encode(record), Hex("01000000 2C 0000"));
    CDdeSetPresenceFace exact(1, CDdeBytes(65535, 7));
    EXPECT_EQ(Encode(exact).size(), 7u + 65535);
}

// What the peer sent, 0x10002, is kept apart from the record's own version: writing afterwards
// still gives 0x10000.
TEST(DdeRecord, VersionKeepsThePeersValue) {
    CDdeVersion version;
    ASSERT_TRUE(ReadExact(version, Hex("02000100")));
    EXPECT_EQ(version.GetPeerVersion(), 0x10002);
    EXPECT_EQ(Encode(version), Hex("00000100"));
}

TEST(DdeRecord, IdentityRecordsCarryTheirTexts) {
    CDdeMyInfo info(42, "nick", "Full", "Here", "a@b", CDdeBytes{1});
    CDdeMyInfo client(1);
    ASSERT_TRUE(ReadExact(client, Encode(info)));
    EXPECT_EQ(client.GetMemberId(), 42);
    EXPECT_EQ(client.GetEmail(), "a@b");
    EXPECT_EQ(client.GetFace(), CDdeBytes{1});
    CDdeMyInfo command(1);
    // The command sets four texts and no member id, so the server side reads its id as 0.
    command.SetTexts("n", "f", "l", "e");
    CDdeMyInfo server(0);
    ASSERT_TRUE(ReadExact(server, Encode(command)));
    EXPECT_EQ(server.GetNickname(), "n");
    EXPECT_EQ(server.GetMemberId(), 0);
}

}  // namespace
