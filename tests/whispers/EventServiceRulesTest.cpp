// The table of the event services' messages and the two texts it splits.
#include <gtest/gtest.h>

#include "EventServiceRules.h"

namespace {

using S = CServiceAction;

// Runs each row's service type, code and two flags through ZuDecideServiceMessage. The same code
// is listed with a flag on and off where the flag decides: 321 with code 1 gives NotifyAdmin in an
// auditorium and Nothing outside one.
TEST(ServiceMessageTable, ByServiceAndCode) {
    struct Case {
        std::uint32_t type;
        std::uint16_t code;
        // The welcome flag tips the result for 321 with code 23, which needs both flags: either
        // one alone gives Nothing.
        bool auditorium, welcome;
        S expected;
    } cases[] = {
        {321, 1, true, false, S::NotifyAdmin},
        {321, 1, false, false, S::Nothing},
        {321, 2, true, false, S::Nothing},
        {321, 19, true, false, S::Nothing},
        {321, 20, true, false, S::InteractionReceived},
        {321, 20, false, false, S::Nothing},
        {321, 21, true, false, S::NoInteraction},
        {321, 22, true, false, S::StartEvent},
        {321, 22, false, true, S::Nothing},
        {321, 23, true, true, S::WelcomePicture},
        {321, 23, true, false, S::Nothing},
        {321, 23, false, true, S::Nothing},
        // Not tied to the auditorium.
        {321, 24, false, false, S::SetEventManagementUrl},
        {321, 25, false, false, S::OfferInvitation},
        {321, 26, true, true, S::Nothing},
        {321, 0, true, true, S::Nothing},
        {323, 20, false, false, S::ShowTranscript},
        {323, 21, false, false, S::NotifyTranscript},
        {323, 53, true, false, S::NoTranscript},
        // Anything else from the transcript service is its failure.
        {323, 0, true, false, S::TranscriptError},
        {323, 22, true, false, S::TranscriptError},
        {323, 0xffff, false, false, S::TranscriptError},
        {325, 0, false, false, S::NewAvatarPicture},
        {325, 1, true, false, S::Nothing},
        // Other services, and the event codes from another type.
        {289, 1, true, true, S::Nothing},
        {329, 20, true, true, S::Nothing},
        {322, 22, true, true, S::Nothing},
    };
    for (const Case& c : cases) {
        // Fresh facts for each row, so no flag carries over from the row before.
        CServiceMessageFacts f;
        f.serviceType = c.type;
        f.code = c.code;
        f.auditorium = c.auditorium;
        f.welcomeOpen = c.welcome;
        EXPECT_EQ(ZuDecideServiceMessage(f), c.expected)
            << "type " << c.type << " code " << c.code << " auditorium " << c.auditorium;
    }
}

// The first character alone decides here: '1' to '6' become the indexes 0 to 5, so "6 and more"
// gives 5. Anything else gives -1, and a leading blank is not skipped.
TEST(ServiceMessageTexts, InteractionNumber) {
    EXPECT_EQ(ZuInteractionIndex("1"), 0);
    EXPECT_EQ(ZuInteractionIndex("6 and more"), 5);
    EXPECT_EQ(ZuInteractionIndex("0"), -1);
    EXPECT_EQ(ZuInteractionIndex("7"), -1);
    EXPECT_EQ(ZuInteractionIndex(" 1"), -1);
    EXPECT_EQ(ZuInteractionIndex(""), -1);
    // 0xb1 is '1' (0x31) with the high bit set, and negative where char is signed; it must not
    // pass for a digit.
    EXPECT_EQ(ZuInteractionIndex(std::string("\xb1", 1)), -1);
}

// Later commas stay in the room part, so an address may hold them. A lone comma still counts as a
// split, with both parts empty.
TEST(ServiceMessageTexts, InvitationSplitsAtTheFirstComma) {
    std::string text, room;
    EXPECT_TRUE(ZuSplitInvitation("Come to the show,http://stage.example/a,b", &text, &room));
    EXPECT_EQ(text, "Come to the show");
    EXPECT_EQ(room, "http://stage.example/a,b");
    EXPECT_TRUE(ZuSplitInvitation(",", &text, &room));
    EXPECT_EQ(text, "");
    EXPECT_EQ(room, "");
    // A marker value: without a comma the call returns false and must leave the caller's text as
    // it was.
    text = "kept";
    EXPECT_FALSE(ZuSplitInvitation("no comma here", &text, &room));
    EXPECT_EQ(text, "kept");
}

}  // namespace
