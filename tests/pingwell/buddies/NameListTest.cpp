// The name list: its cursor walk, its exact comparisons and its wire form.
#include <gtest/gtest.h>

#include "BuddyTestSupport.h"
#include "NameList.h"
#include "TmyNdr.h"

namespace {

// Checks CNameList from the outside through two helpers. Names rewinds the cursor and walks to the
// end, writing "name:key " per node, and gives empty text when Rewind finds no node; Wire captures
// what Write sends to a TmyNdrOut. The tests compare these texts after adding, removing and
// reading back, and build their own lists, so they can run in any order. Names moves the list's
// cursor, which matters to a test that reads the current node afterwards.
std::string Names(CNameList& list) {
    std::string text, name;
    std::int32_t key = 0;
    if (!list.Rewind()) return text;
    do {
        list.GetCurrent(&name);
        list.GetCurrentKey(&key);
        text += name + ":" + std::to_string(key) + " ";
    } while (list.Next());
    return text;
}

// The length is passed along because the wire form holds zero bytes, which would end a plain C
// string.
std::string Wire(CNameList& list) {
    TmyNdrOut out;
    list.Write(out);
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Length());
}

TEST(NameListTest, CursorWalkWrapsToTheHeadAndAddsKeepOrder) {
    CNameList list;
    list.Add("ann", 1, 0);
    list.Add("Bob", 2, 0);
    list.Add("bob", 3, 1);  // differs in case: a second node
    EXPECT_EQ(3, list.GetCount());
    EXPECT_EQ("ann:1 Bob:2 bob:3 ", Names(list));
    // After the last Next the cursor is on the head again.
    std::string name;
    ASSERT_TRUE(list.GetCurrent(&name));
    EXPECT_EQ("ann", name);
    CNameListNode* same = list.Add("Bob", 9, 1);
    ASSERT_NE(nullptr, same);
    EXPECT_EQ(3, list.GetCount());
    list.GetCurrent(&name);
    EXPECT_EQ("Bob", name);  // cursor on the existing node
}

TEST(NameListTest, RemoveMatchesNameAndKeyWithZeroForAny) {
    CNameList list;
    list.Add("amy", 4, 0);
    list.Add("amy", 5, 0);
    list.Add("cy", 6, 0);
    list.Remove("amy", 5);
    EXPECT_EQ("amy:4 cy:6 ", Names(list));
    // Key 0 matches whatever key the node has, here the 4 that the removal by key 5 left behind.
    list.Remove("amy", 0);
    EXPECT_EQ("cy:6 ", Names(list));
    list.Remove("cy", 0);
    EXPECT_EQ(0, list.GetCount());
    list.Add("dee", 1, 0);  // head and tail were both reset
    EXPECT_EQ("dee:1 ", Names(list));
}

TEST(NameListTest, WritesCanonicalNamesAndReadsThemBack) {
    CNameList empty;
    // The explicit length 2 keeps both zero bytes; an empty list is just its 16-bit count.
    EXPECT_EQ(std::string("\0\0", 2), Wire(empty));
    TmyNdrIn in(2, "\0\0");
    CNameList read;
    read.Add("old", 1, 0);
    // Reading replaces the former content, so "old" is gone even though the input holds no names.
    EXPECT_EQ(1, read.ReadNames(in));
    EXPECT_EQ(0, read.GetCount());

    CNameList list;
    list.Add("Ann Lee", 0, 0);
    list.Add("bo", 0, 0);
    // Fourteen bytes: count 2, length 6, "annlee", length 2, "bo". The literal is split because
    // the letters a and b would otherwise be read as further hex digits of the escape before them.
    EXPECT_EQ(std::string("\0\x02\0\x06" "annlee\0\x02" "bo", 14), Wire(list));
}

TEST(NameListTest, ShortInputReportsFailureWithWhatWasRead) {
    // A failed read returns 0 but keeps its nodes, the cut-off one included: the first case
    // declares three entries, holds two and still counts 3.
    struct Case {
        std::string bytes;
        bool keys;
        int result;
        int count;
    } cases[] = {
        {Bytes({0, 3, 0, 1, 'a', 0, 0, 0, 7, 0, 1, 'b', 0, 0, 0, 8}), true, 0, 3},  // third entry missing
        {Bytes({0, 1, 0, 1, 'a', 0, 0}), true, 0, 1},                               // key cut short
        {Bytes({0}), false, 0, 0},                                                  // no count
        {Bytes({0, 1, 0x80, 0}), false, 0, 1},                                      // length over 0x7fff
        {Bytes({0, 2, 0, 1, 'a', 0, 0}), false, 1, 2},                              // empty name is a name
    };
    for (const Case& c : cases) {
        TmyNdrIn in(std::uint32_t(c.bytes.size()), c.bytes.data());
        CNameList list;
        int result = c.keys ? list.ReadNamesWithKeys(in) : list.ReadNames(in);
        EXPECT_EQ(c.result, result) << testing::PrintToString(c.bytes);
        EXPECT_EQ(c.count, list.GetCount()) << testing::PrintToString(c.bytes);
    }
    std::string two = Bytes({0, 2, 0, 3, 'a', 'm', 'y', 0, 0, 0, 42, 0, 2, 'c', 'y', 0, 0, 0, 7});
    TmyNdrIn in(std::uint32_t(two.size()), two.data());
    CNameList list;
    // Keys are four bytes, high byte first, so 0 0 0 42 reads as 42.
    ASSERT_EQ(1, list.ReadNamesWithKeys(in));
    EXPECT_EQ("amy:42 cy:7 ", Names(list));
}

}  // namespace
