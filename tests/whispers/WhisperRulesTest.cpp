// The decision table of the place's whispers and its rate filters, driven
// by a clock the test moves.
#include <gtest/gtest.h>

#include "TypedData.h"
#include "WhisperRules.h"

namespace {

using A = CWhisperAction;

// A clock the test sets; starts well after 1970 like the real one.
struct TestClock {
    std::int64_t now = 1700000000000;
    ZuMilliClock Get() {
        return [this] { return now; };
    }
};

CTypedData Typed(const TmyOctets& bytes) {
    CTypedData typed;
    typed.Assign(bytes.Length(), bytes.Data());
    return typed;
}

CWhisperFacts Command(std::uint8_t subKind, bool staff, bool myself) {
    CWhisperFacts f;
    f.kind = 4;
    f.subKind = subKind;
    f.senderIsStaff = staff;
    f.fromMyself = myself;
    return f;
}

TEST(WhisperTable, HostCommandsNeedTheirSender) {
    struct Case {
        std::uint8_t subKind;
        bool staff, myself, auditorium;
        A expected;
    } cases[] = {
        // Only a host driving his own client.
        {1, true, true, false, A::NotifyNoEventService},
        {1, true, false, false, A::Nothing},
        {1, false, true, false, A::Nothing},
        {2, true, true, false, A::NotifyNoEventService},
        {9, true, true, false, A::NotifyEventServiceId},
        {9, false, true, false, A::Nothing},
        {12, true, true, false, A::TranscriptUnavailable},
        {12, true, false, false, A::Nothing},
        {14, true, true, false, A::ApplySlideAttribute},
        {14, true, false, false, A::Nothing},
        // Any host.
        {3, true, false, false, A::OfferInvitation},
        {3, false, false, false, A::Nothing},
        {4, true, false, false, A::InviteToSpeak},
        {4, false, false, false, A::Nothing},
        {5, true, false, false, A::WithdrawSpeak},
        {7, true, false, false, A::QueueInteraction},
        {7, false, false, true, A::Nothing},
        // Only in an auditorium place.
        {8, true, false, true, A::SayToPlace},
        {8, true, false, false, A::Nothing},
        {8, false, false, true, A::Nothing},
        {13, true, true, true, A::InviteToStage},
        {13, true, true, false, A::Nothing},
        {13, true, false, true, A::Nothing},
        // Anyone: handed to the DDE clients as they came.
        {11, false, false, false, A::NotifyAsReceived},
        {21, false, false, false, A::NotifyAsReceived},
        {22, false, false, true, A::NotifyAsReceived},
        {23, true, true, true, A::NotifyAsReceived},
        // Unknown sub-kinds, and 6 (a vote, said to the place, not whispered).
        {0, true, true, true, A::Nothing},
        {6, true, true, true, A::Nothing},
        {15, true, true, true, A::Nothing},
        {24, true, true, true, A::Nothing},
        {255, true, true, true, A::Nothing},
    };
    for (const Case& c : cases) {
        CWhisperFacts f = Command(c.subKind, c.staff, c.myself);
        f.auditorium = c.auditorium;
        EXPECT_EQ(ZuDecideWhisper(f), c.expected) << "sub-kind " << (int)c.subKind << " staff " << c.staff
                                                  << " myself " << c.myself << " auditorium " << c.auditorium;
    }
}

TEST(WhisperTable, CommandsFollowTheKnownServices) {
    CWhisperFacts f = Command(1, true, true);
    f.eventServiceKnown = true;
    EXPECT_EQ(ZuDecideWhisper(f), A::NotifyEventText);
    f.subKind = 2;
    EXPECT_EQ(ZuDecideWhisper(f), A::ForwardToEventService);
    f.subKind = 12;
    EXPECT_EQ(ZuDecideWhisper(f), A::TranscriptUnavailable);
    f.transcriptServiceKnown = true;
    EXPECT_EQ(ZuDecideWhisper(f), A::RequestTranscript);
}

TEST(WhisperTable, CommandConditionsOnTextAndRoom) {
    // An invitation to the room the user already chats in offers nothing.
    CWhisperFacts f = Command(3, true, false);
    f.textIsPlaceName = true;
    EXPECT_EQ(ZuDecideWhisper(f), A::OfferInvitation);
    f.inChatRoom = true;
    EXPECT_EQ(ZuDecideWhisper(f), A::Nothing);
    f.textIsPlaceName = false;
    EXPECT_EQ(ZuDecideWhisper(f), A::OfferInvitation);

    // A numbered query needs a text.
    f = Command(10, true, true);
    EXPECT_EQ(ZuDecideWhisper(f), A::SendNumberedQuery);
    f.textEmpty = true;
    EXPECT_EQ(ZuDecideWhisper(f), A::Nothing);

    // An audience line is relayed by a user in the room, from an allowed
    // speaker, staff or not.
    f = Command(20, false, false);
    EXPECT_EQ(ZuDecideWhisper(f), A::Nothing);
    f.inChatRoom = true;
    EXPECT_EQ(ZuDecideWhisper(f), A::Nothing);
    f.senderAllowedSpeaker = true;
    EXPECT_EQ(ZuDecideWhisper(f), A::RelayAudienceLine);
    f.inChatRoom = false;
    EXPECT_EQ(ZuDecideWhisper(f), A::Nothing);
}

TEST(WhisperTable, InstantMessages) {
    struct Case {
        std::uint8_t kind;
        bool ignored, ignoreAll, auditorium, inRoom, automatic;
        A expected;
    } cases[] = {
        {0, false, false, false, false, false, A::DeliverIm},
        {1, false, false, false, true, false, A::DeliverIm},
        {0, false, false, true, false, false, A::DeliverIm},
        // On the auditorium's stage, or taking none: the away answer.
        {0, false, false, true, true, false, A::SendAwayReply},
        {1, false, true, false, false, false, A::SendAwayReply},
        // Ignored members get nothing at all, not even the away answer.
        {0, true, false, false, false, false, A::Nothing},
        {1, true, true, false, false, false, A::Nothing},
        // An automatic answer is shown but never answered.
        {0, false, false, false, false, true, A::DeliverIm},
        {0, false, true, false, false, true, A::Nothing},
        {0, false, false, true, true, true, A::Nothing},
    };
    for (const Case& c : cases) {
        CWhisperFacts f;
        f.kind = c.kind;
        f.senderIgnored = c.ignored;
        f.ignoreAllIms = c.ignoreAll;
        f.auditorium = c.auditorium;
        f.inChatRoom = c.inRoom;
        f.automaticAnswer = c.automatic;
        f.awayMessageSet = true;
        EXPECT_EQ(ZuDecideWhisper(f), c.expected) << "kind " << (int)c.kind << " ignored " << c.ignored
                                                  << " all " << c.ignoreAll << " auditorium " << c.auditorium
                                                  << " room " << c.inRoom << " automatic " << c.automatic;
    }
}

TEST(WhisperTable, OtherKinds) {
    CWhisperFacts f;
    f.kind = 2;
    EXPECT_EQ(ZuDecideWhisper(f), A::SendProfile);
    f.kind = 3;
    EXPECT_EQ(ZuDecideWhisper(f), A::Nothing);
    f.identityCardOpen = true;
    EXPECT_EQ(ZuDecideWhisper(f), A::ProfileToCard);
    f.kind = 5;
    EXPECT_EQ(ZuDecideWhisper(f), A::Nothing);
    f.kind = 6;
    EXPECT_EQ(ZuDecideWhisper(f), A::FileMessage);
    f.senderIgnored = true;
    EXPECT_EQ(ZuDecideWhisper(f), A::Nothing);
    for (int kind : {7, 8, 100, 255}) {
        CWhisperFacts g = Command(4, true, true);
        g.kind = (std::uint8_t)kind;
        EXPECT_EQ(ZuDecideWhisper(g), A::Nothing) << kind;
    }
}

TEST(WhisperRates, EveryDroppedCommandRestartsTheSecond) {
    TestClock clock;
    CWhisperRateFilters filters(clock.Get());
    CWhisperFacts f = Command(4, true, false);
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::InviteToSpeak);
    clock.now += 400;
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::RateDropped);
    clock.now += 900;  // 1300 ms after the first, 900 after the drop
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::RateDropped);
    clock.now += 1000;
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::InviteToSpeak);
    // A command the table ignores still counts.
    clock.now += 2000;
    EXPECT_EQ(ZuRouteWhisper(Command(99, true, false), filters), A::Nothing);
    clock.now += 500;
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::RateDropped);
}

TEST(WhisperRates, FiltersAreSeparate) {
    TestClock clock;
    CWhisperRateFilters filters(clock.Get());
    CWhisperFacts profile;
    profile.kind = 2;
    CWhisperFacts file;
    file.kind = 6;
    EXPECT_EQ(ZuRouteWhisper(Command(4, true, false), filters), A::InviteToSpeak);
    EXPECT_EQ(ZuRouteWhisper(profile, filters), A::SendProfile);
    EXPECT_EQ(ZuRouteWhisper(file, filters), A::FileMessage);
}

TEST(WhisperRates, ProfileRequestsAnsweredOnceASecond) {
    TestClock clock;
    CWhisperRateFilters filters(clock.Get());
    CWhisperFacts f;
    f.kind = 2;
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::SendProfile);
    clock.now += 999;
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::RateDropped);
    clock.now += 1000;
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::SendProfile);
    clock.now += 1000;
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::SendProfile);
}

TEST(WhisperRates, FileMessagesCountOnlyWhenHandled) {
    TestClock clock;
    CWhisperRateFilters filters(clock.Get());
    CWhisperFacts f;
    f.kind = 6;
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::FileMessage);
    clock.now += 600;
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::RateDropped);
    clock.now += 400;  // a second after the handled one, though 400 ms after the drop
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::FileMessage);
    // An ignored sender's data is not handled and does not count.
    CWhisperFacts ignored = f;
    ignored.senderIgnored = true;
    clock.now += 1000;
    EXPECT_EQ(ZuRouteWhisper(ignored, filters), A::Nothing);
    clock.now += 10;
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::FileMessage);
}

TEST(WhisperRates, AwayAnswerAtMostOnceASecond) {
    TestClock clock;
    CWhisperRateFilters filters(clock.Get());
    CWhisperFacts f;
    f.ignoreAllIms = true;
    f.awayMessageSet = true;
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::SendAwayReply);
    clock.now += 300;
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::RateDropped);
    clock.now += 1000;
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::SendAwayReply);

    // Without an away message nothing goes back.
    CWhisperFacts silent = f;
    silent.awayMessageSet = false;
    clock.now += 5000;
    EXPECT_EQ(ZuRouteWhisper(silent, filters), A::Nothing);

    // An ignored member and an automatic answer leave the filter alone.
    clock.now += 5000;
    CWhisperFacts ignored = f;
    ignored.senderIgnored = true;
    EXPECT_EQ(ZuRouteWhisper(ignored, filters), A::Nothing);
    CWhisperFacts automatic = f;
    automatic.automaticAnswer = true;
    EXPECT_EQ(ZuRouteWhisper(automatic, filters), A::Nothing);
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::SendAwayReply);
}

// A profile request and a message while away both draw an answer of the
// client's own: one pace over both, so asking for each in turn gets no more.
TEST(WhisperRates, EveryAutomaticAnswerSharesOneSecond) {
    TestClock clock;
    CWhisperRateFilters filters(clock.Get());
    CWhisperFacts profile;
    profile.kind = 2;
    CWhisperFacts message;
    message.ignoreAllIms = true;
    message.awayMessageSet = true;
    EXPECT_EQ(ZuRouteWhisper(profile, filters), A::SendProfile);
    for (int n = 0; n < 4; ++n) {
        clock.now += 600;
        EXPECT_EQ(ZuRouteWhisper(n % 2 ? profile : message, filters), A::RateDropped) << n;
    }
    clock.now += 1000;
    EXPECT_EQ(ZuRouteWhisper(message, filters), A::SendAwayReply);
}

TEST(WhisperRates, ClockSetBackDoesNotBlock) {
    TestClock clock;
    CWhisperRateFilters filters(clock.Get());
    CWhisperFacts f;
    f.kind = 2;
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::SendProfile);
    clock.now -= 3600 * 1000;
    EXPECT_EQ(ZuRouteWhisper(f, filters), A::SendProfile);
}

// Two clients that are both away: each answers the other's typed message
// once, and neither answers an answer.
TEST(AwayAnswer, TwoAwayClientsStop) {
    TestClock clock;
    CWhisperRateFilters a(clock.Get()), b(clock.Get());
    auto arrive = [](CWhisperRateFilters& filters, const TmyOctets& payload) {
        CWhisperFacts f;
        f.kind = Typed(payload).GetKind();
        f.ignoreAllIms = true;
        f.awayMessageSet = true;
        f.automaticAnswer = ZuIsAwayReplyPayload(payload);
        return ZuRouteWhisper(f, filters);
    };
    // A person on a typed a message to b (empty payload: no gesture).
    EXPECT_EQ(arrive(b, TmyOctets()), A::SendAwayReply);
    for (int round = 0; round < 5; ++round) {
        clock.now += 2000;
        EXPECT_EQ(arrive(a, ZuMakeAwayReplyPayload()), A::Nothing);
    }
}

TEST(AwayAnswer, PayloadReadsAsAnInstantMessage) {
    TmyOctets payload = ZuMakeAwayReplyPayload();
    CTypedData typed = Typed(payload);
    EXPECT_EQ(typed.GetKind(), 0);
    std::string text;
    EXPECT_FALSE(typed.GetText(&text));
    EXPECT_TRUE(ZuIsAwayReplyPayload(payload));

    // Typed messages are never taken for an answer.
    EXPECT_FALSE(ZuIsAwayReplyPayload(TmyOctets()));
    std::unique_ptr<CTypedData> gesture(CTypedData::MakeText("wave"));
    EXPECT_FALSE(ZuIsAwayReplyPayload(*gesture));
    const std::uint8_t kindOnly[] = {0};
    EXPECT_FALSE(ZuIsAwayReplyPayload(TmyOctets(1, kindOnly, 1)));
    const std::uint8_t longer[] = {0, ZuAwayReplySubKind, 'x'};
    EXPECT_FALSE(ZuIsAwayReplyPayload(TmyOctets(3, longer, 1)));
}

}  // namespace

namespace {

TEST(WhisperTexts, RelayedLinesFitAMessage) {
    EXPECT_EQ(ZuAudienceLine("ann", "hello"), "ann says: hello");
    // A name and a text of the longest size each, as the network can bring.
    std::string longest(0x7fff, 'x');
    EXPECT_EQ(ZuAudienceLine(longest, longest).size(), 0x7fffu);
    EXPECT_EQ(ZuFitWireText(longest + "y"), longest);
    EXPECT_EQ(ZuFitWireText(""), "");
}

}  // namespace
