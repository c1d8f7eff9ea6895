// The stream socket against the scripted community server on loopback:
// framing, keep-alive bytes, sequence numbers, faults and close.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PeerProcess.h"
#include "SocketProbe.h"
#include "TmyDebug.h"

namespace {

std::string Be32(std::uint32_t n) {
    const char b[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    return std::string(b, 4);
}

class StreamSocketTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Three stalled keep-alive ticks break a connection in these tests.
        std::string dir = MakeTempDir();
        WriteFile(dir + "/TMYDEBUG.INI", "[Debug]\nTCM_TIMER_COUNT=3\n");
        TmySetDebugSettingsFile((dir + "/TMYDEBUG.INI").c_str());
    }
    void TearDown() override { TmySocketTask::Instance().Clear(); }

    // Connects a probe to the server and waits for its greeting.
    ProbeSocket* ConnectToServer(const ScriptedServer& server, std::shared_ptr<ProbeEvents> events) {
        ProbeSocket* s = ProbeSocket::Create(events);
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        EXPECT_EQ(s->Connect("", Loopback(), NetPort(server.Port()), TmyProxySettings()), 0);
        EXPECT_TRUE(PumpUntil([&] { return events->established || events->Ended(); }));
        EXPECT_EQ(events->established, 1);
        return s;
    }
};

TEST_F(StreamSocketTest, GreetingHelloAndEchoRoundTrip) {
    ScriptedServer server({"greet+hello+echo"});
    auto events = std::make_shared<ProbeEvents>();
    ProbeSocket* s = ConnectToServer(server, events);
    ASSERT_TRUE(PumpUntil([&] { return events->messages.size() == 1; }));
    EXPECT_EQ(events->messages[0], std::string("\x7f\0\0\1", 4));  // the client's address

    std::string hello = HelloPayload();
    s->Send(static_cast<std::uint32_t>(hello.size()), hello.data(), 0, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return events->messages.size() == 2; }));
    const std::string& reply = events->messages[1];
    ASSERT_GE(reply.size(), 7u);
    EXPECT_EQ(reply.substr(0, 7), std::string("\0\0\0\0\3\0\1", 7));  // hello, version 3.1

    // Two parts make one frame; the server checks our sequence bytes and
    // would end the connection on a wrong one.
    for (int i = 0; i < 130; ++i) {
        std::string part2 = "#" + std::to_string(i);
        s->Send(4, "\x7f\0\1X", static_cast<std::uint32_t>(part2.size()), part2.data());
    }
    ASSERT_TRUE(PumpUntil([&] { return events->messages.size() == 132 || events->Ended(); }));
    EXPECT_EQ(events->messages[131], std::string("\x7f\0\1X#129", 8));
    EXPECT_EQ(events->broken, -1);
}

struct Delivery {
    const char* script;
    size_t messages;          // after the greeting
    size_t lastMessageLength;
};

class DeliveryTest : public StreamSocketTest, public ::testing::WithParamInterface<Delivery> {};

TEST_P(DeliveryTest, CutsEveryFrame) {
    const Delivery& d = GetParam();
    ScriptedServer server({std::string("greet+") + d.script + "+wait"});
    auto events = std::make_shared<ProbeEvents>();
    ConnectToServer(server, events);
    ASSERT_TRUE(PumpUntil([&] { return events->messages.size() == d.messages + 1 || events->Ended(); }))
        << server.Log();
    EXPECT_EQ(events->broken, -1);
    EXPECT_EQ(events->messages.back().size(), d.lastMessageLength);
}

INSTANTIATE_TEST_SUITE_P(Frames, DeliveryTest,
                         ::testing::Values(Delivery{"split+burst:3", 3, 16},      // one byte at a time
                                           Delivery{"burst:40", 40, 16},         // glued, keep-alives between
                                           Delivery{"big:20000", 1, 20000},      // through a large buffer
                                           Delivery{"big:8192+big:8193", 2, 8193},
                                           Delivery{"ka:5+big:10", 1, 10}));

struct Fault {
    const char* script;
    int error;
};

class FaultTest : public StreamSocketTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(FaultTest, BreaksWithItsError) {
    const Fault& f = GetParam();
    ScriptedServer server({std::string("greet+") + f.script + "+silent:10"});
    auto events = std::make_shared<ProbeEvents>();
    ConnectToServer(server, events);
    ASSERT_TRUE(PumpUntil([&] { return events->Ended(); })) << server.Log();
    EXPECT_EQ(events->broken, f.error);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest,
                         ::testing::Values(Fault{"badseq", 10}, Fault{"burst:2+unnumbered", 10},
                                           Fault{"endmark", 46}, Fault{"dropmid", 41}, Fault{"drop", 41},
                                           // Announced above the 4 MiB cap: refused before allocating.
                                           Fault{"announce:5000000", 11}, Fault{"announce:4294967295", 11}));

// The system tells of a peer's reset or close at once, while the frames
// the peer sent before it may still wait unread, however many: every one
// of them is delivered, in either read mode (one frame at a time, or as
// much as fits), and then the connection counts as lost with the close's
// error.
struct LastFrames {
    int frames;
    int readMode;
    const char* end;  // how the peer ends: reset, or orderly close
    int error;
};

class LastFramesTest : public StreamSocketTest, public ::testing::WithParamInterface<LastFrames> {};

TEST_P(LastFramesTest, AreAllDeliveredBeforeTheClose) {
    const LastFrames& f = GetParam();
    ScriptedServer server({"greet+sleep:200+burst:" + std::to_string(f.frames) + "+" + f.end});
    auto events = std::make_shared<ProbeEvents>();
    ProbeSocket* s = ProbeSocket::Create(events, TmyStreamSocket::Sequence | TmyStreamSocket::KeepAlive, f.readMode);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Connect("", Loopback(), NetPort(server.Port()), TmyProxySettings()), 0);
    ASSERT_TRUE(PumpUntil([&] { return events->established || events->Ended(); }));
    ASSERT_EQ(events->established, 1);
    // Nothing more is read until the peer has ended: its frames and its
    // close wait together.
    ASSERT_TRUE(server.WaitForLog(std::string("step ") + f.end, 8000)) << server.Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(PumpUntil([&] { return events->Ended(); }, 20000)) << server.Log();
    EXPECT_EQ(events->messages.size(), static_cast<size_t>(f.frames) + 1);  // and the greeting
    if (!events->messages.empty()) EXPECT_EQ(events->messages.back().substr(3, 4), Be32(f.frames));
    EXPECT_EQ(events->broken, f.error);
}

INSTANTIATE_TEST_SUITE_P(Ends, LastFramesTest,
                         ::testing::Values(LastFrames{40, 0, "rst", 44}, LastFrames{300, 0, "rst", 44},
                                           LastFrames{3000, 0, "rst", 44}, LastFrames{40, 1, "rst", 44},
                                           LastFrames{300, 1, "rst", 44}, LastFrames{3000, 1, "rst", 44},
                                           LastFrames{300, 0, "drop", 41}, LastFrames{3000, 1, "drop", 41}));

TEST_F(StreamSocketTest, ClosedPortFailsTheConnect) {
    auto events = std::make_shared<ProbeEvents>();
    ProbeSocket* s = ProbeSocket::Create(events);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Connect("", Loopback(), NetPort(FreeLoopbackPort()), TmyProxySettings()), 0);
    ASSERT_TRUE(PumpUntil([&] { return events->Ended(); }));
    EXPECT_EQ(events->connectFailed, 43);
}

TEST_F(StreamSocketTest, NamesResolve) {
    auto events = std::make_shared<ProbeEvents>();
    ProbeSocket* s = ProbeSocket::Create(events);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Resolve("127.0.0.1"), 0);  // dotted: at once
    ASSERT_EQ(events->resolved.size(), 1u);
    EXPECT_EQ(events->resolved[0], Loopback());

    events->resolved.clear();
    EXPECT_EQ(s->Resolve("localhost"), 0);
    EXPECT_EQ(s->GetState(), TmyStreamSocket::Resolving);
    ASSERT_TRUE(PumpUntil([&] { return !events->resolved.empty() || events->Ended(); }));
    EXPECT_EQ(events->resolved[0], Loopback());

    EXPECT_EQ(s->Resolve("no-such-host.invalid"), 0);
    ASSERT_TRUE(PumpUntil([&] { return events->Ended(); }));
    EXPECT_TRUE(events->resolveFailed == 31 || events->resolveFailed == 33) << events->resolveFailed;
}

TEST_F(StreamSocketTest, CancelledLookupNeverReachesTheDeletedSocket) {
    auto events = std::make_shared<ProbeEvents>();
    ProbeSocket* s = ProbeSocket::Create(events);
    ASSERT_NE(s, nullptr);
    s->Resolve("localhost");
    s->Close();
    TmySocketTask::Instance().Sweep();
    EXPECT_EQ(TmySocketTask::Instance().SocketCount(), 0);
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(events->resolved.empty());
    EXPECT_EQ(events->resolveFailed, -1);
}

TEST_F(StreamSocketTest, StalledOutputBreaksAfterTheConfiguredTicks) {
    ScriptedServer server({"greet+silent:20"});
    auto events = std::make_shared<ProbeEvents>();
    ProbeSocket* s = ConnectToServer(server, events);
    ASSERT_TRUE(PumpUntil([&] { return events->messages.size() == 1; }));
    // The server reads nothing: fill the kernel's buffers until our own
    // output still waits after the socket flushed all it could.
    std::string chunk(60000, 'x');
    for (int attempt = 0; attempt < 200; ++attempt) {
        for (int i = 0; i < 10; ++i) s->Send(static_cast<std::uint32_t>(chunk.size()), chunk.data(), 0, nullptr);
        for (int i = 0; i < 20; ++i) TmyRunSocketEvents(1);
        if (s->OutputLength() > 0) break;
    }
    ASSERT_GT(s->OutputLength(), 0u);
    TmySocketTask::Instance().KeepAliveTick();  // clears the sent flag of the flushes
    TmySocketTask::Instance().KeepAliveTick();
    TmySocketTask::Instance().KeepAliveTick();
    EXPECT_EQ(events->broken, -1);
    TmySocketTask::Instance().KeepAliveTick();
    EXPECT_EQ(events->broken, 41);
}

TEST_F(StreamSocketTest, IdleConnectionSendsKeepAliveBytesTheServerSkips) {
    ScriptedServer server({"greet+hello+echo"});
    auto events = std::make_shared<ProbeEvents>();
    ProbeSocket* s = ConnectToServer(server, events);
    for (int i = 0; i < 3; ++i) TmySocketTask::Instance().KeepAliveTick();
    std::string hello = HelloPayload();
    s->Send(static_cast<std::uint32_t>(hello.size()), hello.data(), 0, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return events->messages.size() == 2 || events->Ended(); })) << server.Log();
    EXPECT_EQ(events->broken, -1);
}

TEST_F(StreamSocketTest, CloseDeliversQueuedFramesAndTheEndMark) {
    ScriptedServer server({"greet+wait"});
    auto events = std::make_shared<ProbeEvents>();
    ProbeSocket* s = ConnectToServer(server, events);
    std::string hello = HelloPayload();
    s->Send(static_cast<std::uint32_t>(hello.size()), hello.data(), 0, nullptr);
    s->Send(4, "\x7f\0\1A", 0, nullptr);
    s->Send(4, "\x7f\0\1B", 0, nullptr);
    s->Close();
    EXPECT_EQ(s->GetState(), TmyStreamSocket::Closing);
    ASSERT_TRUE(PumpUntil([&] { return s->GetState() == TmyStreamSocket::Finished; }));
    EXPECT_TRUE(server.WaitForLog("client sent its end-of-stream mark", 5000)) << server.Log();
    // The server counts what it took only after it saw the mark: wait for
    // that line too.
    EXPECT_TRUE(server.WaitForLog("received 3 messages", 5000)) << server.Log();
}

TEST_F(StreamSocketTest, SendBeforeTheConnectionIsUpIsDropped) {
    auto events = std::make_shared<ProbeEvents>();
    ProbeSocket* s = ProbeSocket::Create(events);
    ASSERT_NE(s, nullptr);
    s->Send(3, "abc", 0, nullptr);
    EXPECT_EQ(s->OutputLength(), 0u);
}

}  // namespace
