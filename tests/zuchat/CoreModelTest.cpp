// The typed payload, the pane layout, the community settings from the hello
// reply, message texts and the built-in pages.
#include <gtest/gtest.h>

#include <cstdarg>

#include "BuiltinPages.h"
#include "CommunityConfig.h"
#include "LayoutInfo.h"
#include "MessageText.h"
#include "TempFolder.h"
#include "TypedData.h"
#include "ZuAttributeList.h"
#include "ZuNamedAttribute.h"

namespace {

// The length is passed explicitly, so zero bytes inside the payload survive into the string and
// take part in the comparison.
std::string Bytes(const TmyOctets& o) { return std::string((const char*)o.Data(), o.Length()); }

TEST(TypedData, ShortTexts) {
    // Kind, sub-kind and a length byte precede the characters, so 127 characters make 130 bytes
    // and the byte at index 2 is 0x7F.
    std::unique_ptr<CTypedData> t127(CTypedData::MakeText(std::string(127, 'a')));
    ASSERT_TRUE(t127);
    EXPECT_EQ(t127->Length(), 130u);
    EXPECT_EQ(t127->Data()[2], 0x7F);
    std::string text;
    EXPECT_TRUE(t127->GetText(&text));
    EXPECT_EQ(text, std::string(127, 'a'));

    // The two directions differ here: MakeText builds a 200-character text with 0xC8 as its length
    // byte, but GetText refuses to read it back.
    std::unique_ptr<CTypedData> t200(CTypedData::MakeText(std::string(200, 'b')));
    ASSERT_TRUE(t200);
    EXPECT_EQ(t200->Length(), 203u);
    EXPECT_EQ(t200->Data()[2], 0xC8);
    EXPECT_FALSE(t200->GetText(&text));

    // Empty and 255-character texts yield null, while 254 is still built. Only that last result is
    // wrapped in a unique_ptr, because the caller owns what MakeText returns.
    EXPECT_EQ(CTypedData::MakeText(""), nullptr);
    EXPECT_EQ(CTypedData::MakeText(std::string(255, 'c')), nullptr);
    EXPECT_NE(std::unique_ptr<CTypedData>(CTypedData::MakeText(std::string(254, 'c'))), nullptr);

    struct Case {
        std::string bytes;
        bool ok;
    } cases[] = {
        {std::string("\x01\x01\x02hi", 5), false},  // sub-kind 1
        {std::string("\x01\x00\x00hi", 5), false},  // length 0
        {std::string("\x01\x00\x03hi", 5), false},  // longer than what follows
        {std::string("\x01\x00\x02hi", 5), true},
        {std::string("\x01\x00", 2), false},
        {std::string("\x02\x00\x02hi", 5), false},
    };
    for (const Case& c : cases) {
        // The first two bytes go in as kind and sub-kind and the rest as the body, so each case
        // needs at least two bytes; the two-byte case has an empty body.
        CTypedData d(c.bytes[0], c.bytes[1], (std::uint32_t)c.bytes.size() - 2, c.bytes.data() + 2);
        EXPECT_EQ(d.GetText(&text), c.ok);
    }
    CTypedData request(CTypedData::KindProfileRequest, 0, 0, nullptr);
    EXPECT_EQ(Bytes(request), std::string("\x02\x00", 2));
    CTypedData empty;
    EXPECT_EQ(empty.GetKind(), 0);
    EXPECT_EQ(empty.GetSubKind(), 0);
}

TEST(TypedData, ProfileTexts) {
    // Each text ends with a zero byte, so four empty ones after the kind and sub-kind give six
    // bytes.
    std::unique_ptr<CTypedData> none(CTypedData::MakeProfile("", "", "", ""));
    EXPECT_EQ(Bytes(*none), std::string("\x03\x00\x00\x00\x00\x00", 6));
    // Filled beforehand, so the check fails if GetProfile leaves an output untouched when its text
    // is empty.
    std::string a = "x", b = "x", c = "x", d = "x";
    none->GetProfile(&a, &b, &c, &d);
    EXPECT_EQ(a + b + c + d, "");

    std::unique_ptr<CTypedData> full(CTypedData::MakeProfile("f", "chess", "pilot", "hi there"));
    full->GetProfile(&a, &b, &c, &d);
    EXPECT_EQ(a, "f");
    EXPECT_EQ(b, "chess");
    EXPECT_EQ(c, "pilot");
    EXPECT_EQ(d, "hi there");

    // Texts are read within the payload only.
    std::string cut("\x03\x00one\0tw", 8);
    // The body is six bytes: "one", its zero, then "tw" without one. The payload's end closes the
    // second text, and the third must come back empty although c still holds "pilot".
    CTypedData partial(3, 0, (std::uint32_t)cut.size() - 2, cut.data() + 2);
    partial.GetProfile(&a, &b, &c, &d);
    EXPECT_EQ(a, "one");
    EXPECT_EQ(b, "tw");
    EXPECT_EQ(c, "");
    // Of 3000 characters 1023 come back, and the part cut off must not spill into the second text,
    // which is still "b".
    std::string longText(3000, 'z');
    std::unique_ptr<CTypedData> big(CTypedData::MakeProfile(longText, "b", "", ""));
    big->GetProfile(&a, &b, &c, &d);
    EXPECT_EQ(a.size(), 1023u);
    EXPECT_EQ(b, "b");
}

TEST(LayoutInfo, ParsesFormatsAndComputesSplitterSizes) {
    CLayoutInfo layout;
    EXPECT_FALSE(layout.Parse("50,60,120"));
    EXPECT_EQ(layout.m_hasLayout, 0);
    EXPECT_EQ(layout.Compute(0, 900, 600, {}).column0, 900 * 75 / 100 - 25);  // defaults

    ASSERT_TRUE(layout.Parse("50,60,120,20"));
    EXPECT_EQ(layout.Format(), "50,60,120,20");
    CLayoutSizes bars;
    bars.barsHeight = 100;
    // The left part is 50% of 900, and column0 is 25 less. The bars leave 500 of the height, split
    // 60% to row0 and the remainder to row1.
    CLayoutResult r = layout.Compute(0, 900, 600, bars);
    EXPECT_EQ(r.leftWidth, 450);
    EXPECT_EQ(r.column0, 425);
    EXPECT_EQ(r.column1, 450);
    EXPECT_EQ(r.row0, 300);
    EXPECT_EQ(r.row1, 200);
    // Half of 200 would be 100, but the left part is capped at the width less 165, giving 35. Mode
    // 1 below takes that cap in full: 900 - 165 = 735.
    EXPECT_EQ(layout.Compute(0, 200, 600, bars).leftWidth, 35);
    r = layout.Compute(2, 900, 600, bars);
    EXPECT_EQ(r.row0, 500 - 120 - 7);
    r = layout.Compute(1, 900, 600, bars);
    EXPECT_EQ(r.leftWidth, 735);
    EXPECT_EQ(r.row0, 500);
    // A width of 100 is below 165, so no column sizes are set.
    EXPECT_FALSE(layout.Compute(0, 100, 600, bars).columnsSet);
}

TEST(CommunityConfig, TakesTheKnownAttributesOfTheHelloReply) {
    ZuAttributeList list;
    list.Merge(ZuNamedAttribute(1000, "First Name"));
    list.Merge(ZuNamedAttribute(1002, "http://dir/1"));
    list.Merge(ZuNamedAttribute(1009, "http://signon/"));
    list.Merge(ZuNamedAttribute(1013, "Foo,bar,,BAZ"));
    list.Merge(ZuNamedAttribute(1003, "ignored"));
    ZuNamedAttribute realName(1019, "");
    realName.SetNumber(ZuNamedAttribute::U32, 1);
    list.Merge(realName);
    ZuNamedAttribute mode(1022, "");
    // Only the low part of the number counts: 0x10002 must come out as start mode 2.
    mode.SetNumber(ZuNamedAttribute::U32, 0x10002);
    list.Merge(mode);
    CCommunityConfig config;
    config.Apply(list);
    EXPECT_EQ(config.communityName, "First Name");
    EXPECT_EQ(config.directoryPage1, "http://dir/1");
    EXPECT_EQ(config.currentDirectoryPage, "http://dir/1");
    EXPECT_EQ(config.signOnPage, "http://signon/");
    EXPECT_TRUE(config.hasWordFilter);
    // The list as sent: the application's word filter reads it.
    EXPECT_EQ(config.filterWordList, "Foo,bar,,BAZ");
    EXPECT_EQ(config.realNameMode, 1);
    EXPECT_EQ(config.startMode, 2);

    // An empty list replaces the words too.
    ZuAttributeList empty;
    empty.Merge(ZuNamedAttribute(1013, ""));
    config.Apply(empty);
    EXPECT_TRUE(config.hasWordFilter);
    EXPECT_EQ(config.filterWordList, "");
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // FormatMessageText takes a va_list, so this wrapper lets the tests pass plain arguments; the
    // text is complete before va_end.
    std::string text = FormatMessageText(format, args);
    va_end(args);
    return text;
}

TEST(MessageText, PrefixSeparatorOnlyAfterALongPrefix) {
    EXPECT_EQ(BuildMessageFormat(" ", "User %s not found."), " User %s not found.");
    EXPECT_EQ(BuildMessageFormat("ab", "x"), "abx");
    EXPECT_EQ(BuildMessageFormat("Preferences", "Bad"), "Preferences: Bad");
    EXPECT_EQ(BuildMessageFormat("", "%s not found."), "%s not found.");
    EXPECT_EQ(Format("%s not found.", "zures.dll"), "zures.dll not found.");
    std::string huge(5000, 'q');
    // The full text would be 5001 characters; 1026 remain, so the closing "!" is lost.
    EXPECT_EQ(Format("%s!", huge.c_str()).size(), 3u + 1024u - 1u);  // cut, never overrun
}

TEST(BuiltinPages, WrittenOnlyWhenOneIsMissing) {
    std::string w = TestTempFile("welcome"), b = TestTempFile("blank"), e = TestTempFile("error");
    EXPECT_TRUE(WriteBuiltinPages(w, b, e));
    EXPECT_NE(ReadText(w).find("Welcome to Zu Chat    </TITLE>"), std::string::npos);
    EXPECT_NE(ReadText(e).find("The requested URL could not be retrieved"), std::string::npos);
    WriteText(b, "mine");
    EXPECT_FALSE(WriteBuiltinPages(w, b, e));
    EXPECT_EQ(ReadText(b), "mine");
    // One missing page causes all three to be written again, so the changed blank page loses
    // "mine" as well.
    std::remove(e.c_str());
    EXPECT_TRUE(WriteBuiltinPages(w, b, e));
    EXPECT_NE(ReadText(b), "mine");
    // The checks above are EXPECTs, which continue after a failure, so a failed check still
    // reaches this cleanup.
    for (const std::string& p : {w, b, e}) std::remove(p.c_str());
}

}  // namespace
