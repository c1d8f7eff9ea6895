// The transcript's layout core with characters 6 pixels wide and rows 10
// high: the speaker column is 17 characters (102 pixels), the indent 18
// spaces, and the client size chosen gives a text part of 10 characters
// and 5 visible rows.
#include <gtest/gtest.h>

#include <string>

#include "FixedMeasure.h"
#include "TranscriptLayout.h"

namespace {

// Feeds lines to a CTranscriptLayout and checks the rows, selection, scroll position and saved
// text it answers with, no window being opened. The fixture sets the font metrics and then the
// size, after which added lines become rows that tests read through ActiveRows or, cut to the
// view, through Visible. Rows name their line by index, so tests that overrun the line limit also
// check those indexes. Others shrink the client below one row and grow it again, since lines are
// still stored while nothing can be laid out.
const int kChar = 6, kRow = 10;
const int kTextChars = 10, kRows = 5;
// Comes to 12 + 102 + 60 = 174 pixels. A full row has 18 + 10 = 28 characters, or 168 pixels, so
// behind the left margin of 6 it ends exactly at the client's right edge.
const int kClientWidth = 2 * kChar + 17 * kChar + kTextChars * kChar;
const int kClientHeight = 2 * kChar + kRows * kRow;
const std::string kIndent(18, ' ');

class Layout : public ::testing::Test {
protected:
    Layout() : layout(measure) {
        layout.SetFontMetrics(kChar, kRow);
        layout.Resize(kClientWidth, kClientHeight);
    }
    // The texts of the rows in view, top first.
    std::vector<std::string> Visible() const {
        std::vector<std::string> out;
        const auto& rows = layout.ActiveRows();
        // The first bound matters when fewer than kRows rows follow the top one, as in a
        // transcript of two lines.
        for (int i = layout.GetTopRow(); i < (int)rows.size() && i < layout.GetTopRow() + kRows; ++i)
            out.push_back(rows[i].text);
        return out;
    }
    // The speaker may have at most 18 characters, as the unsigned subtraction wraps around beyond
    // that. "amy" gets 15 blanks, so its text starts at index 18, just as it does behind kIndent.
    static std::string Pad(const std::string& speaker) { return speaker + std::string(18 - speaker.size(), ' '); }
    void AddNumbered(int count, int from = 0) {
        for (int i = from; i < from + count; ++i) layout.AddLine("amy", "line " + std::to_string(i), 0);
    }

    // Must stay before layout: members are constructed in the order of declaration, and layout's
    // constructor is handed this object.
    CFixedMeasure measure{kChar};
    CTranscriptLayout layout;
};

// A control character does not break a run of blanks, so the blanks on both sides of the tab in
// the second case shrink to one, while a tab between letters just joins them. Leading blanks go
// entirely, but one trailing blank stays.
TEST(TranscriptText, NormalisesControlsAndSpaces) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  two  leading", "two leading"},
        {"a  \t  b ", "a b "},
        {"tab\tinside", "tabinside"},
        {"\x01\x1f\x7f", ""},
        {"   ", ""},
        {"keep\xE9 high bytes", "keep\xE9 high bytes"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZuNormalizeChatText(c.in), c.out) << c.in;
}

TEST_F(Layout, MetricsFollowTheFontAndTheSize) {
    EXPECT_EQ(layout.Margin(), kChar);
    EXPECT_EQ(layout.SpeakerWidth(), 17 * kChar);
    EXPECT_EQ(layout.TextPartWidth(), kTextChars * kChar);
    EXPECT_EQ(layout.VisibleRows(), kRows);
    EXPECT_TRUE(layout.IsLaidOut());
    // The height is 12 + 9 = 21 pixels: the margins leave 9, one short of a row.
    layout.Resize(kClientWidth, kChar * 2 + kRow - 1);
    EXPECT_FALSE(layout.IsLaidOut());
}

// The tenth character of the first text falls inside "world", so the break moves back to the blank
// after "hello"; that blank is in neither row and only the flag records it. The sixteen letters
// hold no blank, so they are cut after ten and nothing is dropped.
TEST_F(Layout, WrapsAtSpacesAndCutsWordsWiderThanTheLine) {
    layout.AddLine("amy", "hello world foo", 0x0000ff);
    layout.AddLine("ben", "abcdefghijklmnop", 0);
    const auto& rows = layout.ActiveRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].text, Pad("amy") + "hello");
    EXPECT_EQ(rows[1].text, kIndent + "world foo");
    EXPECT_TRUE(rows[1].leadingSpaceDropped);
    EXPECT_FALSE(rows[1].firstRow);
    EXPECT_EQ(rows[1].colour, 0x0000ffu);
    EXPECT_EQ(rows[2].text, Pad("ben") + "abcdefghij");
    EXPECT_EQ(rows[3].text, kIndent + "klmnop");
    EXPECT_FALSE(rows[3].leadingSpaceDropped);
}

// The speaker is normalised like the text: the second line has words, but its speaker comes out
// empty, which is enough to ignore it.
TEST_F(Layout, IgnoresLinesEmptyAfterNormalisation) {
    layout.AddLine("amy", " \t ", 0);
    layout.AddLine("\x01", "text", 0);
    EXPECT_FALSE(layout.HasLines());
}

TEST_F(Layout, CutsALongSpeakerToTwoDots) {
    const std::string padded = layout.PadSpeaker("abcdefghijklmnopqrst");
    EXPECT_EQ(padded, "abcdefghijklmn..  ");
    // Fourteen letters, two dots and two blanks make 18 characters, 108 pixels: past the column's
    // 102, but by no more than one character.
    EXPECT_GT((int)padded.size() * kChar, layout.SpeakerWidth());
    EXPECT_LE((int)padded.size() * kChar, layout.SpeakerWidth() + kChar);
}

// A member picks the name: a name of the longest a line may carry is cut
// to the same text as one just too wide, and costs a handful of measures,
// not one per character it loses.
TEST_F(Layout, CutsEveryTooLongSpeakerAlikeWithFewMeasures) {
    std::string alphabet;
    for (char c = 'a'; c <= 'z'; ++c) alphabet += c;
    const struct {
        size_t length;
        const char* row;
    } cases[] = {
        {17, "abcdefghijklmnopq hi"},
        {18, "abcdefghijklmn..  hi"},
        {19, "abcdefghijklmn..  hi"},
        {32768, "abcdefghijklmn..  hi"},
    };
    // Seventeen characters take exactly the column's 102 pixels and stay whole. From eighteen on
    // the name is cut to fourteen letters and the dots, whatever its length.
    for (const auto& c : cases) {
        std::string name;
        while (name.size() < c.length) name += alphabet;
        name.resize(c.length);
        layout.ClearAll();
        // The counter runs on from case to case, so only the difference belongs to this line.
        const long before = measure.calls;
        layout.AddLine(name, "hi", 0);
        ASSERT_EQ(layout.ActiveRows().size(), 1u) << c.length;
        EXPECT_EQ(layout.ActiveRows()[0].text, c.row) << c.length;
        EXPECT_LT(measure.calls - before, 100) << c.length;
    }
}

// At 6 pixels a character, 25 pixels hold four (24) and 601 hold a hundred (600). Widths 0 and 5
// hold none, yet the answer is 1.
TEST_F(Layout, FitCountIsAtLeastOneAndTheLargestThatFits) {
    EXPECT_EQ(layout.FitCount("abcdef", 6, 0), 1);
    EXPECT_EQ(layout.FitCount("abcdef", 6, 5), 1);
    EXPECT_EQ(layout.FitCount("abcdef", 6, 25), 4);
    EXPECT_EQ(layout.FitCount("abcdef", 6, 36), 6);
    std::string longText(5000, 'x');
    EXPECT_EQ(layout.FitCount(longText.data(), longText.size(), 601), 100);
}

TEST_F(Layout, CopiesWrappedLinesWithSpeakerPaddingAndTheDroppedSpace) {
    layout.AddLine("amy", "hello world foo", 0);
    layout.AddLine("ben", "short", 0);
    const auto& rows = layout.ActiveRows();
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_TRUE(layout.MarkSelection(0, 0, 2, (int)rows[2].text.size()));
    // Rows 0 and 1 belong to one line, so the dropped blank joins them; CR LF comes only between
    // the two lines.
    EXPECT_EQ(layout.GetSelectedText(), Pad("amy") + "hello world foo\r\n" + Pad("ben") + "short");
    // From the middle of a continuation row: no indent, the space comes back.
    ASSERT_TRUE(layout.MarkSelection(1, 18 + 6, 1, 18 + 9));
    // The marked columns cover just "foo", as "world " takes the six before them. The blank in
    // front is the one lost at the wrap.
    EXPECT_EQ(layout.GetSelectedText(), " foo");
    // The same point twice selects nothing.
    EXPECT_FALSE(layout.MarkSelection(1, 3, 1, 3));
    EXPECT_FALSE(layout.HasSelection());
}

// The column is a place between characters, and the character to its left decides: column 2 of the
// text stands after "hi", 3 after the hyphen and 8 at the row's end, after "there".
TEST_F(Layout, DoubleClickMarksAWordOrOneCharacter) {
    layout.AddLine("amy", "hi-there", 0);
    const int text = 18;
    ASSERT_TRUE(layout.MarkWordAt(0, text + 2));
    EXPECT_EQ(layout.GetSelectedText(), "hi");
    ASSERT_TRUE(layout.MarkWordAt(0, text + 3));
    EXPECT_EQ(layout.GetSelectedText(), "-");
    ASSERT_TRUE(layout.MarkWordAt(0, text + 8));
    EXPECT_EQ(layout.GetSelectedText(), "there");
}

// The x values leave out the margin, the y values include it: row 0 covers y 6 to 15, so 0 and 16
// name no row here. An x far to the right gives the row's length, 18 + 5 = 23.
TEST_F(Layout, CharacterIndexesSnapToWholeCharacters) {
    layout.AddLine("amy", "hello", 0);
    EXPECT_EQ(layout.CharIndexAt(0, 0), 0);
    EXPECT_EQ(layout.CharIndexAt(0, 5), 0);
    EXPECT_EQ(layout.CharIndexAt(0, 6), 1);
    EXPECT_EQ(layout.CharIndexAt(0, 10000), 23);
    EXPECT_EQ(layout.CharX(0, 2), 12);
    EXPECT_EQ(layout.RowAtY(kChar), 0);
    EXPECT_EQ(layout.RowAtY(kChar + kRow), -1);
    EXPECT_EQ(layout.RowAtY(0), -1);
}

// One line over the limit drops the 501 oldest at once, 0 to 500, so 499 old lines and the new one
// remain. The rows' line indexes have to move down with them, which the closing loop checks.
TEST_F(Layout, TheLine1001KeepsThe500Newest) {
    AddNumbered(1000);
    EXPECT_EQ(layout.GetLineCount(), 1000u);
    layout.AddLine("amy", "the last", 0);
    ASSERT_EQ(layout.GetLineCount(), 500u);
    EXPECT_EQ(layout.GetLine(0).text, "line 501");
    EXPECT_EQ(layout.GetLine(499).text, "the last");
    EXPECT_FALSE(layout.IsScrolledBack());
    EXPECT_EQ(layout.GetScrollPos(), layout.GetScrollMax());
    EXPECT_EQ(Visible().back(), Pad("amy") + "the last");
    for (const auto& row : layout.ActiveRows()) EXPECT_LT(row.line, 500);
}

TEST_F(Layout, ANewLineFollowsOnlyAViewAtTheEnd) {
    AddNumbered(40);
    EXPECT_EQ(Visible().back(), Pad("amy") + "line 39");
    layout.Scroll(CTranscriptLayout::PageUp, 0);
    layout.Scroll(CTranscriptLayout::LineUp, 0);
    const std::vector<std::string> before = Visible();
    const int position = layout.GetScrollPos();
    AddNumbered(30, 40);
    EXPECT_EQ(Visible(), before);
    EXPECT_EQ(layout.GetScrollPos(), position);
    EXPECT_LT(layout.GetScrollPos(), layout.GetScrollMax());
    layout.Scroll(CTranscriptLayout::Bottom, 0);
    EXPECT_EQ(Visible().back(), Pad("amy") + "line 69");
    layout.AddLine("amy", "newest", 0);
    EXPECT_EQ(Visible().back(), Pad("amy") + "newest");
}

TEST_F(Layout, ScrollingLineByLineShowsEveryRowOnce) {
    // Lines of one and of two rows, with separators among them.
    for (int i = 0; i < 60; ++i) {
        // Every third text has 11 or 12 characters and wraps into "long line" and its number; the
        // others fit one row.
        layout.AddLine("amy", i % 3 ? "line " + std::to_string(i) : "long line " + std::to_string(i), 0);
        if (i % 7 == 0) layout.AddSeparator(i % 2 ? "" : "place", true);
    }
    layout.Scroll(CTranscriptLayout::Top, 0);
    EXPECT_EQ(layout.GetScrollPos(), 0);
    EXPECT_EQ(Visible().front(), Pad("amy") + "long line");
    std::vector<std::string> seen = Visible();
    // The cap ends the loop should the position never reach the maximum, which is read anew at
    // each step.
    for (int step = 0; step < 400 && layout.GetScrollPos() < layout.GetScrollMax(); ++step) {
        const std::vector<std::string> before = Visible();
        // Lines outside the cache count one unit each, rows inside it one
        // each: the position is recounted when the cache moves on.
        ASSERT_EQ(layout.Scroll(CTranscriptLayout::LineDown, 0), 1);
        ASSERT_EQ(layout.GetScrollPos(), layout.ActiveRows().front().line + layout.GetTopRow());
        const std::vector<std::string> after = Visible();
        ASSERT_EQ(after.size(), (size_t)kRows);
        // One row up: what was second is first now.
        ASSERT_EQ(std::vector<std::string>(before.begin() + 1, before.end()),
                  std::vector<std::string>(after.begin(), after.end() - 1))
            << "at step " << step;
        seen.push_back(after.back());
    }
    EXPECT_EQ(layout.GetScrollPos(), layout.GetScrollMax());
    // 59 is a multiple of neither three nor seven, so the last line has one row and no separator
    // behind it.
    EXPECT_EQ(seen.back(), Pad("amy") + "line 59");
}

TEST_F(Layout, OneSeparatorAfterALineThatSurvivesAResize) {
    layout.AddLine("amy", "hello", 0);
    layout.AddSeparator("", true);
    layout.AddSeparator("", true);
    ASSERT_EQ(layout.ActiveRows().size(), 2u);
    EXPECT_TRUE(layout.ActiveRows()[1].separator);
    EXPECT_EQ(layout.ActiveRows()[1].text, std::string(28, '-'));
    layout.ReplaceSeparator("Lobby");
    ASSERT_EQ(layout.ActiveRows().size(), 2u);
    const std::string centred = layout.ActiveRows()[1].text;
    EXPECT_NE(centred.find("-Lobby-"), std::string::npos);
    // "Lobby" leaves 23 of the 28 columns; half of that is 11.5, and the name is expected after
    // twelve dashes.
    EXPECT_EQ(centred.find_first_not_of('-'), 12u);
    layout.Resize(kClientWidth + 2 * kChar, kClientHeight);
    ASSERT_EQ(layout.ActiveRows().size(), 2u);
    EXPECT_TRUE(layout.ActiveRows()[1].separator);
    EXPECT_NE(layout.ActiveRows()[1].text.find("-Lobby-"), std::string::npos);
}

// The speaker is written without the padding its row carries, and the text as normalised when
// added, hence the single blank at its end.
TEST_F(Layout, SavesSpeakerTabTextAndCrLfPerLineWithoutSeparators) {
    EXPECT_EQ(layout.GetSaveText(), "");
    layout.AddLine("Tester", "hello  from  zuchat ", 0);
    layout.AddSeparator("", true);
    layout.AddLine("amy", "hi back", 0);
    EXPECT_EQ(layout.GetSaveText(), "Tester\thello from zuchat \r\namy\thi back\r\n");
}

TEST_F(Layout, ClearAllEmptiesEverything) {
    AddNumbered(20);
    layout.MarkSelection(0, 0, 1, 3);
    layout.ClearAll();
    EXPECT_FALSE(layout.HasLines());
    EXPECT_FALSE(layout.HasSelection());
    EXPECT_TRUE(layout.ActiveRows().empty());
    EXPECT_EQ(layout.GetScrollPos(), 0);
    EXPECT_EQ(layout.GetScrollMax(), 0);
}

TEST_F(Layout, LinesArrivingBeforeTheFirstSizeAreLaidOutByIt) {
    CFixedMeasure other{kChar};
    CTranscriptLayout early(other);
    early.SetFontMetrics(kChar, kRow);
    // "before any" is exactly ten characters, so the later size gives that row and one with
    // "size".
    early.AddLine("amy", "before any size", 0);
    EXPECT_TRUE(early.ActiveRows().empty());
    early.Resize(kClientWidth, kClientHeight);
    EXPECT_EQ(early.ActiveRows().size(), 2u);
}

}  // namespace

namespace {

// Found by fuzzing: lines dropped by the limit while the window was too
// small to lay out left rows naming lines by their old positions.
TEST_F(Layout, TheLimitWhileTooSmallKeepsEveryRowOnAnExistingLine) {
    AddNumbered(10);
    // A height of 12 is the two margins alone, with no pixel left for a row.
    layout.Resize(kClientWidth, 2 * kChar);
    ASSERT_FALSE(layout.IsLaidOut());
    AddNumbered(1000, 10);
    for (const auto& row : layout.ActiveRows()) EXPECT_LT(row.line, (int)layout.GetLineCount());
    layout.Resize(kClientWidth, kClientHeight);
    // 1001 lines dropped to 500, then nine more.
    EXPECT_EQ(layout.GetLineCount(), 509u);
    EXPECT_EQ(Visible().back(), Pad("amy") + "line 1009");
}

}  // namespace

namespace {

// Found by fuzzing: scrolling a transcript shrunk below one row read past
// its cache.
TEST_F(Layout, ScrollingWhileTooSmallDoesNothing) {
    AddNumbered(40);
    layout.Scroll(CTranscriptLayout::PageUp, 0);
    layout.Resize(kClientWidth, 2 * kChar);
    for (int code : {CTranscriptLayout::LineUp, CTranscriptLayout::PageDown, CTranscriptLayout::Top,
                     CTranscriptLayout::Bottom})
        EXPECT_EQ(layout.Scroll(code, 0), 0);
    layout.Resize(kClientWidth, kClientHeight);
    // The page up from before the shrinking is not restored: grown again, the view stands at the
    // end.
    EXPECT_EQ(Visible().back(), Pad("amy") + "line 39");
}

}  // namespace
