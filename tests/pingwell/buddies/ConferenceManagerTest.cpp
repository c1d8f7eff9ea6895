// The conference manager against a recording adapter, a people list, the
// real instant-message manager and recording room windows: rooms made and
// reused from the service's events, invitations, the cascade, the rejoin
// after the service returns, and a conversation carried into a room.
#include <algorithm>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "BuddyNode.h"
#include "BuddyTestSupport.h"
#include "ConferenceManager.h"
#include "ImManager.h"
#include "SessionHub.h"
#include "TextFilterHook.h"

namespace {

std::vector<std::string> g_log;

std::string U32(std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string Str(const std::string& s) { return std::string{char(s.size() >> 8), char(s.size())} + s; }
std::string Room(std::uint32_t id, const std::string& name) { return U32(id) + Str(name); }
std::string Member(std::uint32_t id, const std::string& name) { return U32(id) + U32(0) + Str(name); }

// The room's people are the base table's; its list lines are recorded.
class RoomWindow : public IConferenceWindow, public CParticipantTable {
public:
    ~RoomWindow() override { g_log.push_back("delete " + name); }
    void SetPromoClient(void*) override {}
    int Create(std::uint32_t roomId, const std::string& displayName, CImManager*, CConferenceManager*,
               void*) override {
        name = displayName;
        this->roomId = roomId;
        g_log.push_back("window " + std::to_string(roomId) + " " + displayName);
        return !failCreate;
    }
    void SetRoomId(std::uint32_t id) override { roomId = id; }
    void Show() override {}
    void CloseWindow() override { g_log.push_back("close " + name); }
    void SetKeepOnTop(int) override {}
    void Move(int x, int y, int width, int height) override {
        rect = {x, y, x + (width ? width + 100 : 300), y + (height ? height : 200)};
    }
    int GetRect(ImRect* r) override {
        *r = rect;
        return 1;
    }
    int HitTest(int, int) override { return 0; }
    void InviteByName(const std::string&) override {}
    CParticipantTable& Participants() override { return *this; }
    // As the room window's list: a line appended for each text the table
    // gives, and deleted at the index it names, which must show that text.
    int AddListLine(const std::string& text) override {
        if (refuseLines) return 0;
        lines.push_back(text);
        return 1;
    }
    void OnParticipantsFull() override { ++fullSaid; }
    void RemoveListLine(int index, const std::string& text) override {
        if (index < 0 || std::size_t(index) >= lines.size() || lines[std::size_t(index)] != text) {
            misplaced.push_back(std::to_string(index) + " " + text);
            return;
        }
        lines.erase(lines.begin() + index);
    }
    void ClearListLines() override { lines.clear(); }
    void AddLine(const std::string& speaker, const std::string& text, int own) override {
        transcript.push_back(speaker + (own ? " (own)" : "") + ": " + text);
    }
    void ReplayLine(const std::string& speaker, const std::string& text, int attribute) override {
        transcript.push_back(speaker + " (replayed " + std::to_string(attribute) + "): " + text);
    }

    static int failCreate;
    std::string name;
    std::uint32_t roomId = 0;
    ImRect rect;
    std::vector<std::string> lines;
    std::vector<std::string> misplaced;  // removals naming another line's index
    bool refuseLines = false;            // as a list that cannot take more
    int fullSaid = 0;
    std::vector<std::string> transcript;
};
int RoomWindow::failCreate = 0;

class TestConferences : public CConferenceManager {
public:
    std::vector<RoomWindow*> made;
    std::vector<std::string> invitationWindows;
    std::vector<std::string> messages;
    RoomWindow* Window(std::size_t i) const { return static_cast<RoomWindow*>(GetRoomEntry(i)->window); }

protected:
    IConferenceWindow* NewRoomWindow() override {
        made.push_back(new RoomWindow);
        return made.back();
    }
    void* OpenInvitationWindow(const std::string& full, const std::string& message, std::uint32_t inviterId,
                               const std::string& inviterName, std::uint32_t roomId) override {
        invitationWindows.push_back(full + "|" + message + "|" + std::to_string(inviterId) + "|" + inviterName + "|" +
                                    std::to_string(roomId));
        return reinterpret_cast<void*>(std::uintptr_t(invitationWindows.size()));
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::string OwnMemberName(std::uint32_t) override { return "tester"; }
    void RoomGeometry(int* step, int* x, int* y) override { *step = 20, *x = 0, *y = 50; }
};

class SavingWindow : public IMessageWindow {
public:
    void Close() override { g_log.push_back("conversation closed"); }
    void Activate() override {}
    void SetKeepOnTop(int) override {}
    int GetPosition(int* x, int* y) override {
        *x = 40, *y = 70;
        return 1;
    }
    void MoveTo(int, int) override {}
    void SetPromoClient(void*) override {}
    int Create(std::uint32_t, const std::string&, CImManager*, void*, void*) override { return 1; }
    void AddLine(const std::string& speaker, const std::string& text, int own) override {
        lines.push_back({speaker, text, own});
    }
    int GetRect(ImRect* rect) override {
        *rect = {40, 70, 340, 270};
        return 1;
    }
    void SaveLines(std::vector<ImSavedLine>* out) override { out->insert(out->end(), lines.begin(), lines.end()); }
    std::vector<ImSavedLine> lines;
};

class TestIm : public CImManager {
protected:
    IMessageWindow* NewMessageWindow(int) override { return new SavingWindow; }
    ISendDialog* NewSendDialog() override { return nullptr; }
    int RunAwayNotice(const std::string&, const std::string&, const std::string&, std::string*, int*) override {
        return 0;
    }
};

class ConferenceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordBoxes();
        g_log.clear();
        RoomWindow::failCreate = 0;
        folder = MakeTempFolder();
        list.reset(new TestList(folder));
        list->Init(&adapter, &hub, nullptr);
        list->GetSettings()->SetLastName("tester");
        list->GetSettings()->SetInviteNickName("Tess");
        list->GetSettings()->SetAwayEmail("t@x");
        list->GetClient().SetConferenceClient(rooms.GetDispatchTarget());
        hook.SetSink(list.get());
        adapter.ownId = 1000;
        adapter.channels[334] = 334;
        hub.Attach(&adapter, nullptr, &hook);
        im.SetConferenceManager(&rooms);
        hub.SetConnected(1);
        auto made = std::make_unique<CBuddyNode>("Friends", "friends", 1, 1);
        CBuddyNode* group = made.get();
        list->GetRoot()->Insert(std::move(made), nullptr);
        group->Insert(std::make_unique<CBuddyNode>("Amy A", "amy", 0, 0), nullptr);
        list->OnStatus(1, "amy", 21);
        adapter.GetDispatcher()->DispatchServiceData(327, 327, 'h', "", nullptr, 0, 0);
        rooms.SetAvailable(1);
    }
    void TearDown() override {
        rooms.CloseAllRooms();
        PwSetMessageBoxHook(nullptr);
    }
    void Event(int type, const std::string& body, std::uint32_t requestId = 0) {
        adapter.GetDispatcher()->DispatchServiceData(334, 334, std::uint16_t(type), "",
                                                     reinterpret_cast<const unsigned char*>(body.data()),
                                                     std::uint32_t(body.size()), requestId);
    }
    // The answer to a JOIN of that name and request id, which the program
    // is made to have asked (its request is not kept among Requests()).
    void Joined(std::uint32_t id, const std::string& name, std::uint32_t requestId = 1, const std::string& members = "",
                std::uint32_t count = 0) {
        Ask(name, requestId);
        Event(4, U32(0) + Room(id, name) + U32(count) + members, requestId);
    }
    void Ask(const std::string& name, std::uint32_t requestId) {
        std::size_t sent = adapter.services.size();
        rooms.JoinRoom(name, requestId);
        adapter.services.resize(sent);
    }
    // The 334 requests sent, as "type:body".
    std::vector<SentService> Requests() const {
        std::vector<SentService> out;
        for (const SentService& s : adapter.services)
            if (s.channel == 334) out.push_back(s);
        return out;
    }

    std::string folder;
    RecordingAdapter adapter;
    std::unique_ptr<TestList> list;
    CTextFilterHook hook;
    TestIm im;
    TestConferences rooms;
    CSessionHub hub{&im, &rooms};
};

TEST_F(ConferenceManagerTest, CreatedRoomInvitesItsCandidatesOnceJoined) {
    rooms.AddCandidate(21, "amy");
    EXPECT_EQ(rooms.AddCandidate(21, "Amy again", "amy"), 0);
    rooms.AddCandidate(22, "ben");
    rooms.CreateConference("123456\nTess's conference", "come along");
    EXPECT_EQ(rooms.GetCandidateCount(), 0u);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].type, 4);
    EXPECT_EQ(Requests()[0].body, U32(0) + Room(0, "\x1e" "1000123456\nTess's conference"));
    EXPECT_EQ(Requests()[0].reference, 1u);
    Event(4, U32(0) + Room(8, "\x1e" "1000123456\nTess's conference") + U32(0), 1);
    ASSERT_EQ(rooms.GetRoomCount(), 1u);
    RoomWindow* w = rooms.Window(0);
    EXPECT_EQ(w->name, "Tess's conference");
    EXPECT_EQ(w->lines, std::vector<std::string>{"Tess"});
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[1].type, 3);
    EXPECT_EQ(Requests()[1].body, U32(8) + Str("come along") + U32(2) + U32(21) + U32(22));
    // Each invitee gets the notice record.
    ASSERT_EQ(adapter.data.size(), 2u);
    EXPECT_EQ(adapter.data[0].body, std::string("\xFE\x20", 2));
    EXPECT_EQ(adapter.data[1].target, 22u);
    EXPECT_EQ(rooms.GetPendingJoinCount(), 0u);

    // Amy enters under her people-list name; her lines show under it; the
    // user's own echo is not shown twice.
    Event(6, U32(8) + Member(21, "amy"));
    EXPECT_EQ(w->lines, (std::vector<std::string>{"Tess", "Amy A"}));
    Event(8, U32(8) + U32(21) + Str("hello all") + U32(0));
    Event(8, U32(8) + U32(1000) + Str("echo") + U32(0));
    rooms.SendText("hi amy", 8);
    EXPECT_EQ(w->transcript, (std::vector<std::string>{"Amy A: hello all", "Tess (own): hi amy"}));
    EXPECT_EQ(Requests().back().body, U32(8) + Str("hi amy") + U32(0));
    Event(7, U32(8) + U32(21));
    EXPECT_EQ(w->lines, std::vector<std::string>{"Tess"});
    // A line from someone the room does not list, amy gone or a member it
    // never had, nor from one without any name, is not shown: the program
    // would seem to say it.
    Event(6, U32(8) + Member(23, ""));
    Event(8, U32(8) + U32(21) + Str("still here") + U32(0));
    Event(8, U32(8) + U32(77) + Str("who am i") + U32(0));
    Event(8, U32(8) + U32(23) + Str("nameless") + U32(0));
    EXPECT_EQ(w->transcript, (std::vector<std::string>{"Amy A: hello all", "Tess (own): hi amy"}));
    Event(7, U32(8) + U32(23));

    // A second Joined for the same name reuses the window with its new id.
    Joined(9, "\x1e" "1000123456\nTess's conference");
    EXPECT_EQ(rooms.GetRoomCount(), 1u);
    EXPECT_EQ(w->roomId, 9u);
    EXPECT_EQ(rooms.FindRoomIdByName("\x1e" "1000123456\nTess's conference"), 9u);
}

TEST_F(ConferenceManagerTest, CandidatesGoOnlyIntoTheRoomTheirJoinMade) {
    rooms.AddCandidate(21, "amy");
    rooms.CreateConference("123456\nmine", "come along");
    const std::string mine = "\x1e" "1000123456\nmine";
    // Another room joined (an invitation) is answered first: it gets no
    // invitation and no notices.
    Joined(50, "\x1e" "22654321\nben's");
    ASSERT_EQ(rooms.GetRoomCount(), 1u);
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_EQ(adapter.data.size(), 0u);
    // A Joined for the user's room under another request id answers no JOIN
    // of ours; the real answer invites amy with the text.
    Event(4, U32(0) + Room(8, mine) + U32(0), 22);
    EXPECT_EQ(rooms.GetRoomCount(), 1u);
    Event(4, U32(0) + Room(8, mine) + U32(0), 1);
    ASSERT_EQ(rooms.GetRoomCount(), 2u);
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[1].body, U32(8) + Str("come along") + U32(1) + U32(21));
    ASSERT_EQ(adapter.data.size(), 1u);
    // Joined again (a second answer, or the service's own): nothing more.
    Event(4, U32(0) + Room(8, mine) + U32(0), 1);
    EXPECT_EQ(Requests().size(), 2u);

    // A room with no one picked sends nothing, and its text stays with it.
    rooms.CreateConference("111111\nalone", "only mine");
    Event(4, U32(0) + Room(9, "\x1e" "1000111111\nalone") + U32(0), 1);
    rooms.AddCandidate(22, "ben");
    Joined(10, "r\nlater");
    EXPECT_EQ(Requests().size(), 3u);
    EXPECT_EQ(rooms.GetCandidateCount(), 1u);
}

// The people picked are invited where they are when the Joined answer
// comes: amy, who left meanwhile, is not, and neither is bob, given her id;
// back under a new id, she is invited there.
TEST_F(ConferenceManagerTest, CandidatesAreInvitedWhereTheyAreWhenTheRoomIsMade) {
    for (int back = 0; back < 2; ++back) {
        SCOPED_TRACE(back);
        adapter.services.clear();
        adapter.data.clear();
        list->OnStatus(1, "amy", 21);
        rooms.AddCandidate(21, "amy");
        const std::string name = std::to_string(123450 + back) + "\nTess's conference";
        rooms.CreateConference(name, "come along");
        list->OnStatus(0, "amy", 0);
        if (back) list->OnStatus(1, "amy", 31);
        Event(4, U32(0) + Room(8 + back, "\x1e" "1000" + name) + U32(0), 1);
        ASSERT_EQ(rooms.GetRoomCount(), std::size_t(1 + back));
        if (!back) {
            EXPECT_EQ(Requests().size(), 1u) << "an invitation went for amy";
            EXPECT_TRUE(adapter.data.empty()) << "a notice went to " << adapter.data.back().target;
            continue;
        }
        ASSERT_EQ(Requests().size(), 2u);
        EXPECT_EQ(Requests()[1].body, U32(9) + Str("come along") + U32(1) + U32(31));
        ASSERT_EQ(adapter.data.size(), 1u);
        EXPECT_EQ(adapter.data[0].target, 31u);
    }
}

TEST_F(ConferenceManagerTest, JoinedThatNoJoinAskedOpensNothing) {
    for (std::uint32_t n = 0; n < 200; ++n) {
        Event(4, U32(0) + Room(9000 + n, "r\npushed " + std::to_string(n)) + U32(1) + Member(21, "amy"), n % 3);
        Event(5, Room(0, "r\npushed") + "\x05", 1);
    }
    EXPECT_EQ(rooms.GetRoomCount(), 0u);
    EXPECT_TRUE(rooms.messages.empty());
    EXPECT_TRUE(Requests().empty());
    // The service returns: no JOIN for rooms never asked for.
    rooms.SetAvailable(0);
    rooms.SetAvailable(1);
    EXPECT_TRUE(Requests().empty());
    // JOINs the server never answers are kept within the bound.
    for (int n = 0; n < 100; ++n) rooms.JoinRoom("r\nunanswered " + std::to_string(n), 1);
    EXPECT_EQ(rooms.GetPendingJoinCount(), CConferenceManager::kMaxPendingJoins);
}

TEST_F(ConferenceManagerTest, ParticipantSharingALineKeepsItWhenTheOtherLeaves) {
    Joined(8, "r\nroom");
    RoomWindow* w = rooms.Window(0);
    // Two unlisted members whose names differ only in case share one line.
    Event(6, U32(8) + Member(31, "Zed"));
    Event(6, U32(8) + Member(32, "zed"));
    Event(6, U32(8) + Member(32, "zed"));
    Event(6, U32(8) + Member(33, "kim"));
    EXPECT_EQ(w->lines, (std::vector<std::string>{"Tess", "Zed", "kim"}));
    EXPECT_EQ(w->GetParticipantCount(), 4);
    Event(7, U32(8) + U32(31));
    EXPECT_EQ(w->lines, (std::vector<std::string>{"Tess", "Zed", "kim"}));
    Event(7, U32(8) + U32(32));
    EXPECT_EQ(w->lines, (std::vector<std::string>{"Tess", "kim"}));
    Event(7, U32(8) + U32(99));  // never entered
    Event(7, U32(77) + U32(33));  // another room
    EXPECT_EQ(w->lines, (std::vector<std::string>{"Tess", "kim"}));
    // Names apart by an accented letter's case are two people to the
    // server, so two lines; each goes with its own member.
    Event(6, U32(8) + Member(34, "\xC9va"));
    Event(6, U32(8) + Member(35, "\xE9va"));
    EXPECT_EQ(w->lines, (std::vector<std::string>{"Tess", "kim", "\xC9va", "\xE9va"}));
    Event(7, U32(8) + U32(34));
    EXPECT_EQ(w->lines, (std::vector<std::string>{"Tess", "kim", "\xE9va"}));
}

TEST_F(ConferenceManagerTest, InvitationsOpenOneWindowAndAnswerWhileAway) {
    std::string invited = Room(50, "\x1e" "21123456\nAmy's") + Member(21, "amy") + Str("join us") +
                          Str("\x1e" "21123456\nAmy's");
    Event(3, invited);
    ASSERT_EQ(rooms.invitationWindows.size(), 1u);
    EXPECT_EQ(rooms.invitationWindows[0], "\x1e" "21123456\nAmy's|join us|21|amy|50");
    EXPECT_EQ(rooms.GetInvitationCount(), 1u);
    // Pending: the same room opens nothing more, even from another member.
    Event(3, Room(50, "x") + Member(22, "ben") + Str("again") + Str("\x1e" "21123456\nAmy's"));
    EXPECT_EQ(rooms.invitationWindows.size(), 1u);
    EXPECT_EQ(adapter.data.size(), 0u);
    // Away: still no window, but the away answer goes to the inviter.
    list->GetSettings()->SetInvisible(1);
    Event(3, invited);
    EXPECT_EQ(rooms.invitationWindows.size(), 1u);
    ASSERT_EQ(adapter.data.size(), 1u);
    EXPECT_EQ(adapter.data[0].target, 21u);
    EXPECT_EQ(adapter.data[0].text, "I'm temporarily away from my computer");
    EXPECT_EQ(adapter.data[0].body, ImAwayBody("I'm temporarily away from my computer", "t@x"));
    list->GetSettings()->SetInvisible(0);
    // The user's own invitation opens nothing; an open room neither.
    Event(3, Room(51, "r") + Member(1000, "tester") + Str("m") + Str("r\nmine"));
    Joined(52, "r\nopen");
    Event(3, Room(52, "r") + Member(21, "amy") + Str("m") + Str("r\nopen"));
    EXPECT_EQ(rooms.invitationWindows.size(), 1u);
    // Join removes only that room's invitation and joins by full name.
    Event(3, Room(53, "r") + Member(21, "amy") + Str("m") + Str("r\nthird"));
    EXPECT_EQ(rooms.GetInvitationCount(), 2u);
    std::size_t sent = Requests().size();
    EXPECT_EQ(rooms.JoinInvitation("\x1e" "21123456\nAmy's", 21, "amy", 50), 1);
    EXPECT_EQ(rooms.GetInvitationCount(), 1u);
    EXPECT_GE(rooms.FindInvitation(53), 0);
    EXPECT_LT(rooms.FindInvitation(50), 0);
    EXPECT_EQ(Requests()[sent].body, U32(0) + Room(0, "\x1e" "21123456\nAmy's"));
    EXPECT_EQ(Requests()[sent].reference, 1u);
}

// An away answer that cannot go (the tracker is not connected, or the
// sending fails) takes nothing from the inviter's allowance: his next
// invitation is answered.
TEST_F(ConferenceManagerTest, AnAwayAnswerThatCannotGoIsNotCounted) {
    list->GetSettings()->SetInvisible(1);
    hub.SetConnected(0);
    Event(3, Room(60, "r") + Member(21, "amy") + Str("m") + Str("r\none"));
    EXPECT_EQ(adapter.data.size(), 0u);
    hub.SetConnected(1);
    adapter.sendResult = 1;
    Event(3, Room(61, "r") + Member(21, "amy") + Str("m") + Str("r\ntwo"));
    ASSERT_EQ(adapter.data.size(), 1u);  // tried, and failed
    adapter.sendResult = 0;
    Event(3, Room(62, "r") + Member(21, "amy") + Str("m") + Str("r\nthree"));
    ASSERT_EQ(adapter.data.size(), 2u);
    EXPECT_EQ(adapter.data[1].target, 21u);
    EXPECT_EQ(adapter.data[1].body, ImAwayBody("I'm temporarily away from my computer", "t@x"));
    // That one went: the next within the minute is withheld.
    Event(3, Room(63, "r") + Member(21, "amy") + Str("m") + Str("r\nfour"));
    EXPECT_EQ(adapter.data.size(), 2u);
}

TEST_F(ConferenceManagerTest, InvitationByMessageOpensOneWindowPerMemberAndRoom) {
    rooms.ShowInvitation("r\nchat", "come", 21, "amy", 0);
    rooms.ShowInvitation("r\nchat", "come", 21, "amy", 0);
    rooms.ShowInvitation("r\nother", "come", 21, "amy", 0);
    EXPECT_EQ(rooms.invitationWindows.size(), 2u);
    rooms.InvitationClosed(21, "r\nchat");
    rooms.ShowInvitation("r\nchat", "come", 21, "amy", 0);
    EXPECT_EQ(rooms.invitationWindows.size(), 3u);
}

// A flood of invitations into new rooms: one member opens at most four
// windows, all members together sixteen; the rest open nothing and wait
// for no answer. A closed window makes room for the next.
TEST_F(ConferenceManagerTest, InvitationWindowsAreBounded) {
    for (std::uint32_t room = 100; room < 200; ++room)
        Event(3, Room(room, "r") + Member(21, "amy") + Str("m") + Str("r\namy" + std::to_string(room)));
    EXPECT_EQ(rooms.invitationWindows.size(), CConferenceManager::kMaxInvitationsPerInviter);
    EXPECT_EQ(rooms.GetInvitationCount(), CConferenceManager::kMaxInvitationsPerInviter);
    for (std::uint32_t member = 30; member < 60; ++member)
        Event(3, Room(member + 1000, "r") + Member(member, "m" + std::to_string(member)) + Str("m") +
                     Str("r\nm" + std::to_string(member)));
    EXPECT_EQ(rooms.invitationWindows.size(), CConferenceManager::kMaxOpenInvitations);
    EXPECT_EQ(rooms.GetInvitationCount(), CConferenceManager::kMaxOpenInvitations);
    rooms.InvitationClosed(21, "r\namy100");
    Event(3, Room(300, "r") + Member(60, "late") + Str("m") + Str("r\nlate"));
    EXPECT_EQ(rooms.invitationWindows.size(), CConferenceManager::kMaxOpenInvitations + 1);
}

TEST_F(ConferenceManagerTest, ConversationWithTheInviterMovesIntoTheRoom) {
    im.OpenMessageWindow(21, "Amy A", 1, "amy");
    ASSERT_EQ(im.GetWindowCount(), 1u);
    SavingWindow* conversation = static_cast<SavingWindow*>(im.GetWindowEntry(0)->window);
    conversation->lines = {{"Amy A", "shall we", 0}, {"Tess", "yes", 0xC60000}};
    EXPECT_EQ(rooms.JoinInvitation("r\nAmy's room", 21, "amy", 0), 1);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].reference, 2u);
    Joined(8, "r\nAmy's room", 2);
    EXPECT_EQ(im.GetWindowCount(), 0u);
    ASSERT_EQ(rooms.GetRoomCount(), 1u);
    RoomWindow* w = rooms.Window(0);
    EXPECT_EQ(w->transcript,
              (std::vector<std::string>{"Amy A (replayed 0): shall we", "Tess (replayed 12976128): yes",
                                        ": amy initiated a conference"}));
    // The room takes the conversation's place, 100 pixels wider.
    EXPECT_EQ(w->rect.left, 40);
    EXPECT_EQ(w->rect.top, 70);
    EXPECT_EQ(w->rect.right - w->rect.left, 400);
    // Without a conversation the join is a plain one with request id 1.
    rooms.JoinInvitation("r\nelse", 22, "ben", 0);
    EXPECT_EQ(Requests().back().reference, 1u);
}

// Offers that arrive while the user's own join waits: the answer of ben,
// whom the user invited from another conversation, and an invitation from
// karl99, with whom a third is open. Each room shows the lines of the
// conversation it was joined from, under its own starter, at that
// conversation's place (the last offer's lines were replayed into every
// room, and the joined conversation's were lost).
TEST_F(ConferenceManagerTest, EachRoomShowsTheConversationItWasJoinedFrom) {
    auto open = [this](std::uint32_t id, const std::string& name, std::vector<ImSavedLine> lines) {
        im.OpenMessageWindow(id, name, 1, name);
        SavingWindow* window = static_cast<SavingWindow*>(im.GetWindowEntry(im.GetWindowCount() - 1)->window);
        window->lines = std::move(lines);
    };
    auto body = [](int kind, const std::string& room) {
        return std::string{'\xFE', char(kind), char(room.size() >> 8), char(room.size())} + room;
    };
    auto message = [this](std::uint32_t id, const std::string& name, const std::string& text, const std::string& b) {
        adapter.OnMessage(id, name.c_str(), 0x100, 1000, 5, text.c_str(),
                          reinterpret_cast<const unsigned char*>(b.data()), std::uint32_t(b.size()));
    };
    open(21, "amy", {{"amy", "shall we", 0}});
    open(23, "karl99", {{"karl99", "just between us", 0}});
    open(24, "ben", {{"ben", "ready", 0}});
    // The user joins amy's room from her invitation; ben, invited from
    // his conversation, answers, and karl99 invites the user while both
    // joins wait.
    ASSERT_EQ(rooms.JoinInvitation("r\nAmy's room", 21, "amy", 0), 1);
    ASSERT_EQ(im.InviteToConference(im.MemberOf(24, "ben"), "r\nBen's room"), 0);
    message(24, "ben", "", body(0x1F, "r\nBen's room"));
    message(23, "karl99", "come", body(0x1E, "r\nKarl's room"));
    EXPECT_EQ(rooms.invitationWindows.size(), 1u);
    // Each carried join has a number of its own (1 is the user's rooms').
    Joined(8, "r\nAmy's room", 2);
    Joined(9, "r\nBen's room", 3);
    ASSERT_EQ(rooms.GetRoomCount(), 2u);
    EXPECT_EQ(rooms.Window(0)->transcript,
              (std::vector<std::string>{"amy (replayed 0): shall we", ": amy initiated a conference"}));
    EXPECT_EQ(rooms.Window(1)->transcript,
              (std::vector<std::string>{"ben (replayed 0): ready", ": tester initiated a conference"}));
    // karl99's conversation is still his own, open and whole.
    ASSERT_EQ(im.GetWindowCount(), 1u);
    EXPECT_EQ(im.GetWindowEntry(0)->memberId, 23u);
    EXPECT_EQ(im.GetCarriedCount(), 0u);

    // A refused join keeps nothing; the conversation it came from stays.
    open(21, "amy", {{"amy", "again", 0}});
    ASSERT_EQ(rooms.JoinInvitation("r\nFull room", 21, "amy", 0), 1);
    EXPECT_EQ(im.GetCarriedCount(), 1u);
    Event(5, Room(0, "r\nFull room") + "\x05", 4);
    EXPECT_EQ(im.GetCarriedCount(), 0u);
    EXPECT_EQ(im.GetWindowCount(), 2u);
}

TEST_F(ConferenceManagerTest, CascadeTakesTheFirstFreeOffsetThenTheStart) {
    // Step 20: offsets every 25 pixels from (0, 50).
    for (int k = 0; k < 5; ++k) Joined(10 + k, "r\nroom" + std::to_string(k));
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(rooms.Window(std::size_t(k))->rect.left, 25 * k);
        EXPECT_EQ(rooms.Window(std::size_t(k))->rect.top, 50 + 25 * k);
    }
    Joined(15, "r\nfifth");
    EXPECT_EQ(rooms.Window(5)->rect.left, 125);
    Joined(16, "r\nsixth");
    EXPECT_EQ(rooms.Window(6)->rect.left, 0);
    EXPECT_EQ(rooms.Window(6)->rect.top, 50);
}

TEST_F(ConferenceManagerTest, RoomsAreJoinedAgainWhenTheServiceReturns) {
    // A conversation with the member whose id is the user's own stays open
    // through the rejoins.
    im.OpenMessageWindow(1000, "Namesake", 1, "namesake");
    Joined(8, "r\none");
    Joined(9, "r\ntwo");
    Event(6, U32(8) + Member(21, "amy"));
    rooms.SetAvailable(0);
    std::size_t sent = Requests().size();
    rooms.SendText("lost", 8);
    EXPECT_EQ(rooms.messages, std::vector<std::string>{
                                  "Conference service is temporarily unavailable. Please try again in 2 minutes."});
    EXPECT_EQ(Requests().size(), sent);
    rooms.SetAvailable(1);
    ASSERT_EQ(Requests().size(), sent + 2);
    EXPECT_EQ(Requests()[sent].body, U32(0) + Room(0, "r\none"));
    EXPECT_EQ(Requests()[sent].reference, 1u);
    EXPECT_EQ(Requests()[sent + 1].body, U32(0) + Room(0, "r\ntwo"));
    EXPECT_EQ(Requests()[sent + 1].reference, 1u);
    Joined(8, "r\none");
    Joined(9, "r\ntwo");

    // A lost connection: rooms are left and kept with id 0 until joined
    // again by name.
    sent = Requests().size();
    rooms.MarkAllRoomsLeft();
    EXPECT_EQ(Requests().size(), sent + 2);
    EXPECT_EQ(Requests()[sent].type, 7);
    EXPECT_EQ(rooms.Window(0)->roomId, 0u);
    EXPECT_TRUE(rooms.Window(0)->lines.empty());
    EXPECT_EQ(rooms.GetJoinedOwnId(), 0u);
    rooms.OnServiceAvailable();
    EXPECT_EQ(Requests().back().reference, 1u);
    Joined(18, "r\none");
    EXPECT_EQ(rooms.GetRoomCount(), 2u);
    EXPECT_EQ(im.GetWindowCount(), 1u);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "conversation closed"), 0);
    EXPECT_EQ(rooms.Window(0)->roomId, 18u);
    EXPECT_EQ(rooms.Window(0)->lines, std::vector<std::string>{"Tess"});
}

TEST_F(ConferenceManagerTest, DeniedJoinsAndFailedWindows) {
    for (int n = 0; n < 3; ++n) Ask("r", 1);
    Event(5, Room(0, "r") + "\x00", 1);
    Ask("r", 1);
    Event(5, Room(0, "r") + "\x09", 1);
    EXPECT_TRUE(rooms.messages.empty());
    Ask("r", 1);
    Event(5, Room(0, "r") + "\x05", 1);
    EXPECT_EQ(rooms.messages, std::vector<std::string>{"Join Denied"});
    Event(9, U32(8) + "\x01");
    EXPECT_EQ(rooms.messages.back(), "OnSendDenied");
    RoomWindow::failCreate = 1;
    Joined(8, "r\nfails");
    EXPECT_EQ(rooms.GetRoomCount(), 0u);
    EXPECT_EQ(rooms.messages.back(), "Can not create Instant Message");
}

TEST_F(ConferenceManagerTest, DisplayNames) {
    EXPECT_EQ(CConferenceManager::DisplayRoomName("\x1e" "42123456\nAnn's conference"), "Ann's conference");
    EXPECT_EQ(CConferenceManager::DisplayRoomName("abcdefghijkl"), "kl");
    EXPECT_EQ(CConferenceManager::DisplayRoomName("short"), "");
    EXPECT_EQ(CConferenceManager::DisplayRoomName("abcdefghij"), "");
    EXPECT_EQ(CConferenceManager::DisplayRoomName("x\n"), "");
}

TEST_F(ConferenceManagerTest, ClosingARoomLeavesItAndAnotherMemberClosesAll) {
    Joined(8, "r\none");
    Joined(9, "r\ntwo");
    Event(3, Room(50, "r\nin") + Member(21, "amy") + Str("come") + Str("r\nin"));
    EXPECT_EQ(rooms.GetInvitationCount(), 1u);
    // Its window closed another way (the program ending it, the user
    // closing it): the room id waits no more, and a later invitation that
    // reuses it is shown.
    rooms.InvitationClosed(21, "r\nin");
    EXPECT_EQ(rooms.GetInvitationCount(), 0u);
    Event(3, Room(50, "r\nlater") + Member(22, "ben") + Str("come") + Str("r\nlater"));
    EXPECT_EQ(rooms.invitationWindows.size(), 2u);
    rooms.AddCandidate(21, "amy");
    rooms.CreateConference("123456\nmine", "");
    rooms.LeaveRoomOfWindow(rooms.Window(0), 0);
    EXPECT_EQ(Requests().back().type, 7);
    EXPECT_EQ(Requests().back().body, U32(8));
    EXPECT_EQ(rooms.GetRoomCount(), 1u);
    adapter.ownText = "somebody else";
    hub.SetConnected(1);
    EXPECT_EQ(rooms.GetRoomCount(), 0u);
    // The previous member's invitation, JOIN and picked people go too: his
    // room's answer now opens nothing and invites nobody.
    EXPECT_EQ(rooms.GetInvitationCount(), 0u);
    EXPECT_EQ(rooms.GetCandidateCount(), 0u);
    std::size_t sent = Requests().size();
    Event(4, U32(0) + Room(10, "\x1e" "1000123456\nmine") + U32(0), 1);
    EXPECT_EQ(rooms.GetRoomCount(), 0u);
    EXPECT_EQ(Requests().size(), sent);
}

}  // namespace

namespace {

// The table the message windows and the manager share: one record per
// member, lookups by id, nickname and member name, and a line per text.
TEST(ParticipantTableTest, OneRecordPerMemberAndTheLookups) {
    RoomWindow room;
    EXPECT_EQ(room.AddParticipant({CMemberRef(5, 0, "amy"), "Amy A"}), 1);
    EXPECT_EQ(room.AddParticipant({CMemberRef(5, 0, "amy"), "again"}), 0);
    EXPECT_EQ(room.AddParticipant({CMemberRef(6, 0, "kim"), ""}), 1);
    EXPECT_EQ(room.lines, (std::vector<std::string>{"Amy A", "kim"}));
    EXPECT_EQ(room.GetParticipantCount(), 2);
    EXPECT_EQ(room.GetParticipant(2), nullptr);
    EXPECT_EQ(room.GetParticipant(-1), nullptr);
    EXPECT_EQ(room.GetParticipantName(5), "amy");
    EXPECT_EQ(room.GetParticipantName(7), "NoName");
    EXPECT_EQ(room.IdByNick("Amy A"), 5u);
    EXPECT_EQ(room.IdByNick("kim"), 0u);  // kim has no nickname
    EXPECT_EQ(room.IdByName("kim"), 6u);
    EXPECT_EQ(room.IdByName("KIM"), 0u);
    ASSERT_NE(room.FindParticipantByLine("KIM"), nullptr);
    EXPECT_EQ(room.FindParticipantByLine("KIM")->member.GetId(), 6u);
    room.ClearParticipants();
    EXPECT_EQ(room.GetParticipantCount(), 0);
    EXPECT_TRUE(room.lines.empty());
}

// However many the service says have entered, a room lists its bound:
// the first one turned away is said once, the room goes on (a leave makes
// room for the next), and a room left and joined again says it again. A
// line the list could not take is forgotten by the table, so every later
// line still goes at the index the table names.
TEST(ParticipantTableTest, ARoomListsUpToItsBoundAndSaysOnceThatItIsFull) {
    RoomWindow room;
    const int bound = CParticipantTable::MaxParticipants;
    for (int i = 0; i < bound + 5000; ++i)
        EXPECT_EQ(room.AddParticipant({CMemberRef(std::uint32_t(i + 1), 0, "m" + std::to_string(i)), ""}),
                  i < bound ? 1 : 0);
    EXPECT_EQ(room.GetParticipantCount(), bound);
    EXPECT_EQ(room.lines.size(), std::size_t(bound));
    EXPECT_EQ(room.fullSaid, 1);
    room.RemoveParticipant(7);
    EXPECT_EQ(room.AddParticipant({CMemberRef(900000, 0, "late"), ""}), 1);
    EXPECT_EQ(room.lines.back(), "late");
    EXPECT_EQ(room.AddParticipant({CMemberRef(900001, 0, "later"), ""}), 0);
    EXPECT_EQ(room.fullSaid, 1);
    room.ClearParticipants();
    for (int i = 0; i <= bound; ++i) room.AddParticipant({CMemberRef(std::uint32_t(i + 1), 0, "m"), ""});
    EXPECT_EQ(room.fullSaid, 2);

    RoomWindow refusing;
    refusing.AddParticipant({CMemberRef(1, 0, "amy"), ""});
    refusing.refuseLines = true;
    refusing.AddParticipant({CMemberRef(2, 0, "ben"), ""});
    refusing.refuseLines = false;
    refusing.AddParticipant({CMemberRef(3, 0, "cat"), ""});
    refusing.AddParticipant({CMemberRef(4, 0, "dee"), ""});
    refusing.RemoveParticipant(2);
    refusing.RemoveParticipant(4);
    EXPECT_EQ(refusing.lines, (std::vector<std::string>{"amy", "cat"}));
    EXPECT_TRUE(refusing.misplaced.empty()) << refusing.misplaced.front();
}

// The table against a plain list of the same people walked in order (what
// the table once was) and lines searched by text (what the room window's
// list once did), over joins and leaves of members whose names and
// nicknames differ only in letter case, many sharing one line, or of many
// names and none: every look-up, the order and the shown lines agree after
// each step, and every line goes at the index the table names.
TEST(ParticipantTableTest, AgreesWithAWalkedListOverManyLikeNamedMembers) {
    struct Walked {
        std::vector<CParticipant> people;
        int Find(std::uint32_t id) const {
            for (std::size_t i = 0; i < people.size(); ++i)
                if (people[i].member.GetId() == id) return int(i);
            return -1;
        }
        const CParticipant* ByLine(const std::string& text) const {
            for (const CParticipant& p : people)
                if (strcasecmp(p.LineText().c_str(), text.c_str()) == 0) return &p;
            return nullptr;
        }
    };
    // "abcdef" in every mix of letter case (one line for all of them), or
    // one of 150 names, its first letter in either case, or none: lines
    // come and go at every index, past the 64 where they close up.
    for (int shape = 0; shape < 2; ++shape) {
    Walked walked;
    RoomWindow room;
    std::vector<std::string> shown;
    std::mt19937 random(63);
    auto alike = [&](unsigned bits) {
        std::string name;
        if (shape == 1) {
            unsigned n = bits % 151;
            if (n == 150) return name;
            name = std::string(1, char(((bits >> 8) & 1 ? 'A' : 'a') + n % 26)) + std::to_string(n);
            return name;
        }
        for (int i = 0; i < 6; ++i) name += ((bits >> i) & 1) ? 'A' + i : 'a' + i;
        return name;
    };
    const int steps = shape == 0 ? 3000 : 20000;
    const unsigned ids = shape == 0 ? 300 : 400;
    for (int step = 0; step < steps; ++step) {
        std::uint32_t id = std::uint32_t(random() % ids + 1);
        // The second shape's room fills and empties by turns.
        const bool joins = shape == 1 && step % 5000 >= 2500 ? random() % 3 == 0 : random() % 3 != 0;
        if (joins) {
            CParticipant p{CMemberRef(id, 0, alike(unsigned(random() % (shape ? 0x200 : 8)))),
                           random() % 2 ? alike(unsigned(random() % (shape ? 0x200 : 64))) : ""};
            int taken = walked.Find(id) < 0 ? 1 : 0;
            if (taken) {
                walked.people.push_back(p);
                if (!p.LineText().empty() && !std::any_of(shown.begin(), shown.end(), [&](const std::string& line) {
                        return strcasecmp(line.c_str(), p.LineText().c_str()) == 0;
                    }))
                    shown.push_back(p.LineText());
            }
            ASSERT_EQ(room.AddParticipant(p), taken);
        } else {
            int i = walked.Find(id);
            if (i >= 0) {
                std::string text = walked.people[std::size_t(i)].LineText();
                walked.people.erase(walked.people.begin() + i);
                if (!walked.ByLine(text))
                    for (std::size_t l = 0; l < shown.size(); ++l)
                        if (strcasecmp(shown[l].c_str(), text.c_str()) == 0) {
                            shown.erase(shown.begin() + std::ptrdiff_t(l));
                            break;
                        }
            }
            room.RemoveParticipant(id);
        }
        ASSERT_EQ(room.GetParticipantCount(), int(walked.people.size()));
        ASSERT_EQ(room.lines, shown) << shape << " " << step;
        ASSERT_TRUE(room.misplaced.empty()) << room.misplaced.front();
        std::uint32_t probe = std::uint32_t(random() % 300 + 1);
        int at = walked.Find(probe);
        ASSERT_EQ(room.FindParticipant(probe), at);
        ASSERT_EQ(room.GetParticipantName(probe), at >= 0 ? walked.people[std::size_t(at)].member.GetName() : "NoName");
        std::string text = alike(unsigned(random() % 64));
        const CParticipant* line = walked.ByLine(text);
        ASSERT_EQ(room.FindParticipantByLine(text) ? room.FindParticipantByLine(text)->member.GetId() : 0u,
                  line ? line->member.GetId() : 0u);
        std::uint32_t byNick = 0, byName = 0;
        for (const CParticipant& p : walked.people) {
            if (!byNick && p.nickname == text) byNick = p.member.GetId();
            if (!byName && p.member.GetName() == text) byName = p.member.GetId();
        }
        ASSERT_EQ(room.IdByNick(text), byNick);
        ASSERT_EQ(room.IdByName(text), byName);
        if (!walked.people.empty()) {
            std::size_t k = std::size_t(random()) % walked.people.size();
            ASSERT_EQ(room.GetParticipant(int(k))->member.GetId(), walked.people[k].member.GetId());
        }
    }
    }
}

}  // namespace
