// What a peer cannot make last or grow without end: a connect that is never
// answered (a silent proxy, a server that never greets or never answers the
// hello) ends at its bound as a failed connection, and a server that stops
// reading ends the connection as a broken one once the output waiting for
// it reaches its bound.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "ConnectionProbe.h"
#include "PeerProcess.h"
#include "SocketProbe.h"
#include "TmyDebug.h"
#include "TmyWarningBox.h"

namespace {

// A listener the test holds and never accepts from: the system completes
// the TCP connection, and nothing ever answers.
class SilentListener {
public:
    SilentListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 4);
        socklen_t n = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
    }
    ~SilentListener() { close(fd_); }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class BoundsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = MakeTempDir();
        WriteFile(dir_ + "/TMYDEBUG.INI",
                  "[Debug]\nTCM_CONNECT_SECONDS=1\nTCM_MAX_OUTPUT_KB=256\nZU_MAX_KEPT_KB=128\n");
        TmySetDebugSettingsFile((dir_ + "/TMYDEBUG.INI").c_str());
    }
    static void TearDownTestSuite() { TmySetDebugSettingsFile(""); }
    void TearDown() override { TmySocketTask::Instance().Clear(); }

    // Runs the socket events with the poll tick every quarter second, as the
    // task's timer would, until done() or the time is up.
    static bool PumpWithTicks(const std::function<bool()>& done, int timeoutMs) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        auto tick = std::chrono::steady_clock::now();
        while (!done() && std::chrono::steady_clock::now() < until) {
            TmyRunSocketEvents(10);
            if (std::chrono::steady_clock::now() - tick >= std::chrono::milliseconds(250)) {
                tick = std::chrono::steady_clock::now();
                TmySocketTask::Instance().PollTick();
            }
        }
        return done();
    }
    static std::string dir_;
};
std::string BoundsTest::dir_;

struct Silence {
    const char* what;
    const char* script;  // the scripted server's; empty: a silent SOCKS5 proxy in front of it
};

class ConnectBoundTest : public BoundsTest, public ::testing::WithParamInterface<Silence> {};

TEST_P(ConnectBoundTest, EndsAsATimedOutConnection) {
    const Silence& s = GetParam();
    HelloDispatcher dispatcher;
    ScriptedServer server({*s.script ? s.script : "greet+hello+wait"});
    SilentListener proxy;
    ConnectionProbe c;
    TmyProxySettings settings = *s.script ? TmyProxySettings(static_cast<std::uint16_t>(server.Port()))
                                          : TmyProxySettings("127.0.0.1", static_cast<std::uint16_t>(proxy.Port()),
                                                             0, "", "", TmyProxySettings::ResolveLocally);
    ASSERT_EQ(c.Connect("127.0.0.1", settings), 0);
    // Connected to the silent peer, then left waiting.
    ASSERT_TRUE(PumpWithTicks([&] { return c.GetState() >= ZuServerConnection::Connecting; }, 3000)) << s.what;
    EXPECT_TRUE(c.closed.empty()) << s.what;
    ASSERT_TRUE(PumpWithTicks([&] { return !c.closed.empty(); }, 15000)) << s.what << "\n" << server.Log();
    EXPECT_EQ(c.closed, std::vector<int>{244}) << s.what;  // timed out
    EXPECT_EQ(c.GetState(), ZuServerConnection::Idle) << s.what;
    EXPECT_EQ(c.established, 0) << s.what;
}

INSTANTIATE_TEST_SUITE_P(Peers, ConnectBoundTest,
                         ::testing::Values(Silence{"a SOCKS5 proxy that never answers", ""},
                                           Silence{"a server that never greets", "silent:20"},
                                           Silence{"a server that never answers the hello", "greet+silent:20"}));

// An established connection is not timed: the bound ends with the hello.
TEST_F(BoundsTest, AnEstablishedConnectionHasNoConnectBound) {
    HelloDispatcher dispatcher;
    ScriptedServer server({"greet+hello+wait"});
    ConnectionProbe c;
    ASSERT_EQ(c.Connect("127.0.0.1", TmyProxySettings(static_cast<std::uint16_t>(server.Port()))), 0);
    ASSERT_TRUE(PumpWithTicks([&] { return c.established || !c.closed.empty(); }, 5000)) << server.Log();
    PumpWithTicks([] { return false; }, 1600);
    EXPECT_TRUE(c.closed.empty());
    EXPECT_EQ(c.GetState(), ZuServerConnection::Established);
    c.Disconnect();
}

// A server that reads nothing: what waits for it stops at the bound (256
// KiB here) and the connection ends as a broken one (41) at the next tick.
TEST_F(BoundsTest, OutputForAServerThatStopsReadingIsBounded) {
    ScriptedServer server({"greet+silent:20"});
    auto events = std::make_shared<ProbeEvents>();
    ProbeSocket* s = ProbeSocket::Create(events);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Connect("", Loopback(), NetPort(server.Port()), TmyProxySettings()), 0);
    ASSERT_TRUE(PumpUntil([&] { return events->messages.size() == 1 || events->Ended(); }));
    const std::uint32_t cap = 256 * 1024;
    std::string chunk(30000, 'x');
    std::uint32_t most = 0;
    for (int i = 0; i < 2000 && !events->Ended(); ++i) {
        s->Send(static_cast<std::uint32_t>(chunk.size()), chunk.data(), 0, nullptr);
        if (i % 10 == 0) TmyRunSocketEvents(1);
        if (s->OutputLength() > most) most = s->OutputLength();
    }
    EXPECT_LE(most, cap);
    ASSERT_TRUE(PumpWithTicks([&] { return events->Ended(); }, 5000));
    EXPECT_EQ(events->broken, 41);
}

// A server that takes the connection's messages and never confirms them:
// past the resume window's bound (128 KiB here) the connection ends as a
// broken one and resumes, and the server then has every message.
TEST_F(BoundsTest, AWindowPastItsBoundResumesTheConnection) {
    struct Big : ZuMessage {
        explicit Big(std::uint32_t n) : ZuMessage(0x7f00) {
            SetIgnoreIfNotUnderstood(1);
            PutU32(n, 1);
            PutBytes(4000, std::string(4000, 'w').data());
        }
    };
    TmyWarningBoxHandler previous = TmySetWarningBoxHandler([](const char*, const char*) {});
    HelloDispatcher dispatcher;
    ScriptedServer server({"greet+hello:77+silent:20", "greet+hello+wait"});
    ConnectionProbe c;
    ASSERT_EQ(c.Connect("127.0.0.1", TmyProxySettings(static_cast<std::uint16_t>(server.Port()))), 0);
    ASSERT_TRUE(PumpWithTicks([&] { return c.established || !c.closed.empty(); }, 5000)) << server.Log();
    std::uint32_t sent = 0;
    while (c.GetState() == ZuServerConnection::Established && sent < 1000) {
        Big m(++sent);
        c.GetLink()->GetMainSession()->Send(m);
        // Past the bound only until the next tick (every 8 messages here).
        EXPECT_LE(c.GetLink()->GetWindow().GetPendingBytes(), 128u * 1024u + 8u * 4100u);
        TmyRunSocketEvents(0);
        if (sent % 8 == 0) TmySocketTask::Instance().PollTick();
    }
    EXPECT_LT(sent, 1000u);  // the bound was met
    ASSERT_TRUE(PumpWithTicks([&] { return c.established == 2 || !c.closed.empty(); }, 8000)) << server.Log();
    EXPECT_TRUE(c.closed.empty());
    EXPECT_TRUE(server.WaitForLog("resume token 77, client received", 2000)) << server.Log();
    c.Disconnect();
    const std::string all = "received " + std::to_string(sent) + " messages";
    EXPECT_TRUE(PumpUntil([&] { return server.Log().find(all) != std::string::npos; }, 8000)) << server.Log();
    TmySetWarningBoxHandler(previous);
}

}  // namespace
