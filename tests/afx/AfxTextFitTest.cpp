// The shared fitting search against the plain answer found one count at a
// time, the two-dot rule of the card (last character first) and of the
// transcript's speaker column (last two first), padding past a width, and
// what fitting a 32 KB text costs in measured characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AfxTextFit.h"

namespace {

// Widths varied by character, as a proportional font's are; '.' is one
// pixel and '\1' none, so the cases can ask for dots narrower than a letter
// and for characters that add nothing. Counts the calls and the characters
// it walks, as a device context walks each.
class VariedMeasure : public CAfxTextMeasure {
public:
    static int CharWidth(unsigned char c) {
        if (c == '.') return 1;
        if (c == '\1') return 0;
        return 3 + c % 7;
    }
    int Width(const char* text, size_t length) override {
        ++calls;
        walked += (long)length;
        int width = 0;
        for (size_t i = 0; i < length; ++i) width += CharWidth((unsigned char)text[i]);
        return width;
    }
    long calls = 0;
    long walked = 0;
};

class FixedMeasure : public CAfxTextMeasure {
public:
    explicit FixedMeasure(int charWidth) : m_charWidth(charWidth) {}
    int Width(const char*, size_t length) override { return (int)length * m_charWidth; }

private:
    int m_charWidth;
};

// The answer as the old loops found it: one more character while it fits.
size_t FitOneByOne(CAfxTextMeasure& measure, const std::string& text, int limit) {
    size_t count = 0;
    while (count < text.size() && measure.Width(text.data(), count + 1) <= limit) ++count;
    return count;
}

std::string Letters(size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += (char)('a' + (i * 7) % 26);
    return text;
}

}  // namespace

// Every bracket of the search, exhaustively on small ranges: the least
// count that is too wide, low when the first is, high when none is.
TEST(AfxFirstWiderTest, FindsTheFirstTooWideCountInEveryRange) {
    for (size_t low = 0; low < 5; ++low) {
        for (size_t high = low; high < 45; ++high) {
            for (size_t first = low; first <= high + 1; ++first) {
                int calls = 0;
                const size_t found = AfxFirstWider(low, high, 0, [&](size_t count) {
                    ++calls;
                    EXPECT_GE(count, low);
                    EXPECT_LT(count, high);
                    return count >= first ? 1 : 0;
                });
                EXPECT_EQ(found, std::min(first, high)) << low << ".." << high << " first wider " << first;
                EXPECT_LE(calls, 14) << low << ".." << high << " first wider " << first;
            }
        }
    }
}

TEST(AfxTextFitTest, FitCountIsTheLongestPrefixAtMostTheLimit) {
    VariedMeasure measure;
    const std::vector<std::string> texts = {"", "a", "ab", "hello world", Letters(127), Letters(128), Letters(300),
                                            std::string(40, '\1') + "abc", "ab" + std::string(40, '\1') + "c"};
    for (const std::string& text : texts) {
        const int whole = measure.Width(text.data(), text.size());
        std::vector<int> limits = {-5, -1, 0, 1, 2, 3, whole - 1, whole, whole + 1, whole * 2, 1 << 30};
        for (size_t k = 1; k <= text.size(); k += 1 + text.size() / 9) {
            const int prefix = measure.Width(text.data(), k);
            limits.insert(limits.end(), {prefix - 1, prefix, prefix + 1});
        }
        for (int limit : limits) {
            const size_t expected = limit < 0 ? 0 : FitOneByOne(measure, text, limit);
            EXPECT_EQ(measure.FitCount(text.data(), text.size(), limit), expected)
                << text.size() << " bytes in " << limit;
        }
    }
}

TEST(AfxTextFitTest, ShortensWithTwoDotsAfterTheFirstCut) {
    FixedMeasure six(6), seven(7);
    VariedMeasure varied;
    const struct {
        const char* what;
        CAfxTextMeasure& measure;
        std::string text;
        int width;
        size_t firstCut;
        std::string shown;
    } cases[] = {
        {"fits", seven, "short", 100, 1, "short"},
        {"fits exactly", seven, std::string(14, 'w'), 98, 1, std::string(14, 'w')},
        // Forty characters in 140 pixels: 17 characters (119) are narrower
        // than 140 less the dots (126); 18 are not.
        {"the card's forty", seven, std::string(40, 'n'), 140, 1, std::string(17, 'n') + ".."},
        {"no room for a letter", seven, "abc", 10, 1, ".."},
        {"no room for the dots", seven, "abc", 13, 1, ".."},
        {"the speaker column", six, "abcdefghijklmnopqrst", 102, 2, "abcdefghijklmn.."},
        // Dots one pixel each: a letter too many leaves room for one less
        // and the dots, but the first cut takes one or two.
        {"first cut one", varied, "aaa", 3 * VariedMeasure::CharWidth('a') - 1, 1, "aa.."},
        {"first cut two", varied, "aaa", 3 * VariedMeasure::CharWidth('a') - 1, 2, "a.."},
        {"first cut past the text", varied, "a", 0, 2, ".."},
        {"empty in no width", seven, "", -1, 1, ".."},
        {"empty in nothing", seven, "", 0, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AfxShortenWithDots(c.text, c.width, c.measure, c.firstCut), c.shown) << c.what;
}

TEST(AfxTextFitTest, PadsWithTheFewestFillsThatPassTheLimit) {
    FixedMeasure six(6);
    VariedMeasure varied;
    const struct {
        const char* what;
        CAfxTextMeasure& measure;
        std::string text;
        char fill;
        int limit;
        size_t most;
        std::string padded;
    } cases[] = {
        {"to one past", six, "amy", ' ', 30, 100, "amy   "},
        {"exactly at the limit", six, "amy", ' ', 36, 100, "amy    "},
        {"from nothing", six, "", '-', 11, 100, "--"},
        {"already wider", six, "amy", ' ', 17, 100, "amy"},
        {"negative limit", six, "", ' ', -1, 100, ""},
        {"capped", six, "", '_', 1000, 5, "_____"},
        {"fills of no width stop at the cap", varied, "ab", '\1', 1000, 7, "ab" + std::string(7, '\1')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AfxPadPast(c.text, c.fill, c.limit, c.most, c.measure), c.padded) << c.what;
}

// A nickname of 32,767 characters fitted into a heading costs what a short
// one does: the characters measured follow the answer. A text that fits
// whole is walked about twice; one whose answer is near its end (a text of
// no width padded past a limit) some log2 times, never once per character.
TEST(AfxTextFitTest, ThirtyTwoKilobytesAreMeasuredAboutAsOftenAsTheAnswer) {
    for (size_t length : {4096u, 8192u, 32767u}) {
        const std::string nickname = Letters(length);
        VariedMeasure heading;
        const std::string shown = AfxShortenWithDots(nickname, 150, heading, 1);
        EXPECT_LT(shown.size(), 40u);
        EXPECT_LT(heading.calls, 40) << length;
        EXPECT_LT(heading.walked, 40 * 40) << length;

        VariedMeasure whole;
        EXPECT_EQ(AfxShortenWithDots(nickname, 1 << 30, whole, 1), nickname);
        EXPECT_LT(whole.walked, 3 * (long)length) << length;

        VariedMeasure zeroWidth;
        const std::string blanks(length, '\1');
        EXPECT_EQ(AfxPadPast(blanks, ' ', 100, 4096, zeroWidth).size(), length + 100 / VariedMeasure::CharWidth(' ') + 1);
        const long padded = (long)(length + 4096);
        long log2 = 0;
        while ((1L << log2) < padded) ++log2;
        EXPECT_LT(zeroWidth.walked, 2 * padded * (log2 + 2)) << length;
    }
}
