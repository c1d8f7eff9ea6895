// The instant-message manager against a recording adapter, a people list
// and recording windows: each body kind, the away answer and notice, the
// e-mail relay, the availability query, and the conference records.
#include <gtest/gtest.h>

#include <algorithm>

#include "BuddyNode.h"
#include "BuddyTestSupport.h"
#include "ImManager.h"
#include "SessionHub.h"
#include "TextFilterHook.h"
#include "TmyNdr.h"

namespace {

std::vector<std::string> g_log;

class LoggingWindow : public IMessageWindow {
public:
    void Close() override { g_log.push_back("close " + name); }
    void Activate() override { g_log.push_back("activate " + name); }
    void SetKeepOnTop(int) override {}
    int GetPosition(int* x, int* y) override {
        *x = x_, *y = y_;
        return 1;
    }
    void MoveTo(int x, int y) override { x_ = x, y_ = y; }
    void SetPromoClient(void*) override {}
    int Create(std::uint32_t memberId, const std::string& title, CImManager*, void*, void*) override {
        name = title;
        g_log.push_back("window " + std::to_string(memberId) + " " + title);
        return 1;
    }
    void AddLine(const std::string& speaker, const std::string& text, int own) override {
        g_log.push_back("line " + name + ": " + speaker + (own ? " (own)" : "") + ": " + text);
    }
    int GetRect(ImRect* rect) override {
        *rect = {x_, y_, x_ + 200, y_ + 100};
        return 1;
    }
    void SaveLines(std::vector<ImSavedLine>* lines) override { lines->push_back({"amy", "hi", 0}); }
    std::string name;
    int x_ = 0, y_ = 0;
};

class LoggingDialog : public ISendDialog {
public:
    void Close() override { g_log.push_back("close dialog"); }
    void Activate() override { g_log.push_back("activate dialog"); }
    void SetKeepOnTop(int) override {}
    int GetPosition(int*, int*) override { return 0; }
    void MoveTo(int, int) override {}
    int Create(std::uint32_t memberId, const std::string& display, const std::string&, CImManager*, void*) override {
        g_log.push_back("dialog " + std::to_string(memberId) + " " + display);
        return 1;
    }
    void SetAvailability(std::uint32_t memberId) override { g_log.push_back("available " + std::to_string(memberId)); }
};

class LoggingConference : public IConferenceManager {
public:
    void JoinByName(const std::string& room, std::uint32_t request) override {
        g_log.push_back("join " + room + " " + std::to_string(request));
    }
    void ShowInvitation(const std::string& room, const std::string& message, std::uint32_t memberId,
                        const std::string& memberName, std::uint32_t) override {
        g_log.push_back("invitation " + room + " " + message + " " + std::to_string(memberId) + " " + memberName);
    }
};

class TestManager : public CImManager {
public:
    std::uint32_t now = 100000;
    int noticeAnswer = 0;
    int useEmail = 0;
    std::string noticeText = "later";
    std::function<void()> duringNotice;
    using CImManager::ShowAwayNotice;

protected:
    IMessageWindow* NewMessageWindow(int listed) override {
        g_log.push_back(std::string("new window listed=") + (listed ? "1" : "0"));
        return new LoggingWindow;
    }
    ISendDialog* NewSendDialog() override { return new LoggingDialog; }
    int RunAwayNotice(const std::string& name, const std::string& message, const std::string& email,
                      std::string* text, int* choice) override {
        std::string offered = text->empty() ? "" : " [" + *text + "]";
        g_log.push_back("notice " + name + ": " + message + " <" + email + ">" + offered);
        if (duringNotice) duringNotice();
        *text = noticeText;
        *choice = useEmail;
        return noticeAnswer;
    }
    std::uint32_t NowMilliseconds() override { return now; }
    std::uint32_t TickCount() override { return tick; }
    void WakeIn(std::uint32_t ms) override { wake = ms; }
    void MessageWindowRefused(std::uint32_t sender) override { g_log.push_back("refused " + std::to_string(sender)); }
    void AwayAnswerWithheld(std::uint32_t sender) override { g_log.push_back("withheld " + std::to_string(sender)); }

public:
    std::uint32_t tick = 0x12345;
    // The wake-up last asked for (0: none).
    std::uint32_t wake = 0;
};

std::string Body(const std::initializer_list<int>& bytes) { return Bytes(bytes); }

std::string AwayBody(const std::string& message, const std::string& email) { return ImAwayBody(message, email); }

class ImManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordBoxes();
        g_log.clear();
        folder = MakeTempFolder();
        list.reset(new TestList(folder));
        list->Init(&adapter, &hub, nullptr);
        list->GetSettings()->SetLastName("tester");
        list->GetSettings()->SetAwayEmail("t@x");
        hook.SetSink(list.get());
        hub.Attach(&adapter, nullptr, &hook);
        im.SetConferenceManager(&conference);
        hub.SetConnected(1);
        // Ann Lee (annlee) is listed and online as 21; "carl" is the display
        // name of karl99, online as 50.
        auto made = std::make_unique<CBuddyNode>("Friends", "friends", 1, 1);
        CBuddyNode* group = made.get();
        list->GetRoot()->Insert(std::move(made), nullptr);
        group->Insert(std::make_unique<CBuddyNode>("Ann Lee", "annlee", 0, 0), nullptr);
        group->Insert(std::make_unique<CBuddyNode>("carl", "karl99", 0, 0), nullptr);
        list->OnStatus(1, "annlee", 21);
        list->OnStatus(1, "karl99", 50);
        adapter.GetDispatcher()->DispatchServiceData(327, 327, 'h', "", nullptr, 0, 0);
    }
    void TearDown() override { PwSetMessageBoxHook(nullptr); }
    // The newest window of that id, as its Send button names it.
    const IMessageWindow* WindowOf(std::uint32_t member) {
        for (std::size_t i = im.GetWindowCount(); i-- > 0;)
            if (im.GetWindowEntry(i)->memberId == member) return im.GetWindowEntry(i)->window;
        return nullptr;
    }
    void Incoming(std::uint32_t sender, const std::string& name, const std::string& text, const std::string& body,
                  std::uint16_t request = 5, std::uint32_t recipient = 1000) {
        adapter.OnMessage(sender, name.c_str(), 0x100, recipient, request, text.c_str(),
                          body.empty() ? nullptr : reinterpret_cast<const unsigned char*>(body.data()),
                          std::uint32_t(body.size()));
    }
    // The window whose member holds that id now.
    int IndexOf(std::uint32_t member) {
        for (std::size_t i = 0; i < im.GetWindowCount(); ++i)
            if (im.GetWindowEntry(i)->member.Id() == member) return int(i);
        return -1;
    }
    // The answer to the newest search the manager asked: the member found
    // (0: none) under that name.
    void Answer(std::uint32_t member, const std::string& name) {
        ASSERT_FALSE(adapter.locates.empty());
        const std::string& sent = adapter.locates.back();
        const std::uint32_t value = std::uint32_t(std::stoul(sent.substr(sent.rfind(' ') + 1)));
        im.OnMemberSearchResult(member ? 1 : 0, member ? 1 : 0, value, member, name, "", "", 0, "", 1);
    }
    // The members data went to, in order.
    std::vector<std::uint32_t> DataTargets() const {
        std::vector<std::uint32_t> targets;
        for (const SentData& sent : adapter.data) targets.push_back(sent.target);
        return targets;
    }
    std::string Log() const {
        std::string text;
        for (const std::string& line : g_log) text += line + "\n";
        return text;
    }
    std::string folder;
    RecordingAdapter adapter;
    std::unique_ptr<TestList> list;
    CTextFilterHook hook;
    TestManager im;
    CSessionHub hub{&im, nullptr};
    LoggingConference conference;
};

TEST_F(ImManagerTest, PlainMessagesAndAdditionsOpenOneWindowPerMember) {
    Incoming(21, "annlee", "hello", "");
    Incoming(21, "annlee", "look", Body({1, 0, 3, 'a', 'b', 'c'}));
    Incoming(21, "annlee", "look", Body({1, 0, 4, 'a', 'b', 'c'}));  // length field does not fit
    Incoming(77, "stranger", "yo", "", 6);                             // not request 5: ignored
    EXPECT_EQ("new window listed=1\nwindow 21 Ann Lee\nline Ann Lee: Ann Lee: hello\n"
              "line Ann Lee: Ann Lee: look (abc)\nline Ann Lee: Ann Lee: look\n",
              Log());
    EXPECT_EQ(1u, im.GetWindowCount());
    EXPECT_EQ(1, im.GetOpenWindowCount());
}

TEST_F(ImManagerTest, AwayUserAnswersOnceAndShowsLeftMessages) {
    list->GetSettings()->SetInvisible(1);
    Incoming(21, "annlee", "are you there", "");
    ASSERT_EQ(1u, adapter.data.size());
    EXPECT_EQ(21u, adapter.data[0].target);
    EXPECT_EQ(5, adapter.data[0].requestNumber);
    EXPECT_EQ("I'm temporarily away from my computer", adapter.data[0].text);
    EXPECT_EQ(AwayBody("I'm temporarily away from my computer", "t@x"), adapter.data[0].body);
    EXPECT_EQ(0u, im.GetWindowCount());
    Incoming(21, "annlee", "call me", Body({0, 0, 0, 2}));
    EXPECT_EQ(1u, adapter.data.size());
    EXPECT_EQ("new window listed=1\nwindow 21 Ann Lee\nline Ann Lee: Ann Lee: call me\n", Log());
}

// Senders the server makes up without end: 16 windows from other members
// at most; a sender with a window always reaches it, the answer to the
// user's own line opens his window whatever the count, and a closed
// window makes room for a new sender.
TEST_F(ImManagerTest, WindowsOtherMembersOpenAreBounded) {
    const std::uint32_t bound = std::uint32_t(TmySenderWindows::kMaxOpen);
    for (std::uint32_t n = 0; n < bound + 3; ++n) Incoming(100 + n, "flood" + std::to_string(n), "hi", "");
    EXPECT_EQ(bound, im.GetWindowCount());
    EXPECT_EQ(int(bound), im.GetOpenWindowCount());
    g_log.clear();
    Incoming(100 + bound, "flood", "still here", "");
    Incoming(100, "flood0", "again", "");
    im.SendToMember(im.MemberOf(300, "pal"), 5, "are you there", nullptr, 0, 1);
    Incoming(300, "pal", "yes", "");
    EXPECT_EQ("refused " + std::to_string(100 + bound) +
                  "\nline flood0: flood0: again\nnew window listed=0\nwindow 300 pal\n"
                  "line pal: tester (own): are you there\nline pal: pal: yes\n",
              Log());
    // The user's own conversation takes no place from the others.
    im.CloseMessageWindowOf(im.GetWindowEntry(std::size_t(IndexOf(300)))->window, 0);
    Incoming(100 + bound, "flood", "refused still", "");
    EXPECT_EQ(bound, im.GetWindowCount());
    im.CloseMessageWindowOf(im.GetWindowEntry(std::size_t(IndexOf(100)))->window, 0);
    Incoming(100 + bound, "flood", "now room", "");
    EXPECT_GE(IndexOf(100 + bound), 0);
    EXPECT_EQ(bound, im.GetWindowCount());
}

// A flood while away: each sender is answered once within a minute, and
// no more than four answers go out in a second in all.
TEST_F(ImManagerTest, AwayAnswersArePacedPerSenderAndInAll) {
    list->GetSettings()->SetInvisible(1);
    Incoming(21, "annlee", "are you there", "");
    Incoming(21, "annlee", "hello?", "");
    for (std::uint32_t n = 0; n < 5; ++n) Incoming(100 + n, "flood", "hi", "");
    EXPECT_EQ((std::vector<std::uint32_t>{21, 100, 101, 102}), DataTargets());
    EXPECT_EQ("withheld 21\nwithheld 103\nwithheld 104\n", Log());
    // A second later the total has room again; a minute after his answer
    // a sender is answered anew.
    im.tick += 1000;
    Incoming(103, "flood", "hi", "");
    Incoming(21, "annlee", "still?", "");
    EXPECT_EQ(5u, adapter.data.size());
    im.tick += CAwayReplyPace::kSenderMs;
    Incoming(21, "annlee", "still?", "");
    ASSERT_EQ(6u, adapter.data.size());
    EXPECT_EQ(21u, adapter.data[5].target);
    EXPECT_EQ(AwayBody("I'm temporarily away from my computer", "t@x"), adapter.data[5].body);
    EXPECT_EQ(0u, im.GetWindowCount());
}

// A peer's data that would have the tracker answer by itself (here:
// "conferences unsupported", for no offer of the user's) does not make the
// peer the user's own conversation: with the bound reached his next
// message is refused, and nothing is remembered for him. The user's own
// lines are remembered, the oldest forgotten past the store's bound.
TEST_F(ImManagerTest, OnlyTheUsersOwnLinesMakeASenderHisOwn) {
    const std::uint32_t bound = std::uint32_t(TmySenderWindows::kMaxOpen);
    for (std::uint32_t n = 0; n < bound; ++n) Incoming(100 + n, "flood" + std::to_string(n), "hi", "");
    for (std::uint32_t n = 0; n < 3; ++n) Incoming(200 + n, "sly", "", Body({5, 0}));
    EXPECT_EQ(0u, adapter.data.size());  // none was offered a conference
    EXPECT_EQ(0u, im.GetRememberedCount());
    g_log.clear();
    for (std::uint32_t n = 0; n < 3; ++n) Incoming(200 + n, "sly", "let me in", "");
    EXPECT_EQ("refused 200\nrefused 201\nrefused 202\n", Log());
    EXPECT_EQ(bound, im.GetWindowCount());
    for (std::uint32_t n = 0; n < 100; ++n)
        im.SendToMember(im.MemberOf(1000 + n, "m" + std::to_string(n)), 5, "line", nullptr, 0, 1);
    EXPECT_EQ(64u, im.GetRememberedCount());
    EXPECT_LT(im.FindRemembered(1000, "m0"), 0);
    EXPECT_GE(im.FindRemembered(1099, "m99"), 0);
}

// Back and away anew: a sender answered late in the last spell is
// answered again at once, while four answers a second stay the most.
TEST_F(ImManagerTest, EachAwaySpellAnswersEachSenderAnew) {
    list->GetSettings()->SetInvisible(1);
    Incoming(21, "annlee", "are you there", "");
    list->GetSettings()->SetInvisible(0);
    im.NewAwaySpell();
    list->GetSettings()->SetInvisible(1);
    Incoming(21, "annlee", "and now?", "");
    Incoming(21, "annlee", "and now?", "");
    for (std::uint32_t n = 0; n < 3; ++n) Incoming(100 + n, "flood", "hi", "");
    EXPECT_EQ((std::vector<std::uint32_t>{21, 21, 100, 101}), DataTargets());
    EXPECT_EQ("withheld 21\nwithheld 102\n", Log());
}

TEST_F(ImManagerTest, AwayNoticeOncePerSecondAndOneAtATime) {
    im.noticeAnswer = 1;
    Incoming(30, "bo", "gone", AwayBody("out", "bo@x"));
    EXPECT_EQ("notice bo: out <bo@x>\n", Log());
    Answer(30, "bo");  // the message left goes to bo found by name
    ASSERT_EQ(1u, adapter.data.size());  // left message, remembered
    EXPECT_EQ(Body({0, 0, 0, 2}), adapter.data[0].body);
    EXPECT_EQ("later", adapter.data[0].text);
    EXPECT_EQ(1u, im.GetRememberedCount());  // until bo answers it
    // Within 1000 ms of the stored time: no notice, the time moves on.
    im.now += 999;
    Incoming(30, "bo", "gone", AwayBody("out", "bo@x"));
    im.now += 999;
    Incoming(30, "bo", "gone", AwayBody("out", "bo@x"));
    EXPECT_EQ(1u, g_log.size());
    im.now += 1000;
    // A peer's answers while the notice is open are dropped, not stacked.
    im.duringNotice = [this] {
        im.now += 5000;
        Incoming(30, "bo", "again", AwayBody("out", "bo@x"));
    };
    Incoming(30, "bo", "gone", AwayBody("out", "bo@x"));
    EXPECT_EQ(2u, g_log.size());
}

// One member's answers, each within a second of the last, are held back
// for ever; another member's notice still shows, and so does the first
// member's once he has kept quiet for a second.
TEST_F(ImManagerTest, OneMembersStreamOfAwayAnswersHoldsBackNoOtherNotice) {
    Incoming(30, "bo", "gone", AwayBody("out", "bo@x"));
    for (int n = 0; n < 5; ++n) {
        im.now += 900;
        Incoming(30, "bo", "gone", AwayBody("out", "bo@x"));
        Incoming(40 + std::uint32_t(n), "cy" + std::to_string(n), "gone", AwayBody("back soon", ""));
    }
    // Without an address of his own, a member's text would be mailed to
    // his name: the notice names that.
    EXPECT_EQ("notice bo: out <bo@x>\nnotice cy0: back soon <cy0>\nnotice cy1: back soon <cy1>\n"
              "notice cy2: back soon <cy2>\nnotice cy3: back soon <cy3>\nnotice cy4: back soon <cy4>\n",
              Log());
    im.now += 1000;
    g_log.clear();
    Incoming(30, "bo", "gone", AwayBody("out", "bo@x"));
    EXPECT_EQ("notice bo: out <bo@x>\n", Log());
}

TEST_F(ImManagerTest, AwayNoticeOffersTheUnreadLineAsTheMessageToLeave) {
    im.noticeAnswer = 1;
    im.SendToMember(im.MemberOf(30, "bo"), 5, "are you there", nullptr, 0, 1);
    Incoming(30, "bo", "gone", AwayBody("out", "bo@x"));
    EXPECT_EQ("notice bo: out <bo@x> [are you there]\n", Log());
}

TEST_F(ImManagerTest, AnAwayAnswerToAnInvitationShowsTheNoticeToo) {
    im.noticeAnswer = 1;
    ASSERT_EQ(0, im.InviteToConference(im.MemberOf(21, "annlee"), "Mine"));
    adapter.data.clear();
    Incoming(21, "annlee", "", Body({0xFE, 0x1F, 0, 4, 'M', 'i', 'n', 'e'}) + AwayBody("out", "a@x"));
    EXPECT_EQ("notice annlee: out <a@x> [Please join the conference.]\n", Log());
    ASSERT_EQ(1u, adapter.data.size());  // the message left
    EXPECT_EQ(Body({0, 0, 0, 2}), adapter.data[0].body);
}

TEST_F(ImManagerTest, AwayNoticeRelaysEmailThroughService330) {
    im.noticeAnswer = 1;
    im.useEmail = 1;
    Incoming(30, "bo", "gone", AwayBody("out", ""));
    EXPECT_EQ(std::vector<std::string>{"Email service is currently not active."}, Boxes());
    adapter.channels[330] = 33;
    im.now += 2000;
    Incoming(30, "bo", "gone", AwayBody("out", "bo@x"));
    ASSERT_EQ(1u, adapter.services.size());
    const SentService& mail = adapter.services[0];
    EXPECT_EQ(33u, mail.channel);
    EXPECT_EQ(2, mail.type);
    EXPECT_EQ("tester", mail.text);
    EXPECT_EQ(Body({0, 4, 'b', 'o', '@', 'x', 0, 5, 'l', 'a', 't', 'e', 'r'}), mail.body);
}

TEST_F(ImManagerTest, RepliesGoToTheMemberNotToALookAlikeDisplayName) {
    // "carl" is a stranger here; the listed person shown as carl is karl99.
    Incoming(61, "carl", "hi", "");
    ASSERT_EQ(1u, im.GetWindowCount());
    ASSERT_EQ(1, im.SendFromWindow(WindowOf(61), 5, "who are you", nullptr, 0) >= 0);
    EXPECT_EQ("carl 4 0 1 1", adapter.locates.back()) << "a stranger is found again by name";
    Answer(61, "carl");
    ASSERT_EQ(1u, adapter.data.size());
    EXPECT_EQ(61u, adapter.data[0].target);
    // A listed member's window follows his current id.
    Incoming(21, "annlee", "hi", "");
    list->OnStatus(0, "annlee", 0);
    list->OnStatus(1, "annlee", 22);
    im.SendFromWindow(WindowOf(21), 5, "back?", nullptr, 0);
    EXPECT_EQ(22u, adapter.data.back().target);
    EXPECT_EQ("line Ann Lee: tester (own): back?", g_log.back());
    // Without the buddy-list service the window refuses.
    adapter.GetDispatcher()->OnServiceClosed(327, 327);
    EXPECT_EQ(0xFFFF, im.SendFromWindow(WindowOf(21), 5, "x", nullptr, 0));
    EXPECT_EQ("You were disconnected. Please reconnect.", Boxes().back());
}

// The buddy-list service reports a member online who is online already,
// under a new id (a sign-on elsewhere took the place of the old one): his
// window's messages go to the new id, not to the old one, which the server
// may give to somebody else. The same report again changes nothing.
TEST_F(ImManagerTest, AMemberReportedOnlineAgainIsReachedUnderHisNewId) {
    auto report = [this](std::uint32_t id) {
        std::string body = Body({1, 0, 6, 'a', 'n', 'n', 'l', 'e', 'e', 0, 0, 0, int(id)});
        adapter.GetDispatcher()->DispatchServiceData(327, 327, 'o', "",
                                                     reinterpret_cast<const unsigned char*>(body.data()),
                                                     std::uint32_t(body.size()), 0);
    };
    Incoming(21, "annlee", "hi", "");
    const IMessageWindow* window = WindowOf(21);
    for (std::uint32_t id : {33u, 33u, 34u}) {
        report(id);
        EXPECT_EQ(id, list->GetMemberId("annlee"));
        im.SendFromWindow(window, 5, "there?", nullptr, 0);
        EXPECT_EQ(id, adapter.data.back().target);
    }
    EXPECT_EQ(1, list->IsOnline("annlee"));
}

// A member the user talks with leaves and the server gives his id to
// someone who says nothing: a stranger (nothing tells the tracker he left)
// and a listed member (his offline report does). Whatever the window sends,
// a line or the Conference button's invitation, goes to the member found
// again by name when it goes, never to his old id; not found, the window
// says he is not online. When he is back, it reaches him under his new id.
TEST_F(ImManagerTest, AMembersIdGivenToSomeoneSilentReachesNobody) {
    const struct {
        std::uint32_t id;
        const char* name;
        const char* shown;
        bool listed;
    } rows[] = {{70, "amy", "amy", false}, {21, "annlee", "Ann Lee", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        adapter.data.clear();
        Incoming(row.id, row.name, "hello", "");
        const IMessageWindow* window = WindowOf(row.id);
        ASSERT_NE(nullptr, window);
        if (row.listed) list->OnStatus(0, row.name, 0);
        const std::string notOnline = std::string("line ") + row.shown + ": : " + row.shown + " is not online right now.";
        // A line, then the Conference button's invitation.
        for (int invite = 0; invite < 2; ++invite) {
            const std::size_t asked = adapter.locates.size();
            if (invite)
                im.InviteFromWindow(window, "Mine");
            else
                im.SendFromWindow(window, 5, "secret", nullptr, 0);
            ASSERT_EQ(asked + 1, adapter.locates.size()) << "the member is looked for by name";
            EXPECT_EQ(0u, adapter.locates.back().find(row.name));
            Answer(0, "");
            EXPECT_TRUE(adapter.data.empty()) << "sent to " << adapter.data.back().target;
            EXPECT_EQ(notOnline, g_log.back());
        }
        // Back under a new id: found by name, reached there.
        if (row.listed) list->OnStatus(1, row.name, row.id + 100);
        im.SendFromWindow(window, 5, "there you are", nullptr, 0);
        if (!row.listed) Answer(row.id + 100, row.name);
        ASSERT_EQ(1u, adapter.data.size());
        EXPECT_EQ(row.id + 100, adapter.data.back().target);
        im.InviteFromWindow(window, "Mine");
        if (!row.listed) Answer(row.id + 100, row.name);
        ASSERT_EQ(2u, adapter.data.size());
        EXPECT_EQ(row.id + 100, adapter.data.back().target);
    }
    // A window that closes while its search waits sends nothing on the
    // answer; a search answered by others only (names that begin alike) or
    // by no record finds nobody.
    Incoming(80, "cy", "hi", "");
    const std::size_t sent = adapter.data.size();
    im.SendFromWindow(WindowOf(80), 5, "bye", nullptr, 0);
    im.CloseMessageWindowOf(const_cast<IMessageWindow*>(WindowOf(80)), 0);
    Answer(80, "cy");
    EXPECT_EQ(sent, adapter.data.size());
    Incoming(81, "cy", "again", "");
    im.SendFromWindow(WindowOf(81), 5, "who", nullptr, 0);
    const std::string& asked = adapter.locates.back();
    const std::uint32_t value = std::uint32_t(std::stoul(asked.substr(asked.rfind(' ') + 1)));
    im.OnMemberSearchResult(2, 1, value, 90, "cyd", "", "", 0, "", 1);
    EXPECT_EQ(sent, adapter.data.size());
    im.OnMemberSearchResult(2, 2, value, 91, "cyrus", "", "", 0, "", 1);
    EXPECT_EQ(sent, adapter.data.size());
    EXPECT_EQ("line cy: : cy is not online right now.", g_log.back());
}

// The server answers a search within the bound or not at all: a send held
// for it then ends as for a member not online, the next one searches
// again, and no count of searches left unanswered stops a send (one more
// ends the oldest).
TEST_F(ImManagerTest, ASearchTheServerLeavesUnansweredEndsWithinTheBound) {
    const std::string notOnline = "line amy: : amy is not online right now.";
    Incoming(70, "amy", "hello", "");
    const IMessageWindow* window = WindowOf(70);
    ASSERT_NE(nullptr, window);
    adapter.data.clear();
    const std::size_t asked = adapter.locates.size();
    im.SendFromWindow(window, 5, "one", nullptr, 0);
    ASSERT_EQ(asked + 1, adapter.locates.size());
    EXPECT_EQ(CImManager::kAnswerWaitMs, im.wake);
    im.tick += CImManager::kAnswerWaitMs - 1;
    im.OnWake();
    EXPECT_NE(notOnline, g_log.back()) << "not yet";
    EXPECT_EQ(1u, im.wake);
    im.tick += 1;
    im.OnWake();
    EXPECT_EQ(notOnline, g_log.back());
    EXPECT_EQ(0u, im.wake) << "nothing waits";
    EXPECT_TRUE(adapter.data.empty());

    // The next line searches again, and goes once the answer comes.
    im.SendFromWindow(window, 5, "two", nullptr, 0);
    ASSERT_EQ(asked + 2, adapter.locates.size());
    Answer(70, "amy");
    ASSERT_EQ(1u, adapter.data.size());
    EXPECT_EQ(70u, adapter.data.back().target);

    // Sends to members the server never answers for fill the bound; the
    // next send ends the oldest, as unanswered, and goes out.
    for (std::size_t i = 0; i < CImManager::kMaxHeldSends; ++i)
        im.SendByName("ghost" + std::to_string(i), "Ghost " + std::to_string(i), "hi", "");
    EXPECT_TRUE(Boxes().empty());
    im.SendFromWindow(window, 5, "three", nullptr, 0);
    EXPECT_EQ(std::vector<std::string>{"Ghost 0 is not online right now."}, Boxes());
    Answer(70, "amy");
    ASSERT_EQ(2u, adapter.data.size());
    EXPECT_EQ(70u, adapter.data.back().target);
    // The rest end within the bound, each told once.
    im.tick += CImManager::kAnswerWaitMs;
    im.OnWake();
    EXPECT_EQ(CImManager::kMaxHeldSends, Boxes().size());
    EXPECT_EQ("Ghost 15 is not online right now.", Boxes().back());
}

// The windows other members' messages open are counted by window: a member
// who writes again from a new id (he or the user reconnected) and whose
// window is then closed gives its place back, however often it happens.
TEST_F(ImManagerTest, AWindowCountedUnderOneIdIsReleasedUnderAnother) {
    const std::uint32_t bound = std::uint32_t(TmySenderWindows::kMaxOpen);
    for (std::uint32_t n = 0; n < bound + 4; ++n) {
        const std::string name = "p" + std::to_string(n);
        Incoming(100 + n, name, "hi", "");
        Incoming(500 + n, name, "new id", "");
        ASSERT_EQ(1u, im.GetWindowCount()) << name;
        im.CloseMessageWindowOf(im.GetWindowEntry(0)->window, 0);
    }
    g_log.clear();
    for (std::uint32_t n = 0; n < bound; ++n) Incoming(900 + n, "q" + std::to_string(n), "hi", "");
    EXPECT_EQ(bound, im.GetWindowCount());
    EXPECT_EQ(std::string::npos, Log().find("refused")) << Log();
}

// What the tracker keeps for a member (the user's unanswered line, his
// Send Message dialog, the room offered him) is his, not his id's: when
// annlee leaves and bob is given her id, bob's message does not show the
// line meant for her, Send Message to bob opens bob's own dialog, and bob's
// answers to the room annlee was offered are answered and joined by
// nothing. annlee's dialog, sent later, and the message left from an away
// notice whose member went meanwhile reach nobody.
TEST_F(ImManagerTest, WhatWasKeptForAMemberIsNotForHisIdsNextHolder) {
    ASSERT_EQ(1, hub.OpenMessageTo(21, "Ann Lee", "annlee"));
    ISendDialog* annDialog = im.GetDialogEntry(0)->dialog;
    ASSERT_EQ(1, im.SendFromDialog(annDialog, "for ann only"));
    ASSERT_EQ(1u, adapter.data.size());
    EXPECT_EQ(21u, adapter.data[0].target);
    ASSERT_EQ(1, hub.OpenMessageTo(21, "Ann Lee", "annlee"));
    ASSERT_EQ(0, im.InviteToConference(im.MemberOf(21, "annlee"), "Mine"));
    list->OnStatus(0, "annlee", 0);
    g_log.clear();
    adapter.data.clear();

    ASSERT_EQ(1, hub.OpenMessageTo(21, "bob", "bob"));
    EXPECT_EQ(2u, im.GetDialogCount()) << "annlee's dialog was brought up for bob";
    Incoming(21, "bob", "", Body({5, 0}));
    Incoming(21, "bob", "", Body({0xFE, 0x1F, 0, 4, 'M', 'i', 'n', 'e'}));
    Incoming(21, "bob", "hi", "");
    EXPECT_TRUE(adapter.data.empty()) << "the tracker answered bob for annlee's offer";
    EXPECT_EQ(std::string::npos, Log().find("for ann only")) << Log();
    EXPECT_EQ(std::string::npos, Log().find("join Mine")) << Log();

    im.SendFromDialog(annDialog, "later");
    Answer(0, "");
    EXPECT_TRUE(adapter.data.empty());
    EXPECT_EQ("annlee is not online right now.", Boxes().back());

    // bob's away answer opens the notice; while it stands he leaves (a
    // delivery fails) and cy is given the id: the message left goes to
    // nobody.
    im.noticeAnswer = 1;
    im.duringNotice = [this] {
        im.OnDeliveryFailed(21, 8);
        Incoming(21, "cy", "hello", "");
    };
    Incoming(21, "bob", "", AwayBody("out", "b@x"));
    Answer(0, "");
    EXPECT_TRUE(adapter.data.empty()) << "the message for bob went to " << adapter.data.back().target;
    EXPECT_EQ("bob is not online right now.", Boxes().back());
}

// The message left from an away notice goes to the member the notice came
// from, found by his name when the user presses OK: while the notice stood
// his id may have gone to someone who says nothing, and nothing tells the
// tracker so.
TEST_F(ImManagerTest, AMessageLeftFromAnAwayNoticeFindsItsMemberByName) {
    const struct {
        const char* what;
        std::uint32_t foundId;  // 0: the search finds nobody of that name
        std::vector<std::uint32_t> targets;
        const char* box;
    } rows[] = {{"gone, the id silent bob's", 0, {}, "amy is not online right now."},
                {"back under a new id", 170, {170}, nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        adapter.data.clear();
        adapter.locates.clear();
        RecordBoxes();
        im.noticeAnswer = 1;
        im.now += 60000;
        Incoming(70, "amy", "", AwayBody("out", "a@x"));
        ASSERT_EQ(1u, adapter.locates.size()) << "amy is looked for by name";
        EXPECT_EQ(0u, adapter.locates.back().find("amy "));
        EXPECT_TRUE(adapter.data.empty()) << "sent before the search answered, to " << adapter.data.back().target;
        Answer(row.foundId, "amy");
        EXPECT_EQ(row.targets, DataTargets());
        if (row.box)
            EXPECT_EQ(row.box, Boxes().back());
        else
            EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(ImManagerTest, ReplyToALineFromTheSendDialogShowsThatLineFirst) {
    ASSERT_EQ(1, hub.OpenMessageTo(21, "Ann Lee", "annlee"));
    ASSERT_EQ(1, im.SendFromDialog(im.GetDialogEntry(0)->dialog, "first"));
    EXPECT_EQ(1, hub.OpenMessageTo(21, "Ann Lee", "annlee"));  // the same dialog again
    Incoming(21, "annlee", "answer", "");
    EXPECT_EQ("dialog 21 Ann Lee\nactivate dialog\nactivate dialog\nnew window listed=1\nwindow 21 Ann Lee\n"
              "line Ann Lee: tester (own): first\nline Ann Lee: Ann Lee: answer\n",
              Log());
    EXPECT_EQ(0u, im.GetRememberedCount());
    im.CloseAll();
    EXPECT_EQ(0u, im.GetWindowCount());
    EXPECT_EQ(0u, im.GetDialogCount());
}

TEST_F(ImManagerTest, PeopleListOpensMessagesThroughTheHub) {
    CBuddyNode* group = list->GetRoot()->ChildAt(0);
    auto made = std::make_unique<CBuddyNode>("Bo B", "bo", 0, 0);
    CBuddyNode* bo = made.get();
    group->Insert(std::move(made), nullptr);
    list->SendMessageTo(bo);
    EXPECT_EQ(std::vector<std::string>{"Bo B is not online right now."}, Boxes());
    list->SendMessageTo(group);  // a group: an empty Send Message dialog
    EXPECT_EQ("dialog 0 \nactivate dialog\n", Log());
}

TEST_F(ImManagerTest, AvailabilityQuery) {
    hub.OpenMessageTo(0, "", "");
    const CImManager::DialogEntry* entry = im.GetDialogEntry(0);
    ASSERT_NE(nullptr, entry);
    ISendDialog* dialog = entry->dialog;
    ASSERT_EQ(0, im.QueryAvailability("Ann Lee", dialog));
    // The display name became the member name, asked for under a request
    // value of its own.
    ASSERT_EQ(1u, adapter.locates.size());
    EXPECT_EQ("annlee 1 0 1 1", adapter.locates[0]);
    im.OnMemberSearchResult(1, 1, 1, 21, "annlee", "", "", 0, "", 1);
    EXPECT_EQ("available 21", g_log.back());
    im.QueryAvailability("amy", dialog);
    EXPECT_EQ("amy 1 0 1 2", adapter.locates.back()) << "each query has its own value";
    im.OnMemberSearchResult(2, 1, 2, 33, "amy", "", "", 0, "", 1);
    EXPECT_EQ("available 0", g_log.back());
    EXPECT_EQ("More than one member was found", Boxes().back());
    im.OnMemberSearchResult(1, 1, 2, 33, "amy", "", "", 0, "", 1);  // answered already
    EXPECT_EQ("available 0", g_log.back());
    // The server found the one member it takes the typed name for, in its
    // own spelling: ASCII case and blanks apart, the same person; an
    // accented letter in the other case is somebody else.
    const struct {
        const char* typed;
        const char* found;
        const char* result;
    } answers[] = {{"AMY", "amy", "available 33"},
                   {"Big Blue", "bigblue", "available 33"},
                   {"\xC9ve", "\xC9VE", "available 33"},
                   {"\xC9ve", "\xE9ve", "available 0"}};
    for (const auto& a : answers) {
        im.QueryAvailability(a.typed, dialog);
        const std::string& sent = adapter.locates.back();
        const std::uint32_t value = std::uint32_t(std::stoul(sent.substr(sent.rfind(' ') + 1)));
        im.OnMemberSearchResult(1, 1, value, 33, a.found, "", "", 0, "", 1);
        EXPECT_EQ(a.result, g_log.back()) << a.typed << " / " << a.found;
    }
}

// The frame's own lookup (Member Profile) and a Send Message dialog's query
// wait at the same time: each answer reaches the one who asked, whatever
// the order, and a lookup's other records or a second answer reach nobody.
TEST_F(ImManagerTest, EachSearchAnswerReachesTheOneWhoAskedIt) {
    class Frame : public IImFrame {
    public:
        std::string pending;
        std::string GetPendingLookup() override { return pending; }
        void ShowMemberInfo(const ImSearchRecord& record) override {
            g_log.push_back("info " + record.name + " " + std::to_string(record.memberId));
            pending.clear();
        }
        void MemberNotOnline() override {
            g_log.push_back("not online " + pending);
            pending.clear();
        }
        void SetActiveMode() override {}
        void ShowNotice(const std::string&) override {}
        void PostAdvert(const char*) override {}
    } frame;
    im.SetFrame(&frame);
    auto valueOf = [](const std::string& locate) {
        return std::uint32_t(std::stoul(locate.substr(locate.rfind(' ') + 1)));
    };
    struct Case {
        const char* what;
        bool dialogAnswersFirst;
    } cases[] = {{"the dialog's answer first", true}, {"the lookup's answer first", false}};
    for (const Case& c : cases) {
        hub.OpenMessageTo(0, "", "");
        ISendDialog* dialog = im.GetDialogEntry(im.GetDialogCount() - 1)->dialog;
        g_log.clear();
        frame.pending = "bo";
        ASSERT_EQ(0, im.LookUpMember("Bo"));
        const std::uint32_t lookup = valueOf(adapter.locates.back());
        ASSERT_EQ(0, im.QueryAvailability("karl99", dialog));
        const std::uint32_t query = valueOf(adapter.locates.back());
        EXPECT_NE(lookup, query) << c.what;
        EXPECT_NE(0u, lookup) << c.what;
        auto answerDialog = [&] { im.OnMemberSearchResult(1, 1, query, 50, "karl99", "", "", 0, "", 1); };
        auto answerLookup = [&] {
            im.OnMemberSearchResult(2, 1, lookup, 77, "bo", "", "", 0, "", 1);
            im.OnMemberSearchResult(2, 2, lookup, 78, "bob", "", "", 0, "", 1);
        };
        if (c.dialogAnswersFirst) {
            answerDialog();
            answerLookup();
        } else {
            answerLookup();
            answerDialog();
        }
        const std::string dialogLine = "available 50", infoLine = "info bo 77";
        EXPECT_EQ(1, std::count(g_log.begin(), g_log.end(), dialogLine)) << c.what << "\n" << Log();
        EXPECT_EQ(1, std::count(g_log.begin(), g_log.end(), infoLine)) << c.what << "\n" << Log();
        EXPECT_EQ(2u, g_log.size()) << c.what << ": nothing else, no not-online notice\n" << Log();
        // Answers again: both were answered already.
        answerDialog();
        answerLookup();
        EXPECT_EQ(2u, g_log.size()) << c.what << "\n" << Log();
    }

    // A lookup nobody answers with the member: not online, once.
    g_log.clear();
    frame.pending = "cy";
    ASSERT_EQ(0, im.LookUpMember("Cy"));
    const std::uint32_t lookup = valueOf(adapter.locates.back());
    im.OnMemberSearchResult(1, 1, lookup + 1000, 90, "cy", "", "", 0, "", 1);  // not its answer
    EXPECT_EQ("", Log());
    im.OnMemberSearchResult(0, 0, lookup, 0, "", "", "", 0, "", 1);
    EXPECT_EQ("not online cy\n", Log());
    im.SetFrame(nullptr);
}

TEST_F(ImManagerTest, DeliveryFailuresForgetTheRememberedText) {
    im.SendToMember(im.MemberOf(40, "di"), 5, "hi", nullptr, 0, 1);
    im.OnDeliveryFailed(40, 8);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(0u, im.GetRememberedCount());
    im.OnDeliveryFailed(40, 3);
    EXPECT_EQ(std::vector<std::string>{"This person is not online right now."}, Boxes());
}

TEST_F(ImManagerTest, InvitationsAreShownAndOnlyTheInvitedRoomsAnswerCounts) {
    Incoming(21, "annlee", "hi", "");
    g_log.clear();
    TmyNdrOut invite;
    invite.PutU8(0xFE);
    invite.PutU8(0x1E);
    invite.PutString("Room1");
    Incoming(21, "annlee", "join us", std::string(reinterpret_cast<const char*>(invite.Data()), invite.Length()));
    // Answered at once, and shown, not joined, though a conversation is open.
    ASSERT_EQ(1u, adapter.data.size());
    EXPECT_EQ(Body({0xFE, 0x1F, 0, 5, 'R', 'o', 'o', 'm', '1'}), adapter.data[0].body);
    EXPECT_EQ("invitation Room1 join us 21 annlee\n", Log());

    g_log.clear();
    ASSERT_EQ(0, im.InviteToConference(im.MemberOf(21, "annlee"), "Mine"));
    EXPECT_EQ(Body({0xFE, 0x1E, 0, 4, 'M', 'i', 'n', 'e'}), adapter.data.back().body);
    EXPECT_EQ("Please join the conference.", adapter.data.back().text);
    Incoming(21, "annlee", "", Body({0xFE, 0x1F, 0, 5, 'O', 't', 'h', 'e', 'r'}));
    EXPECT_EQ("", Log());
    std::string answer = Body({0xFE, 0x1F, 0, 4, 'M', 'i', 'n', 'e'});
    Incoming(21, "annlee", "", answer);
    EXPECT_EQ("join Mine 2\n", Log());
    Incoming(21, "annlee", "", answer);  // counted once
    EXPECT_EQ("join Mine 2\n", Log());

    class Room : public IConferenceRoomWindow {
    public:
        void AddLine(const std::string& speaker, const std::string& text, int) override {
            g_log.push_back("room " + speaker + ": " + text);
        }
        void ReplayLine(const std::string& speaker, const std::string& text, int) override {
            g_log.push_back("replayed " + speaker + ": " + text);
        }
    } room;
    im.CloseConversationWith(2);
    EXPECT_EQ(0u, im.GetWindowCount());
    ImRect rect;
    EXPECT_EQ(1, im.CopyConversationToRoom(&room, 2, &rect));
    EXPECT_EQ("replayed amy: hi", g_log[g_log.size() - 2]);
    EXPECT_EQ("room : tester initiated a conference", g_log.back());
    EXPECT_EQ(200, rect.right);
    // Once only: a second room of that join finds nothing kept.
    EXPECT_EQ(0, im.CopyConversationToRoom(&room, 2, &rect));
}

TEST_F(ImManagerTest, AwayInviteeAnswersWithItsAwayNotice) {
    list->GetSettings()->SetInvisible(1);
    TmyNdrOut invite;
    invite.PutU8(0xFE);
    invite.PutU8(0x1E);
    invite.PutString("R");
    Incoming(21, "annlee", "join", std::string(reinterpret_cast<const char*>(invite.Data()), invite.Length()));
    ASSERT_EQ(1u, adapter.data.size());
    EXPECT_EQ(Body({0xFE, 0x1F, 0, 1, 'R'}) + AwayBody("I'm temporarily away from my computer", "t@x"),
              adapter.data[0].body);
}

TEST_F(ImManagerTest, ConferenceUnsupportedAnswersOnlyTheUsersOfferOnce) {
    // No offer of the user's: the record answers nothing.
    Incoming(21, "annlee", "", Body({5, 0}));
    EXPECT_TRUE(adapter.data.empty());
    ASSERT_EQ(0, im.InviteToConference(im.MemberOf(21, "annlee"), "Mine"));
    for (int n = 0; n < 3; ++n) Incoming(21, "annlee", "", Body({5, 0}));
    ASSERT_EQ(2u, adapter.data.size());
    EXPECT_EQ("This is a system message: tester tried to start a conference. Please upgrade your software if you "
              "want to enjoy this feature.",
              adapter.data[1].text);
}

TEST_F(ImManagerTest, EveryAutomaticAnswerSharesOnePace) {
    list->GetSettings()->SetInvisible(1);
    TmyNdrOut invite;
    invite.PutU8(0xFE);
    invite.PutU8(0x1E);
    invite.PutString("R");
    const std::string record(reinterpret_cast<const char*>(invite.Data()), invite.Length());
    // Conference records, messages and an answered offer from one member,
    // all at once: one answer for him; others are answered each.
    for (int n = 0; n < 20; ++n) Incoming(21, "annlee", "join", record);
    for (int n = 0; n < 20; ++n) Incoming(21, "annlee", "hello", "");
    std::size_t offered = adapter.data.size();
    ASSERT_EQ(0, im.InviteToConference(im.MemberOf(21, "annlee"), "Mine"));
    Incoming(21, "annlee", "", Body({5, 0}));
    EXPECT_EQ(offered + 1, adapter.data.size());
    Incoming(22, "bo", "join", record);
    Incoming(23, "cy", "hello", "");
    std::size_t to21 = 0;
    for (const auto& sent : adapter.data) to21 += sent.target == 21 && sent.body != Body({0xFE, 0x1E, 0, 4, 'M', 'i', 'n', 'e'});
    EXPECT_EQ(1u, to21);
    EXPECT_EQ(offered + 3, adapter.data.size());
}

TEST_F(ImManagerTest, NothingGoesOutBeforeAttachOrWhileDisconnected) {
    TestManager lone;
    EXPECT_EQ(-1, lone.SendToMember(lone.MemberOf(1, "x"), 5, "x", nullptr, 0, 1));
    EXPECT_EQ(0xFFFF, lone.SendData(lone.MemberOf(1, "x"), 5, "x", nullptr, 0));
    EXPECT_EQ("", lone.GetOwnName());
    hub.SetConnected(0);
    EXPECT_EQ(0, hub.OpenMessageTo(21, "Ann Lee", "annlee"));
    Incoming(21, "annlee", "hello", "");
    EXPECT_EQ(0u, im.GetWindowCount());
}

TEST_F(ImManagerTest, AnotherMemberSigningOnClosesTheConversations) {
    Incoming(21, "annlee", "hello", "");
    hub.SetConnected(1);
    EXPECT_EQ(1u, im.GetWindowCount());
    // The first member invites annlee to a room.
    ASSERT_EQ(0, im.InviteToConference(im.MemberOf(21, "annlee"), "Mine"));
    adapter.ownText = "someone else";
    hub.SetConnected(1);
    EXPECT_EQ(0u, im.GetWindowCount());
    // The invitation was the first member's: its answer, from whoever now
    // holds id 21 and talks with the second member, joins him to nothing.
    Incoming(21, "annlee", "hello again", "");
    ASSERT_EQ(1u, im.GetWindowCount());
    g_log.clear();
    Incoming(21, "annlee", "", Body({0xFE, 0x1F, 0, 4, 'M', 'i', 'n', 'e'}));
    EXPECT_EQ(std::string::npos, Log().find("join Mine")) << Log();
}

}  // namespace
