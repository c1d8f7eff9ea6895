// The multiplexer link against an in-process byte peer: hello, routing,
// sessions, the acknowledgement window, resume with replay, and every
// link-level protocol error.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "TmyDebug.h"
#include "TmyWarningBox.h"
#include "ZuBinding.h"
#include "ZuPerson.h"
#include "ZuPlace.h"
#include "ZuLinkPeer.h"
#include "ZuMessage.h"
#include "ZuTrace.h"

namespace {

// Drives one ZuMultiplexerLink with hand-built frames and compares what recording doubles for its
// socket, connection and dispatcher saw. The fixture's SetUp builds the link, which writes its
// hello at once; a test then calls Establish, whose token switches the acknowledgement window on
// (nonzero) or off (0), and feeds further frames through Receive. Once the dispatcher has recorded
// a removal the link is finished, and later checks leave it alone. Two place classes further down
// sit behind bindings, to show how requests and a closing link reach the objects bound to a
// session.
std::vector<std::string>* g_warnings = nullptr;
// The handler is a plain function pointer without a context argument, so it finds its target
// through g_warnings. While that pointer is null a warning is dropped.
void CollectWarning(const char* caption, const char* text) {
    if (g_warnings) g_warnings->push_back(std::string(caption) + ": " + text);
}

class TestMessage : public ZuMessage {
public:
    // The ignore setting becomes header byte 1 and n follows as four bytes, high byte first:
    // TestMessage(7) goes out as type 0x7f01, 01, 00 00 00 07, seven bytes in all.
    explicit TestMessage(std::uint32_t n, std::uint16_t type = 0x7f01) : ZuMessage(type) {
        SetIgnoreIfNotUnderstood(1);
        PutU32(n, 1);
    }
};

// The number in the text keeps successive notices distinct; the target id stays 0.
Bytes Notice(std::uint32_t n) { return Bytes().u16(16).u8(0).u32(0).str("n" + std::to_string(n)); }
Bytes OpenSession(std::uint32_t id) { return Bytes().u16(1).u8(0).u32(id).str("s" + std::to_string(id)); }
// The routing prefix has no header byte: type 2 is followed directly by the four-byte session id,
// then by a complete inner message with its own type and header byte.
Bytes Routed(std::uint32_t id, const Bytes& inner) { return Bytes().u16(2).u32(id).raw(inner); }
Bytes Ack(std::uint32_t count) { return Bytes().u16(33).u8(0).u32(count); }

class LinkTest : public testing::Test {
protected:
    void SetUp() override {
        // The constructor already writes the hello, so socket.frames holds one frame when a test
        // body starts. That also lets LastError call back() without checking for an empty list.
        link = new ZuMultiplexerLink(&connection, &socket, "server.example", 0x0100007f);
        TmySetWarningBoxHandler(CollectWarning);
        g_warnings = &warnings;
    }
    void TearDown() override {
        // The collector loses its target before the handler is taken out, so a warning arriving in
        // between cannot write to a vector that is about to be destroyed.
        g_warnings = nullptr;
        TmySetWarningBoxHandler(nullptr);
    }

    // The assertion keeps a test from feeding a link the dispatcher was already told to remove. A
    // failure returns from this helper only; the calling test runs on.
    void Receive(const Bytes& bytes) {
        ASSERT_TRUE(Alive());
        link->Receive(bytes.size(), bytes.data());
    }
    // The number in a hello reply depends on the situation: here, on a new connection, it is the
    // resume token. After Resume the same message carries the count of messages the server has
    // received.
    void Establish(std::uint32_t token) { Receive(HelloReply(token)); }
    // A removal recorded by the dispatcher is the last step of a close, whatever the reason, so an
    // empty list means the link may still be used.
    bool Alive() const { return dispatcher.removed.empty(); }

    // Module and error of the protocol-error report the link sent last.
    std::pair<int, int> LastError() const {
        // Looks only at the fixture's own socket. A report starts with type 3 in two bytes, a
        // header byte and 222 in two bytes, so module and error sit at offsets 5 and 6 and seven
        // bytes are the least needed. Other frames give {-1, -1}, which no expected pair matches.
        const Frame& f = socket.frames.back();
        if (f.size() < 7 || f[0] != 0 || f[1] != 3 || f[3] != 0 || f[4] != 222) return {-1, -1};
        return {f[5], f[6]};
    }

    RecordingDispatcher dispatcher;  // owns the link
    RecordingConnection connection;
    RecordingSocket socket;
    ZuMultiplexerLink* link = nullptr;
    std::vector<std::string> warnings;
};

TEST_F(LinkTest, SendsTheHelloOfANewConnection) {
    ASSERT_EQ(socket.frames.size(), 1u);
    // Type 0 and header byte 0 fill the first three bytes. A resuming hello shares the next four
    // and then differs, as it also carries the token and the received count.
    EXPECT_EQ(socket.frames[0], (Frame{0, 0, 0, 0, 3, 0, 1, 1, 0}));
    EXPECT_EQ(link->GetMainSession()->GetGreeting(), 0x0100007fu);
    EXPECT_EQ(link->FindSession(0), link->GetMainSession());
}

TEST_F(LinkTest, WithoutResumeTokenNothingIsCountedOrKeptAndABreakCloses) {
    Establish(0);
    EXPECT_EQ(connection.established, 1);
    // 1500 is well past the 1000 at which a link with a window would have written an
    // acknowledgement.
    for (std::uint32_t i = 0; i < 1500; ++i) Receive(Notice(i));
    TestMessage message(1);
    link->GetMainSession()->Send(message);
    EXPECT_EQ(link->GetWindow().GetReceived(), 0u);
    EXPECT_EQ(link->GetWindow().GetPending().Count(), 0u);
    EXPECT_EQ(socket.frames.size(), 2u);  // the hello and the message: no acknowledgement
    link->Broken(41);
    EXPECT_EQ(connection.reconnects, 0);
    // Without a token there is nothing to resume, so the break ends the link at once. The reason
    // is the break's code plus 1000: 41 becomes 1041.
    EXPECT_EQ(connection.closedReasons, (std::vector<int>{1041}));
    EXPECT_EQ(dispatcher.removed, (std::vector<int>{1041}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(LinkTest, EveryThousandthReceivedMessageIsAcknowledgedFirst) {
    Establish(77);
    // The hello reply is not counted. If it were, the acknowledgement would already appear at the
    // 999th notice.
    std::size_t framesBefore = socket.frames.size();
    for (std::uint32_t i = 1; i < 1000; ++i) Receive(Notice(i));
    EXPECT_EQ(socket.frames.size(), framesBefore);
    Receive(Notice(1000));
    ASSERT_EQ(socket.frames.size(), framesBefore + 1);
    EXPECT_EQ(socket.frames.back(), (Frame{0x00, 0x21, 0x00, 0x00, 0x00, 0x03, 0xE8}));
    // The acknowledgement went out before the 1000th message was handled:
    // the dispatcher saw it after the frame was written.
    EXPECT_EQ(dispatcher.types.size(), 1u + 1000u);
    // The count is a running total and does not start again after an acknowledgement: the second
    // one says 2000 (0x07D0), not 1000.
    for (std::uint32_t i = 1001; i <= 2000; ++i) Receive(Notice(i));
    EXPECT_EQ(socket.frames.back(), (Frame{0x00, 0x21, 0x00, 0x00, 0x00, 0x07, 0xD0}));
    // Acknowledgements from the server are not counted either.
    Receive(Ack(0));
    EXPECT_EQ(link->GetWindow().GetReceived(), 2000u);
}

TEST_F(LinkTest, AcknowledgementsDropPendingMessagesAndOverReachingOnesClose) {
    Establish(5);
    for (std::uint32_t i = 0; i < 3; ++i) {
        TestMessage message(i);
        link->GetMainSession()->Send(message);
    }
    EXPECT_EQ(link->GetWindow().GetPending().Count(), 3u);
    // The two oldest of the three kept messages are confirmed and dropped, leaving one.
    Receive(Ack(2));
    EXPECT_EQ(link->GetWindow().GetPending().Count(), 1u);
    EXPECT_EQ(link->GetWindow().GetAcknowledged(), 2u);
    // Only three messages were ever sent, so a count of four cannot be true and is answered as a
    // protocol error rather than cut down to three.
    Receive(Ack(4));
    EXPECT_EQ(LastError(), std::make_pair(2, 16));
    EXPECT_EQ(connection.closedReasons, (std::vector<int>{222}));
    EXPECT_EQ(dispatcher.removed, (std::vector<int>{222}));
}

TEST_F(LinkTest, RoutesMessagesToTheirSessions) {
    Establish(0);
    Receive(OpenSession(5));
    ASSERT_NE(link->FindSession(5), nullptr);
    EXPECT_EQ(link->FindSession(5)->GetName(), "s5");
    Receive(Routed(9, Notice(1)));  // unknown session: ignored
    // The new session receives its own hello reply, routed to it, before its first notice.
    Receive(Routed(5, HelloReply(0)));
    Receive(Routed(5, Notice(2)));
    // One entry per message that reached the dispatcher: the main session's hello reply, then
    // session 5's hello reply and notice. The message that opened the session and the one for
    // session 9 leave no entry.
    EXPECT_EQ(dispatcher.sessions, (std::vector<std::uint32_t>{0, 5, 5}));
    EXPECT_TRUE(Alive());

    // Messages to the session go out behind the routing prefix.
    TestMessage message(7);
    link->FindSession(5)->Send(message);
    EXPECT_EQ(socket.frames.back(), (Bytes().u16(2).u32(5).u16(0x7f01).u8(1).u32(7).vec()));
}

TEST_F(LinkTest, UnknownTypesAreDroppedOnlyWithTheIgnoreBit) {
    Establish(0);
    // Both frames have the same type and body; only the header byte differs, so it alone decides
    // between dropping the message and closing the link.
    Receive(Bytes().u16(0x7f00).u8(1).u32(1));
    EXPECT_TRUE(Alive());
    Receive(Bytes().u16(0x7f00).u8(0).u32(1));
    EXPECT_EQ(LastError(), std::make_pair(2, 7));
    EXPECT_EQ(connection.closedReasons, (std::vector<int>{222}));
}

TEST_F(LinkTest, BeforeTheHelloReplyOnlyHarmlessMessagesPass) {
    // Types 7 and 26 pass even with a clear ignore bit, and the unknown type passes because its
    // bit is set. None of them reaches the dispatcher.
    Receive(Bytes().u16(7).u8(0).u32(0));
    Receive(Bytes().u16(26).u8(0).u32(0));
    Receive(Bytes().u16(0x7f00).u8(1));
    EXPECT_TRUE(Alive());
    EXPECT_TRUE(dispatcher.types.empty());
    Receive(Notice(1));
    EXPECT_EQ(LastError(), std::make_pair(2, 5));
}

TEST_F(LinkTest, ProtocolErrorReportCarriesTheMessageAndWhereReadingStopped) {
    Establish(0);
    Bytes bad = Bytes().u16(1).u8(0).u32(0).str("x");  // session id 0
    Receive(bad);
    // Reading stopped after the name: the id is checked once both are read.
    Frame expected = Bytes().u16(3).u8(0).u16(222).u8(2).u8(9).u32(bad.size()).raw(bad).u32(10).vec();
    // The bad message has 2 + 1 + 4 + 2 + 1 = 10 bytes, the string taking a two-byte length and
    // one character. The report therefore holds 10 twice: as the length before the copy and as the
    // reading position after it.
    EXPECT_EQ(socket.frames.back(), expected);
}

TEST_F(LinkTest, ClosingTheMainSessionClosesEverySessionOnce) {
    Establish(0);
    Receive(OpenSession(5));
    // Type 36 announces a session in two forms. With byte 1 it ends after the name and is recorded
    // in offered; with byte 0, as in the next frame, a four-byte value follows the name and the
    // recorder keeps name, id and value.
    Receive(Bytes().u16(36).u8(0).u8(1).u32(6).str("chat"));
    EXPECT_EQ(dispatcher.offered, (std::vector<std::uint32_t>{6}));
    Receive(Bytes().u16(36).u8(0).u8(0).u32(8).str("game").u32(44));
    EXPECT_EQ(dispatcher.offeredByName, (std::vector<std::string>{"game:8:44"}));
    Receive(Bytes().u16(3).u8(0).u16(300));
    // The server's own code 300 becomes the closing reason, where faults found by the link give
    // 222. Although several sessions close, connection and dispatcher are each told once.
    EXPECT_EQ(connection.closedReasons, (std::vector<int>{300}));
    EXPECT_EQ(dispatcher.removed, (std::vector<int>{300}));
    EXPECT_EQ(socket.closed, 1);
}

TEST_F(LinkTest, ClosingASessionOtherThanTheMainOneRemovesOnlyIt) {
    Establish(0);
    Receive(OpenSession(5));
    Receive(Routed(5, HelloReply(0)));
    // This is the same error message that ends the whole link when it comes unrouted; behind the
    // routing prefix it ends session 5 only.
    Receive(Routed(5, Bytes().u16(3).u8(0).u16(12)));
    EXPECT_EQ(link->FindSession(5), nullptr);
    EXPECT_TRUE(Alive());
    EXPECT_TRUE(connection.closedReasons.empty());
}

TEST_F(LinkTest, ResumeReplaysPendingMessagesInOrder) {
    Establish(9);
    Receive(OpenSession(5));
    TestMessage a(1), b(2), c(3);
    // Messages of different sessions share one window, so the replay has to keep the order a, b, c
    // across sessions and not just within each.
    link->GetMainSession()->Send(a);
    link->FindSession(5)->Send(b);
    link->GetMainSession()->Send(c);
    // With the message that opened session 5, these two notices bring the received count to 3, the
    // last number of the resuming hello below.
    Receive(Notice(1));
    Receive(Notice(2));
    // Keeps the frames of a, b and c as first written, routing prefix of b included, to show that
    // the replay repeats them byte for byte.
    std::vector<Frame> sentBefore(socket.frames.end() - 3, socket.frames.end());

    link->Broken(44);
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with position 0 can match only at the very start, so this tests a prefix. The part in
    // parentheses varies and is left out of the comparison.
    EXPECT_EQ(warnings[0].rfind("Mirevale (", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("): Connection to server broken (44), starting ttl"), std::string::npos) << warnings[0];
    EXPECT_EQ(connection.reconnects, 1);
    EXPECT_TRUE(connection.closedReasons.empty());
    TestMessage d(4);
    link->GetMainSession()->Send(d);  // no socket: kept only
    EXPECT_EQ(link->GetWindow().GetPending().Count(), 4u);

    RecordingSocket resumed;
    link->Resume(&resumed);
    ASSERT_EQ(resumed.frames.size(), 1u);
    // The 9 is the token from Establish and the 3 is the count of messages received so far; the
    // server needs both to find the connection and its own replay point.
    EXPECT_EQ(resumed.frames[0], (Bytes().u16(0).u8(0).u16(3).u16(1).u8(5).u32(9).u32(3).vec()));
    // Sent before the server answered the resuming hello: it waits its turn.
    TestMessage e(5);
    link->GetMainSession()->Send(e);
    EXPECT_EQ(resumed.frames.size(), 1u);
    // The server had received the first message only.
    Receive(HelloReply(1));
    // The reply's count of 1 confirms a, which leaves b, c, d and e. With the hello that makes
    // five frames, in the order the messages were sent.
    ASSERT_EQ(resumed.frames.size(), 5u);
    EXPECT_EQ(resumed.frames[1], sentBefore[1]);
    EXPECT_EQ(resumed.frames[2], sentBefore[2]);
    EXPECT_EQ(resumed.frames[3], (Bytes().u16(0x7f01).u8(1).u32(4).vec()));
    EXPECT_EQ(resumed.frames[4], (Bytes().u16(0x7f01).u8(1).u32(5).vec()));
    EXPECT_EQ(connection.established, 2);
    EXPECT_EQ(link->GetWindow().GetPending().Count(), 4u);
    TestMessage f(6);
    link->GetMainSession()->Send(f);
    EXPECT_EQ(resumed.frames.size(), 6u);

    // A resume reply counting more than was ever sent cannot be met.
    link->Broken(44);
    // Six messages have been sent by now, a to f, so a reply claiming 99 is impossible and closes
    // the link instead of starting a replay.
    RecordingSocket again;
    link->Resume(&again);
    Receive(HelloReply(99));
    // The fixture's first socket still ends with the frame of c, whose type is not 3, hence the
    // -1.
    EXPECT_EQ(LastError().first, -1);  // reported on the resumed socket
    EXPECT_EQ(connection.closedReasons, (std::vector<int>{222}));
}

// A server that takes messages and never confirms them: past the window's
// bound (5 messages or 1 KiB here) the link asks for the connection to end
// as broken; the resume's reply confirms what the server has, and the
// window is within its bound again.
TEST_F(LinkTest, AWindowPastItsBoundEndsTheConnectionForAResume) {
    const std::string ini =
        (std::filesystem::temp_directory_path() / ("zulink-bound-" + std::to_string(std::rand()) + ".ini")).string();
    for (const char* bound : {"ZU_MAX_KEPT_MESSAGES=5\n", "ZU_MAX_KEPT_KB=1\n"}) {
        // The temporary stream is destroyed at the end of the statement, so the file is written
        // and closed before the setting is read. Opening it again truncates it, and each round has
        // just one bound set.
        std::ofstream(ini) << "[Debug]\n" << bound;
        TmySetDebugSettingsFile(ini.c_str());
        RecordingSocket first;
        RecordingConnection owner;
        ZuMultiplexerLink* l = new ZuMultiplexerLink(&owner, &first, "server.example", 0x0100007f);
        // The settings file is withdrawn right after this reply, yet the bound holds for every
        // send below: the link has to have taken its limits by now.
        l->Receive(HelloReply(9).size(), HelloReply(9).data());
        TmySetDebugSettingsFile("");
        const bool bytes = std::string(bound).rfind("ZU_MAX_KEPT_KB", 0) == 0;
        // Five small messages, or 1 KiB in four of 250 bytes: still within.
        const int within = bytes ? 4 : 5;
        // Each message is seven bytes, or nearly 250 with the filler. Four of those stay under
        // 1024 bytes and a fifth passes it; in the other round the sixth small message is the
        // first past five.
        auto send = [&](std::uint32_t n) {
            TestMessage m(n);
            if (bytes) m.PutBytes(240, std::string(240, 'x').data());
            l->GetMainSession()->Send(m);
        };
        for (int i = 0; i < within; ++i) send(i);
        EXPECT_EQ(first.breaks, 0) << bound;
        send(99);
        EXPECT_EQ(first.breaks, 1) << bound;
        // The hello, the messages within the bound and the one that passed it: 7 frames in the
        // first round, 6 in the second.
        EXPECT_EQ(first.frames.size(), static_cast<size_t>(within + 2)) << bound;  // nothing held back
        // The link only asks its socket to break. The recording socket merely counts the request,
        // so the test reports the break itself, as a real socket's owner would.
        l->Broken(41);
        EXPECT_EQ(owner.reconnects, 1) << bound;
        RecordingSocket resumed;
        l->Resume(&resumed);
        // Confirms the message that passed the bound too, so nothing is left to replay and the
        // next send finds an empty window.
        l->Receive(HelloReply(within + 1).size(), HelloReply(within + 1).data());
        EXPECT_EQ(l->GetWindow().GetPending().Count(), 0u) << bound;
        send(100);
        EXPECT_EQ(resumed.breaks, 0) << bound;
        // Ends this link while its sockets and connection, all local to the loop body, still
        // exist.
        l->Close(0);
    }
    std::remove(ini.c_str());
}

TEST_F(LinkTest, ASecondHelloReplyIsAProtocolError) {
    Establish(0);
    Receive(HelloReply(0));
    EXPECT_EQ(LastError(), std::make_pair(2, 4));
}

TEST_F(LinkTest, DispatcherRefusalsBecomeProtocolErrors) {
    Establish(0);
    dispatcher.failNext = true;
    Receive(Notice(1));
    // Module 9 comes from the refusal; the faults the link finds itself are reported under module
    // 2.
    EXPECT_EQ(LastError(), std::make_pair(9, 14));
}

// A place whose object requests fail on a body byte 0xee and that records
// how its binding ended.
class BoundPlace : public ZuPlaceObject {
public:
    // The person joins the outside area here, so the place already has a local person when a
    // binding is made for it.
    BoundPlace() : ZuPlaceObject(new ZuGroup(), new ZuGroup()), myself(new ZuPerson()) {
        myself->SetType(ZuTypePerson, true);
        GetOutsideArea()->Add(myself);
    }
    ZuPerson* GetMyself() const override { return myself; }
    bool IsSignedOn() const override { return true; }
    bool IsInPlace() const override { return true; }
    // The target is recorded before the failure byte is looked at, so a refused request still
    // shows up in requests. A body that ends after the target is accepted, because the read of the
    // byte simply fails.
    bool HandleObjectRequest(ZuBinding& binding, ZuMessageReader& request, int* module, int* code) override {
        std::uint32_t target = 0;
        request.GetU32(&target, 1);
        requests.push_back(target);
        std::uint8_t byte = 0;
        if (request.GetU8(&byte) && byte == 0xee) {
            *module = 3;
            *code = 59;
            return false;
        }
        return true;
    }
    void OnBindingClosed(ZuPerson* person, int reason, std::uint32_t value) override {
        closed.push_back(reason);
    }

    ZuPerson* myself;
    std::vector<std::uint32_t> requests;
    std::vector<int> closed;
};

TEST_F(LinkTest, ObjectRequestsGoToTheBindingWithTheirNumber) {
    Establish(0);
    BoundPlace place;
    ZuSession* main = link->GetMainSession();
    ZuBinding* first = main->NewBinding(&place, place.myself);
    // A binding may have no person. Numbers are handed out per session from 0 and are what the
    // server uses to address a request.
    ZuBinding* second = main->NewBinding(&place, nullptr);
    EXPECT_EQ(first->GetNumber(), 0);
    EXPECT_EQ(second->GetNumber(), 1);
    EXPECT_EQ(place.myself->GetBinding(), first);
    EXPECT_TRUE(first->IsConnected());
    EXPECT_EQ(main->FindBinding(1), second);

    Receive(Bytes().u16(15).u8(0).u16(0).u32(77));
    // A binding number nobody holds is not an error, unlike a number that is missing altogether,
    // which the error table below reports as (2, 3).
    Receive(Bytes().u16(15).u8(0).u16(9).u32(78));  // no such binding: dropped
    EXPECT_EQ(place.requests, (std::vector<std::uint32_t>{77}));

    // The person's requests carry the binding's number.
    ZuObjectRequest request(5, 16);
    EXPECT_EQ(place.myself->Send(request), 0);
    EXPECT_EQ(socket.frames.back(), (Bytes().u16(15).u8(0).u16(0).u32(5).u16(16).vec()));

    // Goes to binding 1, whose place refuses it because of 0xee. The refusal's module and code end
    // up in the report, and the whole link closes, not just that binding.
    Receive(Bytes().u16(15).u8(0).u16(1).u32(79).u8(0xee));
    EXPECT_EQ(LastError(), std::make_pair(3, 59));
    // Both bindings were told, once each, and the person is unbound.
    EXPECT_EQ(place.closed, (std::vector<int>{222, 222}));
    EXPECT_EQ(place.myself->GetBinding(), nullptr);
    // Without a binding there is no way out, so Send returns 7 instead of the 0 it gave above.
    EXPECT_EQ(place.myself->Send(request), 7);
}

// A place whose binding, when told its session closed, closes another
// session of the link first, as a program's handler may.
class ClosingPlace : public BoundPlace {
public:
    // Records first and closes afterwards, so the entry of the outer close comes before that of
    // the nested one. The null results of link and FindSession end the chain when the other
    // session is already gone.
    void OnBindingClosed(ZuPerson* person, int reason, std::uint32_t value) override {
        BoundPlace::OnBindingClosed(person, reason, value);
        if (ZuSession* other = link ? link->FindSession(alsoClose) : nullptr) other->Close(reason);
    }
    ZuMultiplexerLink* link = nullptr;
    std::uint32_t alsoClose = 0;
};

TEST_F(LinkTest, EverySessionKeptClosesOnceWhenTheLinkCloses) {
    Establish(0);
    ClosingPlace place;
    place.link = link;
    // Enough sessions that the table grows, and shrinks again as they close.
    const std::uint32_t count = 300;
    for (std::uint32_t id = 100; id < 100 + count; ++id) {
        // Odd ids are opened by message 1 and even ids by an announcement, so sessions of both
        // origins are in the table when it is torn down.
        Receive(id % 2 ? OpenSession(id) : Bytes().u16(36).u8(0).u8(1).u32(id).str("s"));
        ASSERT_NE(link->FindSession(id), nullptr) << id;
        link->FindSession(id)->NewBinding(&place, nullptr);
    }
    // Whichever session closes first takes the last one with it.
    place.alsoClose = 100 + count - 1;
    Receive(Bytes().u16(3).u8(0).u16(300));
    // Session 399 is closed from inside another session's handler while the link is still working
    // through its table. Exactly 300 entries show that it was neither closed a second time nor
    // made the link skip another session.
    EXPECT_EQ(place.closed, std::vector<int>(count, 300));
    EXPECT_EQ(connection.closedReasons, (std::vector<int>{300}));
    EXPECT_EQ(dispatcher.removed, (std::vector<int>{300}));
}

// Global because the trace sink is a plain function pointer. The strings are copies, so they do
// not depend on how long the line passed in lives.
std::vector<std::string> g_traced;
void KeepTrace(const char* line) { g_traced.push_back(line); }

// The server opens sessions without end, by both messages: past the bound
// each opening is refused (no error, no session, the dispatcher not told),
// the first with a trace line and the rest counted; what is routed to a
// refused session is dropped; a closed session makes room for one; the
// count is traced when the link closes.
TEST_F(LinkTest, SessionsPastTheBoundAreRefusedTracedOnceAndCounted) {
    g_traced.clear();
    ZuSetTraceSink(KeepTrace);
    Establish(0);
    const std::uint32_t bound = ZuMultiplexerLink::kMaxSessions;
    // The main session does not count towards the bound: this many further sessions open without a
    // refusal.
    for (std::uint32_t id = 1; id <= bound; ++id) Receive(OpenSession(id));
    ASSERT_NE(link->FindSession(bound), nullptr);
    EXPECT_TRUE(g_traced.empty());
    const std::size_t frames = socket.frames.size();
    Receive(OpenSession(bound + 1));
    // Refused before the dispatcher is asked, which is why offered stays empty below.
    Receive(Bytes().u16(36).u8(0).u8(1).u32(bound + 2).str("chat"));
    Receive(OpenSession(bound + 3));
    EXPECT_EQ(link->FindSession(bound + 1), nullptr);
    EXPECT_EQ(link->FindSession(bound + 2), nullptr);
    EXPECT_TRUE(dispatcher.offered.empty());
    Receive(Routed(bound + 2, HelloReply(0)));
    EXPECT_EQ(socket.frames.size(), frames) << "a refusal or a routed message was answered";
    EXPECT_TRUE(Alive());
    ASSERT_EQ(g_traced.size(), 1u);
    EXPECT_EQ(g_traced[0], "zu SessionRefused id " + std::to_string(bound + 1) + ": " + std::to_string(bound) +
                               " sessions open already, later refusals are counted");
    // An id in use is still the error it always was, full table or not.
    Receive(OpenSession(7));
    // The check for an id in use comes before the check for a full table; otherwise this opening
    // would be refused quietly as a fourth one.
    EXPECT_EQ(LastError(), std::make_pair(2, 10));
    EXPECT_FALSE(Alive());
    ASSERT_EQ(g_traced.size(), 2u);
    // The total includes the refusal that had its own line: bound + 1, bound + 2 and bound + 3
    // make 3. It is written only as the link closes.
    EXPECT_EQ(g_traced[1], "zu SessionsRefused 3 while full");
    ZuSetTraceSink(nullptr);
}

TEST_F(LinkTest, AClosedSessionMakesRoomForOne) {
    Establish(0);
    const std::uint32_t bound = ZuMultiplexerLink::kMaxSessions;
    for (std::uint32_t id = 1; id <= bound; ++id) Receive(OpenSession(id));
    Receive(Routed(5, HelloReply(0)));
    Receive(Routed(5, Bytes().u16(3).u8(0).u16(12)));
    ASSERT_EQ(link->FindSession(5), nullptr);
    // Opening by announcement takes the place that a session opened by message 1 gave up, so both
    // ways draw on one bound.
    Receive(Bytes().u16(36).u8(0).u8(1).u32(bound + 1).str("chat"));
    EXPECT_NE(link->FindSession(bound + 1), nullptr);
    EXPECT_EQ(dispatcher.offered, (std::vector<std::uint32_t>{bound + 1}));
    // The single free place is taken again, so this opening is refused and the link stays up.
    Receive(OpenSession(bound + 2));
    EXPECT_EQ(link->FindSession(bound + 2), nullptr);
    EXPECT_TRUE(Alive());
}

// One faulty message and the state it arrives in. window matters only together with established,
// as it merely picks the token.
struct LinkErrorCase {
    const char* what;
    bool established;
    bool window;
    Bytes bytes;
    int module;
    int error;
};

class LinkErrors : public LinkTest, public testing::WithParamInterface<LinkErrorCase> {};

TEST_P(LinkErrors, AreReportedAndCloseTheLink) {
    const LinkErrorCase& c = GetParam();
    // Any nonzero token turns the window on. Cases about acknowledgements need both settings:
    // without a window even Ack(0) is a fault (2, 15), with one only a bad count is (2, 16).
    if (c.established) Establish(c.window ? 3 : 0);
    // Session 5 gives the cases about an id in use something to collide with and the routed ones a
    // valid target.
    if (c.established) Receive(OpenSession(5));
    Receive(c.bytes);
    EXPECT_EQ(LastError(), std::make_pair(c.module, c.error)) << c.what;
    EXPECT_EQ(connection.closedReasons, (std::vector<int>{222})) << c.what;
    EXPECT_FALSE(Alive());
}

// Most bodies are valid up to a single fault, so that the intended check is the one that answers.
// A cut field is usually shortened, not left out: the error message without code has one byte
// where two are read, and the acknowledgement without count has two where four are read.
INSTANTIATE_TEST_SUITE_P(
    Link, LinkErrors,
    testing::Values(
        LinkErrorCase{"error message without code", true, false, Bytes().u16(3).u8(0).u8(1), 2, 1},
        LinkErrorCase{"object request without binding number", true, false, Bytes().u16(15).u8(0).u8(1), 2, 3},
        LinkErrorCase{"session opened before establishment", false, false, OpenSession(5), 2, 8},
        LinkErrorCase{"session id 0", true, false, OpenSession(0), 2, 9},
        LinkErrorCase{"session without name", true, false, Bytes().u16(1).u8(0).u32(6).u8(0), 2, 9},
        LinkErrorCase{"session id in use", true, false, OpenSession(5), 2, 10},
        LinkErrorCase{"routed before establishment", false, false, Routed(5, Notice(1)), 2, 11},
        LinkErrorCase{"routed to session 0", true, false, Routed(0, Notice(1)), 2, 12},
        LinkErrorCase{"routed without id", true, false, Bytes().u16(2).u8(0), 2, 12},
        LinkErrorCase{"routed without inner header", true, false, Bytes().u16(2).u32(5).u8(0), 2, 13},
        LinkErrorCase{"unreadable header", true, false, Bytes{0}, 2, 14},
        LinkErrorCase{"header byte missing", true, false, Bytes().u16(16), 2, 14},
        LinkErrorCase{"header bytes never end", true, false, Bytes().u16(16).u8(0x80).u8(0x81), 2, 14},
        LinkErrorCase{"acknowledgement without window", true, false, Ack(0), 2, 15},
        LinkErrorCase{"acknowledgement without count", true, true, Bytes().u16(33).u8(0).u16(0), 2, 16},
        LinkErrorCase{"announcement before establishment", false, false,
                      Bytes().u16(36).u8(0).u8(1).u32(6).str("x"), 2, 17},
        LinkErrorCase{"announcement cut short", true, false, Bytes().u16(36).u8(0).u8(0).u32(6).str("x"), 2, 18},
        LinkErrorCase{"announcement of a session in use", true, false,
                      Bytes().u16(36).u8(0).u8(1).u32(5).str("x"), 2, 20},
        LinkErrorCase{"announcement of session 0", true, false, Bytes().u16(36).u8(0).u8(1).u32(0).str("x"), 2,
                      20}));

}  // namespace
