// The identity card's plain rules: placement beside the avatar near the
// desktop's edges and the IP address question. The ".." heading is the
// shared AfxShortenWithDots (tests/afx/AfxTextFitTest.cpp).
#include <gtest/gtest.h>

#include <string>

#include "IdentityCardRules.h"

using namespace IdentityCardRules;

// The expected corner is the avatar's centre: left 100 and right 148 give 124. The card is 300 x
// 200 on an 800 x 600 desktop. Where it would cross an edge, its size is subtracted on that axis
// alone, so 724 + 300 > 800 moves it to 424. Touching the edge still fits: 500 + 300 is exactly
// 800, while 501 flips to 201.
TEST(IdentityCardRulesTest, CardOpensBesideTheAvatarAndAvoidsTheEdges) {
    struct Case {
        const char* what;
        int left, top, right, bottom;
        bool minimised;
        bool centred;
        int x, y;
    } cases[] = {
        {"room on both sides", 100, 100, 148, 164, false, false, 124, 132},
        {"right edge: to the left", 700, 100, 748, 164, false, false, 724 - 300, 132},
        {"bottom edge: above", 100, 500, 148, 564, false, false, 124, 532 - 200},
        {"both edges", 700, 500, 748, 564, false, false, 424, 332},
        {"exactly at the edges", 476, 376, 524, 424, false, false, 500, 400},
        {"one pixel over", 477, 377, 525, 425, false, false, 201, 201},
        {"view minimised", 100, 100, 148, 164, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        bool centred = false;
        Point at = PlaceCard(c.left, c.top, c.right, c.bottom, 300, 200, 800, 600, c.minimised, &centred);
        EXPECT_EQ(c.centred, centred) << c.what;
        // When the card is to be centred the returned point is not checked.
        if (!c.centred) {
            EXPECT_EQ(c.x, at.x) << c.what;
            EXPECT_EQ(c.y, at.y) << c.what;
        }
    }
    // From 124, a width of 900 overruns 800 to the right and falls below 0 to the left.
    bool centred = false;
    PlaceCard(100, 100, 148, 164, 900, 200, 800, 600, false, &centred);
    EXPECT_TRUE(centred);  // neither side holds it
}

TEST(IdentityCardRulesTest, IpQuestionHoldsAnyNickname) {
    EXPECT_EQ("amy's IP address is: 10.1.2.3\n\nWould you like to copy this data to your clipboard?",
              IpAddressQuestion("amy", "10.1.2.3"));
    // Together with the size check below, this shows that a long name is neither cut nor limited
    // to 256 characters.
    const std::string longName(400, 'z');
    const std::string text = IpAddressQuestion(longName, "255.255.255.255");
    EXPECT_EQ(0u, text.find(longName + "'s IP address is: 255.255.255.255"));
    EXPECT_GT(text.size(), 256u);
}
