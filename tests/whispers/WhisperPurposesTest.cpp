// A refused whisper names only the id it went to: the refusal is the last
// whisper's to that id, so a message's refusal reaches the conversation and
// a file request's the request, never the other.
#include <gtest/gtest.h>

#include "WhisperPurposes.h"

namespace {
enum { Other = 0, Im = 1, FileRequest = 2 };
}

TEST(WhisperPurposes, ARefusalGoesToTheWhisperItRefuses) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, int>> sent;
        std::uint32_t refused;
        int expected;
    } cases[] = {
        {"a file request, then a message to the same member", {{7, FileRequest}, {7, Im}}, 7, Im},
        {"a message, then a file request", {{7, Im}, {7, FileRequest}}, 7, FileRequest},
        {"a file request to amy, a message to bob refused", {{7, FileRequest}, {8, Im}}, 8, Im},
        {"the request's member not refused", {{7, FileRequest}, {8, Im}}, 9, Other},
        {"an away answer after the message", {{7, Im}, {7, Other}}, 7, Other},
    };
    for (const Case& c : cases) {
        CWhisperPurposes purposes;
        for (const auto& s : c.sent) purposes.Sent(s.first, s.second);
        EXPECT_EQ(c.expected, purposes.TakeRefused(c.refused)) << c.what;
    }
}

TEST(WhisperPurposes, ARefusalIsTakenOnceAndOnlyTheLastIdsAreKept) {
    CWhisperPurposes purposes;
    purposes.Sent(7, FileRequest);
    EXPECT_EQ(FileRequest, purposes.TakeRefused(7));
    EXPECT_EQ(Other, purposes.TakeRefused(7));
    purposes.Sent(1, Im);
    for (std::uint32_t id = 100; id < 100 + CWhisperPurposes::Kept; ++id) purposes.Sent(id, Im);
    EXPECT_EQ(Other, purposes.TakeRefused(1));
    EXPECT_EQ(Im, purposes.TakeRefused(100 + CWhisperPurposes::Kept - 1));
}
