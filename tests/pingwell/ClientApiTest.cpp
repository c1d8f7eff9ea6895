// The flat client API against the scripted community: logon and entry
// waits end when the connection goes, and a new sign-on works afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "ClientApi.h"
#include "PeerProcess.h"
#include "TmyDebug.h"
#include "TmyWarningBox.h"
#include "TmySocketTaskHost.h"
#include <vector>

namespace {

std::string g_ini;

class ClientApiCommunity : public ::testing::Test {
protected:
    void SetUp() override {
        g_ini = MakeTempDir() + "/TMYDEBUG.INI";
    }
    void PointAt(int port) {
        WriteFile(g_ini, "[Debug]\nZUS_PORT_NUM=" + std::to_string(port) + "\n");
        TmySetDebugSettingsFile(g_ini.c_str());
    }
    void TearDown() override {
        ClientApiShutdown();
        TmySetDebugSettingsFile(nullptr);
    }
};

}  // namespace

TEST_F(ClientApiCommunity, WaitsEndWhenTheConnectionGoesAndANewSignOnWorks) {
    // The first connection drops as soon as the sign-on arrives; the others
    // join the community, whose control lines hold and drop the entry.
    ScriptedServer server({"greet+hello+expect:1+drop", "greet+hello+community:ann=pw"}, {"--control"});
    ASSERT_NE(0, server.Port());
    PointAt(server.Port());
    ASSERT_EQ(0, ClientApiInit(64));
    ClientApiPlace place = nullptr;
    ASSERT_EQ(1, ClientApiEnter("x", 0, nullptr, 0, 0));
    ASSERT_EQ(0, ClientApiCreatePlace("", "", "", nullptr, 0, &place));

    std::uint32_t id = 0;
    int dropped = ClientApiLogin("127.0.0.1", "ann", "pw", 258, 2, 0, 0, &id);
    EXPECT_NE(0, dropped);
    EXPECT_EQ(0u, id);

    ASSERT_EQ("ok", server.Control("holdenter"));
    ASSERT_EQ(0, ClientApiLogin("127.0.0.1", "ann", "pw", 258, 2, 0, 0, &id));
    EXPECT_NE(0u, id);
    EXPECT_EQ(id, ClientApiGetOwnId());
    EXPECT_STREQ("ann", ClientApiGetObjectName(0));
    // The entry waits until the server drops the connection: then it ends.
    std::thread dropper([&] {
        server.WaitForLog("object request", 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server.Control("drop");
    });
    std::uint16_t area = 1025;
    int entered = ClientApiEnter("zubuddy://joviant", 0, &area, 100, 100);
    dropper.join();
    EXPECT_NE(0, entered);

    ASSERT_EQ(0, ClientApiLogin("127.0.0.1", "ann", "pw", 258, 2, 0, 0, &id));
    area = 1025;
    EXPECT_EQ(0, ClientApiEnter("zubuddy://joviant", 0, &area, 100, 100));
    EXPECT_EQ(1025, area);
    EXPECT_TRUE(server.WaitForLog("ann entered zubuddy://joviant (outside)", 10000));

    // What the API refuses before anything is sent.
    EXPECT_EQ(2, ClientApiClose("nohost.example"));
    std::uint32_t channel = 0;
    std::uint16_t type = 0;
    EXPECT_EQ(1, ClientApiFindService(&channel, &type, nullptr));
    type = 999;
    EXPECT_EQ(703, ClientApiFindService(&channel, &type, nullptr));
    std::string huge(ClientApiMaxText + 1, 'x');
    EXPECT_EQ(1, ClientApiSendData(id, 1, huge.c_str(), nullptr, 0));
    EXPECT_EQ(1, ClientApiSendService(7001, 1, huge.c_str(), nullptr, 0, 0));
    char small[4] = "zzz";
    EXPECT_EQ(0, ClientApiGetAttribute("127.0.0.1", 1, small, sizeof small));
    EXPECT_STREQ("htt", small);
    EXPECT_STREQ("", ClientApiGetObjectName(123456));
}

namespace {

std::vector<std::string> g_events;

void OnAppeared(std::uint32_t, const char* name, std::uint16_t type, std::uint16_t x, std::uint16_t y) {
    g_events.push_back("appeared " + std::string(name) + " " + std::to_string(x) + "," + std::to_string(y));
}
void OnMoved(std::uint32_t, std::uint16_t, std::uint16_t x, std::uint16_t y) {
    g_events.push_back("moved " + std::to_string(x) + "," + std::to_string(y));
}
void OnDisappeared(std::uint32_t, const char* name, std::uint16_t) { g_events.push_back("gone " + std::string(name)); }
void OnJoined(std::uint32_t, const char* name, std::uint16_t, std::uint16_t, std::uint32_t, const char* group) {
    g_events.push_back("joined " + std::string(name) + " " + group);
}
void OnLeft(std::uint32_t, const char* name, std::uint32_t, const char* group) {
    g_events.push_back("left " + std::string(name) + " " + group);
}
void OnEntered(const char* address, std::uint16_t area, std::uint16_t, std::uint16_t) {
    g_events.push_back("entered " + std::string(address) + " " + std::to_string(area));
}

bool WaitForEvent(const std::string& text) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        for (const std::string& e : g_events)
            if (e == text) return true;
        TmyRunSocketEvents(20);
    }
    ADD_FAILURE() << "no event " << text;
    return false;
}

}  // namespace

TEST_F(ClientApiCommunity, PeopleOfThePlaceReachTheirCallbacks) {
    ScriptedServer server({"greet+hello+community:ann=pw"}, {"--control"});
    PointAt(server.Port());
    ASSERT_EQ(0, ClientApiInit(64));
    ClientApiOnAppeared(OnAppeared);
    ClientApiOnMoved(OnMoved);
    ClientApiOnDisappeared(OnDisappeared);
    ClientApiOnJoinedGroup(OnJoined);
    ClientApiOnLeftGroup(OnLeft);
    ClientApiOnEntered(OnEntered);
    g_events.clear();
    ClientApiPlace place = nullptr;
    ASSERT_EQ(0, ClientApiCreatePlace("", "", "", nullptr, 0, &place));
    std::uint32_t id = 0;
    ASSERT_EQ(0, ClientApiLogin("127.0.0.1", "ann", "pw", 258, 2, 0, 0, &id));
    std::uint16_t area = 1024;
    ASSERT_EQ(0, ClientApiEnter("zubuddy://joviant", 0, &area, 100, 100));
    EXPECT_EQ(1024, area);
    EXPECT_TRUE(WaitForEvent("entered zubuddy://joviant 1024"));
    server.Control("bot amy");
    server.Control("join amy zubuddy://joviant 200 200");
    EXPECT_TRUE(WaitForEvent("appeared amy 200,200"));
    server.Control("move amy 300 300");
    EXPECT_TRUE(WaitForEvent("moved 300,300"));
    server.Control("group room 0x201 zubuddy://joviant 500 500 4");
    server.Control("into amy room");
    EXPECT_TRUE(WaitForEvent("joined amy room"));
    server.Control("leave amy");
    EXPECT_TRUE(WaitForEvent("left amy room"));
    server.Control("bot bea");
    server.Control("join bea zubuddy://joviant 250 250");
    EXPECT_TRUE(WaitForEvent("appeared bea 250,250"));
    server.Control("leave bea");
    EXPECT_TRUE(WaitForEvent("gone bea"));
}

TEST_F(ClientApiCommunity, ASignOnWaitingForAFailedReconnectFails) {
    // The first connection signs on and leaves a resume token; the server
    // then drops it, and every reconnection is dropped before its greeting.
    ScriptedServer server({"greet+hello:77+community:ann=pw", "sleep:300+drop"}, {"--control"});
    ASSERT_NE(0, server.Port());
    PointAt(server.Port());
    ASSERT_EQ(0, ClientApiInit(64));
    ClientApiPlace place = nullptr;
    ASSERT_EQ(0, ClientApiCreatePlace("", "", "", nullptr, 0, &place));
    std::uint32_t id = 0;
    ASSERT_EQ(0, ClientApiLogin("127.0.0.1", "ann", "pw", 258, 2, 0, 0, &id));
    ASSERT_NE(0u, id);
    // The library reports the broken link in a warning box.
    TmyWarningBoxHandler previous = TmySetWarningBoxHandler([](const char*, const char*) {});
    server.Control("reset");
    // The lost connection is noticed and a reconnection starts; the sign-on
    // asked for meanwhile waits for it and must not end as if it succeeded.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.Log().find("conn 2: from") == std::string::npos && std::chrono::steady_clock::now() < end)
        TmyRunSocketEvents(20);
    ASSERT_NE(std::string::npos, server.Log().find("conn 2: from")) << server.Log();
    // A second place, never signed on, asks to sign on through it.
    ClientApiPlace second = nullptr;
    ASSERT_EQ(0, ClientApiCreatePlace("", "", "", nullptr, 0, &second));
    id = 0;
    int result = ClientApiLogin("127.0.0.1", "ann", "pw", 258, 2, 0, 0, &id);
    TmySetWarningBoxHandler(previous);
    EXPECT_EQ(240, result);  // the failed reconnection's own reason
    EXPECT_EQ(0u, id);
}
