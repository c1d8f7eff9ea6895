// The people list, the list storage and the instant messages over the real
// protocol adapter against the scripted community, without windows: what
// the server learns at sign-on, online reports of a bot, the list file
// following the server's copy, a bot's message and the away answer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "BuddyNode.h"
#include "BuddyPanel.h"
#include "BuddyTestSupport.h"
#include "ImManager.h"
#include "PeerProcess.h"
#include "QuietImPeers.h"
#include "SessionHub.h"
#include "TextFilterHook.h"
#include "TmyDebug.h"
#include "TmySocketTaskHost.h"

namespace {

std::vector<std::string> g_seen;

class RecordingPanel : public IBuddyPanel {
public:
    int Create(void*) override { return 1; }
    void Refresh(int, int) override {}
    void NodeAdded(CBuddyNode*) override {}
    void Notice(const std::string& member, int online, const std::string& display) override {
        g_seen.push_back("notice " + member + " " + std::to_string(online) + " " + display);
    }
    void Clear() override {}
    void ResetButtons() override {}
};

class PanelList : public TestList {
public:
    using TestList::TestList;
    IBuddyPanel* CreatePanel() override { return new RecordingPanel; }
};

// A message window that shows nothing but keeps what it was given.
class Window : public NullWindow {
public:
    int Create(std::uint32_t, const std::string& name, CImManager*, void*, void*) override {
        g_seen.push_back("window " + name);
        return 1;
    }
    void AddLine(const std::string& speaker, const std::string& text, int own) override {
        g_seen.push_back("line " + speaker + (own ? " (own)" : "") + ": " + text);
    }
    int GetRect(ImRect*) override { return 0; }
};

class Manager : public CImManager {
protected:
    IMessageWindow* NewMessageWindow(int) override { return new Window; }
    ISendDialog* NewSendDialog() override { return nullptr; }
    int RunAwayNotice(const std::string&, const std::string&, const std::string&, std::string*, int*) override {
        return 0;
    }
};

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) hex += std::string(1, digits[c >> 4]) + digits[c & 15];
    return hex;
}

// Runs the socket events until the condition holds (20 s at most).
bool RunUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        TmyRunSocketEvents(20);
    }
    return done();
}

// Runs the socket events until the server's log holds the text.
bool ServerSaw(const ScriptedServer& server, const std::string& text) {
    return RunUntil([&] { return server.Log().find(text) != std::string::npos; });
}

bool Seen(const std::string& text) {
    for (const std::string& s : g_seen)
        if (s == text) return true;
    return false;
}

const char kList[] = "1\n[Allowed]\n1\namy\n[List]\nG Friends O\nB Amy;Lee amy\nB Bo bo\n";

TEST(BuddyCommunityTest, SignOnListsStorageAndMessages) {
    RecordBoxes();
    g_seen.clear();
    ScriptedServer server({"greet+hello+community:tester=pw"},
                          {"--control", "--service", "7327:327", "--service", "7330:330"});
    ASSERT_NE(0, server.Port());
    std::string folder = MakeTempFolder();
    std::string ini = folder + "/TMYDEBUG.INI";
    WriteBytes(ini, "[Debug]\nZUS_PORT_NUM=" + std::to_string(server.Port()) + "\n");
    TmySetDebugSettingsFile(ini.c_str());

    CProtocolAdapter adapter;
    ASSERT_EQ(1, adapter.Start(64));
    PanelList list(folder);
    list.GetSettings()->SetLastName("tester");
    std::string path = folder + "/tester.dat";
    WriteBytes(path, kList);
    Manager im;
    CSessionHub hub(&im, nullptr);
    CTextFilterHook hook;
    hook.SetSink(&list);
    ASSERT_EQ(1, list.Init(&adapter, &hub, nullptr));
    hub.Attach(&adapter, nullptr, &hook);
    ASSERT_EQ(0, list.Load(1, 0));

    // The hello comes while the sign-on still waits for its entry; the
    // flag set afterwards sends the list (mode 1: wire mode 0 and amy).
    ASSERT_EQ("ok", server.Control("buddy-early"));
    list.SetSignedOn(0);
    ASSERT_EQ(0, adapter.SignOn("127.0.0.1", "tester", "pw", "zubuddy://joviant"));
    EXPECT_TRUE(list.IsReady());
    list.SetSignedOn(1);
    hub.SetConnected(1);
    EXPECT_TRUE(ServerSaw(server, "buddy S from tester: visible=1 mode=0 follows=amy,bo exceptions=amy"));

    // A bot coming and going reaches the panel with its display name.
    ASSERT_EQ(0u, server.Control("bot amy").find("ok"));
    EXPECT_TRUE(RunUntil([] { return Seen("notice amy 1 Amy Lee"); }));
    ASSERT_EQ("ok", server.Control("forget amy"));
    EXPECT_TRUE(RunUntil([] { return Seen("notice amy 0 Amy Lee"); }));

    // The list storage opens after the sign-on: the changed list is
    // announced at once. Asked for the list, the tracker sends the file
    // with the request's extra value.
    ASSERT_EQ("ok", server.Control("service-add 7335 335"));
    EXPECT_TRUE(ServerSaw(server, "store notice from tester type=1"));
    ASSERT_EQ("ok", server.Control("store-ask tester 7"));
    EXPECT_TRUE(ServerSaw(server, "store upload from tester extra=7 text=" + Hex(kList)));

    // Its copy replaces the file, and a new full list follows.
    const std::string pushed = "0\n[List]\nG Pals O\nB Cy cy\n";
    ASSERT_EQ("ok", server.Control("store-push tester " + Hex(pushed)));
    EXPECT_TRUE(RunUntil([&] { return ReadBytes(path) == pushed; }));
    EXPECT_TRUE(ServerSaw(server, "buddy S from tester: visible=1 mode=1 follows=cy exceptions=\n"));
    // Garbage replaces nothing: the next upload still carries the file.
    ASSERT_EQ("ok", server.Control("store-push tester 6e6f2070656f706c65"));
    ASSERT_EQ("ok", server.Control("store-ask tester 8"));
    EXPECT_TRUE(ServerSaw(server, "store upload from tester extra=8 text=" + Hex(pushed)));
    EXPECT_EQ(pushed, ReadBytes(path));
    EXPECT_EQ("Pals(pals,open)[cy=Cy]\n", DescribeTree(list));

    // A bot's line opens one window; while away it gets one answer.
    ASSERT_EQ(0u, server.Control("bot cy").find("ok"));
    ASSERT_EQ("ok", server.Control("whisper cy - - hello there"));
    EXPECT_TRUE(RunUntil([] { return Seen("line Cy: hello there"); }));
    EXPECT_EQ(1u, im.GetWindowCount());
    list.GetSettings()->SetInvisible(1);
    ASSERT_EQ("ok", server.Control("whisper cy - - anyone?"));
    EXPECT_TRUE(ServerSaw(server, "whisper from tester to cy kind=0 sub=0 text=I'm temporarily away"));
    std::string log = server.Log();
    std::size_t first = log.find("whisper from tester to cy");
    EXPECT_EQ(std::string::npos, log.find("whisper from tester to cy", first + 1));
    EXPECT_FALSE(Seen("line Cy: anyone?"));

    if (::testing::Test::HasFailure()) ADD_FAILURE() << "server log:\n" << server.Log();
    im.CloseAll();
    adapter.Shutdown();
    TmySetDebugSettingsFile(nullptr);
}

}  // namespace
