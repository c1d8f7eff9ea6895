/*
 * Pins down the room's decision rules as plain calls: values go in, a position, size, picture,
 * menu state or drop decision comes out, and no window is opened. The tests have no common
 * fixture, so they can run in any order. Inside a test the order does matter: the drop and menu
 * tests fill one input struct step by step, and fields set earlier still count in later checks.
 * Tables of cases serve the rules that are simple mappings. The animation tests go through a small
 * driver that plays a balloon to its end and returns the frames as text, so a whole run compares
 * as one string.
 */
#include <gtest/gtest.h>

#include <string>

#include "AvatarPictureRules.h"
#include "BalloonRules.h"
#include "DropRules.h"
#include "MemberMenuRules.h"
#include "PlaceRules.h"
#include "RoomGeometry.h"

namespace {

// -- place units --------------------------------------------------------------------

TEST(PlaceUnits, KeyToViewRoundsClampsAtTheFarEdgeAndAddsTheOrigin) {
    // Each axis is key * side / 10000, rounded, plus the origin: 5000 * 400 / 10000 = 200, and the
    // origin 10 makes 210. The upper limit keeps the whole 36 x 48 window inside the area: 400 -
    // 36 + 10 = 374 and 300 - 48 + 20 = 272.
    RoomArea area{400, 300, 10, 20};
    struct {
        std::uint16_t kx, ky;
        int x, y;
    } cases[] = {
        {0, 0, 10, 20},              // a key of 0 gives the area origin
        {5000, 5000, 210, 170},      // the middle
        {10000, 10000, 374, 272},    // right edge: area width - window width
        {9900, 0, 374, 20},          // close to the edge, clamped too
        {1, 1, 10, 20},              // 0.04 rounds down
        {13, 17, 11, 21},            // 0.52 and 0.51 round up
        {65535, 65535, 374, 272},    // beyond the area from a peer's key
    };
    for (const auto& c : cases) {
        RoomPoint p = PlaceUnitsToView(c.kx, c.ky, area, RoomSize{36, 48});
        EXPECT_EQ(c.x, p.x) << c.kx;
        EXPECT_EQ(c.y, p.y) << c.ky;
    }
}

// The way back subtracts the origin and scales to 0..10000. It truncates while the other direction
// rounds, and together they bring a pixel back: one pixel down gives 33 (33.3 cut), and 33 * 300 /
// 10000 = 0.99 rounds to one pixel again.
TEST(PlaceUnits, ViewToKeyTruncatesAndStaysInRange) {
    RoomArea area{400, 300, 10, 20};
    std::uint16_t kx = 0, ky = 0;
    ViewToPlaceUnits(210, 170, area, &kx, &ky);
    EXPECT_EQ(5000, kx);
    EXPECT_EQ(5000, ky);
    ViewToPlaceUnits(11, 21, area, &kx, &ky);
    EXPECT_EQ(25, kx);
    EXPECT_EQ(33, ky);
    // Left of and beyond the area: 0 and 10000, never a wrapped 16-bit value.
    ViewToPlaceUnits(-500, 5000, area, &kx, &ky);
    // The clamp has to come before the value is narrowed to 16 bits: (5000 - 20) * 10000 / 300 is
    // 166000, which would wrap to 34928 and put the avatar somewhere in the middle.
    EXPECT_EQ(0, kx);
    EXPECT_EQ(10000, ky);
}

TEST(PlaceUnits, EmptyAreaGivesZeroInsteadOfDividingByZero) {
    // Starting from 7 shows that the function writes both outputs even when it has nothing to
    // divide by.
    std::uint16_t kx = 7, ky = 7;
    ViewToPlaceUnits(50, 60, RoomArea{0, 0, 0, 0}, &kx, &ky);
    EXPECT_EQ(0, kx);
    EXPECT_EQ(0, ky);
    // The axes are judged separately: a negative width gives 0 for x, while the valid height still
    // gives 60 * 10000 / 100 = 6000 for y.
    ViewToPlaceUnits(50, 60, RoomArea{-4, 100, 0, 0}, &kx, &ky);
    EXPECT_EQ(0, kx);
    EXPECT_EQ(6000, ky);
}

// -- layouts and sizes -----------------------------------------------------------------

TEST(TourLayout, TwoSeatAndElevenSeatTours) {
    // Key 1 has the cell at the origin to itself. The others fill columns 1 to perRow, 24 pixels
    // apart, in rows 32 pixels high: column (key - 2) % perRow + 1, row (key - 2) / perRow. Key 7
    // with 5 per row gives column 1, row 1, so (24, 32). Counting from key - 1 instead would move
    // key 6 to the second row.
    struct {
        int key, perRow, x, y;
    } cases[] = {
        {1, 1, 0, 0}, {2, 1, 24, 0},                                   // 2-seat tour
        {1, 5, 0, 0}, {2, 5, 24, 0}, {3, 5, 48, 0}, {6, 5, 120, 0},  // 11-seat tour, row 0
        {7, 5, 24, 32}, {11, 5, 120, 32},                              // row 1
        {0, 5, 0, 0}, {-3, 5, 0, 0},                                   // no key: the guide's cell
        {4, 0, 24, 64},                                                // a bad row count reads 1
    };
    for (const auto& c : cases) {
        RoomPoint p = TourMemberPosition(c.key, c.perRow);
        EXPECT_EQ(c.x, p.x) << "key " << c.key << " per row " << c.perRow;
        EXPECT_EQ(c.y, p.y) << "key " << c.key << " per row " << c.perRow;
    }
}

// The two lookups differ for a key beyond the slot count: the seat lookup answers 0, meaning no
// slot, while the size lookup falls back to the last slot, so key 9 of 3 takes the size of slot 3.
// Slots count from 1, which leaves 0 free as the answer for none.
TEST(GameSeats, OnlyKeysWithinTheSlotCountUseASlot) {
    EXPECT_EQ(1, GameSlotForKey(1, 3));
    EXPECT_EQ(3, GameSlotForKey(3, 3));
    EXPECT_EQ(0, GameSlotForKey(4, 3));   // takes the tour layout, never slot 0
    EXPECT_EQ(0, GameSlotForKey(0, 3));
    EXPECT_EQ(0, GameSlotForKey(1, 0));
    EXPECT_EQ(3, GameSizeSlotForKey(9, 3));
    EXPECT_EQ(0, GameSizeSlotForKey(0, 3));
}

// The game size is half the current width in the two cases checked at height 768: 48 gives 24 and
// 36 gives 18. On a screen 500 high the current size shrinks to 24 x 32, the same width as the
// small one.
TEST(AvatarSizesTable, FollowBigFacesAndTheScreenHeight) {
    AvatarSizes big = ComputeAvatarSizes(true, 768);
    EXPECT_EQ(48, big.current.width);
    EXPECT_EQ(64, big.current.height);
    EXPECT_EQ(24, big.game.width);
    AvatarSizes normal = ComputeAvatarSizes(false, 768);
    EXPECT_EQ(36, normal.current.width);
    EXPECT_EQ(48, normal.current.height);
    EXPECT_EQ(18, normal.game.width);
    AvatarSizes low = ComputeAvatarSizes(false, 500);
    EXPECT_EQ(24, low.current.width);
    EXPECT_EQ(32, low.current.height);
    EXPECT_EQ(24, low.small.width);
}

TEST(GameWindow, PictureSizeAndWindowSize) {
    // A 1 x 1 picture is treated as 150 x 150 before scaling.
    RoomSize tiny = GamePictureSize(true, {1, 1}, false, {});
    // With the last argument of the window size false, a side of 150 becomes 112, which is 150 * 3
    // / 4 in whole numbers. With it true, the picture keeps its size and the window adds 2 to each
    // dimension, so 144 x 64 becomes 146 x 66.
    EXPECT_EQ(150, tiny.width);
    EXPECT_EQ(150, tiny.height);
    EXPECT_EQ(112, GameWindowSize(tiny, 4, false, false).width);
    // Sizes from the attributes are limited side by side, without keeping the proportions: 400 is
    // cut to 150 and 90 stays as it is.
    RoomSize attrs = GamePictureSize(false, {}, true, {400, 90});
    EXPECT_EQ(150, attrs.width);
    EXPECT_EQ(90, attrs.height);
    RoomSize none = GamePictureSize(false, {}, false, {});
    EXPECT_EQ(144, none.width);
    EXPECT_EQ(64, none.height);
    RoomSize big = GameWindowSize(none, 4, false, true);
    EXPECT_EQ(146, big.width);
    EXPECT_EQ(66, big.height);
    // A one-player game shows one large avatar unless ViewBigHeads is on.
    RoomSize single = GameWindowSize(none, 1, false, true);
    // The single avatar replaces the picture size altogether, so the 2 extra pixels are not added
    // here.
    EXPECT_EQ(48, single.width);
    EXPECT_EQ(64, single.height);
    EXPECT_EQ(146, GameWindowSize(none, 1, true, true).width);
    // A received picture's sides, whatever they say, give a bounded window.
    RoomSize huge = GameWindowSize({65535, 65535}, 4, false, true);
    EXPECT_EQ(kMaxGamePictureSide + 2, huge.width);
    EXPECT_EQ(kMaxGamePictureSide + 2, huge.height);
}

// -- pictures ----------------------------------------------------------------------------

TEST(Mirroring, AttributeThirty) {
    // The first letter is the horizontal flip, the second the vertical one. Anything but a
    // readable pair counts as no flip at all.
    std::string y = "Y", yn = "YN", ny = "NY", yy = "YY", junk = "x?";
    EXPECT_FALSE(ParseMirroring(nullptr).horizontal);
    EXPECT_FALSE(ParseMirroring(&y).horizontal);  // one character reads "NN"
    EXPECT_TRUE(ParseMirroring(&yn).horizontal);
    EXPECT_FALSE(ParseMirroring(&yn).vertical);
    EXPECT_TRUE(ParseMirroring(&ny).vertical);
    EXPECT_FALSE(ParseMirroring(&junk).horizontal);
    // A toggle parses the old text by the same rules and writes a full pair back. The lone "Y"
    // therefore counts as "NN" and becomes "NY", not "YY". An index other than 0 or 1 changes
    // nothing.
    EXPECT_EQ("YN", ToggleMirroring(nullptr, 0));
    EXPECT_EQ("NY", ToggleMirroring(&y, 1));
    EXPECT_EQ("YY", ToggleMirroring(&yn, 1));
    EXPECT_EQ("NN", ToggleMirroring(&yn, 0));
    EXPECT_EQ("NY", ToggleMirroring(&yy, 0));
    EXPECT_EQ("YN", ToggleMirroring(&yn, 2));
}

TEST(MoodPictures, AttributeThirtyOneAndTheSetting) {
    // Only the exact texts 480 to 483 are accepted. The neighbours 479 and 484 test the limits,
    // and "483x" shows that trailing characters spoil an otherwise good number. Everything refused
    // ends at 481.
    const char* texts[] = {"480", "481", "482", "483", "479", "484", "abc", "", "483x", "-481"};
    int expected[] = {480, 481, 482, 483, 481, 481, 481, 481, 481, 481};
    for (int i = 0; i < 10; ++i) {
        std::string t = texts[i];
        EXPECT_EQ(expected[i], MoodPictureFromAttribute(&t)) << texts[i];
    }
    EXPECT_EQ(481, MoodPictureFromAttribute(nullptr));
    // Mood numbers do not run in step with the picture numbers (2 gives 483, 4 gives 480), so this
    // has to stay a mapping and cannot become an addition. An unknown mood gives 481.
    EXPECT_EQ(481, MoodPictureForMood(1));
    EXPECT_EQ(483, MoodPictureForMood(2));
    EXPECT_EQ(482, MoodPictureForMood(3));
    EXPECT_EQ(480, MoodPictureForMood(4));
    EXPECT_EQ(481, MoodPictureForMood(9));
}

TEST(PresencePicture, ChoiceByOfferArrivalIgnoreAndAutoLoad) {
    // Every row gets the same attributes, a mood of 483 and a horizontal flip, so a result of 481
    // or an unflipped picture comes from the rule and not from the input. Ignoring someone hides
    // only a picture they sent: the last row still shows the mood, flipped.
    std::string happy = "483", yn = "YN";
    struct {
        bool offers, arrived, decodes, ignored, autoLoad;
        bool useArrived;
        int resource;
        bool mirrored;
    } cases[] = {
        {true, false, false, false, true, false, 486, false},   // on its way
        {true, false, false, false, false, false, 484, false},  // waits for Retrieve Picture
        {true, true, true, false, true, true, 0, true},         // its own picture, mirrored
        {true, true, true, true, true, false, 481, false},      // ignored: 481 unmirrored
        {true, true, false, false, true, false, 481, true},     // cannot decode: 481
        {false, false, false, false, true, false, 483, true},   // the mood of attribute 31
        {false, false, false, true, true, false, 483, true},    // ignored, no picture: its mood
    };
    for (const auto& c : cases) {
        PresencePictureInput in;
        in.offersData = c.offers;
        in.arrived = c.arrived;
        in.decodes = c.decodes;
        in.ignored = c.ignored;
        in.imagesAutoLoad = c.autoLoad;
        in.attribute30 = &yn;
        in.attribute31 = &happy;
        PictureChoice p = ChoosePresencePicture(in);
        EXPECT_EQ(c.useArrived, p.useArrived);
        // In the row that uses the arrived picture the resource is a filler 0, so it is not
        // compared.
        if (!c.useArrived) {
            EXPECT_EQ(c.resource, p.resource);
        }
        EXPECT_EQ(c.mirrored, p.mirror.horizontal);
    }
    EXPECT_EQ(483, ChooseMyselfPicture(false, 2, nullptr).resource);
    EXPECT_TRUE(ChooseMyselfPicture(true, 2, &yn).useArrived);
    EXPECT_EQ(265, TourBusPicture(2));
    EXPECT_EQ(264, TourBusPicture(11));
}

// -- drops ------------------------------------------------------------------------------------

TEST(MyselfDrop, CursorKindsAndRefusals) {
    // Two questions are asked for each target: whether the cursor offers a drop, and what the drop
    // then does. They may disagree on purpose, as for a drop on oneself, which is offered but does
    // nothing.
    MyselfDropInput view;
    view.target = kDropView;
    EXPECT_TRUE(DecideMyselfCanDrop(view).allowed);
    EXPECT_EQ(kDropEnterRoomAt, DecideMyselfDropAction(view, false));

    MyselfDropInput outside;
    EXPECT_FALSE(DecideMyselfCanDrop(outside).allowed);

    MyselfDropInput self;
    self.target = kDropSelf;
    EXPECT_TRUE(DecideMyselfCanDrop(self).allowed);  // offered, and refused by the drop itself
    EXPECT_EQ(kDropNothing, DecideMyselfDropAction(self, false));
    self.sitsInSeatRow = true;
    EXPECT_FALSE(DecideMyselfCanDrop(self).allowed);

    MyselfDropInput person;
    person.target = kDropPerson;
    DropDecision d = DecideMyselfCanDrop(person);
    EXPECT_TRUE(d.allowed);
    EXPECT_EQ(kDropKindPerson, d.kind);
    EXPECT_EQ(kDropStartOneOnOne, DecideMyselfDropAction(person, false));
    person.targetIgnored = true;
    EXPECT_FALSE(DecideMyselfCanDrop(person).allowed);
    // Each obstacle is cleared before the next is set, so that every refusal is proved by its own
    // condition alone.
    person.targetIgnored = false;
    person.leadsGroup = person.ledGroupIsGameOrPair = true;
    EXPECT_FALSE(DecideMyselfCanDrop(person).allowed);  // a leader starts no talk
    person.leadsGroup = false;
    person.targetInsideGroup = true;
    EXPECT_FALSE(DecideMyselfCanDrop(person).allowed);

    MyselfDropInput tour;
    tour.target = kDropTour;
    EXPECT_EQ(kDropKindGroup, DecideMyselfCanDrop(tour).kind);
    EXPECT_EQ(kDropJoinTour, DecideMyselfDropAction(tour, false));
    tour.leadsGroup = true;
    EXPECT_FALSE(DecideMyselfCanDrop(tour).allowed);  // a tour's guide joins nothing

    MyselfDropInput pair;
    pair.target = kDropOneOnOne;
    EXPECT_EQ(kDropKindMove, DecideMyselfCanDrop(pair).kind);
}

TEST(MyselfDrop, GameSeats) {
    // The conditions are added one at a time and stay set. A later check therefore means "all of
    // the above, plus this one", and moving a line changes what the checks after it prove.
    MyselfDropInput game;
    game.target = kDropGame;
    EXPECT_FALSE(DecideMyselfCanDrop(game).allowed);  // without attributes 1, 7 and 8
    game.gameHasAttributes178 = true;
    game.freeSeatUnderPoint = true;
    EXPECT_FALSE(DecideMyselfCanDrop(game).allowed);  // not installed
    game.gameInstalled = true;
    DropDecision d = DecideMyselfCanDrop(game);
    EXPECT_TRUE(d.allowed);
    EXPECT_EQ(kDropKindGameSeat, d.kind);
    game.freeSeatUnderPoint = false;
    EXPECT_FALSE(DecideMyselfCanDrop(game).allowed);
    // With attribute 8 on, the place under the cursor no longer matters: the same input was
    // refused one step earlier for want of a free seat.
    game.gameAttribute8Yes = true;
    EXPECT_TRUE(DecideMyselfCanDrop(game).allowed);  // any seat will do
    // Sitting in a game bars this drop, even with attribute 8 still on.
    game.sitsInGame = true;
    EXPECT_FALSE(DecideMyselfCanDrop(game).allowed);
    // The own game: another seat only with attribute 7 "Y" and a free seat.
    game.gameIsOwn = true;
    game.freeSeatUnderPoint = true;
    // Attribute 8 is still on and a seat is free, yet a move inside the own game is refused until
    // attribute 7 allows it.
    EXPECT_FALSE(DecideMyselfCanDrop(game).allowed);
    game.gameAttribute7Yes = true;
    EXPECT_TRUE(DecideMyselfCanDrop(game).allowed);
    EXPECT_EQ(kDropNothing, DecideMyselfDropAction(game, false));
    EXPECT_EQ(kDropJoinGameSeat, DecideMyselfDropAction(game, true));
    // Seat 0 stands for no particular seat. It is sent when the first argument is true, whatever
    // seat was hit, and when no seat was hit (-1).
    EXPECT_EQ(0, DecideDropSeat(true, 3));
    EXPECT_EQ(3, DecideDropSeat(false, 3));
    EXPECT_EQ(0, DecideDropSeat(false, -1));
}

// -- menus ----------------------------------------------------------------------------------------

TEST(BanDuration, TwentyFiveBySubtypeSeventeenSendsTwentyFour) {
    // Only the pair of 25 and subtype 17 is changed. Subtypes 16 and 18 keep their 25, so the rule
    // is an equality and not a threshold. A true second argument gives 0 for every subtype tried.
    EXPECT_EQ(24, BanDurationToSend(25, false, 17));
    EXPECT_EQ(24, BanDurationToSend(24, false, 17));
    EXPECT_EQ(25, BanDurationToSend(25, false, 16));
    EXPECT_EQ(25, BanDurationToSend(25, false, 18));
    for (int subtype : {16, 17, 18, 20}) EXPECT_EQ(0, BanDurationToSend(25, true, subtype));
}

TEST(PersonMenu, StatesFollowTheSituation) {
    PersonMenuInput in;
    // Being connected in a chat room enables the alert but not the eject. That item needs the
    // local user to lead the game and the person to be in that group, both set further down.
    in.connected = in.localInChatRoom = true;
    PersonMenuState s = DecidePersonMenu(in);
    EXPECT_EQ(kItemEnabled, s.alert);
    EXPECT_EQ(kItemGrayed, s.eject);
    EXPECT_EQ(kItemGrayed, s.retrievePicture);
    EXPECT_FALSE(s.staffItems);
    in.ignored = true;
    in.localLeadsGame = in.personInLocalGroup = true;
    s = DecidePersonMenu(in);
    EXPECT_TRUE(s.ignoreChecked);
    EXPECT_EQ(451u, s.ejectText);
    EXPECT_EQ(kItemEnabled, s.eject);
    EXPECT_EQ(kItemGrayed, s.sendFile);
    // A grayed item is still in the menu, a removed one is gone. Turning the setting off takes the
    // item out, whereas before it was only grayed.
    in.sendingFilesSetting = false;
    EXPECT_EQ(kItemRemoved, DecidePersonMenu(in).sendFile);
    // On an auditorium stage: Participate instead of the person items.
    PersonMenuInput stage;
    // A fresh input, so that the game and ignore flags set above cannot affect the auditorium
    // cases.
    stage.auditorium = stage.personOnStage = true;
    stage.participationOpen = true;
    s = DecidePersonMenu(stage);
    EXPECT_EQ(kItemRemoved, s.alert);
    EXPECT_EQ(kItemEnabled, s.participate);
    // Staff of subtype 17 in an auditorium.
    stage.localSubtype = 17;
    stage.personInChatRoom = true;
    // The person already has no right to send, so there is nothing left to gag and the item is
    // grayed.
    stage.personMaySend = false;
    s = DecidePersonMenu(stage);
    EXPECT_TRUE(s.staffItems);
    EXPECT_EQ(kItemGrayed, s.gag);
    EXPECT_EQ(454u, s.ejectFromRoomText);
    EXPECT_EQ(kItemRemoved, s.ejectFromCommunity);
    EXPECT_EQ(452u, s.inviteText);
}

TEST(MyselfMenu, TextsAndMoods) {
    MyselfMenuInput in;
    in.connectionState = 1;
    in.inChatRoom = true;
    in.mood = 2;
    // Moods count from 1 and these arrays from 0, so index 1 belongs to mood 2. The mood stays
    // checked although its item is hidden.
    in.moodPictures[1] = false;
    MyselfMenuState s = DecideMyselfMenu(in);
    EXPECT_EQ(394u, s.roomText);
    EXPECT_TRUE(s.roomEnabled && s.tourEnabled && s.gameEnabled);
    EXPECT_TRUE(s.flips && s.moods);
    EXPECT_EQ(2, s.checkedMood);
    EXPECT_FALSE(s.moodShown[1]);  // no Happy picture set while Normal is
    // With the Normal picture missing as well, the Happy item comes back: it is hidden only while
    // Normal has a picture and Happy has none.
    in.moodPictures[0] = false;
    EXPECT_TRUE(DecideMyselfMenu(in).moodShown[1]);
    in.inTour = in.inGroup = true;
    in.inChatRoom = false;
    in.isLeader = true;
    s = DecideMyselfMenu(in);
    EXPECT_EQ(401u, s.tourText);
    EXPECT_FALSE(s.gameEnabled);
    EXPECT_FALSE(s.flips);
    in.connectionState = 3;
    EXPECT_FALSE(DecideMyselfMenu(in).roomEnabled);
}

TEST(DroppedFiles, APathTooLongIsRefusedWholeNeverCut) {
    EXPECT_FALSE(IsDroppedPathSendable(0));
    EXPECT_TRUE(IsDroppedPathSendable(1));
    // 120 characters is the last accepted length; 0 is refused as well.
    EXPECT_TRUE(IsDroppedPathSendable(120));
    EXPECT_FALSE(IsDroppedPathSendable(121));
    EXPECT_FALSE(IsDroppedPathSendable(4000));
}

TEST(GameMenu, SlotItemsAndSeatCommands) {
    EXPECT_EQ(3, GameMenuSlotItems(3));
    // The menu holds at most 20 slot items, matching the 20 commands 32644 to 32663. The seat is
    // the command minus 32643, and a command outside the range gives 0. Raising the limit would
    // need more command numbers too.
    EXPECT_EQ(20, GameMenuSlotItems(25));
    EXPECT_EQ(0, GameMenuSlotItems(-1));
    EXPECT_EQ(1, SeatForCommand(32644));
    EXPECT_EQ(20, SeatForCommand(32663));
    EXPECT_EQ(0, SeatForCommand(32664));
    EXPECT_EQ(0, SeatForCommand(32643));
}

// -- balloons ---------------------------------------------------------------------------------------

TEST(BalloonLifetime, BaseAndTextLength) {
    // 1 is the normal setting, and unknown values fall back to its 23 ticks.
    EXPECT_EQ(15, BalloonDurationTicks(0));
    EXPECT_EQ(23, BalloonDurationTicks(1));
    EXPECT_EQ(75, BalloonDurationTicks(2));
    EXPECT_EQ(23, BalloonDurationTicks(-7));
    // The text adds one percent of the base for each character, cut to whole ticks: 23 * 50 / 100
    // = 11, so 34. The addition stops at the base itself, so 300 characters give 46 and not 92.
    EXPECT_EQ(34, BalloonLifetimeTicks(23, 50));
    EXPECT_EQ(46, BalloonLifetimeTicks(23, 300));
    EXPECT_EQ(23, BalloonLifetimeTicks(23, 0));
}

TEST(BalloonWrap, BreaksAtTheLastBlankOnceALineIsLongEnough) {
    EXPECT_EQ("short text", WrapBalloonText("short text"));
    std::string wrapped = WrapBalloonText("the quick brown fox jumps over the lazy dog again");
    // The first two lines have 19 characters each; with the next word they would have 25 and 23.
    // The newline replaces the blank, so the text keeps its length.
    EXPECT_EQ("the quick brown fox\njumps over the lazy\ndog again", wrapped);
    EXPECT_EQ(3u, SplitBalloonLines(wrapped).size());
    EXPECT_EQ("line one\nline two", WrapBalloonText("line one\nline two"));
    std::string noBlanks(60, 'x');
    // Without a blank there is no place to break, so a long word stays whole, however wide the
    // balloon gets.
    EXPECT_EQ(noBlanks, WrapBalloonText(noBlanks));
    // Empty text still counts as one line, so a balloon's height never comes from zero lines.
    EXPECT_EQ(1u, SplitBalloonLines("").size());
}

TEST(BalloonSide, PreferredSideFromTheFreeRoom) {
    // Sides are numbered so that 1 stands for right and 2 for below, added up: 0 is above left, 3
    // below right. The last case has 364 pixels free on the right against 200 on the left, until
    // the other balloon leaves only 4.
    RoomRect scene{0, 0, 600, 400};
    // Near the top left: below and to the right.
    EXPECT_EQ(3, ChooseBalloonSide(scene, RoomRect{10, 10, 46, 58}, {}));
    // Low on the right: above and to the left.
    EXPECT_EQ(0, ChooseBalloonSide(scene, RoomRect{500, 300, 536, 348}, {}));
    // A balloon to the right narrows the room there: left it is.
    EXPECT_EQ(2, ChooseBalloonSide(scene, RoomRect{200, 10, 236, 58}, {RoomRect{240, 0, 600, 60}}));
}

TEST(BalloonSide, PlacementAndFallbacks) {
    RoomRect avatar{100, 100, 136, 148};
    // The balloon overlaps the avatar's corner by 20 pixels across and 7 down. On side 0 its right
    // edge is at 100 + 20, so x is 120 - 60 = 60, and its bottom is at 107, so y is 87. Side 3
    // mirrors this: 136 - 20 = 116 and 148 - 7 = 141.
    RoomPoint c0 = BalloonCorner(0, avatar, 60, 20);
    EXPECT_EQ(60, c0.x);
    EXPECT_EQ(87, c0.y);
    RoomPoint c3 = BalloonCorner(3, avatar, 60, 20);
    EXPECT_EQ(116, c3.x);
    EXPECT_EQ(141, c3.y);
    RoomRect scene{0, 0, 176, 161};
    EXPECT_FALSE(BalloonFitsScene(scene, c3, 60, 20));  // right edge must lie strictly inside
    EXPECT_TRUE(BalloonFitsScene(RoomRect{0, 0, 177, 162}, c3, 60, 20));
    bool none[4] = {false, false, false, false};
    bool all[4] = {true, true, true, true};
    bool only2[4] = {false, false, true, false};
    // The second argument tells which sides fit the scene, the third which are uncovered. The
    // preferred side wins if it passes, then another that fits, then an uncovered one even if it
    // does not fit. In that last step the preference no longer counts: 1 was asked for and 3 is
    // chosen.
    EXPECT_EQ(1, PickBalloonSide(1, all, all));
    EXPECT_EQ(2, PickBalloonSide(1, only2, all));
    EXPECT_EQ(3, PickBalloonSide(1, none, all));        // uncovered though it does not fit
    EXPECT_EQ(2, PickBalloonSide(0, none, only2));
    EXPECT_EQ(kBalloonNoRoom, PickBalloonSide(0, none, none));
}

TEST(BalloonTail, MirroredBySide) {
    RoomPoint p[4];
    BalloonTailPolygon(0, 36, 48, p);
    EXPECT_EQ(18, p[2].x);
    EXPECT_EQ(12, p[2].y);
    BalloonTailPolygon(3, 36, 48, p);
    // 18 is the middle of 36 and mirrors onto itself, so this value alone cannot show the
    // horizontal flip; the check of p[0].x can.
    EXPECT_EQ(36 - 18, p[2].x);
    EXPECT_EQ(48 - 12 - 1, p[2].y);
    EXPECT_EQ(36, p[0].x);
    int from = 0, to = 0;
    // The gap left open in the border mirrors as well: 88 to 92 of a width of 100 becomes 100 - 92
    // = 8 to 100 - 88 = 12.
    BalloonBorderGap(0, 100, &from, &to);
    EXPECT_EQ(88, from);
    EXPECT_EQ(92, to);
    BalloonBorderGap(3, 100, &from, &to);
    EXPECT_EQ(8, from);
    EXPECT_EQ(12, to);
}

// Runs an animation until it finishes (or 40 ticks), listing the frames shown.
std::string Frames(BalloonAnimation a, int* sounds = nullptr) {
    std::string shown = std::to_string(a.frame);
    // The first frame is asked about before any step, because the loop only looks at frames after
    // stepping. The count is set here and not added to, so one variable serves several runs.
    if (sounds) *sounds = AnimationWantsSound(a) ? 1 : 0;
    for (int i = 0; i < 40 && !(a.flags & BalloonAnimation::Finished); ++i) {
        if (StepAnimation(a)) shown += std::to_string(a.frame);
        if (sounds && !(a.flags & BalloonAnimation::Finished) && AnimationWantsSound(a)) ++*sounds;
    }
    return shown;
}

TEST(BalloonAnimationSteps, PlainBackAndForthAndLooping) {
    BalloonAnimation plain;
    plain.frameCount = 4;
    EXPECT_EQ("0123", Frames(plain));
    BalloonAnimation pingPong;
    pingPong.frameCount = 4;
    pingPong.flags = BalloonAnimation::BackAndForth;
    // The turn shows frame 3 once and the run ends on frame 0, so 4 frames give 7 pictures.
    EXPECT_EQ("0123210", Frames(pingPong));
    BalloonAnimation single;
    single.frameCount = 1;
    single.flags = BalloonAnimation::BackAndForth;
    EXPECT_EQ("0", Frames(single));
    BalloonAnimation looped;
    looped.frameCount = 3;
    looped.loopStart = 1;
    looped.flags = BalloonAnimation::Loops;
    std::string shown = Frames(looped);
    // Only the start is compared, because the tick limit decides how long the string gets. After
    // frame 2 it returns to loopStart 1, not to 0.
    EXPECT_EQ("01212", shown.substr(0, 5));
    // A frame size of 0 would divide by zero, and 10 / 25 would give no frame at all; both answer
    // 1.
    EXPECT_EQ(1, AnimationFrameCount(100, 0));
    EXPECT_EQ(4, AnimationFrameCount(100, 25));
    EXPECT_EQ(1, AnimationFrameCount(10, 25));
}

TEST(BalloonAnimationSteps, SoundOnceAndEveryTime) {
    BalloonAnimation once;
    once.frameCount = 3;
    once.soundFrame = 1;
    once.flags = BalloonAnimation::Loops | BalloonAnimation::HasSound | BalloonAnimation::SoundOnce;
    int sounds = 0;
    Frames(once, &sounds);
    EXPECT_EQ(1, sounds);
    BalloonAnimation every = once;
    every.flags &= ~BalloonAnimation::SoundOnce;
    Frames(every, &sounds);
    // A lower bound is enough here: the exact count depends on the 40 ticks of the driver.
    EXPECT_GT(sounds, 5);
    BalloonAnimation atStart;
    atStart.frameCount = 2;
    atStart.flags = BalloonAnimation::HasSound;
    Frames(atStart, &sounds);
    EXPECT_EQ(1, sounds);  // frame 0 is checked when the balloon is made
}

TEST(FlashSteps, ThreeFlashesAreOnOffOnOffOnThenARepaint) {
    std::string steps;
    // The states are 1, 0 and -1; adding 1 makes each a single digit. Three flashes take steps 0
    // to 4, and step 5 is the closing repaint. With no flashes, step 0 is already that repaint.
    for (int s = 0; s < 6; ++s) steps += std::to_string(FlashStepState(s, 3) + 1);
    EXPECT_EQ("212120", steps);  // 2 on, 1 off, 0 the closing repaint
    EXPECT_EQ(-1, FlashStepState(5, 3));
    EXPECT_EQ(-1, FlashStepState(0, 0));
}

}  // namespace
