/*
 * Checks the message layer in both directions: outgoing builders against byte strings written by
 * hand, and the reader against headers whole and cut short. Builders append to a growing buffer,
 * which Of copies out for comparison. On the wire a message is a big-endian u16 type, for most
 * types one or more header bytes, then the body. The reader takes the header in its constructor,
 * reports success through an int, and leaves its position at the body, so the Get calls must
 * follow the order of writing. The last tests join the halves by reading back what a builder
 * wrote.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TmyOctets.h"
#include "ZuMessage.h"
#include "ZuMessageReader.h"
#include "ZuMessages.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns a copy because callers pass temporaries such as c.build(), whose buffer is gone once the
// full expression ends.
Bytes Of(const TmyNdrOut& out) {
    return Bytes(out.Data(), out.Data() + out.Length());
}

// A record some other class marshals, passed in already written.
TmyNdrOut Record(const Bytes& bytes) {
    // PutBytes writes the bytes bare, with no count in front: Record({0xEE, 0xFF}) appears in the
    // broadcast case as just EE FF. A record therefore has to carry its own inner lengths, as the
    // sign-on case does with 00 01 'a'.
    TmyNdrOut out;
    out.PutBytes(static_cast<std::uint32_t>(bytes.size()), bytes.data());
    return out;
}

struct BuiltMessage {
    const char* name;
    // Whatever a builder returns is converted to ZuMessage here, so the finished bytes must
    // survive in that base type alone.
    std::function<ZuMessage()> build;
    Bytes expected;
};

// Every outgoing type, with the exact payload it must produce. The expected
// bytes are written out by hand from the layouts.
TEST(OutgoingMessages, ExactBytesOfEveryType) {
    // Must be declared before the table and outlive the loop: the [&] lambdas refer to it and run
    // only when build is called. On the wire it becomes a u32 count and the bytes, 00 00 00 02 AA
    // BB, whereas strings take a u16 count, 00 02 'h' 'i'.
    const TmyOctets data(2, "\xAA\xBB", 1);
    // Worked example: the acknowledgement is 00 21 (type 33), header byte 00, then 00 00 03 E8,
    // which is 3 * 256 + 232 = 1000. Optional parts differ by message: broadcast adds a trailing
    // 01 only when its flag is given, while type 19 always writes a presence byte, 00 for a null
    // pointer. The long form of the error message puts code 222 (00 DE) in front by itself, and
    // takes an explicit data length because its data contains NULs.
    const BuiltMessage cases[] = {
        {"hello, new connection", [] { return ZuHelloMessage(0); },
         {0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01, 0x01, 0x00}},
        {"hello, safe connection", [] { return ZuHelloMessage(1); },
         {0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01, 0x01, 0x01}},
        {"hello, resume", [] { return ZuHelloMessage(0x11223344u, 7u); },
         {0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01, 0x05, 0x11, 0x22, 0x33, 0x44, 0x00, 0x00, 0x00, 0x07}},
        {"error code", [] { return ZuErrorMessage(202); }, {0x00, 0x03, 0x00, 0x00, 0xCA}},
        {"protocol error report", [] { return ZuErrorMessage(3, 59, 3, "\x00\x0F\x00", 5); },
         {0x00, 0x03, 0x00, 0x00, 0xDE, 0x03, 0x3B, 0x00, 0x00, 0x00, 0x03, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x00,
          0x05}},
        {"whisper", [&] { return ZuWhisperMessage(0x01020304, "hi", data, 9); },
         {0x00, 0x05, 0x00, 0x01, 0x02, 0x03, 0x04, 0x00, 0x02, 'h', 'i', 0x00, 0x00, 0x00, 0x02, 0xAA, 0xBB, 0x00,
          0x00, 0x00, 0x09}},
        {"broadcast", [] { return ZuBroadcastMessage(5, Record({0xEE, 0xFF})); },
         {0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x05, 0xEE, 0xFF}},
        {"broadcast with flag", [] { return ZuBroadcastMessage(5, Record({0xEE}), true); },
         {0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x05, 0xEE, 0x01}},
        {"query", [] { return ZuQueryMessage(1, 2, 3, "q", true, false); },
         {0x00, 0x0A, 0x00, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0x00, 0x01, 'q', 0x01, 0x00}},
        {"sign-on", [&] { return ZuSignOnMessage(4, Record({0x00, 0x01, 'a', 0x01}), 0x0111, data); },
         {0x00, 0x0B, 0x00, 0x00, 0x04, 0x00, 0x01, 'a', 0x01, 0x01, 0x11, 0x00, 0x00, 0x00, 0x02, 0xAA, 0xBB}},
        {"sign-on body", [] { return ZuSignOnBodyMessage(4, Record({0x77}), 8, 9); },
         {0x00, 0x0D, 0x00, 0x00, 0x04, 0x77, 0, 0, 0, 8, 0, 0, 0, 9}},
        {"sign-off", [] { return ZuSignOffMessage(4, 0x100, 0); },
         {0x00, 0x0E, 0x00, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}},
        {"19 without data", [] { return ZuMessage19(1, 2, nullptr); },
         {0x00, 0x13, 0x00, 0, 0, 0, 1, 0, 0, 0, 2, 0x00}},
        {"19 with data", [&] { return ZuMessage19(1, 2, &data); },
         {0x00, 0x13, 0x00, 0, 0, 0, 1, 0, 0, 0, 2, 0x01, 0, 0, 0, 2, 0xAA, 0xBB}},
        {"21", [] { return ZuMessage21(1, 2, 3, 4, 5, 6); },
         {0x00, 0x15, 0x00, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6}},
        {"23", [] { return ZuMessage23(1, "u", "t"); },
         {0x00, 0x17, 0x00, 0, 0, 0, 1, 0x00, 0x01, 'u', 0x00, 0x01, 't'}},
        {"24", [] { return ZuMessage24(1, 0xFFFFFFFFu); },
         {0x00, 0x18, 0x00, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"place list, ignore bit set", [] { return ZuPlaceListRequest(1, 0, 50, true); },
         {0x00, 0x19, 0x01, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 50, 0x01}},
        {"to member", [&] { return ZuMemberMessage(1, 7, 3, "", data, 0x0A0B0C0D); },
         {0x00, 0x1C, 0x00, 0, 0, 0, 1, 0, 0, 0, 7, 0x00, 0x03, 0x00, 0x00, 0, 0, 0, 2, 0xAA, 0xBB, 0x0A, 0x0B,
          0x0C, 0x0D}},
        {"acknowledgement of 1,000", [] { return ZuAckMessage(1000); },
         {0x00, 0x21, 0x00, 0x00, 0x00, 0x03, 0xE8}},
    };
    for (const BuiltMessage& c : cases)
        EXPECT_EQ(Of(c.build()), c.expected) << c.name;
}

TEST(OutgoingMessages, TypeAndHeaderLength) {
    ZuAckMessage ack(1);
    EXPECT_EQ(ack.Type(), 33);
    // The header length includes the type: two type bytes and one header byte. Types 2 and 4 have
    // no header byte, so theirs is 2 and an empty message is the type alone.
    EXPECT_EQ(ack.HeaderLength(), 3u);
    ZuMessage routed(ZuMsgRouted);
    EXPECT_EQ(routed.HeaderLength(), 2u);
    EXPECT_EQ(Of(routed), (Bytes{0x00, 0x02}));
    ZuMessage four(ZuMsgNoHeader4);
    EXPECT_EQ(Of(four), (Bytes{0x00, 0x04}));
}

TEST(OutgoingMessages, IgnoreBitIsSetAndClearedInPlace) {
    ZuMessage24 message(1, 2);
    // The flag lives in the low bit of the byte after the type, at index 2, and can be changed
    // after the body is written.
    message.SetIgnoreIfNotUnderstood(1);
    EXPECT_EQ(message.Data()[2], 0x01);
    // 3 header bytes and two u32 values make 11: the flag is changed inside the existing byte and
    // nothing is appended.
    EXPECT_EQ(message.Length(), 11u);
    message.SetIgnoreIfNotUnderstood(0);
    EXPECT_EQ(message.Data()[2], 0x00);

    // Types without a header byte have nothing to set: the body stays.
    ZuMessage routed(ZuMsgRouted);
    // This body byte sits at index 2, where other types keep the flag. Setting the bit without
    // looking at the type would turn 0x42 into 0x43.
    routed.PutU8(0x42);
    routed.SetIgnoreIfNotUnderstood(1);
    EXPECT_EQ(Of(routed), (Bytes{0x00, 0x02, 0x42}));
}

TEST(OutgoingMessages, RoutingPrefixOnlyForOtherSessions) {
    ZuAckMessage message(1);
    std::uint8_t prefix[ZuMessage::PrefixLength] = {};
    // The return value is the number of prefix bytes to send. With no target session it is 0, and
    // the message goes out unwrapped.
    EXPECT_EQ(message.WritePrefix(prefix), 0);
    message.SetTargetSession(0x01020304);
    // Two bytes of type 2 (routed) and four of session number, so the prefix is itself the start
    // of a routed message.
    EXPECT_EQ(message.WritePrefix(prefix), 6);
    EXPECT_EQ(Bytes(prefix, prefix + 6), (Bytes{0x00, 0x02, 0x01, 0x02, 0x03, 0x04}));
}

struct ObjectRequestCase {
    const char* name;
    std::uint16_t code;
    // Runs after the constructor has written the head, so it appends arguments only;
    // expectedArguments likewise starts after the code.
    std::function<void(ZuObjectRequest&)> arguments;
    Bytes expectedArguments;
};

// The object request's fixed head is u16 binding 0, u32 target, u16 code;
// the arguments follow as each code lays them out.
TEST(ObjectRequests, HeadAndArgumentsOfEachCode) {
    const TmyOctets data(1, "\x5A", 1);
    const Bytes key = {0x02, 0x00, 0x10, 0x00, 0x20};  // a pair key, as its record writes it
    const ObjectRequestCase cases[] = {
        {"0 enter place", 0,
         [&](ZuObjectRequest& r) {
             r.PutU16(2);
             r.PutString("p");
             r.PutBool(1);
             // Goes in raw like any ready-made record: the expected bytes show 02 00 10 00 20 with
             // no count before them.
             r.PutBytes(static_cast<std::uint32_t>(key.size()), key.data());
             r.PutU8(1);
             r.PutString("u");
         },
         {0, 2, 0, 1, 'p', 1, 0x02, 0x00, 0x10, 0x00, 0x20, 1, 0, 1, 'u'}},
        {"6 move", 6,
         [&](ZuObjectRequest& r) {
             r.PutU32(0x400);
             r.PutBytes(static_cast<std::uint32_t>(key.size()), key.data());
             r.PutU16(3);
             r.PutBool(0);
         },
         {0, 0, 4, 0, 0x02, 0x00, 0x10, 0x00, 0x20, 0, 3, 0}},
        {"7 move with value", 7, [](ZuObjectRequest& r) { r.PutU32(9); r.PutU16(1); r.PutU16(3); },
         {0, 0, 0, 9, 0, 1, 0, 3}},
        {"8 plain move", 8, [](ZuObjectRequest& r) { r.PutU32(9); r.PutU16(3); }, {0, 0, 0, 9, 0, 3}},
        {"15 activity in", 15, [](ZuObjectRequest& r) { r.PutU32(0x12345678); }, {0x12, 0x34, 0x56, 0x78}},
        {"16 activity over", 16, [](ZuObjectRequest&) {}, {}},
        {"17 data", 17,
         [&](ZuObjectRequest& r) {
             r.PutU32(5);
             r.PutU16(5);
             r.PutString("hey");
             r.PutOctets(data);
         },
         {0, 0, 0, 5, 0, 5, 0, 3, 'h', 'e', 'y', 0, 0, 0, 1, 0x5A}},
        {"18 attention", 18, [](ZuObjectRequest& r) { r.PutU32(77); }, {0, 0, 0, 77}},
        {"20 remove attribute", 20, [](ZuObjectRequest& r) { r.PutU16(21); }, {0, 21}},
        {"21 body data", 21, [](ZuObjectRequest& r) { r.PutU16(33); }, {0, 33}},
        {"22 set data", 22,
         [&](ZuObjectRequest& r) {
             r.PutU8(1);
             r.PutBool(1);
             r.PutOctets(data);
         },
         {1, 1, 0, 0, 0, 1, 0x5A}},
        {"23 texts", 23,
         [](ZuObjectRequest& r) {
             r.PutString("a");
             // An empty string still writes its u16 count, 00 00. Without it the reader would take
             // the third text for the second.
             r.PutString("");
             r.PutString("c");
         },
         {0, 1, 'a', 0, 0, 0, 1, 'c'}},
        {"26 to open area", 26, [](ZuObjectRequest& r) { r.PutU32(0x401); }, {0, 0, 4, 1}},
    };
    for (const ObjectRequestCase& c : cases) {
        // The target's four bytes all differ, so a wrong byte order cannot pass unnoticed.
        ZuObjectRequest request(0xA0B0C0D0, c.code);
        c.arguments(request);
        // The head is 11 bytes: type 15, header byte, binding 0, target, code. The casts are
        // required, since the shift yields an int and a braced list of bytes refuses narrowing.
        Bytes expected = {0x00, 0x0F, 0x00, 0x00, 0x00, 0xA0, 0xB0, 0xC0, 0xD0,
                          static_cast<std::uint8_t>(c.code >> 8), static_cast<std::uint8_t>(c.code)};
        expected.insert(expected.end(), c.expectedArguments.begin(), c.expectedArguments.end());
        EXPECT_EQ(Of(request), expected) << c.name;
    }
}

TEST(ObjectRequests, BindingNumberAndAnswerOverwriteOnlyTheLeadingNumber) {
    ZuObjectRequest request(1, 18);
    request.PutU32(2);
    // Replaces the two bytes at index 3 and 4, right after the header. The argument written before
    // this call must stay where it is.
    request.SetBindingNumber(0x0102);
    EXPECT_EQ(Of(request), (Bytes{0x00, 0x0F, 0x00, 0x01, 0x02, 0, 0, 0, 1, 0, 18, 0, 0, 0, 2}));
    EXPECT_FALSE(request.IsReply());

    // A received request with a two-byte header is answered in place.
    const Bytes received = {0x00, 0x0F, 0x81, 0x00, 0x00, 0x07, 0, 0, 0, 1, 0, 21, 0, 33};
    int ok = 0;
    // Header byte 0x81 has its high bit set, meaning another header byte follows, so the binding
    // number starts at index 4 here and not at 3.
    ZuMessageReader reader(static_cast<std::uint32_t>(received.size()), received.data(), &ok);
    ASSERT_EQ(ok, 1);
    ZuObjectRequest answer(reader);
    // 302 is 0x012E, so 00 07 becomes 01 2E. The place has to come from the header length: a fixed
    // index of 3 would overwrite the second header byte. Target, code and argument go back
    // unchanged.
    answer.Answer(302);
    EXPECT_TRUE(answer.IsReply());
    EXPECT_EQ(answer.HeaderLength(), 4u);
    EXPECT_EQ(Of(answer), (Bytes{0x00, 0x0F, 0x81, 0x00, 0x01, 0x2E, 0, 0, 0, 1, 0, 21, 0, 33}));
}

// ---- reading headers ----------------------------------------------------

struct HeaderCase {
    const char* name;
    Bytes payload;
    // When this is 0 the loop stops after checking it, so the type and lengths listed for
    // unreadable payloads are not compared.
    int ok;
    std::uint16_t type;
    std::uint32_t headerLength;
    int ignore;
};

TEST(MessageReader, ReadsHeadersOrReportsThemUnreadable) {
    // The high bit of a header byte promises one more. 81 00 ends after two, giving length 2 + 2 =
    // 4, with the ignore bit taken from the first; 80 80 promises a third byte that is not there,
    // so the header is unreadable.
    const HeaderCase cases[] = {
        {"empty", {}, 0, 0, 0, 0},
        {"one byte", {0x00}, 0, 0, 0, 0},
        {"type only", {0x00, 0x05}, 0, 5, 0, 0},
        {"plain header", {0x00, 0x21, 0x00, 0x00, 0x00, 0x03, 0xE8}, 1, 33, 3, 0},
        {"ignore bit", {0x00, 0x19, 0x01, 0xAB}, 1, 25, 3, 1},
        {"two header bytes", {0x00, 0x05, 0x81, 0x00, 0xCC}, 1, 5, 4, 1},
        {"header runs out", {0x00, 0x05, 0x80, 0x80}, 0, 5, 0, 0},
        {"routed, no header byte", {0x00, 0x02, 0x00, 0x00, 0x00, 0x07}, 1, 2, 2, 0},
        {"type 4, no header byte", {0x00, 0x04}, 1, 4, 2, 0},
        {"header without body", {0x00, 0x10, 0x00}, 1, 16, 3, 0},
    };
    for (const HeaderCase& c : cases) {
        // Starts at -1, neither result, so a constructor that forgot to set it would fail the
        // check in each case.
        int ok = -1;
        ZuMessageReader reader(static_cast<std::uint32_t>(c.payload.size()), c.payload.data(), &ok);
        EXPECT_EQ(ok, c.ok) << c.name;
        if (!ok)
            continue;
        EXPECT_EQ(reader.Type(), c.type) << c.name;
        EXPECT_EQ(reader.HeaderLength(), c.headerLength) << c.name;
        EXPECT_EQ(reader.Offset(), c.headerLength) << c.name << ": the body starts after the header";
        EXPECT_EQ(reader.IgnoreIfNotUnderstood(), c.ignore) << c.name;
    }
}

TEST(MessageReader, RoutedFrameCarriesAnInnerMessage) {
    ZuAckMessage inner(1000);
    inner.SetTargetSession(7);
    std::uint8_t prefix[ZuMessage::PrefixLength];
    ASSERT_EQ(inner.WritePrefix(prefix), 6);
    Bytes frame(prefix, prefix + 6);
    // The message follows the prefix unchanged, its own type and header included: 6 + 7 = 13
    // bytes.
    frame.insert(frame.end(), inner.Data(), inner.Data() + inner.Length());

    int ok = 0;
    ZuMessageReader outer(static_cast<std::uint32_t>(frame.size()), frame.data(), &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(outer.Type(), 2);
    std::uint32_t session = 0;
    // This read also moves the position past the session number, leaving Cursor and Remaining on
    // exactly the 7 bytes of the inner message. It must come before the inner reader is made.
    ASSERT_EQ(outer.GetU32(&session), 1);
    EXPECT_EQ(session, 7u);
    ZuMessageReader message(outer.Remaining(), outer.Cursor(), &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(message.Type(), 33);
    std::uint32_t count = 0;
    ASSERT_EQ(message.GetU32(&count), 1);
    EXPECT_EQ(count, 1000u);
}

TEST(MessageReader, CopiesKeepTypeHeaderAndPosition) {
    const Bytes payload = {0x00, 0x18, 0x00, 0, 0, 0, 1, 0, 0, 0, 2};
    int ok = 0;
    ZuMessageReader reader(static_cast<std::uint32_t>(payload.size()), payload.data(), &ok);
    std::uint32_t value = 0;
    // Moves off the start of the body, so the copy is taken from the middle. A copy that began
    // again at the body would read 1 below, not 2.
    reader.GetU32(&value);
    ZuMessageReader copy(reader);
    EXPECT_EQ(copy.Type(), 24);
    EXPECT_EQ(copy.HeaderLength(), 3u);
    ASSERT_EQ(copy.GetU32(&value), 1);
    EXPECT_EQ(value, 2u);
}

TEST(MessageReader, WhatTheBuildersWriteReadsBack) {
    const TmyOctets data(3, "xyz", 1);
    ZuMemberMessage sent(11, 12, 3, "text", data, 13);
    int ok = 0;
    ZuMessageReader reader(sent.Length(), sent.Data(), &ok);
    ASSERT_EQ(ok, 1);
    std::uint32_t sender = 0, number = 0, member = 0;
    int kind = 0;
    std::string text;
    TmyOctets bytes;
    // Nothing on the wire names the fields, so the reads repeat the builder's order. Each is an
    // ASSERT because after one failed read the later ones would start at the wrong place.
    ASSERT_EQ(reader.GetU32(&sender), 1);
    ASSERT_EQ(reader.GetU32(&number), 1);
    ASSERT_EQ(reader.GetU16(&kind), 1);
    ASSERT_EQ(reader.GetString(&text), 1);
    // Reads the u32 count and then that many bytes, the counterpart of PutOctets.
    ASSERT_EQ(bytes.Read(reader, 1), 1);
    ASSERT_EQ(reader.GetU32(&member), 1);
    EXPECT_EQ(sender, 11u);
    EXPECT_EQ(number, 12u);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(text, "text");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Length()), "xyz");
    EXPECT_EQ(member, 13u);
    // The message is 3 + 4 + 4 + 2 + 6 + 7 + 4 = 30 bytes. Zero left over shows the builder wrote
    // no field that the reads above do not account for.
    EXPECT_EQ(reader.Remaining(), 0u);
}

}  // namespace
