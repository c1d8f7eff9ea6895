// The proxy handshakes through real proxies on loopback: microsocks
// (SOCKS5, with and without user and password), danted (SOCKS4, SOCKS5),
// tinyproxy (HTTP CONNECT) and the scripted server's HTTP POST tunnel end;
// and through a scripted SOCKS5 proxy for the bound address types no real
// proxy here sends (a name, an IPv6 address).
#include <gtest/gtest.h>

#include <memory>

#include "ConnectionProbe.h"
#include "PeerProcess.h"
#include "SocketProbe.h"

namespace {

// A proxy started on a free port with its own configuration.
class Proxy {
public:
    static std::unique_ptr<Proxy> Microsocks(const std::string& user = "", const std::string& password = "") {
        auto p = std::unique_ptr<Proxy>(new Proxy);
        std::vector<std::string> argv = {"/usr/bin/microsocks", "-i", "127.0.0.1", "-p", std::to_string(p->port_)};
        if (!user.empty()) argv.insert(argv.end(), {"-u", user, "-P", password});
        p->Start(argv);
        return p;
    }
    // allow = false: every request is refused by the proxy's rules.
    static std::unique_ptr<Proxy> Dante(bool allow = true) {
        auto p = std::unique_ptr<Proxy>(new Proxy);
        std::string conf = p->dir_ + "/danted.conf";
        WriteFile(conf, "logoutput: stderr\n"
                        "internal: 127.0.0.1 port = " + std::to_string(p->port_) + "\n"
                        "external: 127.0.0.1\n"
                        "socksmethod: none\nclientmethod: none\n"
                        "user.privileged: root\nuser.unprivileged: nobody\n"
                        "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n" +
                            std::string(allow ? "socks pass" : "socks block") +
                            " { from: 127.0.0.0/8 to: 0.0.0.0/0 protocol: tcp }\n");
        p->Start({"/usr/sbin/danted", "-f", conf, "-p", p->dir_ + "/danted.pid"});
        return p;
    }
    // connectPort: the only port CONNECT may reach (0: any).
    static std::unique_ptr<Proxy> Tinyproxy(int connectPort = 0) {
        auto p = std::unique_ptr<Proxy>(new Proxy);
        std::string conf = p->dir_ + "/tinyproxy.conf";
        WriteFile(conf, "Port " + std::to_string(p->port_) +
                            "\nListen 127.0.0.1\nTimeout 60\nAllow 127.0.0.1\nLogLevel Error\nMaxClients 10\n" +
                            (connectPort ? "ConnectPort " + std::to_string(connectPort) + "\n" : ""));
        p->Start({"/usr/bin/tinyproxy", "-d", "-c", conf});
        return p;
    }
    // The scripted SOCKS5 proxy: bound is "ipv4", "name" or "ipv6".
    static std::unique_ptr<Proxy> Scripted(const std::string& bound, bool requireAuth = false, bool split = false) {
        auto p = std::unique_ptr<Proxy>(new Proxy);
        std::vector<std::string> argv = {"/usr/bin/python3", ZU_SCRIPTED_SOCKS5, std::to_string(p->port_), "--bound",
                                         bound};
        if (requireAuth) argv.push_back("--require-auth");
        if (split) argv.push_back("--split");
        p->Start(argv);
        return p;
    }
    int Port() const { return port_; }
    bool Ready() const { return ready_; }
    std::string Log() const { return ReadFile(dir_ + "/proxy.log"); }

private:
    Proxy() : dir_(MakeTempDir()), port_(FreeLoopbackPort()) {}
    void Start(const std::vector<std::string>& argv) {
        ready_ = process_.Start(argv, dir_ + "/proxy.log") && WaitForListener(port_, 5000);
    }
    std::string dir_;
    int port_;
    bool ready_ = false;
    PeerProcess process_;
};

TmyProxySettings Resolved(TmyProxySettings settings) {
    settings.SetAddress(Loopback());
    return settings;
}

class ProxyTest : public ::testing::Test {
protected:
    void TearDown() override { TmySocketTask::Instance().Clear(); }

    // Connects through the proxy and returns once established or failed.
    std::shared_ptr<ProbeEvents> Through(const TmyProxySettings& settings, const char* name, std::uint32_t address,
                                         int serverPort, ProbeSocket** out = nullptr) {
        auto events = std::make_shared<ProbeEvents>();
        ProbeSocket* s = ProbeSocket::Create(events);
        EXPECT_NE(s, nullptr);
        if (!s) return events;
        EXPECT_EQ(s->Connect(name, address, NetPort(serverPort), Resolved(settings)), 0);
        PumpUntil([&] { return !events->messages.empty() || events->Ended(); });
        if (out) *out = s;
        return events;
    }
    void ExpectGreeting(const ProbeEvents& events, const ScriptedServer& server) {
        EXPECT_EQ(events.established, 1) << server.Log();
        ASSERT_EQ(events.messages.size(), 1u) << server.Log();
        EXPECT_EQ(events.messages[0], std::string("\x7f\0\0\1", 4));
    }
};

TEST_F(ProxyTest, Socks5WithoutAuthentication) {
    ScriptedServer server({"greet+wait"});
    auto proxy = Proxy::Microsocks();
    ASSERT_TRUE(proxy->Ready());
    TmyProxySettings byAddress("127.0.0.1", static_cast<std::uint16_t>(proxy->Port()), 0, "", "", 1);
    ExpectGreeting(*Through(byAddress, "", Loopback(), server.Port()), server);
    // The proxy resolves the name.
    TmyProxySettings byName("127.0.0.1", static_cast<std::uint16_t>(proxy->Port()), 0, "", "", 0);
    ExpectGreeting(*Through(byName, "localhost", TmyNoAddress, server.Port()), server);
}

TEST_F(ProxyTest, Socks5WithUserAndPassword) {
    ScriptedServer server({"greet+wait"});
    auto proxy = Proxy::Microsocks("alice", "s3cret");
    ASSERT_TRUE(proxy->Ready());
    TmyProxySettings good("127.0.0.1", static_cast<std::uint16_t>(proxy->Port()), 1, "alice", "s3cret", 1);
    ExpectGreeting(*Through(good, "", Loopback(), server.Port()), server);
    TmyProxySettings wrong("127.0.0.1", static_cast<std::uint16_t>(proxy->Port()), 1, "alice", "guess", 1);
    EXPECT_EQ(Through(wrong, "", Loopback(), server.Port())->connectFailed, 12);
    // Without offering authentication the proxy has no method for us.
    TmyProxySettings none("127.0.0.1", static_cast<std::uint16_t>(proxy->Port()), 0, "", "", 1);
    EXPECT_EQ(Through(none, "", Loopback(), server.Port())->connectFailed, 12);
}

// RFC 1928 lets the proxy name the address it bound by a domain name or an
// IPv6 address; the reply is as long as that address, and the greeting
// that follows it is not taken for part of it, whole or in pieces.
TEST_F(ProxyTest, Socks5BoundAddressOfEveryType) {
    ScriptedServer server({"greet+wait"});
    for (const char* bound : {"ipv4", "name", "ipv6"}) {
        for (bool split : {false, true}) {
            auto proxy = Proxy::Scripted(bound, false, split);
            ASSERT_TRUE(proxy->Ready()) << bound;
            TmyProxySettings socks5("127.0.0.1", static_cast<std::uint16_t>(proxy->Port()), 0, "", "", 1);
            ExpectGreeting(*Through(socks5, "", Loopback(), server.Port()), server);
            EXPECT_NE(proxy->Log().find(std::string("granted with a bound ") + bound), std::string::npos)
                << bound << split << proxy->Log();
        }
    }
}

// A user/password request cannot carry an empty name (RFC 1929: 1 to 255
// bytes): with authentication on but no user name only "no authentication"
// is offered, which an open proxy takes and a proxy that wants a name
// refuses; a length byte of 0 never goes out.
TEST_F(ProxyTest, Socks5WithoutAUserNameOffersNoAuthentication) {
    ScriptedServer server({"greet+wait"});
    auto open = Proxy::Scripted("ipv4");
    ASSERT_TRUE(open->Ready());
    TmyProxySettings noName("127.0.0.1", static_cast<std::uint16_t>(open->Port()), 1, "", "secret", 1);
    ExpectGreeting(*Through(noName, "", Loopback(), server.Port()), server);
    EXPECT_NE(open->Log().find("methods 00\n"), std::string::npos) << open->Log();

    auto strict = Proxy::Scripted("ipv4", true);
    ASSERT_TRUE(strict->Ready());
    TmyProxySettings noNameStrict("127.0.0.1", static_cast<std::uint16_t>(strict->Port()), 1, "", "secret", 1);
    EXPECT_EQ(Through(noNameStrict, "", Loopback(), server.Port())->connectFailed, 12);
    EXPECT_EQ(strict->Log().find("auth "), std::string::npos) << strict->Log();
    // With a name the same proxy hears it.
    TmyProxySettings named("127.0.0.1", static_cast<std::uint16_t>(strict->Port()), 1, "al", "secret", 1);
    ExpectGreeting(*Through(named, "", Loopback(), server.Port()), server);
    EXPECT_NE(strict->Log().find("auth version 1 user 'al' (2) password length 6"), std::string::npos)
        << strict->Log();
}

TEST_F(ProxyTest, DanteSocks4AndSocks5) {
    ScriptedServer server({"greet+wait"});
    auto proxy = Proxy::Dante();
    ASSERT_TRUE(proxy->Ready());
    // Dante answers SOCKS4 with reply version 0.
    TmyProxySettings socks4("127.0.0.1", static_cast<std::uint16_t>(proxy->Port()), std::string("bob"));
    ExpectGreeting(*Through(socks4, "", Loopback(), server.Port()), server);
    TmyProxySettings socks5("127.0.0.1", static_cast<std::uint16_t>(proxy->Port()), 0, "", "", 1);
    ExpectGreeting(*Through(socks5, "", Loopback(), server.Port()), server);
}

TEST_F(ProxyTest, RefusingProxiesEndTheConnect) {
    ScriptedServer server({"greet+wait"});
    auto dante = Proxy::Dante(false);
    auto tiny = Proxy::Tinyproxy(443);
    ASSERT_TRUE(dante->Ready());
    ASSERT_TRUE(tiny->Ready());
    TmyProxySettings socks4("127.0.0.1", static_cast<std::uint16_t>(dante->Port()), std::string("bob"));
    EXPECT_EQ(Through(socks4, "", Loopback(), server.Port())->connectFailed, 12);
    TmyProxySettings socks5("127.0.0.1", static_cast<std::uint16_t>(dante->Port()), 0, "", "", 1);
    EXPECT_EQ(Through(socks5, "", Loopback(), server.Port())->connectFailed, 12);
    TmyProxySettings http("127.0.0.1", static_cast<std::uint16_t>(tiny->Port()), std::uint16_t(0));
    EXPECT_EQ(Through(http, "127.0.0.1", Loopback(), server.Port())->connectFailed, 12);
    // A proxy nobody listens on.
    TmyProxySettings gone("127.0.0.1", static_cast<std::uint16_t>(FreeLoopbackPort()), std::uint16_t(0));
    EXPECT_EQ(Through(gone, "127.0.0.1", Loopback(), server.Port())->connectFailed, 43);
}

TEST_F(ProxyTest, HttpConnect) {
    ScriptedServer server({"greet+wait"});
    auto proxy = Proxy::Tinyproxy();
    ASSERT_TRUE(proxy->Ready());
    TmyProxySettings http("127.0.0.1", static_cast<std::uint16_t>(proxy->Port()), std::uint16_t(0));
    ExpectGreeting(*Through(http, "localhost", TmyNoAddress, server.Port()), server);
}

// The scripted server answering CONNECT itself sends its reply and the
// greeting in one segment: the greeting is cut out at once, with no further
// read event to wait for.
TEST_F(ProxyTest, FramesInTheProxyReplySegmentArriveAtOnce) {
    for (const char* option : {"--quiet", "--http11"}) {
        ScriptedServer server({"greet+wait"}, {option});
        TmyProxySettings http("127.0.0.1", static_cast<std::uint16_t>(server.Port()), std::uint16_t(0));
        ExpectGreeting(*Through(http, "127.0.0.1", Loopback(), server.Port()), server);
    }
}

// The tunnel needs a sending socket for every burst of output: the hello
// and the echoed messages go through several POST requests.
void TunnelRoundTrip(const std::vector<std::string>& serverOptions) {
    ScriptedServer server({"greet+hello+echo"}, serverOptions);
    auto events = std::make_shared<ProbeEvents>();
    ProbeSocket* s = ProbeSocket::Create(events);
    ASSERT_NE(s, nullptr);
    TmyProxySettings tunnel("127.0.0.1", static_cast<std::uint16_t>(server.Port()), std::uint16_t(0),
                            TmyProxySettings::HttpPost);
    ASSERT_EQ(s->Connect("127.0.0.1", TmyNoAddress, NetPort(server.Port()), Resolved(tunnel)), 0);
    ASSERT_TRUE(PumpUntil([&] { return events->messages.size() == 1 || events->Ended(); })) << server.Log();
    std::string hello = HelloPayload();
    s->Send(static_cast<std::uint32_t>(hello.size()), hello.data(), 0, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return events->messages.size() == 2 || events->Ended(); })) << server.Log();
    for (int i = 0; i < 3; ++i) {
        s->Send(4, "\x7f\0\1T", 1, &"abc"[i]);
        PumpUntil([&] { return events->messages.size() == static_cast<size_t>(3 + i) || events->Ended(); });
    }
    EXPECT_EQ(events->messages.size(), 5u) << server.Log();
    EXPECT_EQ(events->messages.back(), std::string("\x7f\0\1Tc", 5));
    EXPECT_EQ(events->broken, -1);
}

TEST_F(ProxyTest, HttpPostTunnel) { TunnelRoundTrip({}); }
TEST_F(ProxyTest, HttpPostTunnelAnsweredWithHttp11) { TunnelRoundTrip({"--http11"}); }

TEST_F(ProxyTest, RequestsThatCannotBeSentAreRefusedBeforeConnecting) {
    auto events = std::make_shared<ProbeEvents>();
    ProbeSocket* s = ProbeSocket::Create(events);
    ASSERT_NE(s, nullptr);
    std::string longName(256, 'u');
    TmyProxySettings longUser("127.0.0.1", 1080, 1, longName, "pw", 1);
    EXPECT_EQ(s->Connect("", Loopback(), NetPort(1533), Resolved(longUser)), 1);
    TmyProxySettings longPassword("127.0.0.1", 1080, 1, "u", longName, 1);
    EXPECT_EQ(s->Connect("", Loopback(), NetPort(1533), Resolved(longPassword)), 1);
    TmyProxySettings byName("127.0.0.1", 1080, 0, "", "", 0);
    EXPECT_EQ(s->Connect((longName + ".example").c_str(), TmyNoAddress, NetPort(1533), Resolved(byName)), 1);
    TmyProxySettings http("127.0.0.1", 8080, std::uint16_t(0));
    EXPECT_EQ(s->Connect("evil\r\nX-Injected: 1", TmyNoAddress, NetPort(1533), Resolved(http)), 1);
    EXPECT_EQ(s->Connect("two words", TmyNoAddress, NetPort(1533), Resolved(http)), 1);
    // SOCKS4 and resolve mode 1 need the server's address.
    TmyProxySettings socks4("127.0.0.1", 1080, std::string("bob"));
    EXPECT_EQ(s->Connect("server", TmyNoAddress, NetPort(1533), Resolved(socks4)), 1);
    EXPECT_EQ(s->GetState(), TmyStreamSocket::Idle);
    EXPECT_EQ(s->OutputLength(), 0u);
}

// The whole connection through HTTP CONNECT: the proxy resolves the name.
TEST_F(ProxyTest, ServerConnectionThroughHttpConnect) {
    HelloDispatcher dispatcher;
    ScriptedServer server({"greet+hello+wait"});
    auto proxy = Proxy::Tinyproxy();
    ASSERT_TRUE(proxy->Ready());
    ConnectionProbe c;
    TmyProxySettings http("127.0.0.1", static_cast<std::uint16_t>(proxy->Port()),
                          static_cast<std::uint16_t>(server.Port()));
    ASSERT_EQ(c.Connect("localhost", http), 0);
    ASSERT_TRUE(PumpUntil([&] { return c.established || !c.closed.empty(); })) << server.Log();
    EXPECT_EQ(c.GetState(), ZuServerConnection::Established);
    c.Disconnect();
}

}  // namespace
