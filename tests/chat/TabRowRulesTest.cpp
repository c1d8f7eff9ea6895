// The window-free rules of the tab rows: tab ids, caption cuts, the row
// height, where a line goes and in what colour, instant-message texts.
#include <gtest/gtest.h>

#include "TabRowRules.h"

namespace {

// The pool fills up before it grows: a hundred takes leave the size at 100, and only the next take
// raises it to 200.
TEST(TabIdPool, TakesTheLowestFreeIdAndGrowsByAHundred) {
    CTabIdPool pool;
    for (unsigned i = 0; i < 100; ++i) EXPECT_EQ(i, pool.Take());
    EXPECT_EQ(100u, pool.Size());
    // The 101st id at once grows the pool by another 100.
    EXPECT_EQ(100u, pool.Take());
    EXPECT_EQ(200u, pool.Size());
    pool.Free(2);
    pool.Free(3);
    pool.Free(7);
    // Ids 0 to 100 have all been handed out by now, so the three freed ones come back in ascending
    // order before the untouched 101.
    EXPECT_EQ(2u, pool.Take());
    EXPECT_EQ(3u, pool.Take());
    EXPECT_EQ(7u, pool.Take());
    EXPECT_EQ(101u, pool.Take());
    pool.Free(5000);  // never handed out: nothing happens
    EXPECT_EQ(200u, pool.Size());
}

// The limit counts only the kept characters and the two dots come on top, so a 16-character
// caption becomes 17 long.
TEST(TabCaptions, CutAfterFifteenAndPartnersAfterTwelve) {
    struct Case {
        const char* in;
        const char* tab;
        const char* partner;
    } cases[] = {
        {"", "", ""},
        {"abcdefghijkl", "abcdefghijkl", "abcdefghijkl"},
        {"abcdefghijklm", "abcdefghijklm", "abcdefghijkl.."},
        {"abcdefghijklmno", "abcdefghijklmno", "abcdefghijkl.."},
        {"abcdefghijklmnop", "abcdefghijklmno..", "abcdefghijkl.."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.tab, ZuTabCaption(c.in)) << c.in;
        EXPECT_EQ(c.partner, ZuPartnerCaption(c.in)) << c.in;
    }
}

// The three metrics are summed, raised to at least 16, and 7 is added: 14+4+0 gives 25, while
// 0+0+0 still gives 23.
TEST(TabRowHeight, TwentyThreeUpToSixteenElseSevenMore) {
    struct Case {
        int height, internal, external, row;
    } cases[] = {{13, 3, 0, 23}, {14, 2, 0, 23}, {14, 4, 0, 25}, {0, 0, 0, 23}, {30, 6, 2, 45}};
    for (const Case& c : cases) EXPECT_EQ(c.row, ZuTabRowHeight(c.height, c.internal, c.external));
}

// The place goes to the room in either mode, the area only outside an auditorium. A room line
// carries target 0, any other its owner.
TEST(LineTarget, RoomOwnerOrStage) {
    const std::uint32_t place = 100, area = 101;
    struct Case {
        bool auditorium;
        std::uint32_t owner;
        bool room;
        std::uint32_t target;
    } cases[] = {
        {false, 0, true, 0},    {false, place, true, 0}, {false, area, true, 0},
        {false, 55, false, 55}, {true, area, false, area}, {true, place, true, 0},
        {true, 55, false, 55},
    };
    for (const Case& c : cases) {
        const CLineTarget t = ZuChooseLineTarget(c.auditorium, c.owner, place, area);
        EXPECT_EQ(c.room, t.room) << c.owner;
        EXPECT_EQ(c.target, t.owner) << c.owner;
    }
    // The first flag beats the other two; the second counts only when the third is set too.
    EXPECT_EQ(LineOwn, ZuChooseLineColour(true, true, true));
    EXPECT_EQ(LineHost, ZuChooseLineColour(false, true, true));
    EXPECT_EQ(LineBlack, ZuChooseLineColour(false, true, false));
    EXPECT_EQ(LineBlack, ZuChooseLineColour(false, false, true));
}

TEST(ImTexts, CutAt800AndGestureCaptions) {
    EXPECT_EQ(std::string(800, 'x'), ZuCutImText(std::string(800, 'x')));
    // One character over the limit costs two: 801 come back as 799, not 800.
    EXPECT_EQ(std::string(799, 'y'), ZuCutImText(std::string(801, 'y')));
    EXPECT_EQ("", ZuCutImText(""));
    EXPECT_EQ("waving (Wave)", ZuImLine("waving", "Wave"));
    EXPECT_EQ("waving", ZuImLine("waving", ""));
    // The space before the bracket stays even when there is no text in front of it.
    EXPECT_EQ(" (Wave)", ZuImLine("", "Wave"));
}

}  // namespace
