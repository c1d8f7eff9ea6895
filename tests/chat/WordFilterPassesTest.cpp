// The word filter against the passes it stands for: every listed word in
// list order over the text from the left, pass after pass until a pass
// hides nothing. That algorithm is kept here as the reference; the filter
// must give its result for every list and text, the random ones here, the
// chains where each word matches only once another is hidden, overlapping
// words whose order decides, and words that hold '#'.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "WordFilter.h"

namespace {

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

bool IsBoundary(const std::string& text, size_t position, bool before) {
    if (before) return position == 0 || !IsLetter((unsigned char)text[position - 1]);
    return position >= text.size() || !IsLetter((unsigned char)text[position]);
}

// One pass over every listed word; 1 when the text changed.
int ReferencePass(const std::vector<std::string>& words, std::string& text) {
    std::string lowered(text);
    for (char& c : lowered) c = Lower(c);
    int changed = 0;
    for (const std::string& word : words) {
        size_t at = lowered.find(word);
        while (at != std::string::npos) {
            const size_t end = at + word.size();
            if (IsBoundary(lowered, at, true) && IsBoundary(lowered, end, false)) {
                for (size_t i = at; i < end; ++i) {
                    if (text[i] != '#') changed = 1;
                    text[i] = '#';
                    lowered[i] = '#';
                }
                at = lowered.find(word, end);
            } else {
                at = lowered.find(word, at + 1);
            }
        }
    }
    return changed;
}

std::string Reference(const std::vector<std::string>& words, std::string text) {
    while (ReferencePass(words, text)) {
    }
    return text;
}

std::string Filtered(const std::string& list, std::string text) {
    CWordFilter filter;
    filter.Load(list);
    filter.Filter(text);
    return text;
}

void ExpectSame(const std::string& list, const std::string& text) {
    CWordFilter filter;
    filter.Load(list);
    std::string mine = text;
    filter.Filter(mine);
    ASSERT_EQ(mine, Reference(filter.GetWords(), text)) << "list '" << list << "' text '" << text << "'";
}

std::string Join(const std::vector<std::string>& words) {
    std::string list;
    for (const std::string& word : words) list += (list.empty() ? "" : ",") + word;
    return list;
}

// The hand-made cases where the order of words and passes decides.
TEST(WordFilterPasses, OrderAndPassesDecideAsInTheReference) {
    struct Case {
        const char* list;
        const char* text;
        const char* filtered;
    } cases[] = {
        // Overlapping words: the earlier in the list wins.
        {"a b,b c", "a b c", "### c"},
        {"b c,a b", "a b c", "a ###"},
        // A chain: " b" matches only once "a" is hidden, in a later pass.
        {" c, b,a", "a b c", "#####"},
        // A word with '#' matches once its part is hidden.
        {"x#,ab", "xab", "xab"},
        {"ab,x #", "x ab", "####"},
        // The same word right after its own match waits for the next pass.
        {"#a", "#a#a", "####"},
        {"a#a", "a#a#a", "###"  "#a"},
        {"##a,#a,  , ###a", " #a#a", " ####"},
        // A word holding '#' that ends just before what is hidden is free
        // once it is, and words holding '#' wait for words after them in
        // the list that hide what frees them.
        {"aa,a#", "a#aa", "####"},
        {"a,#  ,aa,# # , #,  ", "a   a , #,aa", "######,##,##"},
        // A word listed twice, and words of '#' alone.
        {"ab,ab,##", "ab ab ##", "## ## ##"},
        {"###", "a#b", "a#b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Filtered(c.list, c.text), c.filtered) << "list '" << c.list << "' text '" << c.text << "'";
        ExpectSame(c.list, c.text);
    }
}

TEST(WordFilterPasses, RandomListsAndTextsGiveTheReferenceResult) {
    std::mt19937 random(20261216);
    // Few characters, so that words meet, overlap and hold '#'.
    const std::string alphabet = "abA #.\xE9";
    auto pick = [&](size_t from, size_t to) { return size_t(std::uniform_int_distribution<size_t>(from, to)(random)); };
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::string> words(pick(1, 6));
        for (std::string& word : words)
            for (size_t i = pick(1, 4); i > 0; --i) word += alphabet[pick(0, alphabet.size() - 1)];
        std::string text;
        for (size_t i = pick(0, 30); i > 0; --i) text += (alphabet + ",")[pick(0, alphabet.size())];
        ExpectSame(Join(words), text);
        if (HasFatalFailure()) return;
    }
}

// Chains of every length and in both orders: each word is a blank and a
// name, so it is free only once the name before it is hidden.
TEST(WordFilterPasses, ChainsGiveTheReferenceResult) {
    for (int length = 1; length <= 40; ++length) {
        std::vector<std::string> words;
        std::string text = "n0";
        words.push_back("n0");
        for (int i = 1; i < length; ++i) {
            words.push_back(" n" + std::to_string(i));
            text += " n" + std::to_string(i);
        }
        ExpectSame(Join(words), text + " tail");
        std::vector<std::string> reversed(words.rbegin(), words.rend());
        ExpectSame(Join(reversed), text + " tail");
        // Interleaved with words that only nearly match, and one that
        // overlaps the chain.
        reversed.insert(reversed.begin() + reversed.size() / 2, "n1 n");
        reversed.push_back(" n");
        ExpectSame(Join(reversed), text);
        if (HasFatalFailure()) return;
    }
}

// A word spelling the whole line keeps the rest of it matching after each
// hidden letter; with '#' in it, hiding the first letter makes it match.
TEST(WordFilterPasses, WordsSpellingTheLineGiveTheReferenceResult) {
    std::string line = "a";
    for (int length = 1; length <= 30; ++length, line += " a") {
        std::string hashed = line;
        hashed[0] = '#';
        for (const std::string& list : {"a," + line, line + ",a", "a," + hashed, hashed + ",a", "a,a a," + hashed}) {
            ExpectSame(list, line);
            ExpectSame(list, line + " b");
            if (HasFatalFailure()) return;
        }
    }
}

// Words holding '#' that the line keeps spelling for long stretches, so
// that the line is read again along one word at a time: one freed once a
// pass beside a longer one (plain, branching at every step, or beside a
// second freed from the line's other end), and random words cut from a
// line of one repeated piece, with '#' put into them and into the line.
TEST(WordFilterPasses, WordsTheLineKeepsSpellingGiveTheReferenceResult) {
    for (int length : {12, 40, 150}) {
        std::string line = "#";
        for (int i = 0; i < length; ++i) line += " a";
        std::string branching = "# a," + line + " b";
        std::string word = "#";
        for (int i = 0; i < length; ++i) branching += "," + (word += " a") + " c";
        for (const std::string& list : {"# a," + line + " b", branching, "a #,# a," + line + " #" + " b",
                                        line.substr(0, line.size() / 2) + " #" + ",# a"}) {
            ExpectSame(list, line);
            ExpectSame(list, line + " #");
            ExpectSame(list, line + " # a a" + line);
            if (HasFatalFailure()) return;
        }
    }
    std::mt19937 random(20261218);
    auto pick = [&](size_t from, size_t to) { return size_t(std::uniform_int_distribution<size_t>(from, to)(random)); };
    const std::string alphabet = "ab #.";
    for (int round = 0; round < 1500; ++round) {
        std::string piece;
        for (size_t i = pick(1, 6); i > 0; --i) piece += alphabet[pick(0, alphabet.size() - 1)];
        std::string text;
        for (size_t size = pick(20, 600); text.size() < size;)
            text += pick(0, 9) ? piece : std::string(1, alphabet[pick(0, alphabet.size() - 1)]);
        std::vector<std::string> words(pick(1, 10));
        for (std::string& word : words) {
            word = text.substr(pick(0, text.size() - 1), pick(1, pick(0, 3) ? 30 : 300));
            for (size_t k = pick(0, 3); k > 0; --k) word[pick(0, word.size() - 1)] = '#';
        }
        for (size_t k = pick(0, 4); k > 0; --k) text[pick(0, text.size() - 1)] = '#';
        ExpectSame(Join(words), text);
        if (HasFatalFailure()) return;
    }
}

// Lists where one word is listed many times, among words that overlap it,
// and words of many lengths that a line of one repeated name holds at
// every place: the order of copies and of lengths decides.
TEST(WordFilterPasses, ListedCopiesAndNestedLengthsGiveTheReferenceResult) {
    std::mt19937 random(20261217);
    auto pick = [&](size_t from, size_t to) { return size_t(std::uniform_int_distribution<size_t>(from, to)(random)); };
    const std::vector<std::string> names = {"a", "a a", "a a a", "a.a", " a", "a ", "b a", "a b", "a#", "#a"};
    for (int round = 0; round < 4000; ++round) {
        std::vector<std::string> words;
        for (size_t i = pick(1, 24); i > 0; --i) {
            if (pick(0, 2) == 0) {
                std::string nested = "a";
                for (size_t k = pick(0, 8); k > 0; --k) nested += " a";
                words.push_back(nested);
            } else {
                words.push_back(names[pick(0, names.size() - 1)]);
            }
        }
        std::string text;
        for (size_t i = pick(0, 40); i > 0; --i) text += std::string(pick(0, 5) ? "a" : "b") + " .#"[pick(0, 3) ? 0 : pick(1, 2)];
        ExpectSame(Join(words), text);
        if (HasFatalFailure()) return;
    }
}

// Lines of thousands of characters, so that what is hidden is looked up
// far from where the line is being read.
TEST(WordFilterPasses, LongLinesGiveTheReferenceResult) {
    std::mt19937 random(17);
    auto pick = [&](size_t from, size_t to) { return size_t(std::uniform_int_distribution<size_t>(from, to)(random)); };
    for (int round = 0; round < 40; ++round) {
        const std::string alphabet = round % 2 ? "ab ." : "abcdefgh ";
        std::vector<std::string> words(pick(1, 30));
        for (std::string& word : words)
            for (size_t i = pick(1, 8); i > 0; --i) word += alphabet[pick(0, alphabet.size() - 1)];
        std::string text;
        for (size_t i = pick(4000, 9000); i > 0; --i) text += alphabet[pick(0, alphabet.size() - 1)];
        ExpectSame(Join(words), text);
        if (HasFatalFailure()) return;
    }
}

}  // namespace

namespace {

// What the budget leaves of a line: no letter, and every other character
// as it was or hidden by a word before the budget ran out.
void ExpectEveryLetterHidden(const std::string& text, const std::string& filtered) {
    ASSERT_EQ(filtered.size(), text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        ASSERT_FALSE(IsLetter((unsigned char)filtered[i])) << "place " << i;
        ASSERT_TRUE(filtered[i] == '#' || filtered[i] == text[i]) << "place " << i;
    }
}

// The list "# a" beside words of 2i '#' then " a" m - i times then " b"
// for i = 1..m, over '#' then " a" k times: "# a" frees one " a" a pass,
// and after each the reading of the words holding '#' falls back every two
// characters from one word to the next shorter for some 2m places, never
// agreeing with the old reading, and no word but "# a" ever ends.
void FallingBackShape(int m, int k, std::string* list, std::string* line) {
    *list = "# a";
    for (int i = 1; i <= m; ++i) {
        std::string word(size_t(2 * i), '#');
        for (int j = 0; j < m - i; ++j) word += " a";
        *list += "," + word + " b";
    }
    *line = "#";
    for (int j = 0; j < k; ++j) *line += " a";
}

// The reading again after every hide costs the line's length times the
// longest word here, far past the budget at a chat line's sizes: the line
// is cut there, with every letter hidden, whatever its length.
TEST(WordFilterBudget, AReadingFallingBackAfterEveryHideIsCutAtTheBudget) {
    const struct {
        int m;
        int k;
    } cases[] = {{127, 398}, {127, 16383}, {60, 2000}, {30, 16383}};
    for (const auto& c : cases) {
        std::string list, line;
        FallingBackShape(c.m, c.k, &list, &line);
        CWordFilter filter;
        filter.Load(list);
        std::string text = line;
        const CWordFilter::Cost cost = filter.Filter(text);
        EXPECT_TRUE(cost.budgetSpent) << c.m << " words over " << line.size();
        EXPECT_LE(cost.steps, CWordFilter::Budget(line.size()));
        ExpectEveryLetterHidden(line, text);
        if (HasFatalFailure()) return;
    }
}

// The same kind of list at sizes the budget holds keeps the passes'
// result, which hides the whole line.
TEST(WordFilterBudget, SmallerListsOfThatKindKeepThePassesResult) {
    for (int m = 1; m <= 24; ++m) {
        for (int k : {1, m, 2 * m + 1, 40}) {
            std::string list, line;
            FallingBackShape(m, k, &list, &line);
            ExpectSame(list, line);
            if (HasFatalFailure()) return;
        }
    }
}

// The shapes of words holding '#' that a line of 797 characters already
// costs most for stay within the budget and hide what the passes hide:
// a word of 300 '#' and " a" that frees itself again after each hide, and
// "# a" freed once per pass beside a longer word the line keeps spelling,
// beside words branching off it after every " a", or beside "a #" freed
// from the line's other end.
TEST(WordFilterBudget, KnownCostlyShapesStayWithinItAndKeepTheirResult) {
    std::string spelled = "#";
    while (spelled.size() + 2 <= 797) spelled += " a";
    std::string branching = "# a," + spelled + " b", word = "#";
    while (branching.size() + word.size() + 5 <= 32767) branching += "," + (word += " a") + " c";
    std::string ownFree(300, '#');
    while (ownFree.size() + 2 <= 797) ownFree += " a";
    const struct {
        std::string list;
        std::string line;
    } cases[] = {
        {std::string(300, '#') + " a", ownFree},
        {"# a," + spelled + " b", spelled},
        {branching, spelled},
        {"# a,a #," + spelled + " # b", spelled + " #"},
    };
    for (const auto& c : cases) {
        CWordFilter filter;
        filter.Load(c.list);
        std::string text = c.line;
        const CWordFilter::Cost cost = filter.Filter(text);
        EXPECT_FALSE(cost.budgetSpent) << c.list.substr(0, 40);
        EXPECT_LE(cost.steps, CWordFilter::Budget(c.line.size()));
        EXPECT_EQ(text, Reference(filter.GetWords(), c.line)) << c.list.substr(0, 40);
    }
}

// Random lists of long words cut from a line of one repeated piece, the
// shape that reads most again after each hide: the steps never pass the
// budget, a line within it keeps the passes' result, and a line past it
// has every letter hidden.
TEST(WordFilterBudget, RandomLinesKeepThePassesResultOrHideEveryLetter) {
    std::mt19937 random(20261219);
    auto pick = [&](size_t from, size_t to) { return size_t(std::uniform_int_distribution<size_t>(from, to)(random)); };
    const std::string alphabet = "ab #.";
    for (int round = 0; round < 600; ++round) {
        std::string piece;
        for (size_t i = pick(1, 6); i > 0; --i) piece += alphabet[pick(0, alphabet.size() - 1)];
        std::string text;
        for (size_t size = pick(20, 2000); text.size() < size;)
            text += pick(0, 9) ? piece : std::string(1, alphabet[pick(0, alphabet.size() - 1)]);
        std::vector<std::string> words(pick(1, 10));
        for (std::string& word : words) {
            word = text.substr(pick(0, text.size() - 1), pick(1, pick(0, 3) ? 30 : 600));
            for (size_t k = pick(0, 3); k > 0; --k) word[pick(0, word.size() - 1)] = '#';
        }
        for (size_t k = pick(0, 4); k > 0; --k) text[pick(0, text.size() - 1)] = '#';
        CWordFilter filter;
        filter.Load(Join(words));
        std::string mine = text;
        const CWordFilter::Cost cost = filter.Filter(mine);
        ASSERT_LE(cost.steps, CWordFilter::Budget(text.size()));
        if (cost.budgetSpent)
            ExpectEveryLetterHidden(text, mine);
        else
            ASSERT_EQ(mine, Reference(filter.GetWords(), text)) << "list '" << Join(words) << "' text '" << text << "'";
        if (HasFatalFailure()) return;
    }
}

}  // namespace
