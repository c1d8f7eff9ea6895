// The flat client API against the scripted community: logon and entry
// waits end when the connection goes, and a new sign-on works afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "ClientApi.h"
#include "PeerProcess.h"
#include "TmyDebug.h"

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
