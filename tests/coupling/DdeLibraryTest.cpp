// The DDE library in real conversations with the probe, a separate
// process: the automation server with a holder that records what reaches
// it, and client holders talking to the probe or answering it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "BrowserInfoClient.h"
#include "DdeHolders.h"
#include "ProbeProcess.h"

namespace {

std::string Hex(const CDdeBytes& bytes) {
    std::string out;
    char two[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out.empty() ? "-" : out;
}

std::string Hex(CDdeRecord& record) {
    std::size_t size = 0;
    const std::uint8_t* data = record.Write(&size);
    return Hex(CDdeBytes(data, data + size));
}

struct Call {
    int type;
    long parameter;
    std::string text;
};

// Answers identity requests with the parameter as x and place requests,
// nothing else; keeps nothing it is given.
class RecordingHolder : public CDdeServiceHolder {
public:
    void Log(const char* text) override { log.push_back(text); }
    std::vector<std::string> log;
    bool OnCommand(std::unique_ptr<CDdeRecord>& record) override {
        std::string text;
        if (record->GetType() == DdeSay) text = static_cast<CDdeSay*>(record.get())->GetText();
        commands.push_back({record->GetType(), 0, text});
        return false;
    }
    bool OnRequest(CDdeRecord* record, long parameter) override {
        requests.push_back({record->GetType(), parameter, ""});
        if (record->GetType() == DdeIdInfo) {
            static_cast<CDdeIdInfo*>(record)->Set(0, 0x200, "p", 0, (std::int32_t)parameter, 0, 0);
            return true;
        }
        if (record->GetType() == DdePlaceInfo) {
            static_cast<CDdePlaceInfo*>(record)->Set("srv", "Mirevale");
            return true;
        }
        return false;
    }
    std::vector<Call> commands, requests;
};

// Names of topics and items are atoms, spelled as whoever made them first:
// advise lines are compared without regard to case.
std::vector<std::string> Lowered(std::vector<std::string> lines) {
    for (std::string& l : lines)
        if (l.rfind("data ", 0) == 0)
            for (char& c : l) c = (char)std::tolower((unsigned char)c);
    return lines;
}

std::string IdInfoHex(long parameter) {
    CDdeIdInfo info(0, 0x200, "p", 0, (std::int32_t)parameter, 0, 0);
    return Hex(info);
}

TEST(DdeLibrary, ServerTalksWithAProbe) {
    RecordingHolder holder;
    HINSTANCE module = GetModuleHandleA(nullptr);
    EXPECT_FALSE(holder.Start(0, module));
    ASSERT_TRUE(holder.Start(1, module));
    EXPECT_FALSE(holder.Start(1, module));
    ASSERT_TRUE(holder.Register());
    holder.RegisterRunName();

    // A Say command: text "hi", no data, kind 2, without the optional id.
    ProbeProcess probe(
        "connect ZuChat zu_place connect ZuChat Nope connect ZuChatRun Zu_Place "
        "connect ZuChat Zu_IdInfo request 12345 request xyz request ParametersList "
        "connect ZuChat zu_version request ParametersList "
        "connect ZuChat Zu_Message request Say poke Nope 00 poke Say 01 poke Say 020068692c00002c02000000 "
        "advise Say 2 advise Say execute x");
    ASSERT_TRUE(probe.Started());
    ASSERT_TRUE(probe.WaitForEnd());
    // Two hot loops on one item, each from a peer of its own.
    ProbeProcess first("connect ZuChat Zu_Message advise Say wait 1");
    ProbeProcess second("connect ZuChat ZU_MESSAGE advise say wait 1");
    ASSERT_TRUE(first.WaitFor("waiting"));
    ASSERT_TRUE(second.WaitFor("waiting"));
    CDdeSay line(7, "Bot", "hello", CDdeBytes{}, 2, 0);
    std::string lineHex = Hex(line);
    std::string dataLine = "data zu_message say " + lineHex;
    // Wine now and then drops one peer's copy of an advise: the record is
    // posted again (a few times at most) until both loops have it.
    auto both = [&] { return Lowered(first.Lines()).size() > 3 && Lowered(second.Lines()).size() > 3; };
    for (int attempt = 0; attempt < 5 && !both(); ++attempt) {
        ASSERT_TRUE(holder.Notify(line));
        ProbeProcess::Pump(1500, both);
    }
    ASSERT_TRUE(first.WaitForEnd());
    ASSERT_TRUE(second.WaitForEnd());
    for (ProbeProcess* loop : {&first, &second}) {
        std::vector<std::string> lines = Lowered(loop->Lines());
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
                  (std::vector<std::string>{"connect ok", "advise ok", "waiting"}));
        for (std::size_t k = 3; k + 1 < lines.size(); ++k) EXPECT_EQ(lines[k], dataLine);
        EXPECT_EQ(lines.back(), "end");
    }

    std::vector<std::string> expected = {
        "connect ok",                            // zu_place in any case
        "connect fail",                          // unknown topic
        "connect fail",                          // the run name is announced, not served
        "connect ok",
        "request " + IdInfoHex(12345),
        "request " + IdInfoHex(0),
        "request " + IdInfoHex(0),
        "connect ok",
        "request 00000100",                      // the version needs no holder
        "connect ok",
        "request fail",                          // Say is no request
        "poke ok",                               // unknown item: refused, but see below
        "poke ok",                               // unreadable: acknowledged, dropped
        "poke ok",
        "advise fail",                           // CF_TEXT only
        "advise ok",
        "execute fail",                          // executes are never processed
        "end",
    };
    std::vector<std::string> lines = Lowered(probe.Lines());
    EXPECT_EQ(lines, expected);
    // The system's client side under Wine reports a refused poke as done;
    // the server's refusal shows in its log.
    // (Topic texts are spelled as the first peer to use the name spelled them.)
    EXPECT_TRUE(std::any_of(holder.log.begin(), holder.log.end(), [](const std::string& l) {
        return l.size() > 12 && l.compare(l.size() - 12, 12, "|Nope failed") == 0;
    }));

    ASSERT_EQ(holder.requests.size(), 4u);
    EXPECT_EQ(holder.requests[3].type, DdeSay);
    EXPECT_EQ(holder.requests[0].type, DdeIdInfo);
    EXPECT_EQ(holder.requests[0].parameter, 12345);
    EXPECT_EQ(holder.requests[1].parameter, 0);
    // The Say request reached the holder, which did not answer it; the
    // version never reached it.
    std::vector<Call> all = holder.requests;
    ASSERT_EQ(holder.commands.size(), 1u);
    EXPECT_EQ(holder.commands[0].type, DdeSay);
    EXPECT_EQ(holder.commands[0].text, "hi");
    for (const Call& c : all) EXPECT_NE(c.type, DdeVersion);
    holder.UnregisterRunName();
    EXPECT_TRUE(holder.Stop());
}

class RecordingClient : public CDdeClientHolder {
public:
    explicit RecordingClient(int side) : CDdeClientHolder(side) {}
    void OnDisconnected(const char* topic) override { disconnected.push_back(topic); }
    void OnIncomingRequest(const char* topic, const char* item, const void** data, DWORD* size) override {
        if (std::strcmp(item, "full") == 0) {
            *data = "hi";
            *size = 2;
        } else {
            *data = "";
            *size = 0;
        }
    }
    void OnIncomingPoke(const char* topic, const char* item, const void* data, DWORD size) override {
        pokes.push_back(std::string(item) + "=" + Hex(CDdeBytes((const std::uint8_t*)data,
                                                                (const std::uint8_t*)data + size)));
    }
    std::vector<std::string> disconnected, pokes;
};

TEST(DdeLibrary, ClientHolderDrivesAPeer) {
    RecordingClient unopened(0);
    CDdeBytes untouched{1, 2};
    EXPECT_FALSE(unopened.Request("x", &untouched, 0));
    EXPECT_EQ(untouched, (CDdeBytes{1, 2}));
    EXPECT_FALSE(unopened.Execute("x", 0));

    ProbeProcess peer("serve ZuPeer 25");
    ASSERT_TRUE(peer.WaitFor("serve ok"));
    RecordingClient client(0);
    ASSERT_TRUE(client.Open(GetModuleHandleA(nullptr), nullptr));
    int ids[3] = {};
    // One conversation per topic: Wine's DDE refuses a second one from the
    // same instance to the same service and topic.
    const char* topics[3] = {"Talk1", "Talk2", "Talk3"};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(client.Connect("ZuPeer", topics[i], &ids[i]));
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 2);
    EXPECT_EQ(ids[2], 3);
    EXPECT_FALSE(client.Connect("NoSuchPeer", "Talk", nullptr));
    EXPECT_FALSE(client.Execute("x", 0)); // no default conversation yet
    ASSERT_TRUE(client.Connect("ZuPeer", "Talk", nullptr));
    EXPECT_TRUE(client.Execute("", 0));
    EXPECT_TRUE(client.Poke("Item", "hi", 3, 2));
    CDdeBytes answer;
    EXPECT_TRUE(client.Request("abc", &answer, 0));
    EXPECT_EQ(std::string(answer.begin(), answer.end()), "answer:abc");
    client.Disconnect(1);
    EXPECT_FALSE(client.Execute("x", 1));
    EXPECT_TRUE(client.Execute("quit", 0));
    ASSERT_TRUE(peer.WaitForEnd());
    // Its peer gone, nothing more goes through the default conversation.
    // (Wine ends a serving peer's conversations without telling the
    // client; the side-one case below shows a peer's disconnect arriving.)
    EXPECT_FALSE(client.Poke("Item", "x", 2, 0));
    EXPECT_FALSE(client.Request("abc", &answer, 0));
    EXPECT_TRUE(peer.Has("exec 00"));
    EXPECT_TRUE(peer.Has("poke Item 686900"));
    EXPECT_TRUE(peer.Has("request abc"));
    EXPECT_TRUE(client.Close());
    EXPECT_FALSE(client.Close());
}

// A peer that quits inside a request. This system's DDE tells the client
// nothing of it (the host test of the conversation covers a disconnect
// that arrives inside the wait): the request fails, and so does every later
// transaction on the conversation, until the holder lets it go.
TEST(DdeLibrary, PeerQuitsInsideARequest) {
    ProbeProcess peer("serve ZuPeer 25");
    ASSERT_TRUE(peer.WaitFor("serve ok"));
    RecordingClient client(0);
    ASSERT_TRUE(client.Open(GetModuleHandleA(nullptr), nullptr));
    ASSERT_TRUE(client.Connect("ZuPeer", "Talk", nullptr));
    CDdeBytes answer{1};
    EXPECT_FALSE(client.Request("hangup", &answer, 0));
    EXPECT_TRUE(answer.empty());
    ASSERT_TRUE(peer.WaitForEnd());
    EXPECT_TRUE(peer.Has("hanging up"));
    EXPECT_FALSE(client.Request("abc", &answer, 0));
    EXPECT_FALSE(client.Poke("Item", "x", 2, 0));
    EXPECT_FALSE(client.Execute("x", 0));
    EXPECT_FALSE(peer.Has("request abc"));
    client.Disconnect(0);
    EXPECT_TRUE(client.Close());
}

// The client place's browser information: its instance opens, but with no
// conversation the place goes on without a page, its texts left as they were.
TEST(DdeLibrary, BrowserInfoClientAnswersFalseUnconnected) {
    CBrowserInfoClient info;
    EXPECT_TRUE(info.IsOpen());
    std::string url = "u", title = "t";
    EXPECT_FALSE(info.GetActiveUrlAndTitle(&url, &title));
    EXPECT_EQ(url, "u");
    EXPECT_EQ(title, "t");
}

TEST(DdeLibrary, SideOneClientAnswersItsPeer) {
    RecordingClient client(1);
    ASSERT_TRUE(client.Open(GetModuleHandleA(nullptr), "ZuSide    "));
    ProbeProcess probe("connect \"ZuSide    \" AnyTopic request empty request full poke Item 0102 disconnect");
    ASSERT_TRUE(probe.WaitForEnd());
    std::vector<std::string> expected = {"connect ok", "request fail", "request 6869", "poke ok", "disconnect", "end"};
    EXPECT_EQ(probe.Lines(), expected);
    EXPECT_EQ(client.pokes, std::vector<std::string>{"Item=0102"});
    ProbeProcess::Pump(2000, [&] { return !client.disconnected.empty(); });
    EXPECT_EQ(client.disconnected, std::vector<std::string>{"AnyTopic"});
}

// A client that also serves peers, as the Navigator view's object does:
// peers holding every conversation it keeps for them are refused one more,
// and its own conversations still start.
TEST(DdeLibrary, PeersFillOnlyTheirOwnBound) {
    ProbeProcess peer("serve ZuPeer 25");
    ASSERT_TRUE(peer.WaitFor("serve ok"));
    RecordingClient client(1);
    ASSERT_TRUE(client.Open(GetModuleHandleA(nullptr), "ZuBusy"));
    // Each from an instance of its own: one instance holds one
    // conversation on a service and topic.
    std::string steps;
    for (int i = 0; i <= CDdeInstance::MaxConversations; ++i) steps += "instance connect ZuBusy AnyTopic ";
    ProbeProcess flood(steps + "sleep 30000");
    const auto answered = [&] {
        std::size_t n = 0;
        for (const std::string& line : flood.Lines()) n += line.rfind("connect ", 0) == 0 ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(ProbeProcess::Pump(60000, [&] { return answered() > (std::size_t)CDdeInstance::MaxConversations; }));
    std::vector<std::string> connects;
    for (const std::string& line : flood.Lines())
        if (line.rfind("connect ", 0) == 0) connects.push_back(line);
    std::vector<std::string> expected(CDdeInstance::MaxConversations, "connect ok");
    expected.push_back("connect fail");
    EXPECT_EQ(connects, expected);
    int id = 0;
    ASSERT_TRUE(client.Connect("ZuPeer", "Talk", &id));
    EXPECT_TRUE(client.Execute("quit", id));
    EXPECT_TRUE(peer.WaitForEnd());
    EXPECT_TRUE(peer.Has("exec 7175697400"));
    client.Disconnect(0);
    EXPECT_TRUE(client.Close());
}

// Another thread's message that closes the holder, sent while the holder's
// own request waits: the wait takes what other threads and programs send,
// and the holder's instance, its conversation and the transaction all go
// under the request (as a browser view's last window going would close the
// browser's instance). The request comes back failed at once, nothing of
// the closed instance is read, and the holder opens anew and talks again.
// The peer hangs up inside the request, so only the close ends the wait.
LRESULT CALLBACK ClosingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        static_cast<CDdeClientHolder*>((void*)lParam)->Close();
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

struct CloseLater {
    HWND window;
    CDdeClientHolder* holder;
    HANDLE peerHungUp;
};

DWORD WINAPI SendCloseOnceHungUp(void* param) {
    CloseLater* later = static_cast<CloseLater*>(param);
    WaitForSingleObject(later->peerHungUp, 20000);
    SendMessageA(later->window, WM_APP, 0, (LPARAM)later->holder);
    return 0;
}

TEST(DdeLibrary, HolderClosedInsideItsOwnRequest) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ClosingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZuClosingWindow";
    RegisterClassA(&wc);
    HWND window = CreateWindowA("ZuClosingWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    ProbeProcess peer("serve ZuPeer 25");
    ASSERT_TRUE(peer.WaitFor("serve ok"));
    RecordingClient client(1);
    ASSERT_TRUE(client.Open(GetModuleHandleA(nullptr), "ZuCloses"));
    int id = 0;
    ASSERT_TRUE(client.Connect("ZuPeer", "Talk", &id));
    // The peer's process ends inside the request: once it is gone the
    // other thread sends the close.
    CloseLater later = {window, &client, peer.ProcessHandle()};
    HANDLE sender = CreateThread(nullptr, 0, SendCloseOnceHungUp, &later, 0, nullptr);
    ASSERT_NE(sender, nullptr);
    CDdeBytes answer{1};
    EXPECT_FALSE(client.Request("hangup", &answer, id));
    EXPECT_TRUE(answer.empty());
    EXPECT_FALSE(client.IsOpen());
    WaitForSingleObject(sender, 20000);
    CloseHandle(sender);
    // Opened anew, the holder talks to another peer; its first conversation
    // is none of the new instance's.
    ProbeProcess next("serve ZuPeer 25");
    ASSERT_TRUE(next.WaitFor("serve ok"));
    ASSERT_TRUE(client.Open(GetModuleHandleA(nullptr), "ZuCloses"));
    EXPECT_FALSE(client.Execute("x", id));
    int again = 0;
    ASSERT_TRUE(client.Connect("ZuPeer", "Talk", &again));
    EXPECT_NE(again, id);
    EXPECT_TRUE(client.Execute("quit", again));
    EXPECT_TRUE(next.WaitForEnd());
    EXPECT_TRUE(next.Has("exec 7175697400"));
    EXPECT_TRUE(client.Close());
    DestroyWindow(window);
}

}  // namespace
