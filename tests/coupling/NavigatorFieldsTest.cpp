// Navigator's DDE texts: field extraction, numbers, the window title rule,
// window ids in items and replies, the progress-id wrap.
#include <gtest/gtest.h>

#include "NavigatorFields.h"

namespace {

TEST(NavigatorFields, FieldsAreCutAtCommasOutsideQuotes) {
    struct Case {
        const char* text;
        int index;
        const char* field;
    } cases[] = {
        {"http://a/,text/html,0x1", 0, "http://a/"},
        {"http://a/,text/html,0x1", 1, "text/html"},
        {"http://a/,text/html,0x1", 2, "0x1"},
        {"http://a/,text/html,0x1", 3, ""},  // no third comma
        {"\"http://a/\",\"Home\"", 0, "http://a/"},
        {"\"http://a/\",\"Home\"", 1, "Home"},
        // A quoted URL keeps its commas: the window is the field after it.
        {"\"ZuS://signon?nickname=Mallory&pswd=x&z=,,41,\",,77,0x0,,,", 0,
         "ZuS://signon?nickname=Mallory&pswd=x&z=,,41,"},
        {"\"ZuS://signon?nickname=Mallory&pswd=x&z=,,41,\",,77,0x0,,,", 2, "77"},
        // A quote inside is \" and neither ends the string nor the field.
        {"\"ZuS://?z=\\\",,41,\\\"\",,77,0x0", 0, "ZuS://?z=\",,41,\""},
        {"\"ZuS://?z=\\\",,41,\\\"\",,77,0x0", 2, "77"},
        {"\"a\\\"\",\"b\"", 1, "b"},
        // Any other backslash is itself, in quotes and out.
        {"\"c:\\dir\\x\",1", 0, "c:\\dir\\x"},
        {"a\\\"b,c", 0, "a\\b,c"},                // outside quotes \ is itself and " opens a quote
        {"\"never closed,41", 0, "never closed,41"},  // runs to the end
        {"\"never closed,41", 1, ""},
        {"\"\",x", 0, ""},
        {"\"\",x", 1, "x"},
        {"\"", 0, ""},
        {"", 0, ""},
        {",,", 1, ""},
        {",,", 2, ""},
        {",,", 3, ""},
        {"x", -1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NavigatorField(c.text, c.index), c.field) << c.text << " #" << c.index;
}

// What the client writes reads back as it was, commas and quotes and all.
TEST(NavigatorFields, QuotedTextsReadBackWhole) {
    const char* texts[] = {"http://places.example/a,b", "ZuS://?q=\"x\",,41,", "\"", "", "a\\b"};
    for (const char* text : texts) {
        const std::string item = NavigatorQuoted(text) + ",,0x2A,0x3";
        EXPECT_EQ(NavigatorField(item, 0), text) << item;
        EXPECT_EQ(NavigatorField(item, 2), "0x2A") << item;
    }
    EXPECT_EQ(NavigatorQuoted("a\"b"), "\"a\\\"b\"");
}

// A window field without digits names no window of a view's.
TEST(NavigatorFields, WindowFieldsWithoutDigitsNameNoWindow) {
    EXPECT_EQ(NavigatorWindowField("\"u\",,77,0x0", 2), 77u);
    EXPECT_EQ(NavigatorWindowField("\"u\",,,0x0", 2), 0xFFFFFFFFu);
    EXPECT_EQ(NavigatorWindowField("\"u,,41\"", 2), 0xFFFFFFFFu);
    EXPECT_EQ(NavigatorWindowField("\"u\",,0,0x0", 2), 0u);
}

TEST(NavigatorFields, NumbersAreDecimal32BitWords) {
    EXPECT_EQ(NavigatorNumber("a,,17,b", 2), 17u);
    EXPECT_EQ(NavigatorNumber("-1", 0), 0xFFFFFFFFu);
    EXPECT_EQ(NavigatorNumber("4294967295", 0), 0xFFFFFFFFu);
    EXPECT_EQ(NavigatorNumber("\"42\"", 0), 42u);
    EXPECT_EQ(NavigatorNumber("0x10", 0), 0u);  // decimal: the x ends it
    EXPECT_EQ(NavigatorNumber("abc", 0), 0u);
    EXPECT_EQ(NavigatorNumber("5", 3), 0u);
}

TEST(NavigatorFields, TitleKeepsTheBracketedPageOnlyWhenOpenedBeforeClosed) {
    struct Case {
        const char* title;
        const char* page;
    } cases[] = {
        {"Netscape - [Lobby]", "Lobby"}, {"X - [T]", "T"}, {"Plain title", "Plain title"},
        {"a ] b [c", "a ] b [c"},  // ']' before '[': no page part
        {"a [unclosed", "a [unclosed"}, {"[]", ""}, {"[a] [b]", "a"}, {"] x [y]", "y"},
    };
    for (const Case& c : cases) EXPECT_EQ(NavigatorPageTitle(c.title), c.page) << c.title;
}

TEST(NavigatorFields, OpenUrlItemAndReplyWindowId) {
    EXPECT_EQ(NavigatorOpenUrlItem("http://places.example/lobby", 0xFFFFFFFFu),
              "\"http://places.example/lobby\",,0xFFFFFFFF,0x3,,,Mirevale");
    EXPECT_EQ(NavigatorOpenUrlItem("http://a.example/?q=\",7", 0x2A), "\"http://a.example/?q=\\\",7\",,0x2A,0x3,,,Mirevale");
    EXPECT_EQ(NavigatorWindowId(0x2A), "0x2A");
    std::uint32_t id = 7;
    const unsigned char four[] = {0x2A, 0, 0, 0, 0x99};
    EXPECT_FALSE(NavigatorReplyWindowId(four, 3, &id));
    EXPECT_EQ(id, 7u);
    EXPECT_FALSE(NavigatorReplyWindowId(nullptr, 4, &id));
    EXPECT_TRUE(NavigatorReplyWindowId(four, 5, &id));
    EXPECT_EQ(id, 0x2Au);
}

TEST(NavigatorFields, ReplyTextStopsAtNulOrSize) {
    const char bytes[] = {'a', 'b', 0, 'c'};
    EXPECT_EQ(NavigatorText(bytes, 4), "ab");
    EXPECT_EQ(NavigatorText(bytes, 1), "a");
    EXPECT_EQ(NavigatorText(nullptr, 3), "");
}

TEST(NavigatorFields, ProgressIdsNeverReachZero) {
    EXPECT_EQ(NextNavigatorProgressId(0), 1u);
    EXPECT_EQ(NextNavigatorProgressId(41), 42u);
    EXPECT_EQ(NextNavigatorProgressId(0xFFFFFFFFu), 1u);
}

}  // namespace
