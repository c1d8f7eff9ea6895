// The acknowledgement window end to end: the real connection, socket and
// link against the scripted resume peer, which aborts the TCP connection
// with messages in flight both ways. After the reconnect and resume no
// counted message may be lost or delivered twice, in either direction.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ConnectionProbe.h"
#include "PeerProcess.h"
#include "SocketProbe.h"
#include "TmyWarningBox.h"

namespace {

std::vector<std::string>* g_warnings = nullptr;
void CollectWarning(const char* caption, const char* text) {
    if (g_warnings) g_warnings->push_back(std::string(caption) + ": " + text);
}

// Completes the hello like the client dispatcher and checks the numbered
// notices (message 16, "n<seq>") the server sends.
class NoticeDispatcher : public HelloDispatcher {
public:
    bool HandleMessage(ZuSession& session, ZuMessageReader& message, int* module, int* code) override {
        if (message.Type() != 16) return HelloDispatcher::HandleMessage(session, message, module, code);
        std::uint32_t recipient = 0;
        std::string text;
        if (!message.GetU32(&recipient, 1) || !message.GetString(&text) || text.size() < 2) {
            *module = 9;
            *code = 14;
            return false;
        }
        std::uint32_t seq = std::uint32_t(std::stoul(text.substr(1)));
        if (seq != notices + 1) faults.push_back("notice " + text + " after " + std::to_string(notices));
        else ++notices;
        return true;
    }
    std::uint32_t notices = 0;
    std::vector<std::string> faults;
};

class CountedMessage : public ZuMessage {
public:
    explicit CountedMessage(std::uint32_t seq) : ZuMessage(0x7f01) {
        SetIgnoreIfNotUnderstood(1);
        PutU32(seq, 1);
    }
};

struct ResumePeer {
    explicit ResumePeer(const std::vector<std::string>& drops) {
        log = MakeTempDir() + "/resume.log";
        std::vector<std::string> argv = {"/usr/bin/python3", ZU_RESUME_SCRIPT, "--port", "0",
                                         "--notices", "2500", "--client-messages", "2500"};
        for (const std::string& drop : drops) {
            argv.push_back("--drop");
            argv.push_back(drop);
        }
        if (process.Start(argv, log)) port = std::atoi(process.ReadLine(10000).c_str());
    }
    std::string Log() const { return ReadFile(log); }
    PeerProcess process;
    std::string log;
    int port = 0;
};

void RunCountedTraffic(const std::vector<std::string>& drops, std::size_t expectedBreaks) {
    std::vector<std::string> warnings;
    g_warnings = &warnings;
    TmySetWarningBoxHandler(CollectWarning);
    {
        NoticeDispatcher dispatcher;
        ResumePeer peer(drops);
        ASSERT_NE(peer.port, 0);
        ConnectionProbe connection;
        ASSERT_EQ(connection.Connect("127.0.0.1", TmyProxySettings(std::uint16_t(peer.port))), 0);
        ASSERT_TRUE(PumpUntil([&] { return connection.established || !connection.closed.empty(); })) << peer.Log();

        // The client sends its 2,500 messages in small batches while the
        // notices arrive, through breaks and resumes alike.
        std::uint32_t sent = 0;
        auto finished = [&] {
            return (dispatcher.notices == 2500 && sent == 2500 &&
                    peer.Log().find("client messages 1..2500 in order") != std::string::npos) ||
                   !connection.closed.empty();
        };
        // The client keeps at most 300 messages ahead of the notices it got,
        // so both sides are busy when the server drops the connection.
        std::vector<std::uint32_t> sentAtBreak;
        for (int round = 0; round < 6000 && !finished(); ++round) {
            ZuMultiplexerLink* link = connection.GetLink();
            for (int i = 0; i < 4 && sent < 2500 && sent < dispatcher.notices + 300 && link; ++i) {
                CountedMessage message(++sent);
                link->GetMainSession()->Send(message);
            }
            TmyRunSocketEvents(5);
            if (warnings.size() > sentAtBreak.size()) sentAtBreak.push_back(sent);
        }
        EXPECT_TRUE(connection.closed.empty()) << peer.Log();
        EXPECT_EQ(sent, 2500u);
        EXPECT_EQ(dispatcher.notices, 2500u) << peer.Log();
        EXPECT_TRUE(dispatcher.faults.empty()) << dispatcher.faults.front();
        EXPECT_NE(peer.Log().find("client messages 1..2500 in order"), std::string::npos) << peer.Log();
        EXPECT_EQ(peer.Log().find("out of order"), std::string::npos) << peer.Log();
        EXPECT_EQ(std::size_t(connection.established), 1 + expectedBreaks);
        EXPECT_EQ(warnings.size(), expectedBreaks);
        ASSERT_EQ(sentAtBreak.size(), expectedBreaks);
        for (std::size_t i = 0; i < expectedBreaks; ++i) {
            // Messages were in flight both ways: the server had sent notices
            // the client never got, and the client had sent messages the
            // server never read.
            unsigned droppedAfter = 0, clientReceived = 0, serverReceived = 0;
            std::string log = peer.Log();
            std::size_t drop = log.find("conn " + std::to_string(i + 1) + ": dropping after ");
            std::size_t resume = log.find("conn " + std::to_string(i + 2) + ": resume token 0x5eed");
            ASSERT_NE(drop, std::string::npos) << log;
            ASSERT_NE(resume, std::string::npos) << log;
            sscanf(log.c_str() + drop, "conn %*d: dropping after %u", &droppedAfter);
            sscanf(log.c_str() + resume, "conn %*d: resume token 0x5eed, client received %u, server received %u",
                   &clientReceived, &serverReceived);
            EXPECT_LT(clientReceived, droppedAfter) << log;
            EXPECT_LT(serverReceived, sentAtBreak[i]) << log;
        }
        // The server's acknowledgements reached the window. (The client's own
        // are not counted, so one sent into a dropped connection is gone.)
        if (ZuMultiplexerLink* link = connection.GetLink()) {
            EXPECT_GE(link->GetWindow().GetAcknowledged(), 2000u);
            EXPECT_EQ(link->GetWindow().GetReceived(), 2500u);
        }
        connection.Disconnect();
    }
    TmySocketTask::Instance().Clear();
    TmySetWarningBoxHandler(nullptr);
    g_warnings = nullptr;
}

TEST(LinkResume, CountedTrafficSurvivesADroppedConnection) { RunCountedTraffic({"1:1500:1200"}, 1); }

TEST(LinkResume, CountedTrafficSurvivesTwoDropsAcrossAcknowledgements) {
    RunCountedTraffic({"1:700:400", "2:2100:1900"}, 2);
}

TEST(LinkResume, WithoutDropsNothingIsResumed) { RunCountedTraffic({}, 0); }

}  // namespace
