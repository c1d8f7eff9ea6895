// The instant-message registry: the opening text shown once before the
// first answer, long texts cut, refusals told only for conversations and
// not for code 8, look-ups answered once and never after their dialog
// went.
#include <gtest/gtest.h>

#include "ImRegistry.h"

#include <algorithm>

namespace {

struct Recorder : CImSender {
    std::vector<std::string> calls;
    bool tabsMade = true;  // false: the program could make no tab
    void Whisper(const ZuMemberRef& member, const std::string& text, const TmyOctets&, CImWhisperKind kind) override {
        calls.push_back((kind == CImWhisperKind::FileRequest ? "file request " : "whisper ") +
                        std::to_string(member.Id()) + " " + text);
    }
    void FileRequestRefused(const ZuMemberRef& member) override { calls.push_back("file refused " + member.Name()); }
    void NotifySent(const std::string& text, const TmyOctets&) override { calls.push_back("notify " + text); }
    bool ShowIm(const ZuMemberRef& member, const std::string& nickname, const std::string& text, const TmyOctets&,
                const std::string& reply, const std::string& display) override {
        calls.push_back("show " + std::to_string(member.Id()) + " " + nickname + "|" + text + "|" + reply + "|" + display);
        return tabsMade;
    }
    void ShowNotFound(const std::string& name) override { calls.push_back("not found " + name); }
    void ImRefused(const ZuMemberRef& member) override { calls.push_back("refused " + std::to_string(member.Id())); }
    // Who stands in the user's place (everybody unless told).
    std::vector<std::uint32_t> inSight;
    bool everybodyInSight = true;
    std::uint32_t lookups = 0;
    bool InSight(const ZuMemberRef& member) override {
        return everybodyInSight || std::count(inSight.begin(), inSight.end(), member.Id()) > 0;
    }
    std::uint32_t SendLookup(const std::string& name) override {
        calls.push_back("look up " + name);
        return 500 + ++lookups;
    }
    void HeldLineSent(const ZuMemberRef& member, const std::string& text, const TmyOctets&) override {
        calls.push_back("held line sent " + std::to_string(member.Id()) + " " + text);
    }
    void HeldLineRefused(const ZuMemberRef& member) override { calls.push_back("held refused " + member.Name()); }
    void HeldLineUnanswered(const ZuMemberRef& member) override {
        calls.push_back("held unanswered " + member.Name());
    }
    // The program's clock, and the wake-up last asked for (0: none).
    std::uint32_t clock = 0xFFFFF000u;  // wraps round within the cases
    std::uint32_t wake = 0;
    std::uint32_t NowMs() override { return clock; }
    void WakeIn(std::uint32_t ms) override { wake = ms; }
};

struct Dialog : CImLookupClient {
    std::vector<std::vector<std::uint32_t>> replies;
    void OnLookupReply(const std::vector<CImLookupRecord>& records) override {
        std::vector<std::uint32_t> ids;
        for (const CImLookupRecord& record : records) ids.push_back(record.member);
        replies.push_back(ids);
    }
};

CImLookupRecord Found(std::uint32_t member, const std::string& name, std::uint32_t placeType = 0x802,
                      bool groupFlag = false) {
    CImLookupRecord record;
    record.member = member;
    record.displayName = name;
    record.placeType = placeType;
    record.groupFlag = groupFlag;
    return record;
}

class ImRegistryTest : public testing::Test {
protected:
    void SetUp() override { registry.SetSender(&sender); }
    ZuMemberRef M(std::uint32_t id, const std::string& name) { return members.Make(id, name); }
    ZuMemberBook members;
    Recorder sender;
    CImRegistry registry;
    TmyOctets none;
};

// Members the server makes up without end open 16 conversations at most; a
// sender with one always reaches it, the user's own conversations take no
// place, and a tab the user closed makes room.
TEST_F(ImRegistryTest, ConversationsOtherMembersOpenAreBounded) {
    const std::uint32_t bound = std::uint32_t(TmySenderWindows::kMaxOpen);
    for (std::uint32_t n = 0; n < bound; ++n) registry.OnImReceived(M(100 + n, "flood"), "flood", "hi", none, "");
    registry.SendIm(M(7, "probe"), "hello there", none);
    sender.calls.clear();
    registry.OnImReceived(M(100 + bound, "flood"), "flood", "one too many", none, "");
    registry.OnImReceived(M(100, "flood"), "flood", "again", none, "");
    registry.OnImReceived(M(7, "probe"), "probe", "hi", none, "");
    EXPECT_FALSE(registry.HasConversation(M(100 + bound, "flood")));
    const std::vector<std::string> want = {"refused " + std::to_string(100 + bound), "show 100 flood|again||",
                                           "show 7 probe|hi|hello there|"};
    EXPECT_EQ(want, sender.calls);
    registry.RemoveConversation(M(7, "probe"));
    registry.OnImReceived(M(100 + bound, "flood"), "flood", "still too many", none, "");
    EXPECT_FALSE(registry.HasConversation(M(100 + bound, "flood")));
    registry.RemoveConversation(M(105, "flood"));
    registry.OnImReceived(M(100 + bound, "flood"), "flood", "room now", none, "");
    EXPECT_TRUE(registry.HasConversation(M(100 + bound, "flood")));
    registry.Clear();
    for (std::uint32_t n = 0; n < bound; ++n) registry.OnImReceived(M(200 + n, "flood"), "flood", "hi", none, "");
    EXPECT_TRUE(registry.HasConversation(M(200 + bound - 1, "flood")));
}

// Messages from new senders while no tab can be made keep no conversation
// and take no place: once tabs can be made again, a full bound of new
// senders gets theirs.
TEST_F(ImRegistryTest, OnlyAConversationWithATabTakesAPlace) {
    const std::uint32_t bound = std::uint32_t(TmySenderWindows::kMaxOpen);
    sender.tabsMade = false;
    for (std::uint32_t n = 0; n < bound; ++n) registry.OnImReceived(M(100 + n, "flood"), "flood", "hi", none, "");
    EXPECT_FALSE(registry.HasConversation(M(100, "flood")));
    sender.tabsMade = true;
    sender.calls.clear();
    for (std::uint32_t n = 0; n < bound; ++n) registry.OnImReceived(M(200 + n, "flood"), "flood", "hi", none, "");
    EXPECT_TRUE(registry.HasConversation(M(200 + bound - 1, "flood")));
    registry.OnImReceived(M(100, "flood"), "flood", "one too many", none, "");
    EXPECT_FALSE(registry.HasConversation(M(100, "flood")));
    EXPECT_EQ("refused 100", sender.calls.back());
    // The user's own conversation stays though its tab failed.
    registry.SendIm(M(7, "probe"), "hello there", none);
    sender.tabsMade = false;
    registry.OnImReceived(M(7, "probe"), "probe", "hi", none, "");
    EXPECT_TRUE(registry.HasConversation(M(7, "probe")));
}

// A line another program sends in the user's name does not make the
// member's answer the user's own: at the bound it is refused, and under it
// it takes a place (after the program's line); a line the user sends
// himself does make it his. A program writing to ever new members keeps
// no more than the bound of such conversations waiting.
TEST_F(ImRegistryTest, AProgramsLineLeavesTheAnswerToTheBound) {
    const std::uint32_t bound = std::uint32_t(TmySenderWindows::kMaxOpen);
    for (std::uint32_t n = 0; n < bound; ++n) registry.OnImReceived(M(100 + n, "flood"), "flood", "hi", none, "");
    registry.SendImForProgram(M(7, "probe"), "from the game", none);
    registry.SendImForProgram(M(8, "mate"), "from the game", none);
    sender.calls.clear();
    registry.OnImReceived(M(7, "probe"), "probe", "hi", none, "");
    EXPECT_EQ((std::vector<std::string>{"refused 7"}), sender.calls);
    registry.SendIm(M(8, "mate"), "from me", none);
    registry.OnImReceived(M(8, "mate"), "mate", "hi", none, "");
    EXPECT_EQ("show 8 mate|hi|from the game|", sender.calls.back());
    registry.RemoveConversation(M(100, "flood"));
    registry.OnImReceived(M(7, "probe"), "probe", "hi again", none, "");
    EXPECT_EQ("show 7 probe|hi again|from the game|", sender.calls.back());
    registry.OnImReceived(M(200, "flood"), "flood", "one too many", none, "");
    EXPECT_EQ("refused 200", sender.calls.back());
    registry.Clear();
    for (std::uint32_t n = 0; n < 3 * bound; ++n) registry.SendImForProgram(M(300 + n, "far"), "x", none);
    EXPECT_TRUE(registry.HasConversation(M(300 + bound - 1, "far")));
    EXPECT_FALSE(registry.HasConversation(M(300 + bound, "far")));
}

TEST_F(ImRegistryTest, TheOpeningTextShowsOnceBeforeTheFirstAnswer) {
    registry.SendIm(M(7, "probe"), "hello there", none);
    registry.SendIm(M(7, "probe"), "second line", none);  // not the opening text
    registry.OnImReceived(M(7, "probe"), "probe", "hi", none, "Probe P");
    registry.OnImReceived(M(7, "probe"), "probe", "again", none, "Probe P");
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
        registry.OnImReceived(M(9, "amy"), "amy", std::string(c.in, 'z'), none, "amy");
        ASSERT_EQ(1u, sender.calls.size());
        EXPECT_EQ("show 9 amy|" + std::string(c.shown, 'z') + "||amy", sender.calls[0]) << c.in;
    }
}

TEST_F(ImRegistryTest, RefusalsAreToldForConversationsOnlyAndNeverForCode8) {
    EXPECT_FALSE(registry.OnImFailed(5, 301));  // no conversation
    registry.SendIm(M(5, "ghost"), "hello", none);
    sender.calls.clear();
    EXPECT_TRUE(registry.OnImFailed(5, 8));
    EXPECT_TRUE(sender.calls.empty());
    EXPECT_TRUE(registry.OnImFailed(5, 301));
    ASSERT_EQ(1u, sender.calls.size());
    EXPECT_EQ("not found ghost", sender.calls[0]);
    // A closed tab ends the conversation.
    registry.RemoveConversation(M(5, "ghost"));
    EXPECT_FALSE(registry.HasConversation(M(5, "ghost")));
    EXPECT_FALSE(registry.OnImFailed(5, 301));
}

// The server gives a departed member's id to the next one: amy's
// conversation is not bob's, bob's line opens his own, and nothing the
// user sends to amy reaches the id's new holder; a refusal of the id is
// the present holder's conversation's.
TEST_F(ImRegistryTest, AConversationIsWithTheMemberItWasMadeForNotHisId) {
    registry.SendIm(M(7, "amy"), "hello amy", none);
    members.Left(7);
    members.Seen(7, "bob");
    sender.calls.clear();
    registry.OnImReceived(M(7, "bob"), "bob", "i am bob", none, "");
    EXPECT_EQ((std::vector<std::string>{"show 7 bob|i am bob||"}), sender.calls) << "amy's opening text went to bob";
    EXPECT_FALSE(registry.SendImFromChatTab(M(7, "amy"), "secret for amy", none));
    registry.SendIm(M(7, "amy"), "secret for amy", none);
    registry.SendImForProgram(M(7, "amy"), "secret for amy", none);
    EXPECT_EQ((std::vector<std::string>{"show 7 bob|i am bob||", "not found amy"}), sender.calls);
    EXPECT_TRUE(registry.OnImFailed(7, 301));
    EXPECT_EQ("not found bob", sender.calls.back());
    // Seen again under her own name on this connection, amy is amy.
    members.Seen(7, "amy");
    EXPECT_TRUE(registry.SendImFromChatTab(M(7, "amy"), "welcome back", none));
    // A new connection's amy may be anyone.
    const ZuMemberRef before = M(7, "amy");
    members.NewConnection();
    EXPECT_FALSE(registry.SendImFromChatTab(before, "stale", none));
    EXPECT_FALSE(registry.HasConversation(M(7, "amy")));
}

TEST_F(ImRegistryTest, ALookupIsAnsweredOnceAndNotAfterItsDialogWent) {
    Dialog a, b;
    registry.AddLookup(11, &a);
    registry.AddLookup(12, &b);
    EXPECT_TRUE(registry.OnLookupReply(11, {Found(1000, "a"), Found(1001, "b")}));
    EXPECT_FALSE(registry.OnLookupReply(11, {Found(1000, "a")}));
    ASSERT_EQ(1u, a.replies.size());
    EXPECT_EQ((std::vector<std::uint32_t>{1000, 1001}), a.replies[0]);
    // Closed while waiting: the late answer is somebody else's.
    registry.CancelLookup(&b);
    EXPECT_FALSE(registry.OnLookupReply(12, {Found(1002, "c")}));
    EXPECT_TRUE(b.replies.empty());
}

TEST(ImLookupAnswer, TheTypedNameChoosesTheRecipient) {
    const std::uint32_t stageType = 0x801, auditoriumFlags = 0x8e1, pageType = 0x802;
    struct Case {
        const char* what;
        std::vector<CImLookupRecord> records;
        const char* typed;
        bool availability;
        CImLookupOutcome outcome;
        std::uint32_t member;
    } cases[] = {
        {"nobody", {}, "nobody", false, CImLookupOutcome::NotFound, 0},
        {"other spellings only", {Found(5, "probes"), Found(6, "prob")}, "probe", false,
         CImLookupOutcome::NotFound, 0},
        // A message link's name comes lowered and without its blanks; the
        // answer names the member as the community shows it.
        {"a name with a blank, from a link", {Found(5, "Some Names"), Found(6, "Some Name")}, "somename", false,
         CImLookupOutcome::Send, 6},
        {"a name with a blank, typed", {Found(6, "somename")}, "Some  Name", true, CImLookupOutcome::Available, 6},
        {"blanks are no letters", {Found(6, "Some Name")}, "some_name", false, CImLookupOutcome::NotFound, 0},
        {"several, narrowed to the name, case ignored", {Found(5, "probes"), Found(6, "PROBE"), Found(7, "probe")},
         "Probe", false, CImLookupOutcome::Send, 6},
        {"available, one record", {Found(7, "probe")}, "probe", true, CImLookupOutcome::Available, 7},
        {"available, several records", {Found(4, "prob"), Found(7, "probe")}, "probe", true,
         CImLookupOutcome::Available, 7},
        {"on a stage", {Found(8, "star", stageType, false)}, "star", false, CImLookupOutcome::Stage, 8},
        {"on a stage, flag bits of the place type", {Found(8, "star", auditoriumFlags, false)}, "star", false,
         CImLookupOutcome::Stage, 8},
        {"in the audience", {Found(8, "star", stageType, true)}, "star", false, CImLookupOutcome::Send, 8},
        {"a stage answers availability", {Found(8, "star", stageType, false)}, "star", true,
         CImLookupOutcome::Available, 8},
        {"a page place", {Found(9, "amy", pageType, false)}, "amy", false, CImLookupOutcome::Send, 9},
    };
    for (const Case& c : cases) {
        const CImLookupChoice choice = ZuChooseImRecipient(c.records, c.typed, c.availability);
        EXPECT_EQ(c.outcome, choice.outcome) << c.what;
        if (c.outcome != CImLookupOutcome::NotFound) {
            EXPECT_EQ(c.member, choice.member) << c.what;
        }
    }
}

TEST_F(ImRegistryTest, ALookupGoesOutThroughTheSenderAndWaitsUnderItsNumber) {
    struct Numbered : Recorder {
        std::uint32_t SendLookup(const std::string& name) override {
            calls.push_back("lookup " + name);
            return 41;
        }
    } numbered;
    registry.SetSender(&numbered);
    Dialog dialog;
    EXPECT_EQ(41u, registry.StartLookup("probe", &dialog));
    EXPECT_EQ(std::vector<std::string>{"lookup probe"}, numbered.calls);
    EXPECT_FALSE(registry.OnLookupReply(40, {}));
    EXPECT_TRUE(registry.OnLookupReply(41, {Found(3, "probe")}));
    ASSERT_EQ(1u, dialog.replies.size());
}

}  // namespace

CImLookupRecord Named(std::uint32_t member, const std::string& name) {
    CImLookupRecord record = Found(member, name);
    record.name = name;
    return record;
}

// A member out of the user's place may leave unseen and his id go to
// another: a line to him waits for his name to be looked up, and goes only
// when the answer has him under the same id. The tab holds one line (the
// one in its input); the dialog's and a program's lines wait in order.
TEST_F(ImRegistryTest, AMemberOutOfSightIsFoundByNameBeforeALineGoes) {
    struct Case {
        const char* what;
        std::vector<CImLookupRecord> answer;
        std::vector<std::string> after;
    } cases[] = {
        {"still amy under her id",
         {Named(9, "carol"), Named(7, "Amy")},
         {"whisper 7 first", "notify first", "whisper 7 typed again", "notify typed again",
          "held line sent 7 typed again"}},
        {"amy is gone", {}, {"held refused amy", "not found amy"}},
        {"amy is on under another id", {Named(8, "amy")}, {"held refused amy", "not found amy"}},
        {"the id is another's", {Named(7, "bob")}, {"held refused amy", "not found amy"}},
    };
    for (const Case& c : cases) {
        ZuMemberBook book;
        Recorder out;
        out.everybodyInSight = false;
        CImRegistry im;
        im.SetSender(&out);
        const ZuMemberRef amy = book.Make(7, "amy");
        im.SendIm(amy, "first", none);
        EXPECT_EQ(CImRegistry::Held, im.SendImFromChatTab(amy, "typed", none)) << c.what;
        EXPECT_EQ(CImRegistry::Held, im.SendImFromChatTab(amy, "typed again", none)) << c.what;
        EXPECT_EQ((std::vector<std::string>{"look up amy"}), out.calls) << c.what << ": one look-up, nothing sent";
        out.calls.clear();
        EXPECT_FALSE(im.OnLookupReply(999, c.answer)) << c.what;
        EXPECT_TRUE(im.OnLookupReply(501, c.answer)) << c.what;
        EXPECT_EQ(c.after, out.calls) << c.what;
        EXPECT_FALSE(im.OnLookupReply(501, c.answer)) << c.what << ": answered once";
    }
}

TEST_F(ImRegistryTest, WhoIsInSightOrJustFoundIsSentToAtOnce) {
    sender.everybodyInSight = false;
    sender.inSight = {7};
    EXPECT_EQ(CImRegistry::Sent, registry.SendImFromChatTab(M(7, "amy"), "in the place", none));
    // The Send Instant Message dialog sends as its own look-up is answered:
    // the member was found just now.
    struct Sends : CImLookupClient {
        CImRegistry* im;
        ZuMemberBook* book;
        void OnLookupReply(const std::vector<CImLookupRecord>& records) override {
            im->SendIm(book->Make(records[0].member, records[0].name), "found just now", TmyOctets());
        }
    } dialog;
    dialog.im = &registry;
    dialog.book = &members;
    registry.AddLookup(40, &dialog);
    EXPECT_TRUE(registry.OnLookupReply(40, {Named(8, "kim")}));
    EXPECT_EQ((std::vector<std::string>{"whisper 7 in the place", "notify in the place", "whisper 8 found just now",
                                        "notify found just now"}),
              sender.calls);
    // Afterwards kim is out of sight again.
    EXPECT_EQ(CImRegistry::Held, registry.SendImFromChatTab(M(8, "kim"), "later", none));
    // A tab closed with its line held: the line goes nowhere.
    registry.RemoveConversation(M(8, "kim"));
    sender.calls.clear();
    EXPECT_TRUE(registry.OnLookupReply(501, {Named(8, "kim")}));
    EXPECT_TRUE(sender.calls.empty());
}

// Lines held for members out of sight are bounded, per member and in all.
TEST_F(ImRegistryTest, HeldLinesAreBounded) {
    sender.everybodyInSight = false;
    for (int i = 0; i < CImRegistry::kMaxHeldLines; ++i) registry.SendImForProgram(M(7, "amy"), "line", none);
    sender.calls.clear();
    registry.SendIm(M(7, "amy"), "one too many", none);
    EXPECT_EQ((std::vector<std::string>{"not found amy"}), sender.calls);
    for (std::uint32_t id = 100; id < 100 + CImRegistry::kMaxConfirming; ++id)
        registry.SendImFromChatTab(M(id, "m" + std::to_string(id)), "line", none);
    // Searches the server leaves unanswered never stop a send: one more
    // ends the oldest as unanswered (its tab's line stays in its input).
    sender.calls.clear();
    EXPECT_EQ(CImRegistry::Held, registry.SendImFromChatTab(M(999, "late"), "room made", none));
    EXPECT_EQ((std::vector<std::string>{"held unanswered m100", "look up late"}), sender.calls);
    sender.calls.clear();
    EXPECT_EQ(CImRegistry::Held, registry.SendImFromChatTab(M(998, "later"), "room made", none));
    EXPECT_EQ((std::vector<std::string>{"held unanswered m101", "look up later"}), sender.calls);
}

// The server answers a search within the bound or not at all: then every
// line held for it ends as when the search found nobody (the tab says "not
// found" and keeps its line, the dialog's line is told as not found, a
// program's goes silently), but the member is not taken for gone: the next
// line searches again, and a late answer to the old search is nobody's. A
// Send Instant Message dialog's own search ends as one without records.
TEST_F(ImRegistryTest, ASearchTheServerLeavesUnansweredEndsWithinTheBound) {
    struct Case {
        const char* what;
        std::vector<std::string> held;  // "tab", "dialog", "program", "offer", "request"
        std::vector<std::string> ended;
    } cases[] = {
        {"a tab's line", {"tab"}, {"held unanswered amy"}},
        {"three lines typed in the tab", {"tab", "tab", "tab"}, {"held unanswered amy"}},
        {"the dialog's line and the tab's", {"dialog", "tab"}, {"not found amy", "held unanswered amy"}},
        {"a program's line", {"program"}, {}},
        {"a file offer and a file request", {"offer", "request"}, {"not found amy", "file refused amy"}},
    };
    for (const Case& c : cases) {
        ZuMemberBook book;
        Recorder out;
        out.everybodyInSight = false;
        CImRegistry im;
        im.SetSender(&out);
        const ZuMemberRef amy = book.Make(7, "amy");
        for (const std::string& origin : c.held) {
            if (origin == "tab") EXPECT_EQ(CImRegistry::Held, im.SendImFromChatTab(amy, "typed", none)) << c.what;
            if (origin == "dialog") im.SendIm(amy, "from the dialog", none);
            if (origin == "program") im.SendImForProgram(amy, "from a program", none);
            if (origin == "offer") im.SendFile(amy, none, false);
            if (origin == "request") im.SendFile(amy, none, true);
        }
        EXPECT_EQ(std::uint32_t(CImRegistry::kAnswerWaitMs), out.wake) << c.what;
        out.calls.clear();
        out.clock += CImRegistry::kAnswerWaitMs - 1;
        im.OnWake();
        EXPECT_TRUE(out.calls.empty()) << c.what << ": not yet";
        EXPECT_EQ(1u, out.wake) << c.what;
        out.clock += 1;
        im.OnWake();
        EXPECT_EQ(c.ended, out.calls) << c.what;
        EXPECT_EQ(0u, out.wake) << c.what << ": nothing waits";
        // The member was not taken for gone: the next line searches again
        // and goes when he is found.
        out.calls.clear();
        EXPECT_FALSE(im.OnLookupReply(501, {Named(7, "amy")})) << c.what << ": the old search is over";
        EXPECT_EQ(CImRegistry::Held, im.SendImFromChatTab(amy, "again", none)) << c.what;
        EXPECT_TRUE(im.OnLookupReply(502, {Named(7, "amy")})) << c.what;
        EXPECT_EQ((std::vector<std::string>{"look up amy", "whisper 7 again", "notify again",
                                            "held line sent 7 again"}),
                  out.calls)
            << c.what;
    }

    // The dialog's own search, while another still waits.
    Dialog dialog;
    sender.everybodyInSight = false;
    registry.SendImFromChatTab(M(8, "kim"), "typed", none);
    sender.clock += 4000;
    EXPECT_EQ(502u, registry.StartLookup("probe", &dialog));
    EXPECT_EQ(6000u, sender.wake) << "the older search is due first";
    sender.clock += 6000;
    registry.OnWake();
    EXPECT_TRUE(dialog.replies.empty());
    EXPECT_EQ(4000u, sender.wake);
    sender.clock += 4000;
    registry.OnWake();
    ASSERT_EQ(1u, dialog.replies.size());
    EXPECT_TRUE(dialog.replies[0].empty()) << "ends as an answer without records";
    EXPECT_FALSE(registry.OnLookupReply(502, {Found(3, "probe")})) << "a late answer is nobody's";
}

// A card's request goes to its member as a line does, found by name when
// out of sight, and is no message of the user's: the DDE clients hear
// nothing of it.
TEST_F(ImRegistryTest, ARequestGoesOnlyToItsMemberAndIsNoMessage) {
    registry.SendRequest(M(7, "amy"), none);
    EXPECT_EQ((std::vector<std::string>{"whisper 7 "}), sender.calls);
    sender.calls.clear();
    sender.everybodyInSight = false;
    registry.SendRequest(M(7, "amy"), none);
    EXPECT_TRUE(registry.OnLookupReply(501, {Named(7, "amy")}));
    registry.SendRequest(M(7, "amy"), none);
    EXPECT_TRUE(registry.OnLookupReply(502, {Named(7, "bob")}));
    members.Seen(7, "bob");
    registry.SendRequest(M(7, "amy"), none);
    EXPECT_EQ((std::vector<std::string>{"look up amy", "whisper 7 ", "look up amy", "held refused amy",
                                        "not found amy", "not found amy"}),
              sender.calls);
}

// A file offer and a file request go to their member under the same rule
// as a line: at once in sight, after a look-up by name out of it, and
// never to the id's next holder. A request is marked so that the server's
// refusal reaches the file transfer, which also hears a look-up's refusal.
TEST_F(ImRegistryTest, FileOffersAndRequestsFollowTheLinesRule) {
    struct Case {
        const char* what;
        bool request;
        std::vector<CImLookupRecord> answer;
        std::vector<std::string> after;
    } cases[] = {
        {"offer, amy found", false, {Named(7, "amy")}, {"whisper 7 "}},
        {"request, amy found", true, {Named(7, "amy")}, {"file request 7 "}},
        {"offer, the id is bob's", false, {Named(7, "bob")}, {"held refused amy", "not found amy"}},
        {"request, the id is bob's", true, {Named(7, "bob")}, {"held refused amy", "file refused amy"}},
    };
    for (const Case& c : cases) {
        ZuMemberBook book;
        Recorder out;
        CImRegistry im;
        im.SetSender(&out);
        const ZuMemberRef amy = book.Make(7, "amy");
        im.SendFile(amy, none, c.request);
        EXPECT_EQ((std::vector<std::string>{c.request ? "file request 7 " : "whisper 7 "}), out.calls)
            << c.what << ": in sight, at once and no message of the user's";
        out.calls.clear();
        out.everybodyInSight = false;
        im.SendFile(amy, none, c.request);
        EXPECT_EQ((std::vector<std::string>{"look up amy"}), out.calls) << c.what;
        out.calls.clear();
        EXPECT_TRUE(im.OnLookupReply(501, c.answer)) << c.what;
        EXPECT_EQ(c.after, out.calls) << c.what;
    }
}
