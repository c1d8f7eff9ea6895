// Seating an auditorium: rows in sections, the floor plan's sections, the
// seat map's geometry and choices, seats filled from a row's record, the
// docked row's cells, game board slots and the Speak Loud list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AuditoriumLayout.h"
#include "PlaceRules.h"
#include "SeatMapModel.h"
#include "SectionSelectorPlan.h"
#include "TmyNdr.h"
#include "ZuBytes.h"
#include "ZuObjectRecord.h"

namespace {

// Serves as the picture chooser for SetMembers, so each seat that was given a picture shows 3.
unsigned Three() { return 3; }
std::string NameOf(const ZuObjectRecord& r) { return r.GetName(); }

// Writes one member in the order in which ZuObjectRecord reads it back, so the fields must not be
// moved. The seat is written as 16 bits and counts from 1; 0 and numbers above the row's capacity
// are used on purpose to test what is refused.
Bytes SeatedPerson(std::uint32_t id, const std::string& name, int seat) {
    return Bytes().u32(id).u16(0x101).u8(0).str(name).u8(1).u16(seat).u16(0).u8(2).str("").str("").str("").u32(0);
}

// Builds a row's bytes and parses them as a server's record would be. The member count is written
// twice, with a zero between, and the members follow it directly. A capacity smaller than a
// member's seat number is allowed here, since the reader of the record has to cope with it.
ZuObjectRecord RowRecord(std::uint32_t id, std::uint16_t capacity, const std::vector<Bytes>& members) {
    Bytes b = Bytes().u32(id).u16(0x207).u8(0).str("Row").u8(0).u16(0).u16(capacity).u32(members.size()).u32(0)
                  .u32(members.size());
    for (const Bytes& m : members) b.raw(m);
    TmyNdrIn in(b.size(), b.data());
    bool ok = false;
    ZuObjectRecord record(in, &ok);
    EXPECT_TRUE(ok);
    return record;
}

TEST(AuditoriumLayout, RowsFallIntoSectionsOfEight) {
    CAuditoriumLayout layout;
    layout.Build(20, 12, "Row", 1000);
    // Twenty rows make sections of 8, 8 and 4. Sections and rows are indexed from 0, while row ids
    // and names count from 1, so index 19 is "Row 20" and index 0 has the id 1000 + 1.
    EXPECT_EQ(3, layout.SectionsUsed());
    EXPECT_EQ(1001u, layout.Rows()[0].id);
    EXPECT_EQ("Row 20", layout.Rows()[19].name);
    int first = 0, seats = 0;
    EXPECT_EQ(8, layout.GetSectionRows(1, &first, &seats));
    EXPECT_EQ(8, first);
    EXPECT_EQ(12, seats);
    EXPECT_EQ(4, layout.GetSectionRows(2, &first, &seats));
    // Section 3 would start at row 24 of 20, so it has no rows and the answer is 0.
    EXPECT_EQ(0, layout.GetSectionRows(3, &first, &seats));
    EXPECT_FALSE(layout.IsSectionUsed(107));
    EXPECT_FALSE(layout.IsSectionUsed(-1));

    // Id 1011 is the eleventh row, index 10, which is section 1 (10 / 8) and row 2 within it (10 %
    // 8). Seat 5 becomes index 4.
    layout.LocateMe(true, 1000 + 11, 5);
    int section, row, seat;
    layout.GetMySeat(&section, &row, &seat);
    EXPECT_EQ(1, section);
    EXPECT_EQ(2, row);
    EXPECT_EQ(4, seat);
    layout.LocateMe(true, 5, 5);  // a group that is no row of the plan
    layout.GetMySeat(&section, &row, &seat);
    // When all three are -1 the sum is -3, and adding 2 gives the expected -1.
    EXPECT_EQ(-1, section + row + seat + 2);

    // Index 2 is shown to the user as section 3, with its first and last row. Further down, 9 rows
    // leave section 1 with a single row, so its tip names one row and no range.
    EXPECT_EQ("Section 3.\nRow 17 - Row 20.\nZoom", layout.SectionTooltip(2, "Section", "Zoom", "idle"));
    EXPECT_EQ("idle", layout.SectionTooltip(3, "Section", "Zoom", "idle"));
    layout.Build(9, 4, std::string(300, 'L'), 0);
    // A long row name is shown whole.
    EXPECT_EQ("Section 2.\n" + std::string(300, 'L') + " 9.\nZoom", layout.SectionTooltip(1, "Section", "Zoom", "x"));
}

TEST(AuditoriumLayout, RowReferencesAreCutBeforeTheyAreBuilt) {
    CAuditoriumLayout layout;
    layout.Build(65535, 65535, std::string(1000, 'p'), 0xfffffff0u);
    // The row count is cut to 864, which is 108 sections of 8, so index 107 is the last section
    // and is full.
    EXPECT_EQ(864, layout.RowCount());
    EXPECT_EQ(108, layout.SectionsUsed());
    int first = 0, seats = 0;
    EXPECT_EQ(8, layout.GetSectionRows(107, &first, &seats));
    layout.Build(0, 12, "Row", 1);
    EXPECT_EQ(0, layout.SectionsUsed());
}

TEST(AuditoriumLayout, SpeakLoudToggledTwiceLeavesTheListAsItWas) {
    bool added = false;
    std::string list = ToggleSpeakLoudRow("", 1005, &added);
    EXPECT_TRUE(added);
    // An id is stored with a space on either side, so two neighbours have two spaces between them.
    // Removing 1005 from " 7  1005 " takes its own spaces along and leaves " 7 ".
    EXPECT_EQ(" 1005 ", list);
    list = ToggleSpeakLoudRow(list, 1005, &added);
    EXPECT_FALSE(added);
    EXPECT_EQ("", list);
    list = ToggleSpeakLoudRow(" 7  1005 ", 1005, &added);
    EXPECT_EQ(" 7 ", list);
    EXPECT_EQ(" 7  71 ", ToggleSpeakLoudRow(" 7 ", 71, &added));
}

// The row menu's command after the server's messages of the menu's loop:
// only on the row it named, only while its item means what it showed.
TEST(AuditoriumLayout, RowMenuRunsOnlyWhatItsItemShowed) {
    // A note holds the row and what was true of it when the menu dropped. The cases compare that
    // with the state at the moment the command arrives.
    const CRowMenuNote joinShown{1005, false, false}, leaveListedShown{1005, true, true};
    struct Case {
        CRowMenuNote note;
        CRowItem item;
        bool rowShown, inRowNow, listedNow, runs;
    } cases[] = {
        {joinShown, CRowItem::JoinLeave, true, false, false, true},
        {joinShown, CRowItem::JoinLeave, true, true, false, false},    // moved into the row meanwhile
        {leaveListedShown, CRowItem::JoinLeave, true, true, true, true},
        {leaveListedShown, CRowItem::JoinLeave, true, false, true, false},  // moved out meanwhile
        {joinShown, CRowItem::JoinLeave, false, false, false, false},  // the row is no longer shown
        {joinShown, CRowItem::SpeakLoud, true, false, false, true},
        {joinShown, CRowItem::SpeakLoud, true, false, true, false},    // another host listed it
        {leaveListedShown, CRowItem::SpeakLoud, true, true, false, false},
        {CRowMenuNote(), CRowItem::JoinLeave, true, false, false, false},  // no menu dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.runs, RowMenuStillMeant(c.note, c.item, c.rowShown, c.inRowNow, c.listedNow))
            << c.note.rowId << " " << (int)c.item << " " << c.rowShown << c.inRowNow << c.listedNow;
    EXPECT_TRUE(IsSpeakLoudRow(" 7  1005 ", 1005));
    // The spaces around an id keep 1005 from being found inside 71005.
    EXPECT_FALSE(IsSpeakLoudRow(" 71005 ", 1005));
}

TEST(FloorPlan, EverySectionsCentreHitsThatSection) {
    for (int s = 0; s < kPlanSections; ++s) {
        CPlanPoint c = PlanSectionCentre(s);
        // Ties the two functions together: a centre that fell outside its own section, or inside a
        // neighbour's, would fail here. The loop below it holds all corners within the plan's
        // bounds.
        EXPECT_EQ(s, PlanHitTest(c.x, c.y)) << s;
        for (const CPlanPoint& p : PlanSection(s).corner) {
            EXPECT_GE(p.x, 7) << s;
            EXPECT_LE(p.x, 176) << s;
            EXPECT_GE(p.y, 8) << s;
            EXPECT_LE(p.y, 182) << s;
        }
    }
    EXPECT_EQ(52, PlanSection(0).corner[0].x);
    EXPECT_EQ(138, PlanSection(4).corner[2].y);
    EXPECT_EQ(175, PlanSection(107).corner[2].x);
    EXPECT_EQ(-1, PlanHitTest(93, 230));  // the stage
    EXPECT_EQ(-1, PlanHitTest(0, 0));
    // Numbers run from left to right within an arc and outwards across arcs.
    EXPECT_LT(PlanSectionCentre(9).x, PlanSectionCentre(19).x);
    // The stage lies at the bottom of the plan, so a section further out has a smaller y.
    EXPECT_LT(PlanSectionCentre(26).y, PlanSectionCentre(4).y);
    EXPECT_LT(PlanSectionCentre(100).y, PlanSectionCentre(40).y);
}

TEST(SeatMap, GeometryHitsAndChoices) {
    CAuditoriumLayout layout;
    layout.Build(20, 20, "Row", 1000);
    CSeatMapModel map(193, 11);
    int first = 0, seats = 0;
    int rows = layout.GetSectionRows(0, &first, &seats);
    map.SetSection(0, rows, layout.Rows(), first, seats);
    ASSERT_EQ(8u, map.GetSeatData()->rows.size());
    EXPECT_EQ(16, map.GetSeatData()->rows[0].seatCount);  // at most 16 drawn
    int row, seat;
    // The grid starts at (200, 29), which is the map's origin (193, 11) plus 7 and 18. This point
    // would be row 0, seat 0, but a row cannot be hit until its members are known.
    map.HitTest(193 + 7 + 60, 11 + 18 + 5, &row, &seat);
    EXPECT_EQ(-1, row);  // members not known yet
    map.GetSeatData()->rows[0].membersKnown = true;
    map.GetSeatData()->rows[1].membersKnown = true;
    // Seats start 58 pixels into the grid and are 19 wide; rows are 29 high. For x = 333, (333 -
    // 258) / 19 gives seat 3, and y = 57 is the last line of row 0. A hit on the label gives the
    // row with seat -1.
    struct {
        int x, y, row, seat;
    } hits[] = {
        {200 + 10, 29 + 5, 0, -1},          // the label
        {200 + 58, 29 + 5, 0, 0},
        {200 + 58 + 19 * 3 + 18, 29 + 28, 0, 3},
        {200 + 58 + 19 * 2, 29 + 29, 1, 2},
        {200 + 58, 29 + 29 * 2, -1, -1},  // row 2 still unknown
        {200, 20, -1, -1},                // above the grid
        {193 + 376, 40, -1, -1},          // outside the frame
    };
    for (const auto& h : hits) {
        map.HitTest(h.x, h.y, &row, &seat);
        EXPECT_EQ(h.row, row) << h.x << "," << h.y;
        EXPECT_EQ(h.seat, seat) << h.x << "," << h.y;
    }
    CMapRect r = map.GetRowRect(1, true);
    EXPECT_EQ(200, r.left);
    // Sixteen seats of 19 pixels, one more pixel and the 58 of the label give a right edge of 563.
    // Without the label the left edge is 256, two pixels before the first seat.
    EXPECT_EQ(200 + 19 * 16 + 1 + 58, r.right);
    EXPECT_EQ(29 + 29, r.top);
    EXPECT_EQ(256, map.GetRowRect(1, false).left);

    map.SetCurrent(1, 4);
    EXPECT_FALSE(map.IsNewChoice(1, 4));
    EXPECT_FALSE(map.IsNewChoice(1, -1));  // the current seat's row label
    EXPECT_TRUE(map.IsNewChoice(0, -1));
    // Sixteen seats have the indexes 0 to 15, so 16 is no seat and no choice.
    EXPECT_FALSE(map.IsNewChoice(0, 16));
    EXPECT_TRUE(map.SetChosen(0, 3));
    EXPECT_TRUE(map.SetChosen(1, -1));
    int pr, ps;
    map.GetPreviousChosen(&pr, &ps);
    // The second choice pushes the first one, row 0 and seat 3, into the previous place.
    EXPECT_EQ(0, pr);
    EXPECT_EQ(3, ps);
    EXPECT_FALSE(map.SetChosen(8, 0));
    map.SetCurrent(2, 99);
    map.GetCurrent(&row, &seat);
    // Seat 99 does not exist, so no current seat is left, rather than the earlier (1, 4).
    EXPECT_EQ(-1, row);
    map.SetIdleSection(5);
    EXPECT_FALSE(map.InUse());
    map.HitTest(200 + 58, 29 + 5, &row, &seat);
    // The same point hit row 0, seat 0 before; an idle section has nothing to hit.
    EXPECT_EQ(-1, row);
}

TEST(SeatMap, SeatsComeFromTheRowsRecordAndStayInTheRow) {
    // With a capacity of 12 the seats 1 and 12 are the outermost valid ones. Seats 0, 13 and 65535
    // must be left out without widening the row.
    ZuObjectRecord record = RowRecord(1001, 12,
                                      {SeatedPerson(1, "ann", 1), SeatedPerson(2, "bob", 12), SeatedPerson(3, "zero", 0),
                                       SeatedPerson(4, "far", 13), SeatedPerson(5, "huge", 65535)});
    CSeatRowInfo info;
    info.SetMembers(record, Three);
    ASSERT_EQ(12u, info.seats.size());
    int occupied = 0;
    for (const CSeatInfo& s : info.seats) {
        occupied += s.occupied;
        // Free seats get a picture as well as taken ones.
        EXPECT_EQ(3, s.picture);
    }
    EXPECT_EQ(2, occupied);
    EXPECT_EQ("ann", info.seats[0].occupant->GetName());
    // Seat numbers count from 1 and the list from 0, so seat 12 is found at index 11.
    EXPECT_EQ("bob", info.seats[11].occupant->GetName());

    CSeatRowInfo empty;
    empty.SetMembers(RowRecord(1002, 0, {}), Three);
    EXPECT_TRUE(empty.seats.empty());

    CSeatMapModel map;
    std::vector<CRowReference> refs(1);
    refs[0].id = 1001;
    map.SetSection(0, 1, refs, 0, 12);
    // Puts the row filled above in place of the one SetSection made, so the tips have people to
    // name.
    map.GetSeatData()->rows[0] = info;
    bool taken = false;
    EXPECT_EQ("bob", map.SeatTooltip(0, 11, "row", "seat", NameOf, &taken));
    EXPECT_TRUE(taken);
    EXPECT_EQ("seat", map.SeatTooltip(0, 5, "row", "seat", NameOf, &taken));
    EXPECT_EQ("row", map.SeatTooltip(0, -1, "row", "seat", NameOf, &taken));
    // Seat 40 is beyond the 12 seats and gets the general seat text instead of reading past the
    // list.
    EXPECT_EQ("seat", map.SeatTooltip(0, 40, "row", "seat", NameOf, &taken));
}

TEST(SeatRow, CellsShareTheRowsWidth) {
    struct {
        int width, seats, cellWidth, cellHeight;
    } cases[] = {
        {200, 6, 33, 44}, {600, 6, 48, 64}, {100, 6, 15, 20}, {50, 12, 3, 4}, {10, 12, 0, 0}, {200, 0, 0, 0},
        {-5, 3, 0, 0},
    };
    // The width is shared out, held to 48 at most and rounded down to a multiple of 3, so that a
    // height of four thirds is a whole number. For 100 pixels and 6 seats, 16 becomes 15 and the
    // height 20.
    for (const auto& c : cases) {
        int w = SeatRowCellWidth(c.width, c.seats);
        EXPECT_EQ(c.cellWidth, w) << c.width << "/" << c.seats;
        EXPECT_EQ(c.cellHeight, SeatRowCellHeight(w)) << c.width << "/" << c.seats;
    }
    // Seats count from 1 here, so seat 0 has no cell. Seat 3 starts at 2 * 33 = 66 and ends at 98;
    // x = 99 already belongs to seat 4.
    EXPECT_EQ(-1, SeatRowCellX(0, 0, 33));
    EXPECT_EQ(0, SeatRowCellX(1, 0, 33));
    EXPECT_EQ(66, SeatRowCellX(3, 0, 33));
    EXPECT_EQ(1, SeatRowSeatFromX(0, 0, 33));
    EXPECT_EQ(3, SeatRowSeatFromX(98, 0, 33));
    EXPECT_EQ(4, SeatRowSeatFromX(99, 0, 33));
    EXPECT_EQ(0, SeatRowSeatFromX(10, 0, 0));  // a row without cells
    // The docked row makes a window per seat: the server's capacity is
    // bounded.
    for (int capacity : {0, 1, 12, (int)kMaxDockedRowSeats}) EXPECT_EQ(capacity, DockedRowSeatCount(capacity));
    EXPECT_EQ(kMaxDockedRowSeats, DockedRowSeatCount(65535));
    EXPECT_EQ(0, DockedRowSeatCount(-1));
}

TEST(GameSlots, ScaledWithoutBigFacesAndStrictlyInside) {
    std::vector<CSlotAttr> slots = ParseGameSlots("123,51,23,31,white;12,51,23,31,Black;0,0,23,31,Observer", 3);
    ASSERT_EQ(3u, slots.size());
    EXPECT_EQ("Observer", slots[2].label);
    EXPECT_EQ(123, slots[0].GetX(true));
    // Without big faces the numbers are three quarters of the given ones, rounded down: 123 gives
    // 92.25 and so 92, 51 gives 38, 23 gives 17 and 31 gives 23.
    EXPECT_EQ(92, slots[0].GetX(false));
    EXPECT_EQ(38, slots[0].GetY(false));
    EXPECT_EQ(17, slots[0].GetWidth(false));
    EXPECT_EQ(23, slots[0].GetHeight(false));
    // Points on the edge do not count: with big faces x must lie between 123 and 146, both
    // excluded. The small cases fit the edges before rounding, 92.25 to 109.5, so 109 is inside
    // although 92 + 17 is 109. Testing against the rounded width would lose that column.
    struct {
        int x, y;
        bool big, inside;
    } cases[] = {
        {124, 52, true, true}, {123, 52, true, false}, {146, 60, true, false}, {145, 81, true, true},
        {93, 39, false, true}, {92, 39, false, false}, {109, 61, false, true}, {110, 61, false, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.inside, slots[0].Contains(c.x, c.y, c.big)) << c.x << "," << c.y;
}

}  // namespace
