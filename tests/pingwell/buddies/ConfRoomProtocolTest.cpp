// The conference-room service's requests and events: the bytes each request
// puts on the wire, what each event hands its handler, and the bodies that
// must be dropped without a handler or a trace line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BuddyTestSupport.h"
#include "ConfRoomClient.h"
#include "TmyDebug.h"

namespace {

// Exercises the conference-room client in both directions without a service. Requests end in an
// overridden Transmit that keeps what would have gone out, while event bodies are pushed in
// through Receive and come back as one text line for each handler call. The same small byte
// builders compose the expected requests and the incoming events, so both are held to one
// encoding. The fixture turns the trace channel on and points it at a temporary file before a test
// body runs, and the tests compare those lines along with the bytes and calls.
struct Sent {
    int type;
    std::string body;
    std::uint32_t requestId;
};

class RecordingRoomClient : public CConfRoomClient {
public:
    std::vector<Sent> sent;
    // Each entry is the handler's name followed by its arguments separated by blanks, so comparing
    // the vector checks the order of the calls as well as their values.
    std::vector<std::string> calls;
    // What Transmit answers. A test sets it to a value such as 602 to see that the request methods
    // hand the transport's result back to their caller.
    int result = 0;

    // The body is copied by its length and not as a C string, because ids and lengths contain zero
    // bytes that would otherwise end it early.
    int Transmit(std::uint8_t type, const unsigned char* body, std::uint32_t length,
                 std::uint32_t requestId) override {
        sent.push_back({type, std::string(reinterpret_cast<const char*>(body), length), requestId});
        return result;
    }
    void OnCreated(std::uint32_t roomId, const std::string& name, std::uint32_t requestId) override {
        calls.push_back("Created " + std::to_string(roomId) + " " + name + " " + std::to_string(requestId));
    }
    void OnCreateDenied(const std::string& name, std::uint32_t reason, std::uint32_t requestId) override {
        calls.push_back("CreateDenied " + name + " " + std::to_string(reason) + " " + std::to_string(requestId));
    }
    // The parameters are recorded in the order received, with the second wire text before the
    // first. A swap in the client would therefore show as exchanged brackets.
    void OnInvited(const CRoomRef& room, const std::string& second, const std::string& first,
                   const CMemberRef& inviter) override {
        calls.push_back("Invited " + std::to_string(room.GetId()) + " " + room.GetName() + " [" + second + "] [" +
                        first + "] " + std::to_string(inviter.GetId()) + " " + inviter.GetName());
    }
    void OnJoined(const CRoomRef& room, std::uint32_t requestId) override {
        calls.push_back("Joined " + std::to_string(room.GetId()) + " " + room.GetName() + " " +
                        std::to_string(requestId));
    }
    void OnJoinDenied(const CRoomRef& room, std::uint32_t reason, std::uint32_t requestId) override {
        calls.push_back("JoinDenied " + room.GetName() + " " + std::to_string(reason) + " " +
                        std::to_string(requestId));
    }
    void OnEntered(std::uint32_t roomId, const CMemberRef& member) override {
        calls.push_back("Entered " + std::to_string(roomId) + " " + std::to_string(member.GetId()) + "/" +
                        std::to_string(member.GetSecond()) + " " + member.GetName());
    }
    void OnLeft(std::uint32_t roomId, std::uint32_t memberId) override {
        calls.push_back("Left " + std::to_string(roomId) + " " + std::to_string(memberId));
    }
    void OnSent(std::uint32_t roomId, std::uint32_t senderId, const std::string& text,
                const std::string& block) override {
        calls.push_back("Sent " + std::to_string(roomId) + " " + std::to_string(senderId) + " " + text + " [" +
                        block + "]");
    }
    void OnSendDenied(std::uint32_t roomId, std::uint32_t reason) override {
        calls.push_back("SendDenied " + std::to_string(roomId) + " " + std::to_string(reason));
    }
    void OnKicked(std::uint32_t roomId, const CMemberRef& member, std::uint32_t reason) override {
        calls.push_back("Kicked " + std::to_string(roomId) + " " + member.GetName() + " " + std::to_string(reason));
    }
    void OnAdmin(const std::string& text, const std::string& block) override {
        calls.push_back("Admin " + text + " [" + block + "]");
    }
    void OnIntrude(std::uint32_t roomId, const CMemberRef& member, const std::string& text,
                   const std::string& block) override {
        calls.push_back("Intrude " + std::to_string(roomId) + " " + member.GetName() + " " + text + " [" + block +
                        "]");
    }

    // Hands a body to OnReceive as if it had just arrived. The tests expect 0 for an event that
    // was handled and 1 for one that was dropped. The type is passed on in full width, so 0x107
    // reaches the client unmasked.
    int Receive(int type, const std::string& body, std::uint32_t requestId = 0) {
        return OnReceive(77, std::uint32_t(type), reinterpret_cast<const unsigned char*>(body.data()),
                         std::uint32_t(body.size()), requestId);
    }
};

// Four bytes, highest first: 0x01020304 becomes 01 02 03 04. The braces build the string from
// single chars, so zero bytes are kept.
std::string U32(std::uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
// A two-byte length, high byte first, then the characters with no terminator: "hello" starts with
// 00 05.
std::string Str(const std::string& s) { return std::string{char(s.size() >> 8), char(s.size())} + s; }
// Unlike Str, the length takes four bytes. An empty block is therefore four zero bytes, the same
// as U32(0).
std::string Block(const std::string& s) { return U32(std::uint32_t(s.size())) + s; }
std::string Room(std::uint32_t id, const std::string& name) { return U32(id) + Str(name); }
std::string Member(std::uint32_t id, std::uint32_t second, const std::string& name) {
    return U32(id) + U32(second) + Str(name);
}

// Every trace line of the channel goes to a file the test reads back.
class ConfRoomProtocolTest : public ::testing::Test {
protected:
    // The settings file has to be written before its path is handed over, and the log stream is in
    // place before a client can trace anything.
    void SetUp() override {
        dir_ = MakeTempFolder();
        WriteBytes(dir_ + "/TMYDEBUG.INI", "[Debug]\nZU_CR_DEBUG=1\n");
        TmySetDebugSettingsFile((dir_ + "/TMYDEBUG.INI").c_str());
        log_ = std::fopen((dir_ + "/trace.log").c_str(), "w+");
        TmySetDebugLogStream(log_);
    }
    void TearDown() override {
        // The stream is detached before it is closed, so no later trace line can go to a closed
        // FILE. The settings path is reset as well, since both outlive this fixture.
        TmySetDebugLogStream(nullptr);
        std::fclose(log_);
        TmySetDebugSettingsFile(nullptr);
    }
    // The trace lines written so far, without the "ZU_CR,<time>: " heads.
    std::vector<std::string> Trace() {
        // The file is read back by its path and not through log_, so lines still in the stream's
        // buffer would be missing without the flush.
        std::fflush(log_);
        std::vector<std::string> lines;
        std::istringstream in(ReadBytes(dir_ + "/trace.log"));
        for (std::string line; std::getline(in, line);) {
            // The head ends at the first colon followed by a blank; later ones stay in the text. A
            // line without the channel's head is kept whole, so unexpected output still shows up
            // in the comparison.
            std::size_t at = line.compare(0, 6, "ZU_CR,") == 0 ? line.find(": ") : std::string::npos;
            lines.push_back(at == std::string::npos ? line : line.substr(at + 2));
        }
        return lines;
    }

    std::string dir_;
    std::FILE* log_ = nullptr;
};

TEST_F(ConfRoomProtocolTest, RequestsPutTheirBodiesOnTheWire) {
    RecordingRoomClient client;
    client.result = 602;
    // The name literal is split after \x1e because a hex escape takes every hex digit that
    // follows, and would swallow the 4 and the 2.
    EXPECT_EQ(client.Join(CRoomRef(0, "\x1e" "42\n123456\nann's conference"), 1), 602);
    EXPECT_EQ(client.Leave(0x01020304), 602);
    EXPECT_EQ(client.Send(9, "hello", ""), 602);
    EXPECT_EQ(client.Send(9, "x", "ab"), 602);
    ASSERT_EQ(client.sent.size(), 4u);
    EXPECT_EQ(client.sent[0].type, 4);
    // A JOIN body is a zero word, then the room's id and its name with the length in front; the
    // line feeds in the name travel unchanged.
    EXPECT_EQ(client.sent[0].body, U32(0) + Room(0, "\x1e" "42\n123456\nann's conference"));
    EXPECT_EQ(client.sent[0].requestId, 1u);
    EXPECT_EQ(client.sent[1].type, 7);
    EXPECT_EQ(client.sent[1].body, std::string("\x01\x02\x03\x04", 4));
    EXPECT_EQ(client.sent[1].requestId, 0u);
    EXPECT_EQ(client.sent[2].type, 8);
    // An empty block is still sent, as a length of zero.
    EXPECT_EQ(client.sent[2].body, U32(9) + Str("hello") + U32(0));
    EXPECT_EQ(client.sent[3].body, U32(9) + Str("x") + Block("ab"));
    // The trace shows the full name, each line feed in it a blank: one
    // request, one line.
    std::vector<std::string> trace = Trace();
    // An assertion that ends the test here, because the lines below index into the vector.
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[0], "<1> send JOIN <\x1e" "42 123456 ann's conference,0>");
    EXPECT_EQ(trace[1], "<0> send LEAVE <16909060>");
    EXPECT_EQ(trace[2], "<0> send SEND <9>");
}

TEST_F(ConfRoomProtocolTest, InviteCarriesTheInviteesInOrderAndEmptiesTheList) {
    RecordingRoomClient client;
    EXPECT_EQ(client.AddInvitee(11), 0);
    client.AddInvitee(7);
    // The repeated id is deliberate: the list keeps duplicates and their order, so the count is 3
    // and the body carries 11, 7, 11.
    client.AddInvitee(11);
    EXPECT_EQ(client.GetInviteeCount(), 3u);
    client.Invite(5, "come in");
    client.Invite(5, "again");
    ASSERT_EQ(client.sent.size(), 2u);
    EXPECT_EQ(client.sent[0].type, 3);
    EXPECT_EQ(client.sent[0].body, U32(5) + Str("come in") + U32(3) + U32(11) + U32(7) + U32(11));
    // The first Invite emptied the list, so the second one goes out with a count of 0 and no ids.
    EXPECT_EQ(client.sent[1].body, U32(5) + Str("again") + U32(0));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"<0> send INVITE <5,3>", "<0> send INVITE <5,0>"}));
    // More invitees than the first capacity still all go out.
    for (std::uint32_t i = 0; i < 25; ++i) client.AddInvitee(i);
    client.Invite(5, "");
    // Room id 4, empty text 2, count 4 and 25 ids of 4 bytes each make 110 bytes. Id 0 is among
    // them and is counted like the others.
    EXPECT_EQ(client.sent[2].body.size(), 4u + 2u + 4u + 25u * 4u);
}

TEST_F(ConfRoomProtocolTest, EventsReachTheirHandlers) {
    RecordingRoomClient client;
    struct Case {
        int type;
        std::string body;
        std::uint32_t requestId;
        std::vector<std::string> calls;
        std::string trace;
    };
    // Reasons are a single byte at the end of the body. In the second Joined row the count of 2
    // decides how many members are read, so the bytes after ben are ignored. Joined is reported
    // before the members' Entered calls, and the whole event still writes one trace line.
    std::vector<Case> cases = {
        {1, Room(8, "r"), 3, {"Created 8 r 3"}, "<3> Created <8>"},
        {2, Str("r") + "\x05", 4, {"CreateDenied r 5 4"}, "<4> Create denied <5>"},
        // The first wire text is the message, the second the full name:
        // the handler gets them the other way round.
        {3, Room(8, "room") + Member(21, 99, "ben") + Str("first") + Str("second"), 0,
         {"Invited 8 room [second] [first] 21 ben"}, "<0> Invited <8,room> by <21,ben>"},
        {4, U32(0) + Room(8, "room") + U32(0), 1, {"Joined 8 room 1"}, "<1> Joined <8,room>"},
        {4, U32(0) + Room(8, "room") + U32(2) + Member(1, 2, "amy") + Member(3, 4, "ben") + "trailing", 6,
         {"Joined 8 room 6", "Entered 8 1/2 amy", "Entered 8 3/4 ben"}, "<6> Joined <8,room>"},
        {5, Room(8, "room") + "\x09", 2, {"JoinDenied room 9 2"}, "<2> Join denied <9>"},
        {6, U32(8) + Member(21, 0, "ben"), 0, {"Entered 8 21/0 ben"}, "<0> Entered <21,ben> to <8>"},
        {7, U32(8) + U32(21), 0, {"Left 8 21"}, "<0> Left <21> from <8>"},
        {8, U32(8) + U32(21) + Str("hi") + Block("xy"), 0, {"Sent 8 21 hi [xy]"}, "<0> Sent <21> to <8>"},
        {9, U32(8) + "\x03", 0, {"SendDenied 8 3"}, "<0> Send denied <3> to <8>"},
        {10, U32(8) + Member(21, 0, "ben") + "\x01", 0, {"Kicked 8 ben 1"}, "<0> Kicked <1> from <8> by <21>"},
        {11, Str("notice") + Block(""), 0, {"Admin notice []"}, "<0> Admin"},
        {12, U32(8) + Member(21, 0, "ben") + Str("t") + Block("b"), 0, {"Intrude 8 ben t [b]"},
         "<0> Intrude <8> by <21>"},
        // Only the low byte of the type counts.
        {0x107, U32(8) + U32(21), 0, {"Left 8 21"}, "<0> Left <21> from <8>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        client.calls.clear();
        // The log file grows through all the cases, so the count taken before the event is what
        // shows that it added exactly one line.
        std::size_t traced = Trace().size();
        EXPECT_EQ(client.Receive(c.type, c.body, c.requestId), 0);
        EXPECT_EQ(client.calls, c.calls);
        std::vector<std::string> trace = Trace();
        ASSERT_EQ(trace.size(), traced + 1);
        EXPECT_EQ(trace.back(), c.trace);
    }
}

TEST_F(ConfRoomProtocolTest, BadBodiesAndUnknownTypesCallNothing) {
    RecordingRoomClient client;
    // The length bytes 80 00 are followed by that many characters, so the body is complete and
    // only the length itself can be the reason for dropping it. The explicit size of 2 keeps the
    // zero byte.
    std::string tooLong = std::string("\x80\x00", 2) + std::string(0x8000, 'a');
    // In the cut-short Joined, substr applies only to the last Str: 00 02 c a becomes 00 02 c,
    // which promises two characters and holds one. The two members before it are well formed, yet
    // neither they nor the room may be reported, so a body has to be read to its end before the
    // first handler is called. Types 0 and 0x100 are equally unknown, as both have a low byte of
    // 0.
    std::vector<std::pair<int, std::string>> cases = {
        {0, U32(8) + U32(21)},
        {13, U32(8) + U32(21)},
        {0x100, U32(8)},
        {0xFF, U32(8)},
        // A Joined whose third member is cut short calls nothing at all.
        {4, U32(0) + Room(8, "room") + U32(3) + Member(1, 0, "amy") + Member(2, 0, "ben") + U32(3) + U32(0) + Str("ca")
                .substr(0, 3)},
        // A count far beyond the body.
        {4, U32(0) + Room(8, "room") + U32(0xFFFFFFFF) + Member(1, 0, "amy")},
        // A string length of 0x8000 fails even with the bytes there.
        {6, U32(8) + U32(21) + U32(0) + tooLong},
        {1, U32(8) + tooLong},
        {8, U32(8) + U32(21) + Str("hi") + U32(100) + "short"},
        {7, U32(8)},
        {2, Str("r")},
        {3, Room(8, "room") + Member(21, 0, "ben") + Str("first")},
        {11, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(client.Receive(c.first, c.second), 1);
    }
    // Checked once after the loop, since neither list is cleared between cases: a call or trace
    // line from any of them would still be there.
    EXPECT_TRUE(client.calls.empty());
    EXPECT_TRUE(Trace().empty());
}

TEST_F(ConfRoomProtocolTest, ReferencesCopyTheirValues) {
    CMemberRef member(5, 77, "amy");
    CMemberRef copy = member;
    EXPECT_EQ(copy.GetSecond(), 77u);
    EXPECT_EQ(copy.GetName(), "amy");
    CRoomRef room(3, "r");
    CRoomRef other = room;
    // Changing the copy's id to 4 must leave the original at 3, which shows that the two share no
    // state.
    other.SetId(4);
    EXPECT_EQ(room.GetId(), 3u);
    EXPECT_EQ(other.GetName(), "r");
}

}  // namespace
