// The server connection against the scripted community server: greeting,
// hello 3.1, what the server announces, the close reasons, one reconnect.
#include <gtest/gtest.h>

#include <string>

#include "ConnectionProbe.h"
#include "PeerProcess.h"
#include "SocketProbe.h"
#include "TmyWarningBox.h"
#include "ZuPersonRecord.h"

namespace {

std::vector<std::string>* g_warnings = nullptr;
void CollectWarning(const char* caption, const char* text) {
    if (g_warnings) g_warnings->push_back(std::string(caption) + ": " + text);
}

class ServerConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { dispatcher_ = new HelloDispatcher; }
    void TearDown() override {
        delete dispatcher_;
        TmySocketTask::Instance().Clear();
    }
    // Direct connection to the scripted server's port.
    static TmyProxySettings To(const ScriptedServer& server) {
        return TmyProxySettings(static_cast<std::uint16_t>(server.Port()));
    }
    HelloDispatcher* dispatcher_ = nullptr;
};

TEST_F(ServerConnectionTest, GreetingAndHelloEstablishTheConnection) {
    ScriptedServer server({"greet+hello+wait"});
    ConnectionProbe c;
    ASSERT_EQ(c.Connect("127.0.0.1", To(server)), 0);
    EXPECT_EQ(c.GetState(), ZuServerConnection::Connecting);  // a dotted address needs no lookup
    ASSERT_TRUE(PumpUntil([&] { return c.established || !c.closed.empty(); })) << server.Log();
    EXPECT_EQ(c.GetState(), ZuServerConnection::Established);
    EXPECT_TRUE(c.IsConnected());
    EXPECT_TRUE(server.WaitForLog("hello 3.1 kind 1", 2000));
    ASSERT_NE(c.FindServiceByType(289), nullptr);
    EXPECT_EQ(c.FindServiceByType(289)->GetId(), 7001u);
    EXPECT_NE(c.FindService(7002, 321), nullptr);
    EXPECT_EQ(c.GetServerAttributes().Count(), 3u);
    // The main session keeps the greeting: our address as the server saw it.
    c.Disconnect();
    EXPECT_EQ(c.GetState(), ZuServerConnection::Idle);
    EXPECT_TRUE(PumpUntil([&] { return server.Log().find("end-of-stream mark") != std::string::npos; }))
        << server.Log();
    EXPECT_TRUE(c.closed.empty());
}

TEST_F(ServerConnectionTest, ConnectsByNameAndWithoutDispatcherRefuses) {
    ScriptedServer server({"greet+hello+wait"});
    ConnectionProbe c;
    ASSERT_EQ(c.Connect("localhost", To(server)), 0);
    ASSERT_TRUE(PumpUntil([&] { return c.established || !c.closed.empty(); })) << server.Log();
    EXPECT_EQ(c.established, 1);
    delete dispatcher_;
    dispatcher_ = nullptr;
    ConnectionProbe lonely;
    EXPECT_EQ(lonely.Connect("127.0.0.1", To(server)), 1);
}

struct CloseCase {
    const char* script;
    int reason;
};

class CloseReasonTest : public ServerConnectionTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseReasonTest, EndsWithOneOnClosed) {
    ScriptedServer server({GetParam().script});
    ConnectionProbe c;
    ASSERT_EQ(c.Connect("127.0.0.1", To(server)), 0);
    ASSERT_TRUE(PumpUntil([&] { return !c.closed.empty(); })) << server.Log();
    PumpUntil([] { return false; }, 100);
    ASSERT_EQ(c.closed.size(), 1u);
    EXPECT_EQ(c.closed[0], GetParam().reason) << server.Log();
    EXPECT_EQ(c.GetState(), ZuServerConnection::Idle);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, CloseReasonTest,
    ::testing::Values(CloseCase{"greet5+silent:5", 210},                  // greeting of 5 bytes
                      CloseCase{"drop", 240},                             // lost before the greeting
                      CloseCase{"greet+hello+error:105+silent:5", 105},   // the server's error code
                      CloseCase{"greet+hello+drop", 240},                 // broken, no resume window
                      CloseCase{"greet+hello+close", 245},                // the server's end mark
                      CloseCase{"greet+hello+badseq+silent:5", 210},
                      CloseCase{"greet+hello+announce:5000000+silent:5", 211}));

TEST_F(ServerConnectionTest, ClosedPortAndUnknownNameEndWithTheirReasons) {
    ConnectionProbe refused;
    ASSERT_EQ(refused.Connect("127.0.0.1", TmyProxySettings(static_cast<std::uint16_t>(FreeLoopbackPort()))), 0);
    ASSERT_TRUE(PumpUntil([&] { return !refused.closed.empty(); }));
    EXPECT_EQ(refused.closed, std::vector<int>{217});

    ConnectionProbe unknown;
    ASSERT_EQ(unknown.Connect("no-such-host.invalid", TmyProxySettings(1533)), 0);
    ASSERT_TRUE(PumpUntil([&] { return !unknown.closed.empty(); }));
    ASSERT_EQ(unknown.closed.size(), 1u);
    EXPECT_TRUE(unknown.closed[0] == 239 || unknown.closed[0] == 237) << unknown.closed[0];
}

// With the resume window on, a drop is followed by one reconnect to the same
// address; the resuming hello carries the token, the server's reply says
// what it received, and what it missed is sent again before anything new.
TEST_F(ServerConnectionTest, ReconnectsOnceAndReplaysWhatTheServerMissed) {
    std::vector<std::string> warnings;
    g_warnings = &warnings;
    TmyWarningBoxHandler previous = TmySetWarningBoxHandler(CollectWarning);
    ScriptedServer server({"greet+hello:77+expect:3+drop", "greet+hello+wait"});
    ConnectionProbe c;
    ASSERT_EQ(c.Connect("127.0.0.1", To(server)), 0);
    ASSERT_TRUE(PumpUntil([&] { return c.established || !c.closed.empty(); })) << server.Log();
    ZuSession* main = c.GetLink()->GetMainSession();
    for (std::uint32_t i = 1; i <= 3; ++i) {
        TestMessage m(i);
        main->Send(m);
    }
    ASSERT_TRUE(PumpUntil([&] { return c.GetState() == ZuServerConnection::Reconnecting || !c.closed.empty(); }))
        << server.Log();
    // Sent while broken: kept in the window only.
    for (std::uint32_t i = 4; i <= 5; ++i) {
        TestMessage m(i);
        main->Send(m);
    }
    ASSERT_TRUE(PumpUntil([&] { return c.established == 2 || !c.closed.empty(); })) << server.Log();
    EXPECT_TRUE(c.closed.empty());
    EXPECT_EQ(c.GetState(), ZuServerConnection::Established);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Connection to server broken (41)"), std::string::npos) << warnings[0];
    EXPECT_TRUE(server.WaitForLog("conn 2: resume token 77", 2000)) << server.Log();
    EXPECT_NE(server.Log().find("server received 3"), std::string::npos) << server.Log();
    c.Disconnect();
    // 4 and 5, sent again after the resuming hello.
    EXPECT_TRUE(PumpUntil([&] { return server.Log().find("conn 2: received 2 messages") != std::string::npos; }))
        << server.Log();
    TmySetWarningBoxHandler(previous);
    g_warnings = nullptr;
}

TEST_F(ServerConnectionTest, AFailedReconnectClosesOnce) {
    std::vector<std::string> warnings;
    g_warnings = &warnings;
    TmyWarningBoxHandler previous = TmySetWarningBoxHandler(CollectWarning);
    ScriptedServer server({"greet+hello:91+drop", "drop"});
    ConnectionProbe c;
    ASSERT_EQ(c.Connect("127.0.0.1", To(server)), 0);
    ASSERT_TRUE(PumpUntil([&] { return !c.closed.empty(); })) << server.Log();
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(c.established, 1);
    EXPECT_EQ(c.closed, std::vector<int>{240});
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_NE(server.Log().find("conn 2:"), std::string::npos);
    EXPECT_EQ(server.Log().find("conn 3:"), std::string::npos);  // exactly one attempt
    TmySetWarningBoxHandler(previous);
    g_warnings = nullptr;
}

// The tracker's mode: one frame per socket event, handed to the link once
// the event is over; waiting places are served between socket events.
TEST_F(ServerConnectionTest, OneFrameAtATimeModeAndWaitingPlaces) {
    ScriptedServer server({"greet+hello+burst:5+wait"});
    ConnectionProbe c(0);
    ASSERT_EQ(c.Connect("127.0.0.1", To(server)), 0);
    ASSERT_TRUE(PumpUntil([&] { return c.established || !c.closed.empty(); })) << server.Log();
    EXPECT_EQ(c.GetState(), ZuServerConnection::Established);

    struct Place : ZuWaitingPlace {
        int ready = 0;
        void OnSessionReady() override { ++ready; }
    } first, removed;
    c.AddWaitingPlace(&first);  // not inside a socket event: served at once
    EXPECT_EQ(first.ready, 1);
    c.RemoveWaitingPlace(&removed);  // never added: nothing happens
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(c.closed.empty());
    EXPECT_EQ(removed.ready, 0);
    c.Disconnect();
}

// In the one-frame mode a message waits for the places that wait before it,
// and the places run the program's events while they send: every frame of a
// burst still reaches the link.
TEST_F(ServerConnectionTest, OneFrameAtATimeModeKeepsEveryMessageWhilePlacesWait) {
    // Each place runs the program's events while it sends (as the tracker's
    // waiting calls do), so the burst arrives while the socket is held.
    struct Place : ZuWaitingPlace {
        int ready = 0;
        void OnSessionReady() override {
            ++ready;
            PumpUntil([] { return false; }, 100);
        }
    };
    struct PlacesWaitAtOnce : ConnectionProbe {
        PlacesWaitAtOnce() : ConnectionProbe(0) {}
        Place places[3];
        std::uint32_t receivedWhenEstablished = 0;
        void OnEstablished() override {
            ConnectionProbe::OnEstablished();
            receivedWhenEstablished = GetLink()->GetWindow().GetReceived();
            // Inside the socket's event: served later, one after each event,
            // while the server's burst keeps arriving a frame at a time.
            for (Place& place : places) AddWaitingPlace(&place);
        }
    };
    // The acknowledgement value switches the link's counting on.
    ScriptedServer server({"greet+hello:77+burst:6+wait"});
    PlacesWaitAtOnce c;
    ASSERT_EQ(c.Connect("127.0.0.1", To(server)), 0);
    ASSERT_TRUE(PumpUntil([&] { return c.established || !c.closed.empty(); })) << server.Log();
    auto received = [&] { return c.GetLink()->GetWindow().GetReceived() - c.receivedWhenEstablished; };
    EXPECT_TRUE(PumpUntil([&] { return received() == 6 || !c.closed.empty(); }, 3000))
        << server.Log() << " received " << received();
    EXPECT_TRUE(c.closed.empty());
    for (Place& place : c.places) EXPECT_EQ(place.ready, 1);
    c.Disconnect();
}

TEST_F(ServerConnectionTest, DisconnectDuringTheReconnectIsSilent) {
    std::vector<std::string> warnings;
    g_warnings = &warnings;
    TmyWarningBoxHandler previous = TmySetWarningBoxHandler(CollectWarning);
    ScriptedServer server({"greet+hello:55+drop", "silent:5"});  // the second never greets
    ConnectionProbe c;
    ASSERT_EQ(c.Connect("127.0.0.1", To(server)), 0);
    ASSERT_TRUE(PumpUntil([&] { return c.GetState() == ZuServerConnection::Reconnecting || !c.closed.empty(); }))
        << server.Log();
    PumpUntil([&] { return server.Log().find("conn 2:") != std::string::npos; }, 2000);
    c.Disconnect();
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(c.GetState(), ZuServerConnection::Idle);
    EXPECT_TRUE(c.closed.empty());
    EXPECT_EQ(c.GetLink(), nullptr);
    TmySetWarningBoxHandler(previous);
    g_warnings = nullptr;
}

TEST_F(ServerConnectionTest, ConnectWhileConnectedStartsAfreshSilently) {
    ScriptedServer server({"greet+hello+wait"});
    ConnectionProbe c;
    ASSERT_EQ(c.Connect("127.0.0.1", To(server)), 0);
    ASSERT_TRUE(PumpUntil([&] { return c.established || !c.closed.empty(); }));
    ASSERT_EQ(c.Connect("127.0.0.1", To(server)), 0);
    ASSERT_TRUE(PumpUntil([&] { return c.established == 2 || !c.closed.empty(); }));
    EXPECT_TRUE(c.closed.empty());
}

}  // namespace
