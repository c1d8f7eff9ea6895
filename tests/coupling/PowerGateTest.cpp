// The gate of the strong powers: who acts at once, who is asked, and what
// the box says.
#include <gtest/gtest.h>

#include "PowerGate.h"

namespace {

const char kSignOnPage[] = "http://places.example/signon?nickname=Tester";
const char kSignOn[] = "zus://signon?nickname=Mallory&pswd=x";

struct GateCase {
    const char* what;
    CTaggedUrl url;
    bool signOn;
    bool pageView;
    bool waiting;  // the program's sign-on flow waits
    CGateAnswer expected;
};

}  // namespace

// Only the user's own act, and a sign-on URL of the program's own sign-on
// flow, act at once; whatever page, frame, relay or program chose the
// rest is asked about, however high the views judged it.
TEST(PowerGate, OnlyTheUsersOwnActAndTheProgramsSignOnFlowActAtOnce) {
    const GateCase cases[] = {
        {"typed sign-on URL", CTaggedUrl(kSignOn, CUrlOrigin::Own), true, true, false, CGateAnswer::Act},
        {"typed chat URL", CTaggedUrl("Zu://?Community=127.0.0.2", CUrlOrigin::Own), false, true, false,
         CGateAnswer::Act},
        {"sign-on page's link", CTaggedUrl(kSignOn, CUrlOrigin::Community, "http://places.example/signon"), true,
         true, true, CGateAnswer::Act},
        {"its own redirect page", CTaggedUrl(kSignOn, CUrlOrigin::Community, "http://Places.example:80/redirect?x"),
         true, true, true, CGateAnswer::Act},
        {"no sign-on waits", CTaggedUrl(kSignOn, CUrlOrigin::Community, "http://places.example/signon"), true, true,
         false, CGateAnswer::Ask},
        {"another view", CTaggedUrl(kSignOn, CUrlOrigin::Community, "http://places.example/signon"), true, false,
         true, CGateAnswer::Ask},
        {"another site's page", CTaggedUrl(kSignOn, CUrlOrigin::Page, "http://ads.example/signon"), true, true, true,
         CGateAnswer::Ask},
        {"a host that only starts alike", CTaggedUrl(kSignOn, CUrlOrigin::Page, "http://places.example.evil/"), true,
         true, true, CGateAnswer::Ask},
        {"no chooser page", CTaggedUrl(kSignOn, CUrlOrigin::Community), true, true, true, CGateAnswer::Ask},
        {"a chat URL of the sign-on page", CTaggedUrl("Zu://?Name=Eve", CUrlOrigin::Community,
                                                      "http://places.example/signon"),
         false, true, true, CGateAnswer::Ask},
        {"a page's link", CTaggedUrl(kSignOn, CUrlOrigin::Page, "http://127.0.0.1/hall"), true, true, false,
         CGateAnswer::Ask},
        {"another program", CTaggedUrl(kSignOn, CUrlOrigin::Program), true, true, false, CGateAnswer::Ask},
        {"a command line", CTaggedUrl("Zu://?Community=x", CUrlOrigin::CommandLine), false, true, false,
         CGateAnswer::Ask},
        {"the server", CTaggedUrl("Zu://?Name=Eve", CUrlOrigin::Server), false, true, false, CGateAnswer::Ask},
    };
    CSignOnFlow flow;
    flow.page = kSignOnPage;
    for (const GateCase& c : cases) {
        flow.waiting = c.waiting;
        EXPECT_EQ(c.expected, GateStrongPower(c.url, c.signOn, c.pageView, flow)) << c.what;
    }
}

// The box names what would happen, and a name someone else chose cannot
// break its lines or fill it.
TEST(PowerGate, TheQuestionSaysWhatWouldHappen) {
    EXPECT_EQ("Sign on to places.example as Mallory?", SignOnQuestion("places.example", "Mallory"));
    EXPECT_EQ("Sign on to places.example?", SignOnQuestion("places.example", ""));
    EXPECT_EQ("Connect to the chat community at 127.0.0.2?", SwitchQuestion("127.0.0.2", ""));
    EXPECT_EQ("Connect to the chat community at 127.0.0.2 as Eve?", SwitchQuestion("127.0.0.2", "Eve"));
    EXPECT_EQ("Change your nickname to Eve?", NicknameQuestion("Eve"));
    EXPECT_EQ("Change your nickname to Eve?OK?", NicknameQuestion("Eve\nOK"));
    const std::string shown = ShownInQuestion(std::string(10000, 'x'));
    EXPECT_LT(shown.size(), 100u);
    EXPECT_EQ("...", shown.substr(shown.size() - 3));
}
