// The tracker engine's pure rules: the start token, the error code table,
// the login ticket's request and reply, member-data routing.
#include <gtest/gtest.h>

#include "LoginTicket.h"
#include "MemberDataRoute.h"
#include "PwStrings.h"
#include "SignOnErrors.h"
#include "SignOnToken.h"
#include "TmyProxyNegotiation.h"
#include "TmyProxySettings.h"
#include "TmySockApi.h"

// The first colon ends the server and the first semicolon after it ends the name, so later
// separators belong to the part they fall in: "a:b:x;c" gives the name "b:x", and
// "alice@buddy;pass;word" the password "pass;word". "a;b:c" fails because no semicolon follows its
// colon.
TEST(SignOnTokenTest, SplitsThreeNonEmptyParts) {
    struct Case {
        const char* token;
        bool ok;
        const char* server;
        const char* name;
        const char* password;
    } cases[] = {
        {"a:b;c", true, "a", "b", "c"},
        {"host.example:alice@buddy;pass;word", true, "host.example", "alice@buddy", "pass;word"},
        {"a:b:x;c", true, "a", "b:x", "c"},
        {"a:b;", false, "", "", ""},
        {":b;c", false, "", "", ""},
        {"a:;c", false, "", "", ""},
        {"a;b:c", false, "", "", ""},
        {"", false, "", "", ""},
        {"abc", false, "", "", ""},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that a refused token can be seen to leave the caller's name as it
        // was; an untouched empty field would prove nothing.
        SignOnToken token{"keep", "keep", std::string("keep")};
        EXPECT_EQ(c.ok, SplitSignOnToken(c.token, &token)) << c.token;
        if (c.ok) {
            EXPECT_EQ(c.server, token.server) << c.token;
            EXPECT_EQ(c.name, token.name) << c.token;
            EXPECT_EQ(c.password, token.password.Text()) << c.token;
        } else {
            EXPECT_EQ("keep", token.name) << c.token;
        }
    }
}

// Codes may share a text and still differ in outcome: 204 and 228 both use string 135, but only
// 228 also asks for the sign-on again. Codes 250 and 1 come back as 580 with SignOnUnknown, the
// outcome under which the session records no member name.
TEST(SignOnErrorsTest, EveryCodeHasItsTextAndOutcome) {
    struct Case {
        int code, stringId;
        SignOnOutcome outcome;
    } cases[] = {
        {8, 0, SignOnQuiet},          {703, 0, SignOnQuiet},        {203, 599, SignOnReport},
        {204, 135, SignOnReport},     {225, 135, SignOnReport},     {205, 600, SignOnReport},
        {206, 140, SignOnReconnect},  {210, 140, SignOnReconnect},  {218, 140, SignOnReconnect},
        {207, 578, SignOnReconnect},  {208, 601, SignOnReconnect},  {209, 601, SignOnReconnect},
        {211, 598, SignOnReconnect},  {212, 162, SignOnReconnect},  {214, 136, SignOnReconnect},
        {217, 139, SignOnReconnect},  {220, 142, SignOnReport},     {222, 146, SignOnReport},
        {223, 147, SignOnReport},     {224, 569, SignOnReportAndAsk}, {235, 569, SignOnReportAndAsk},
        {226, 148, SignOnRegister},   {227, 575, SignOnReconnect},  {228, 135, SignOnReportAndAsk},
        {229, 61242, SignOnProtection}, {230, 562, SignOnReportAndAsk}, {231, 562, SignOnReportAndAsk},
        {232, 568, SignOnReport},     {233, 566, SignOnReportAndAsk}, {234, 132, SignOnReportAndAsk},
        {236, 149, SignOnReportAndAsk}, {237, 576, SignOnReconnect}, {238, 576, SignOnReconnect},
        {239, 145, SignOnReport},     {240, 581, SignOnReconnect},  {241, 581, SignOnReconnect},
        {242, 581, SignOnReconnect},  {245, 581, SignOnReconnect},  {243, 603, SignOnReconnect},
        {244, 604, SignOnReconnect},  {250, 580, SignOnUnknown},    {1, 580, SignOnUnknown},
    };
    for (const Case& c : cases) {
        SignOnErrorEntry entry = LookupSignOnError(c.code);
        EXPECT_EQ(c.stringId, entry.stringId) << c.code;
        EXPECT_EQ(c.outcome, entry.outcome) << c.code;
        // A matching id is not enough, since its text could still be absent from the string table.
        // The quiet codes carry id 0 and have nothing to load.
        if (c.stringId) EXPECT_NE("", PwLoadString(unsigned(c.stringId))) << c.stringId;
    }
}

// A ticket starts with a lower-case u, ends with a dot and has at least 26 characters: 1 + 24 + 1
// passes, 1 + 23 + 1 does not. The last two cases are long enough and fail on the first and the
// last character alone.
TEST(LoginTicketTest, TicketShape) {
    EXPECT_EQ(1, IsLoginTicket("u" + std::string(24, 'x') + "."));
    EXPECT_EQ(0, IsLoginTicket("u" + std::string(23, 'x') + "."));  // 25 characters
    EXPECT_EQ(0, IsLoginTicket("U" + std::string(30, 'x') + "."));
    EXPECT_EQ(0, IsLoginTicket("u" + std::string(30, 'x')));
}

// Content-Length has to count the escaped body, not the typed password: the 11 characters
// "p&w=1+2%3 x" become 19, because &, =, + and % take three each and the space turns into a plus.
TEST(LoginTicketTest, RequestCarriesHostTypeCloseAndExactBody) {
    TicketServer server;
    ASSERT_TRUE(ParseTicketServer("reg.example:8080", &server));
    std::string name = "alice", password = std::string("p&w=1+2%3 x") + std::string(60, 'y');
    std::string request = BuildTicketRequest(server, name, password);
    std::string body = "acctname=alice&passwd=p%26w%3D1%2B2%253+x" + std::string(60, 'y') + "&gofer=ozzle+SignIn";
    EXPECT_EQ(0u, request.find("POST /mps/loginreq HTTP/1.1\r\n"));
    EXPECT_NE(std::string::npos, request.find("\r\nHost: reg.example:8080\r\n"));
    EXPECT_NE(std::string::npos, request.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
    EXPECT_NE(std::string::npos, request.find("\r\nConnection: close\r\n"));
    EXPECT_NE(std::string::npos, request.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"));
    // Taking the tail by the body's length plus four shows both that the blank line stands
    // directly before the body and that nothing follows it.
    EXPECT_EQ("\r\n\r\n" + body, request.substr(request.size() - body.size() - 4));

    // Without a port the server gets 80 and the Host header leaves the port out, while 8080 above
    // is spelled out.
    ASSERT_TRUE(ParseTicketServer("reg.example", &server));
    EXPECT_EQ(80, server.port);
    EXPECT_NE(std::string::npos, BuildTicketRequest(server, "a", "b").find("\r\nHost: reg.example\r\n"));
    // Refused are an empty host, an empty port, a port that is not all digits or lies above 65535,
    // and a host with a space, which would otherwise end up in the Host header.
    for (const char* bad : {"", ":80", "host:", "host:x1", "host:70000", "a b:80"})
        EXPECT_FALSE(ParseTicketServer(bad, &server)) << bad;
}

// The header name matches in any case and must begin its line, so the cookie quoted inside X-Note
// is passed by. The value ends at a semicolon or at the line's end, other cookies are skipped, and
// the search stops at the blank line before the body.
TEST(LoginTicketTest, ReplyReading) {
    struct Case {
        const char* reply;
        const char* ticket;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nSet-cookie: TKT=u123;path=/\r\n\r\n", "u123"},
        {"HTTP/1.1 200 OK\r\nSet-Cookie: TKT=u123; path=/\r\n\r\n", "u123"},
        {"HTTP/1.1 200 OK\r\nSET-COOKIE:TKT=u9\r\n\r\n", "u9"},
        {"HTTP/1.1 200 OK\r\nSet-Cookie: TKT=uend\r\nX: y\r\n\r\n", "uend"},
        {"HTTP/1.1 200 OK\r\nSet-Cookie: OTHER=1\r\nSet-Cookie: TKT=u2;\r\n\r\n", "u2"},
        {"HTTP/1.1 200 OK\r\nX-Note: Set-Cookie: TKT=ufake;\r\n\r\n", ""},
        {"HTTP/1.1 200 OK\r\nSet-Cookie: TKT=;\r\n\r\n", ""},
        {"HTTP/1.1 200 OK\r\n\r\nSet-Cookie: TKT=ubody;\r\n", ""},
        {"HTTP/1.1 400 Bad Request\r\n\r\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ticket, CTicketReply::FindTicket(c.reply)) << c.reply;

    // Append returns how many bytes it took. Given 20000 it stops at MaxReply, which also makes
    // the reply Done, and from then on it takes 0, so a server that keeps sending cannot grow the
    // buffer.
    CTicketReply reply;
    std::string big(20000, 'x');
    EXPECT_EQ(std::size_t(CTicketReply::MaxReply), reply.Append(big.data(), big.size()));
    EXPECT_TRUE(reply.Done());
    EXPECT_EQ(0u, reply.Append("y", 1));
}

// After the two routing bytes comes a two-byte length, high byte first, and then the text: 0, 2
// announces "hi". Fewer than two bytes always route as a message, which is why {5} and {5, 0}
// differ. The last case announces 0x8000 characters with none present and must give an empty text.
TEST(MemberDataRouteTest, FirstTwoBytesChooseTheReceiver) {
    struct Case {
        std::vector<unsigned char> data;
        MemberDataRoute route;
        const char* text;
    } cases[] = {
        {{0, 0}, MemberDataMessage, ""},
        {{1, 7, 0, 2, 'h', 'i'}, MemberDataMessage, "hi"},
        {{5}, MemberDataMessage, ""},
        {{5, 0}, MemberDataNoConference, ""},
        {{254, 30, 0, 4, 'r', 'o', 'o', 'm'}, MemberDataConferenceInvite, "room"},
        {{254, 31, 0, 1, 'r', 9, 9}, MemberDataConferenceAnswer, "r"},
        {{254, 29}, MemberDataIgnored, ""},
        {{2, 0}, MemberDataIgnored, ""},
        {{253, 30}, MemberDataIgnored, ""},
        {{}, MemberDataMessage, ""},
        {{7}, MemberDataMessage, ""},
        {{1}, MemberDataMessage, ""},
        {{254, 30, 0x80, 0}, MemberDataConferenceInvite, ""},
    };
    for (const Case& c : cases) {
        MemberDataHead head;
        EXPECT_EQ(c.route, RouteMemberData(c.data.data(), c.data.size(), &head));
        EXPECT_EQ(c.text, head.text);
        // Bytes after the text are found through textEnd, so it may not pass the data even when
        // the announced length does.
        EXPECT_LE(head.textEnd, c.data.size());
    }
    MemberDataHead head;
    // Two routing bytes, two length bytes and one character put textEnd at 5, where the two
    // trailing 9s begin.
    const unsigned char answer[] = {254, 31, 0, 1, 'r', 9, 9};
    RouteMemberData(answer, sizeof answer, &head);
    EXPECT_EQ(5u, head.textEnd);
}

// The check returns 1 and fills in a reason for HttpPost, and returns 0 for the same proxy built
// without the fourth argument. The reason starts out empty, so a text in it can only come from the
// check.
TEST(TrackerBuildTest, RefusesTheHttpPostTunnel) {
    const char* why = "";
    TmyProxySettings tunnel("127.0.0.1", 8080, 1533, TmyProxySettings::HttpPost);
    EXPECT_EQ(1, TmyProxyCheckRequest(tunnel, "server.example", TmyNoAddress, &why));
    EXPECT_STRNE("", why);
    TmyProxySettings connect("127.0.0.1", 8080, 1533);
    EXPECT_EQ(0, TmyProxyCheckRequest(connect, "server.example", TmyNoAddress, &why));
}
