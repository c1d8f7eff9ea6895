// The instant-message registry: the opening text shown once before the
// first answer, long texts cut, refusals told only for conversations and
// not for code 8, look-ups answered once and never after their dialog
// went.
#include <gtest/gtest.h>

#include "ImRegistry.h"

namespace {

struct Recorder : CImSender {
    std::vector<std::string> calls;
    void Whisper(std::uint32_t member, const std::string& text, const TmyOctets&) override {
        calls.push_back("whisper " + std::to_string(member) + " " + text);
    }
    void NotifySent(const std::string& text, const TmyOctets&) override { calls.push_back("notify " + text); }
    void ShowIm(std::uint32_t member, const std::string& nickname, const std::string& text, const TmyOctets&,
                const std::string& reply, const std::string& display) override {
        calls.push_back("show " + std::to_string(member) + " " + nickname + "|" + text + "|" + reply + "|" + display);
    }
    void ShowNotFound(const std::string& name) override { calls.push_back("not found " + name); }
};

struct Dialog : CImLookupClient {
    std::vector<std::vector<std::uint32_t>> replies;
    void OnLookupReply(const std::vector<std::uint32_t>& records) override { replies.push_back(records); }
};

class ImRegistryTest : public testing::Test {
protected:
    void SetUp() override { registry.SetSender(&sender); }
    Recorder sender;
    CImRegistry registry;
    TmyOctets none;
};

TEST_F(ImRegistryTest, TheOpeningTextShowsOnceBeforeTheFirstAnswer) {
    registry.SendIm(7, "probe", "hello there", none);
    registry.SendIm(7, "probe", "second line", none);  // not the opening text
    registry.OnImReceived(7, "probe", "hi", none, "Probe P");
    registry.OnImReceived(7, "probe", "again", none, "Probe P");
    const std::vector<std::string> want = {
        "whisper 7 hello there", "notify hello there", "whisper 7 second line", "notify second line",
        "show 7 probe|hi|hello there|Probe P", "show 7 probe|again||Probe P"};
    EXPECT_EQ(want, sender.calls);
}

TEST_F(ImRegistryTest, ReceivedTextsOver800AreCutTo799) {
    struct Case {
        size_t in, shown;
    } cases[] = {{800, 800}, {801, 799}, {5000, 799}, {0, 0}};
    for (const Case& c : cases) {
        sender.calls.clear();
        registry.OnImReceived(9, "amy", std::string(c.in, 'z'), none, "amy");
        ASSERT_EQ(1u, sender.calls.size());
        EXPECT_EQ("show 9 amy|" + std::string(c.shown, 'z') + "||amy", sender.calls[0]) << c.in;
    }
}

TEST_F(ImRegistryTest, RefusalsAreToldForConversationsOnlyAndNeverForCode8) {
    EXPECT_FALSE(registry.OnImFailed(5, 301));  // no conversation
    registry.SendIm(5, "ghost", "hello", none);
    sender.calls.clear();
    EXPECT_TRUE(registry.OnImFailed(5, 8));
    EXPECT_TRUE(sender.calls.empty());
    EXPECT_TRUE(registry.OnImFailed(5, 301));
    ASSERT_EQ(1u, sender.calls.size());
    EXPECT_EQ("not found ghost", sender.calls[0]);
    // A closed tab ends the conversation.
    registry.RemoveConversation(5);
    EXPECT_FALSE(registry.HasConversation(5));
    EXPECT_FALSE(registry.OnImFailed(5, 301));
}

TEST_F(ImRegistryTest, ALookupIsAnsweredOnceAndNotAfterItsDialogWent) {
    Dialog a, b;
    registry.AddLookup(11, &a);
    registry.AddLookup(12, &b);
    EXPECT_TRUE(registry.OnLookupReply(11, {1000, 1001}));
    EXPECT_FALSE(registry.OnLookupReply(11, {1000}));
    ASSERT_EQ(1u, a.replies.size());
    EXPECT_EQ((std::vector<std::uint32_t>{1000, 1001}), a.replies[0]);
    // Closed while waiting: the late answer is somebody else's.
    registry.CancelLookup(&b);
    EXPECT_FALSE(registry.OnLookupReply(12, {1002}));
    EXPECT_TRUE(b.replies.empty());
}

}  // namespace
