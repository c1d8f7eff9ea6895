// The profile format's reader at the edges of a line: a section's "]" and
// a key's "=" count only inside the line they stand on, never in a line
// before or after it, at the text's ends as much as in its middle.
#include <gtest/gtest.h>

#include <string>

#include "TmyProfileText.h"

namespace {

TEST(ProfileText, MarksCountOnlyInsideTheirOwnLine) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        const char* value;  // nullptr: absent
    } cases[] = {
        // A "[" line with no "]" of its own, after a section's "]".
        {"[S]\r\n[T\r\nK=v\r\n", "S", "K", "v"},
        {"[S]\r\n[T\r\nK=v\r\n", "T", "K", nullptr},
        {"[S]\r\nK=v\r\n[", "S", "K", "v"},
        {"[S]\r\n  [\r\nK=v", "S", "K", "v"},
        // A "]" only in a later line does not close a "[" line.
        {"[S]\r\n[T\r\n]\r\nK=v\r\n", "S", "K", "v"},
        {"[S]\r\n[T\r\nx]\r\nK=v\r\n", "S", "x]", nullptr},
        // The name runs to the line's own last "]", also at the text's end.
        {"[S]x]\r\n[T]\r\nK=v", "S]x", "K", nullptr},
        {"[S]x]\r\nK=v\r\n[T]", "S]x", "K", "v"},
        {"K=v\r\n[]", "", "K", "v"},
        // A key with no "=" of its own, before a line that has one.
        {"[S]\r\nA\r\nK=v\r\n", "S", "A", nullptr},
        {"[S]\r\nA\r\n=v\r\n", "S", "A", nullptr},
        {"[S]\nA\nB=1\n", "S", "B", "1"},
        {"[S]\r\nK=\r\nL=x\r\n", "S", "K", ""},
        {"[S]\r\nL=x\r\nK=", "S", "K", ""},
        {"[S]\r\nL=x\r\nK", "S", "K", nullptr},
        {"[S]\rK\r=v\r", "S", "K", nullptr},
    };
    for (const Case& c : cases) {
        std::string value;
        const bool found = TmyProfileTextFind(c.text, c.section, c.key, &value);
        const std::string where = testing::PrintToString(std::string(c.text)) + " [" + c.section + "] " + c.key;
        EXPECT_EQ(c.value != nullptr, found) << where;
        if (c.value && found) {
            EXPECT_EQ(c.value, value) << where;
        }
    }
}

// A write changes the line the reader takes, or adds one after the
// section's own last key line; a "[" or key line beside it is not the
// section's end or the key.
TEST(ProfileText, AWriteFindsItsLineByTheSameEdges) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"[S]\r\n[T\r\nK=v\r\n", "S", "K", "[S]\r\n[T\r\nK=w\r\n"},
        {"[S]\r\nA\r\nK=v\r\n", "S", "A", "[S]\r\nA=w\r\nK=v\r\n"},
        {"[S]\r\nK=v\r\n[", "S", "L", "[S]\r\nK=v\r\nL=w\r\n["},
        {"[S]\r\nK=v\r\n[T", "T", "K", "[S]\r\nK=v\r\n[T\r\n[T]\r\nK=w\r\n"},
        {"[S]", "S", "K", "[S]\r\nK=w\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, TmyProfileTextSet(c.text, c.section, c.key, "w"))
            << testing::PrintToString(std::string(c.text));
}

}  // namespace
