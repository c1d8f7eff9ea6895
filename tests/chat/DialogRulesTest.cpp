// The window-free rules of the small dialogs, Locate and the tips: the
// value a moderation command sends, the duration edit's number, Locate's
// location text and the addresses Go to Place follows, and the tips' saved
// state text and order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LocateRules.h"
#include "ModerationValue.h"
#include "TipState.h"
#include "TmyNdr.h"
#include "ZuObjectRecord.h"

namespace {

// The rows also fix which rule wins. communityOne gives 0 for each kind tried, even for
// kZuForeverMinutes with subtype 274. Otherwise gag and avatar are cut to 24 for subtypes 273 and
// 16, while 272 and 274 let the minutes through. Eject is not cut: 120 stays 120 under 273.
TEST(ModerationValue, CapsGagAndBanAtTwentyFourUnlessTheModeratorMayExceed) {
    struct Case {
        int kind;
        std::uint32_t minutes;
        bool communityOne;
        std::uint32_t subtype;
        std::uint32_t sent;
    } cases[] = {
        {ZuModerationGag, 25, false, 273, 24},
        {ZuModerationAvatar, 30, false, 273, 24},
        {ZuModerationGag, 24, false, 273, 24},
        {ZuModerationGag, 0, false, 273, 0},
        // 71582789 × 60 wraps to 44 in 32 bits: the seconds slipped under
        // the cap; the minutes do not.
        {ZuModerationGag, 71582789, false, 273, 24},
        {ZuModerationAvatar, 71582789, false, 16, 24},
        {ZuModerationGag, 25, false, 272, 25},
        {ZuModerationAvatar, 71582789, false, 274, 71582789},
        {ZuModerationEject, kZuForeverMinutes, false, 272, kZuForeverMinutes},
        {ZuModerationEject, 120, false, 273, 120},
        {ZuModerationGag, 60, true, 273, 0},
        {ZuModerationEject, 60, true, 272, 0},
        {ZuModerationAvatar, kZuForeverMinutes, true, 274, 0},
    };
    // The inputs are printed on failure, since the loop would otherwise not say which row broke.
    for (const Case& c : cases)
        EXPECT_EQ(ZuModerationValue(c.kind, c.minutes, c.communityOne, c.subtype), c.sent)
            << c.kind << " " << c.minutes << " " << c.communityOne << " " << c.subtype;
}

// Blanks are accepted around the number but not inside it, and a sign is refused even when it is a
// plus. 4294967295 is the largest value that fits; one more must be refused, not wrapped to 0.
TEST(ModerationValue, DurationTextIsAnUnsigned32BitNumber) {
    struct Case {
        const char* text;
        bool ok;
        std::uint32_t minutes;
    } cases[] = {
        {"0", true, 0},         {" 45 ", true, 45},     {"4294967295", true, 4294967295u},
        {"", false, 0},         {"   ", false, 0},      {"4294967296", false, 0},
        {"-5", false, 0},       {"12a", false, 0},      {"1 2", false, 0},
        {"+3", false, 0},
    };
    for (const Case& c : cases) {
        // No row expects 77, so a parse that reports success without writing the number is caught.
        std::uint32_t minutes = 77;
        EXPECT_EQ(ZuParseDurationMinutes(c.text, &minutes), c.ok) << c.text;
        // After a refusal the number is not looked at, so callers can't rely on this test for what
        // it then holds.
        if (c.ok) {
            EXPECT_EQ(minutes, c.minutes) << c.text;
        }
    }
}

// Each text is parsed and formatted again, so a row shows what survives. Parts before the bad one
// are kept and everything after it is dropped, even if well formed: in "1,Y3;7,Y1;2,Y16;" the last
// part is valid but is lost with type 7. The index may reach 21, and a number too long for an
// integer ends the text like any other bad part.
TEST(TipState, ParsingStopsAtTheFirstBadPart) {
    struct Case {
        const char* text;
        const char* readBack;
    } cases[] = {
        {"1,Y3;", "1,Y3;"},
        {"1,Y3;2,N17;5,Y21;", "1,Y3;2,N17;5,Y21;"},
        {"1,Y3;7,Y1;2,Y16;", "1,Y3;"},   // type 7 ends the text
        {"1,Y3;2,Y22;3,Y18;", "1,Y3;"},  // index 22 too
        {"1,Y3;2,Y-1;", "1,Y3;"},
        {"1,Y3;2Y16;3,Y18;", "1,Y3;"},   // no comma
        {"1,Y;2,Y16;", ""},              // one character after the comma
        {"1,X4;", "1,N4;"},              // anything but Y is not wanted
        {"0,Y0;4,N0;", "0,Y0;4,N0;"},
        {"1,Y3;2,Y16", "1,Y3;"},         // after the last ';' nothing is read
        {"", ""},
        {";", ""},
        {"99999999999999999999,Y3;", ""},
        {"1,Y99999999999999999999;", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ZuFormatTipState(ZuParseTipState(c.text)), c.readBack) << c.text;
}

// Rows 0 to 15 belong to type 1, 16 and 17 to type 2, 18 and 19 to type 3, 20 and 21 to type 5. A
// last row of -1 starts at the type's first row, and the last one leads back there: 17 gives 16
// for type 2. A row of another type also starts over, as 21 does for type 1. Types 0 and 4 have no
// rows and give -1.
TEST(TipState, NextRowsGoRoundEachType) {
    struct Case {
        int type, last, next;
    } cases[] = {
        {1, -1, 0}, {1, 0, 1},  {1, 15, 0},  {1, 21, 0},  {2, -1, 16}, {2, 16, 17}, {2, 17, 16},
        {3, 19, 18}, {5, 20, 21}, {5, 21, 20}, {0, -1, -1}, {4, 3, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ZuNextTipRow(c.type, c.last), c.next) << c.type << " " << c.last;
    // Samples from the row table, among them the first rows of types 2 and 5; a row inserted or
    // moved would shift these ids.
    EXPECT_EQ(ZuTipRow(4).textId, 287u);
    EXPECT_EQ(ZuTipRow(5).pictureId, 451u);
    EXPECT_EQ(ZuTipRow(16).pictureId, 452u);
    EXPECT_EQ(ZuTipRow(20).labelId, 312u);
}

// A location record as the server sends it.
std::unique_ptr<ZuLocationRecord> Located(const std::string& url, const std::string& title, std::uint16_t placeType,
                                          std::uint8_t instance, const std::string& group, std::uint16_t groupType) {
    // The fields go out in the order the record's constructor reads them. Nothing in the data
    // names a field, so one left out or swapped would make the following ones be misread. Only the
    // parameters vary; the member and address fields are fixed.
    TmyNdrOut out;
    out.PutU32(1001, 1);
    out.PutU16(0x100, 1);
    out.PutBool(0);
    out.PutString("amy");
    out.PutU8(2);
    out.PutString("Amy A");
    out.PutString("");
    out.PutString("");
    const unsigned char address[4] = {127, 0, 0, 1};
    out.PutBytes(4, address);
    out.PutString(url);
    out.PutString(title);
    out.PutU16(placeType, 1);
    // The instance byte is present only when both bits of 0x840 are set: 0x842 has them and gets
    // the byte, 0x802 lacks 0x40 and doesn't. Writing it regardless would shift the fields after
    // it.
    if ((placeType & 0x840) == 0x840) out.PutU8(instance);
    out.PutU32(50000, 1);
    out.PutString(group);
    out.PutU16(groupType, 1);
    out.PutBool(1);
    out.PutU16(0, 1);
    TmyNdrIn in(out.Length(), out.Data());
    bool ok = false;
    std::unique_ptr<ZuLocationRecord> record(new ZuLocationRecord(in, &ok));
    // A fatal ASSERT can't be used in a function that returns a value, so a record that failed to
    // parse is reported here and still returned.
    EXPECT_TRUE(ok) << url;
    return record;
}

// The rows fix an order of choice. A title replaces the address; with neither, 0x822 gives the
// private room text and 0x802 the lobby text. A group of type 519 is added after " : ". An
// instance number is added only above 1, so 3 shows and 1 doesn't, and a group takes its place
// when both are there.
TEST(LocateRules, TheLocationColumn) {
    struct Case {
        const char* url;
        const char* title;
        std::uint16_t placeType;
        std::uint8_t instance;
        const char* group;
        std::uint16_t groupType;
        const char* text;
    } cases[] = {
        {"http://a.example/", "", 0x802, 0, "", 0x400, "http://a.example/"},
        {"http://a.example/", "A Page", 0x802, 0, "", 0x400, "A Page"},
        {"", "", 0x822, 0, "", 0x400, "Private Room"},
        {"", "", 0x802, 0, "", 0x400, "Community lobby"},
        {"http://hall.example/", "", 0x801, 0, "Row1", 519, "http://hall.example/ : Row1"},
        {"http://n.example/", "", 0x842, 3, "", 0x400, "http://n.example/ 3"},
        {"http://n.example/", "", 0x842, 1, "", 0x400, "http://n.example/"},
        {"http://n.example/", "", 0x842, 3, "Row2", 519, "http://n.example/ : Row2"},
    };
    for (const Case& c : cases) {
        auto record = Located(c.url, c.title, c.placeType, c.instance, c.group, c.groupType);
        EXPECT_EQ(ZuLocateLocationText(*record, "Private Room", "Community lobby"), c.text) << c.url << c.title;
    }
}

TEST(LocateRules, GoToPlaceFollowsOnlyWebAddresses) {
    struct Case {
        const char* location;
        const char* target;
        bool followed;
    } cases[] = {
        {"http://a.example/", "http://a.example/", true},
        {"HTTPS://a.example/x", "HTTPS://a.example/x", true},
        {"a.example/page", "http://a.example/page", true},
        {"file:///c:/windows/win.ini", "file:///c:/windows/win.ini", false},
        {"zus://127.0.0.1/x", "zus://127.0.0.1/x", false},
        {"zumsg://amy", "zumsg://amy", false},
        {"ftp://a.example/", "ftp://a.example/", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        const std::string target = ZuLocateWithScheme(c.location);
        EXPECT_EQ(target, c.target);
        EXPECT_EQ(ZuLocateIsWebAddress(target), c.followed) << c.location;
    }
}

}  // namespace
