// The word filter on a table of lists and texts: whole words only, any
// case, letters are ASCII letters, every occurrence of every listed word.
#include <gtest/gtest.h>

#include <string>

#include "WordFilter.h"

namespace {

struct FilterCase {
    const char* list;
    const char* text;
    const char* filtered;
};

const FilterCase kCases[] = {
    // Whole words in any case; a longer word that holds one stays.
    {"bad", "Bad badge BAD.", "### badge ###."},
    // A digit is a boundary.
    {"bad", "bad1 xbad", "###1 xbad"},
    // An empty list leaves every text alone.
    {"", "bad words", "bad words"},
    // A trailing comma adds nothing.
    {"x,y,", "x y z", "# # z"},
    // An empty entry does not stop the words after it.
    {"x,,y", "x and y", "# and #"},
    {"bad,,foo", "foo badge Bad.", "### badge ###."},
    // Every occurrence, also after one inside a longer word.
    {"bad,foo", "foo badge bad foo", "### badge ### ###"},
    {"foo", "foofoo foo foo", "foofoo ### ###"},
    // Bytes above 0x7F end a word.
    {"bad", "\xE9" "bad\xE9", "\xE9###\xE9"},
    // Nothing is trimmed from a listed word; a listed word may hold a space.
    {" bad", "a, bad", "a,####"},
    {"two words", "two words here", "######### here"},
    // At the very start and end of the text.
    {"a", "a", "#"},
    {"ab,b", "ab b", "## #"},
};

TEST(WordFilter, FiltersTheTable) {
    for (const FilterCase& c : kCases) {
        CWordFilter filter;
        filter.Load(c.list);
        std::string text = c.text;
        filter.Filter(text);
        EXPECT_EQ(text, c.filtered) << "list '" << c.list << "' text '" << c.text << "'";
    }
}

TEST(WordFilter, LoadLowersSkipsEmptyPartsAndAppends) {
    CWordFilter filter;
    filter.Load("Foo,,BAR,");
    filter.Load("foo");
    EXPECT_EQ(filter.GetWords(), (std::vector<std::string>{"foo", "bar", "foo"}));
    filter.Clear();
    EXPECT_TRUE(filter.GetWords().empty());
}

TEST(WordFilter, AListedHashAndHiddenTextEndFiltering) {
    CWordFilter filter;
    filter.Load("#,bad");
    std::string text = "# bad";
    filter.Filter(text);
    EXPECT_EQ(text, "# ###");
    // What is already hidden is no change: filtering again ends too.
    filter.Filter(text);
    EXPECT_EQ(text, "# ###");
}

TEST(WordFilter, LongLineOfNearMatchesIsFilteredInOneGo) {
    CWordFilter filter;
    filter.Load("bad,badg,foo");
    std::string text;
    for (int i = 0; i < 4000; ++i) text += "badge bad ";
    filter.Filter(text);
    EXPECT_EQ(text.find("bad "), std::string::npos);
    EXPECT_EQ(text.substr(0, 10), "badge ### ");
    EXPECT_EQ(text.size(), 40000u);
}

}  // namespace
