// The event transcript service's answer split into said lines.
#include <gtest/gtest.h>

#include "TranscriptText.h"

namespace {

TEST(Transcript, BlankAnswerHoldsNothing) {
    for (const char* text : {"", "   ", "\r\n\t \r\n"}) {
        CTranscript t = ZuParseTranscript(text);
        EXPECT_FALSE(t.any) << text;
        EXPECT_TRUE(t.lines.empty());
    }
}

TEST(Transcript, LinesWithSpeakersAndStageMarks) {
    CTranscript t = ZuParseTranscript(
        "  2:host   Welcome to the show  \r\n"
        "1:alice hello there\n"
        "\r\n"
        "2 host  thanks,  alice\n"
        "1:bob  ");
    EXPECT_TRUE(t.any);
    ASSERT_EQ(t.lines.size(), 3u);
    EXPECT_EQ(t.lines[0].speaker, "host");
    EXPECT_EQ(t.lines[0].text, "Welcome to the show");
    EXPECT_TRUE(t.lines[0].stage);
    EXPECT_EQ(t.lines[1].speaker, "alice");
    EXPECT_EQ(t.lines[1].text, "hello there");
    EXPECT_FALSE(t.lines[1].stage);
    EXPECT_EQ(t.lines[2].speaker, "host");
    EXPECT_EQ(t.lines[2].text, "thanks,  alice");
    EXPECT_TRUE(t.lines[2].stage);
    // "1:bob" has no blank after its speaker: the transcript ends there.
}

TEST(Transcript, ALineWithoutBlankEndsIt) {
    CTranscript t = ZuParseTranscript("1:alice hi\n1:nobody\n1:carol later");
    EXPECT_TRUE(t.any);
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_EQ(t.lines[0].speaker, "alice");
}

TEST(Transcript, ShortAndOddLines) {
    // Lines of one or two characters have no speaker.
    EXPECT_TRUE(ZuParseTranscript("1").lines.empty());
    EXPECT_TRUE(ZuParseTranscript("1:").lines.empty());
    EXPECT_TRUE(ZuParseTranscript("1:\n2:x y").lines.empty());
    // A speaker with nothing said after him trims to a line without blank,
    // which ends the transcript.
    EXPECT_TRUE(ZuParseTranscript("2:x \n1:y z").lines.empty());
    CTranscript t = ZuParseTranscript("1:a b\n2:x  \t\n1:c d");
    ASSERT_EQ(t.lines.size(), 1u);
    // Bytes above 127 and NULs pass through.
    t = ZuParseTranscript(std::string("1:\xe9t\xe9 a\0b", 9));
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_EQ(t.lines[0].speaker, "\xe9t\xe9");
    EXPECT_EQ(t.lines[0].text, std::string("a\0b", 3));
}

}  // namespace
