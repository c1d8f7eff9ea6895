/*
 * Checks the decision functions of PlaceRules.h with literal inputs, from disconnect reasons and
 * place type words to separator texts, game slots and idle ticks. Most of the disconnect tests
 * fill a context through one helper, pass it to DecideDisconnectOutcome and compare the fields of
 * the outcome that matter for that reason. The other tests call their function directly with plain
 * values. The tests share no changing state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>

#include "PlaceRules.h"

namespace {

// The defaults describe the first loss of the run, without a sign-on page, with detail 0 and
// sign-on mode 1, so a test names only what it varies. Context(220, true, false, 15) differs from
// Context(220) in its detail alone.
CDisconnectContext Context(int reason, bool first = true, bool signOnPage = false, std::uint32_t detail = 0,
                           int mode = 1) {
    CDisconnectContext c;
    c.reason = reason;
    c.detail = detail;
    c.firstInaccessible = first;
    c.hasSignOnPage = signOnPage;
    c.signOnMode = mode;
    return c;
}

struct OutcomeCase {
    int reason;
    CDisconnectOutcome::Kind kind;
    unsigned textId;
    std::uint32_t number;
};

class DisconnectOutcomeTable : public ::testing::TestWithParam<OutcomeCase> {};

// After the first Server Inaccessible dialog of the run, without a sign-on page.
TEST_P(DisconnectOutcomeTable, ReasonGivesItsOutcome) {
    const OutcomeCase& c = GetParam();
    // The flag must be false here: with true, reasons such as 206 give Dialog instead of the Retry
    // the table expects.
    CDisconnectOutcome outcome = DecideDisconnectOutcome(Context(c.reason, false));
    EXPECT_EQ(c.kind, outcome.kind) << "reason " << c.reason;
    EXPECT_EQ(c.textId, outcome.textId) << "reason " << c.reason;
    // The number counts only for these two kinds; the zeros in the ClearNickname, Plain and
    // Nothing rows are never compared.
    if (c.kind == CDisconnectOutcome::Message || c.kind == CDisconnectOutcome::Retry) {
        EXPECT_EQ(c.number, outcome.number) << "reason " << c.reason;
    }
}

// One-letter aliases keep the rows below short. Dialog has none, because the table runs with
// firstInaccessible off.
const CDisconnectOutcome::Kind M = CDisconnectOutcome::Message, R = CDisconnectOutcome::Retry,
                               C = CDisconnectOutcome::ClearNickname, P = CDisconnectOutcome::Plain,
                               N = CDisconnectOutcome::Nothing;

// The number of a Message or Retry row repeats its reason, except that 225 reports itself as 228.
// Reasons without a text of their own, such as 1 and 999, fall to text 181 and keep their number,
// while 0 gives Nothing.
INSTANTIATE_TEST_SUITE_P(
    Reasons, DisconnectOutcomeTable,
    ::testing::Values(OutcomeCase{203, M, 129, 203}, OutcomeCase{204, M, 134, 204}, OutcomeCase{205, M, 130, 205},
                      OutcomeCase{206, R, 135, 206}, OutcomeCase{210, R, 135, 210}, OutcomeCase{218, R, 135, 218},
                      OutcomeCase{222, R, 135, 222}, OutcomeCase{207, R, 165, 207}, OutcomeCase{208, R, 137, 208},
                      OutcomeCase{209, R, 159, 209}, OutcomeCase{211, R, 138, 211}, OutcomeCase{212, M, 131, 212},
                      OutcomeCase{214, C, 0, 0}, OutcomeCase{217, R, 139, 217}, OutcomeCase{220, M, 160, 220},
                      OutcomeCase{223, M, 144, 223}, OutcomeCase{224, C, 0, 0}, OutcomeCase{235, C, 0, 0},
                      OutcomeCase{225, M, 134, 228}, OutcomeCase{226, C, 0, 0}, OutcomeCase{227, R, 133, 227},
                      OutcomeCase{229, M, 61242, 229}, OutcomeCase{230, C, 0, 0}, OutcomeCase{231, C, 0, 0},
                      OutcomeCase{232, P, 568, 0}, OutcomeCase{233, C, 0, 0}, OutcomeCase{234, M, 132, 234},
                      OutcomeCase{237, R, 172, 237}, OutcomeCase{238, R, 172, 238}, OutcomeCase{239, M, 145, 239},
                      OutcomeCase{240, R, 175, 240}, OutcomeCase{245, R, 175, 245}, OutcomeCase{243, R, 174, 243},
                      OutcomeCase{244, R, 141, 244}, OutcomeCase{1, M, 181, 1}, OutcomeCase{999, M, 181, 999},
                      OutcomeCase{0, N, 0, 0}));

// The result follows the flag and not earlier calls: after 206 was asked with false, 208 with true
// still gives Dialog. Remembering that the dialog was already offered is therefore the caller's
// part.
TEST(DisconnectOutcome, FirstInaccessibleReasonOffersTheDialogOnce) {
    for (int reason : {206, 208, 209, 210, 211, 218, 222}) {
        CDisconnectOutcome first = DecideDisconnectOutcome(Context(reason, true));
        EXPECT_EQ(CDisconnectOutcome::Dialog, first.kind) << reason;
        EXPECT_TRUE(first.notify);
        CDisconnectOutcome later = DecideDisconnectOutcome(Context(reason, false));
        EXPECT_EQ(CDisconnectOutcome::Retry, later.kind) << reason;
    }
    // Other retry reasons never offer it.
    EXPECT_EQ(CDisconnectOutcome::Retry, DecideDisconnectOutcome(Context(217, true)).kind);
}

// These seven reasons are the ClearNickname rows of the table above, so a reason added to one list
// belongs in the other too.
TEST(DisconnectOutcome, SignOnPageShowsTheTextInsteadOfForgettingTheNickname) {
    struct {
        int reason;
        unsigned textId;
    } cases[] = {{214, 136}, {224, 569}, {235, 569}, {226, 311}, {230, 562}, {231, 562}, {233, 566}};
    for (const auto& c : cases) {
        CDisconnectOutcome withPage = DecideDisconnectOutcome(Context(c.reason, true, true));
        EXPECT_EQ(CDisconnectOutcome::Plain, withPage.kind) << c.reason;
        EXPECT_EQ(c.textId, withPage.textId) << c.reason;
        EXPECT_FALSE(withPage.notify) << c.reason;
        EXPECT_FALSE(withPage.continueSignOn) << c.reason;
        CDisconnectOutcome withoutPage = DecideDisconnectOutcome(Context(c.reason, true, false));
        EXPECT_EQ(CDisconnectOutcome::ClearNickname, withoutPage.kind) << c.reason;
        EXPECT_FALSE(withoutPage.notify) << c.reason;
    }
    // Only a full server signs on again at once with the nickname forgotten;
    // the nickname goes into the text of a name already in use.
    EXPECT_TRUE(DecideDisconnectOutcome(Context(214)).continueSignOn);
    EXPECT_FALSE(DecideDisconnectOutcome(Context(224)).continueSignOn);
    EXPECT_TRUE(DecideDisconnectOutcome(Context(230, true, true)).withNickname);
    EXPECT_FALSE(DecideDisconnectOutcome(Context(233, true, true)).withNickname);
}

// For reason 220 the detail carries the minutes: 15 selects text 142 with the number 15. A detail
// of 0 has no minutes to name and falls back to text 160, where the table expects the reason
// itself as the number.
TEST(DisconnectOutcome, EjectionNamesItsMinutes) {
    CDisconnectOutcome minutes = DecideDisconnectOutcome(Context(220, true, false, 15));
    EXPECT_EQ(142u, minutes.textId);
    EXPECT_EQ(15u, minutes.number);
    EXPECT_EQ(160u, DecideDisconnectOutcome(Context(220, true, false, 0)).textId);
}

// The kind stays Message in both cases and only show differs, so a caller has to look at show
// before putting up the text. The silent case still notifies.
TEST(DisconnectOutcome, Reason228IsSilentWithoutSignOnPage) {
    CDisconnectOutcome withPage = DecideDisconnectOutcome(Context(228, true, true));
    EXPECT_EQ(CDisconnectOutcome::Message, withPage.kind);
    EXPECT_TRUE(withPage.show);
    EXPECT_EQ(228u, withPage.number);
    CDisconnectOutcome withoutPage = DecideDisconnectOutcome(Context(228, true, false));
    EXPECT_EQ(CDisconnectOutcome::Message, withoutPage.kind);
    EXPECT_FALSE(withoutPage.show);
    EXPECT_TRUE(withoutPage.notify);
    EXPECT_EQ(134u, withoutPage.textId);
}

// For reason 234 the outcome hands back the mode to refuse, 1 or 2. Mode 3 turns the whole outcome
// into Nothing; the table's row for 234 gets its Message only because the helper defaults to mode
// 1.
TEST(DisconnectOutcome, RefusedCommunityStopsThatSignOnMode) {
    EXPECT_EQ(1, DecideDisconnectOutcome(Context(234, true, false, 0, 1)).refuseMode);
    EXPECT_EQ(2, DecideDisconnectOutcome(Context(234, true, false, 0, 2)).refuseMode);
    CDisconnectOutcome mode3 = DecideDisconnectOutcome(Context(234, true, false, 0, 3));
    EXPECT_EQ(CDisconnectOutcome::Nothing, mode3.kind);
    EXPECT_FALSE(mode3.notify);
}

// Extra bits such as 0x40 and 0x80 do not change the kind, but 0x20 does: 0x802 is a page and
// 0x822 a private room. The low bits alone are not enough either, as 0x201 and 0x402 show. For
// persons, 273 and 274 are 0x111 and 0x112, while the bare 0x110 (272) is not staff.
TEST(PlaceKinds, TypeWordsNameTheKindOfPlace) {
    EXPECT_TRUE(IsAuditoriumPlaceType(0x801));
    EXPECT_TRUE(IsAuditoriumPlaceType(0x801 | 0x40));
    EXPECT_TRUE(IsAuditoriumPlaceType(0x801 | 0x80));
    EXPECT_FALSE(IsAuditoriumPlaceType(0x802));
    EXPECT_FALSE(IsAuditoriumPlaceType(0x201));
    EXPECT_TRUE(IsPrivateRoomPlaceType(0x822));
    EXPECT_FALSE(IsPrivateRoomPlaceType(0x802));
    EXPECT_TRUE(IsPagePlaceType(0x802));
    EXPECT_FALSE(IsPagePlaceType(0x822));
    EXPECT_FALSE(IsPagePlaceType(0x402));
    EXPECT_TRUE(IsStaffPersonType(273));
    EXPECT_TRUE(IsStaffPersonType(274 | 0x80));
    EXPECT_FALSE(IsStaffPersonType(272));
    EXPECT_FALSE(IsStaffPersonType(256));
}

TEST(PlaceSeparator, NamesThePlaceInQuotesWithThreeBlanks) {
    EXPECT_EQ("   You have entered \"http://www.example/room\"   ",
              PlaceSeparatorText("   You have entered ", "http://www.example/room", 0x802, 1));
}

// Type and replica number are the same in all three calls, so the address alone decides whether
// the text is empty.
TEST(PlaceSeparator, SignOnAndWelcomePagesGetNone) {
    EXPECT_EQ("", PlaceSeparatorText("entered ", "file:///C:/zu/Welcome.htm", 0x802, 1));
    EXPECT_EQ("", PlaceSeparatorText("entered ", "http://x/SIGNON.asp", 0x802, 1));
    EXPECT_NE("", PlaceSeparatorText("entered ", "http://x/garden", 0x802, 1));
}

// The number appears only if the type has the 0x40 bit and the replica is above 1: 0x842 with 3
// gives "page 3", while 0x842 with 1 and 0x802 with 3 give the bare name.
TEST(PlaceSeparator, ReplicaNumberFollowsTheNameOfReplicatedPlaces) {
    EXPECT_EQ("e\"page 3\"   ", PlaceSeparatorText("e", "page", 0x842, 3));
    EXPECT_EQ("e\"page\"   ", PlaceSeparatorText("e", "page", 0x842, 1));
    EXPECT_EQ("e\"page\"   ", PlaceSeparatorText("e", "page", 0x802, 3));
}

// The pair 2000, 2000 counts as no saved position, and each coordinate then moves by 100 for each
// second: 2000 + 37 * 100 = 5700. An x of 3000 already makes the position a saved one, though y is
// still 2000, and both stay as they are.
TEST(LandingPosition, NoSavedPositionSpreadsByTheSecond) {
    int x = 2000, y = 2000;
    SpreadLandingPosition(37, &x, &y);
    EXPECT_EQ(5700, x);
    EXPECT_EQ(5700, y);
    int sx = 3000, sy = 2000;
    SpreadLandingPosition(37, &sx, &sy);
    EXPECT_EQ(3000, sx);
    EXPECT_EQ(2000, sy);
}

// Blanks on both sides keep 1 from matching inside 12, and 15 inside 115. The list therefore needs
// a blank before its first id and after its last; without the final one, 15 is not found.
TEST(SpeakerRows, RowIdMustStandBetweenBlanks) {
    EXPECT_TRUE(RowListNamesRow(" 12 15 ", 15));
    EXPECT_TRUE(RowListNamesRow(" 12 15 ", 12));
    EXPECT_FALSE(RowListNamesRow(" 12 15 ", 1));
    EXPECT_FALSE(RowListNamesRow(" 12 15", 15));
    EXPECT_FALSE(RowListNamesRow("", 15));
    EXPECT_FALSE(RowListNamesRow(" 115 ", 15));
}

TEST(GameSlots, SlotsAreCutToCapacityAndTwenty) {
    std::string list;
    // Entry i reads "i,2,3,4,seat i;", so x tells which entry a slot came from.
    for (int i = 1; i <= 25; ++i) list += std::to_string(i) + ",2,3,4,seat " + std::to_string(i) + ";";
    EXPECT_EQ(20u, ParseGameSlots(list, 30).size());
    EXPECT_EQ(4u, ParseGameSlots(list, 4).size());
    std::vector<CSlotAttr> slots = ParseGameSlots(list, 2);
    EXPECT_EQ(2, slots[1].x);
    EXPECT_EQ(4, slots[1].height);
    EXPECT_EQ("seat 2", slots[1].label);
}

TEST(GameSlots, ShortOrBrokenEntriesReadAsZeros) {
    std::vector<CSlotAttr> slots = ParseGameSlots("5,6;x,y,z;;7,8,9,10,", 10);
    // An assertion, because the indexes below would run past a shorter vector. The empty entry
    // between the two semicolons counts as a slot, and so does the last one, which has no
    // semicolon.
    ASSERT_EQ(4u, slots.size());
    EXPECT_EQ(5, slots[0].x);
    EXPECT_EQ(6, slots[0].y);
    EXPECT_EQ(0, slots[0].width);
    EXPECT_EQ(0, slots[1].x);
    EXPECT_EQ(0, slots[2].x);
    EXPECT_EQ(10, slots[3].height);
    EXPECT_EQ("", slots[3].label);
    EXPECT_TRUE(ParseGameSlots("", 5).empty());
    // Numbers too large for an int stop at its limits instead of wrapping round.
    std::vector<CSlotAttr> huge = ParseGameSlots("99999999999999999999,-99999999999999999999,1,1,x", 1);
    EXPECT_EQ(INT_MAX, huge[0].x);
    EXPECT_EQ(INT_MIN, huge[0].y);
}

TEST(GameWindow, PictureSizeWithAndWithoutBigFaces) {
    int width = 0, height = 0;
    // Without big faces the picture is taken at three quarters, and 2 is added to each side: 200
    // gives 150 + 2 and 100 gives 75 + 2. With them only the 2 is added.
    GameWindowSizeForPicture(200, 100, false, &width, &height);
    EXPECT_EQ(152, width);
    EXPECT_EQ(77, height);
    GameWindowSizeForPicture(200, 100, true, &width, &height);
    EXPECT_EQ(202, width);
    EXPECT_EQ(102, height);
    // A picture of any size the server names gives a window of bounded size.
    GameWindowSizeForPicture(65535, 40000, true, &width, &height);
    EXPECT_EQ(kMaxGamePictureSide + 2, width);
    EXPECT_EQ(kMaxGamePictureSide + 2, height);
    // A negative side counts as 0, which leaves just the added 2.
    GameWindowSizeForPicture(-5, 100, true, &width, &height);
    EXPECT_EQ(2, width);
    EXPECT_TRUE(IsFrameHeadGame("{ZESTCHAT_FRAME_HEAD}"));
    EXPECT_FALSE(IsFrameHeadGame("{zestchat_frame_head}"));
}

// The question comes at the server's limit and the connection closes one
// tick later; a limit of 0 (or below) never asks and never closes.
TEST(IdleQuestion, TicksAgainstTheServersLimit) {
    // The ticks are compared for equality: 12 against 10 goes on again, so a counter that jumped
    // over 11 would never close. The rows 1/0 and 0/-1 lie one past their limit and would close if
    // limits below 1 were not excluded first.
    struct Case {
        int ticks, limit;
        CIdleTick action;
    } cases[] = {
        {9, 10, kIdleGoOn}, {10, 10, kIdleAsk}, {11, 10, kIdleClose}, {12, 10, kIdleGoOn},
        {1, 1, kIdleAsk},   {2, 1, kIdleClose}, {0, 0, kIdleGoOn},    {1, 0, kIdleGoOn},
        {2, 0, kIdleGoOn},  {1, -1, kIdleGoOn}, {0, -1, kIdleGoOn},
    };
    for (const Case& c : cases) EXPECT_EQ(c.action, IdleTickAction(c.ticks, c.limit)) << c.ticks << "/" << c.limit;
}

}  // namespace
