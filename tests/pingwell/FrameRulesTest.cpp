// The tracker frame's rules that need no window: which name, secret and
// ticket request a sign-on uses, the tray tip, the autostart value, the
// addresses the shell may open, the status text, the drag limits and the
// idle steps. Built in both trees: the host runs it under the sanitizers,
// the target under Wine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameRules.h"
#include "SignOnChoice.h"

namespace {

const char kTicket[] = "u0123456789abcdef0123456789.t1";

struct ChoiceCase {
    const char* name;
    const char* password;
    const char* ticketAnswer;  // what the ticket server gives
    const char* ticketRequest;  // null: none asked for
    const char* signOnName;
    const char* signOnSecret;
    bool passwordWasTicket;
};

TEST(SignOnChoice, NameTicketAndPasswordTable) {
    const ChoiceCase cases[] = {
        // A buddy name with capitals and blanks: the ticket is asked for the
        // canonical name without its "@" part.
        {"Al Ice@buddy", "pw", kTicket, "alice", "alice@buddy", kTicket, false},
        {"Al Ice@buddy", "pw", "", "alice", "Al Ice@buddy", "pw", false},
        // A plain name asks too; with a ticket it signs on as name@buddy.
        {"bob", "pw", kTicket, "bob", "bob@buddy", kTicket, false},
        {"bob", "pw", "", "bob", "bob", "pw", false},
        // "@buddy" anywhere counts; the cut is at the first "@".
        {"dave@buddy.example", "pw", kTicket, "dave", "dave@buddy", kTicket, false},
        // Another "@" part: as typed, nothing asked.
        {"carol@example.com", "pw", kTicket, nullptr, "carol@example.com", "pw", false},
        {"x-y@host", "pw", kTicket, nullptr, "x-y@host", "pw", false},
        // A password of the ticket's shape is the ticket: nothing asked,
        // the name as given.
        {"Alice@buddy", kTicket, "other", nullptr, "Alice@buddy", kTicket, true},
        {"bob", kTicket, "other", nullptr, "bob", kTicket, true},
        // Almost a ticket: too short, no dot, not starting with "u".
        {"bob", "u0123456789abcdef0123456.", kTicket, "bob", "bob@buddy", kTicket, false},
        {"bob", "u0123456789abcdef0123456789xt1", kTicket, "bob", "bob@buddy", kTicket, false},
        {"bob", "x0123456789abcdef0123456789.t1", kTicket, "bob", "bob@buddy", kTicket, false},
    };
    for (const ChoiceCase& c : cases) {
        std::vector<std::string> asked;
        SignOnChoice choice = ChooseSignOn(c.name, c.password, [&](const std::string& n, const std::string& p) {
            asked.push_back(n + "|" + p);
            return std::string(c.ticketAnswer);
        });
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        if (c.ticketRequest) {
            ASSERT_EQ(1u, asked.size());
            EXPECT_EQ(std::string(c.ticketRequest) + "|" + c.password, asked[0]);
            EXPECT_TRUE(choice.ticketRequested);
        } else {
            EXPECT_TRUE(asked.empty());
            EXPECT_FALSE(choice.ticketRequested);
        }
        EXPECT_EQ(c.signOnName, choice.name);
        EXPECT_EQ(c.signOnSecret, choice.secret.Text());
        EXPECT_EQ(c.passwordWasTicket, choice.passwordWasTicket);
    }
}

TEST(FrameRules, TrayTipFitsItsFieldWithTheNul) {
    EXPECT_EQ("Double-click to activate Pingwell", CutTrayTip("Double-click to activate Pingwell"));
    EXPECT_EQ(std::string(63, 'x'), CutTrayTip(std::string(63, 'x')));
    EXPECT_EQ(std::string(63, 'x'), CutTrayTip(std::string(64, 'x')));
    EXPECT_EQ(std::string(63, 'x'), CutTrayTip(std::string(500, 'x')));
}

TEST(FrameRules, AutostartValueIsQuoted) {
    EXPECT_EQ("\"C:\\Program Files\\Zu Chat\\pingwell\\pingwell.exe\"",
              AutostartValue("C:\\Program Files\\Zu Chat\\pingwell\\pingwell.exe"));
    // The shared quoting: whatever the path holds stays one argument, in
    // quotes even without a blank.
    EXPECT_EQ("\"C:\\pw\\pingwell.exe\"", AutostartValue("C:\\pw\\pingwell.exe"));
    EXPECT_EQ("\"/tmp/a\\\" b/pingwell.exe\"", AutostartValue("/tmp/a\" b/pingwell.exe"));
}

TEST(FrameRules, ProfileAddressEncodesTheName) {
    EXPECT_EQ("http://members.example/profile?m=cmd", ProfileAddress("http://members.example/profile?m=", "cmd"));
    EXPECT_EQ("http://m.example/p/a+b%26c%3D%2F..%5C", ProfileAddress("http://m.example/p/", "a b&c=/..\\"));
    // Never the bare name, and nothing without a web address.
    EXPECT_EQ("", ProfileAddress("", "cmd"));
    EXPECT_EQ("", ProfileAddress("c:\\tools\\", "cmd"));
    EXPECT_EQ("", ProfileAddress("http://m.example/p/", ""));
}

TEST(FrameRules, StatusText) {
    EXPECT_EQ("Connected", StatusTextFor(true, PwModeActive, true));
    EXPECT_EQ("Away", StatusTextFor(true, PwModeAway, false));
    EXPECT_EQ("Connected", StatusTextFor(true, PwModeHidden, true));
    EXPECT_EQ("Disconnected", StatusTextFor(false, PwModeAway, true));
    EXPECT_EQ("Connecting to server...", StatusTextFor(false, PwModeActive, false));
}

TEST(FrameRules, DraggingStopsAtTheRightEdgeAndAboveTheTaskbar) {
    const PwRect desktop = {0, 0, 1280, 1024};
    PwRect kept = KeepOnDesktop({1200, 900, 1382, 1300}, desktop, 30);
    EXPECT_EQ(1280, kept.right);
    EXPECT_EQ(182, kept.right - kept.left);
    EXPECT_EQ(1024 - 28, kept.bottom);
    EXPECT_EQ(400, kept.bottom - kept.top);
    PwRect inside = KeepOnDesktop({100, 100, 282, 500}, desktop, 30);
    EXPECT_EQ(100, inside.left);
    EXPECT_EQ(100, inside.top);
}

TEST(FrameRules, IdleSteps) {
    EXPECT_EQ(0, IdleStep(1, 0));
    EXPECT_EQ(0, IdleStep(100, 0));
    EXPECT_EQ(0, IdleStep(4, 5));
    EXPECT_EQ(1, IdleStep(5, 5));
    EXPECT_EQ(2, IdleStep(6, 5));
    EXPECT_EQ(0, IdleStep(7, 5));
}

}  // namespace
