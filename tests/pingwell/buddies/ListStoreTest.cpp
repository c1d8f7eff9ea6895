// The server's copy of the list file: change notices, uploads on request
// and downloads that replace the file and the list, over real files.
#include <gtest/gtest.h>

#include "BuddyNode.h"
#include "BuddyTestSupport.h"
#include "ListStoreClient.h"
#include "ListStoreTimer.h"
#include "SignOnFrame.h"
#include "SignOnSession.h"

namespace {

const char kOldMates[] = "0\n[List]\nG Old;Mates C\nB Ann;Lee annlee\n";

// The main frame's side of a sign-on, as the program has it: the list is
// saved before and, for another member, read again after.
class ListFrame : public ISignOnFrame {
public:
    explicit ListFrame(CBuddyList* list) : list_(list) {}
    int SignOn(const std::string&, const std::string&, int, int) override { return 1; }
    int SignOnStored(int) override { return 1; }
    void SaveList() override { list_->Save(1, 0); }
    void LoadList() override { list_->Load(1, 0); }
    void OnListLoaded() override { list_->KeepListForSignedOn(); }
    void NotifyListChanged() override { list_->GetStore().NotifyChanged(); }
    void ShowStatus() override {}
    void SetStatusText(const std::string&) override {}
    void SetSignOnCommandsAllowed(int) override {}
    unsigned SetTimer(unsigned id, unsigned) override { return id; }
    void KillTimer(unsigned) override {}
    int ShowServerInaccessible(int) override { return PwIdOk; }
    void ShowSignInDialog(const std::string&, const std::string&, int) override {}

private:
    CBuddyList* list_;
};

class ListStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordBoxes();
        folder = MakeTempFolder();
        list.reset(new TestList(folder));
        adapter.channels[335] = 35;
        list->Init(&adapter, nullptr, nullptr);
        list->GetSettings()->SetLastName("tester");
        path = folder + "/tester.dat";
        WriteBytes(path, kOldMates);
        ASSERT_EQ(0, list->Load(1, 0));
        list->SetSignedOn(1);
    }
    void TearDown() override { PwSetMessageBoxHook(nullptr); }
    void Hello() { adapter.GetDispatcher()->DispatchServiceData(327, 327, 'h', "", nullptr, 0, 0); }
    void OpenStore() { adapter.GetDispatcher()->OnServiceOpened(35, 335); }
    void Store(std::uint16_t type, const std::string& text, std::uint32_t extra) {
        adapter.GetDispatcher()->DispatchServiceData(35, 335, type, text, nullptr, 0, extra);
    }
    std::vector<SentService> StoreMessages() const {
        std::vector<SentService> sent;
        for (const SentService& s : adapter.services)
            if (s.channel == 35) sent.push_back(s);
        return sent;
    }
    std::string folder, path;
    RecordingAdapter adapter;
    std::unique_ptr<TestList> list;
};

TEST_F(ListStoreTest, EditWhileSignedOffIsAnnouncedWhenTheStoreOpens) {
    list->GetSettings()->SetListChanged(0);
    CBuddyNode* group = list->GetRoot()->ChildAt(0);
    ASSERT_EQ(1, list->AddPerson(std::make_unique<CBuddyNode>("Bo", "bo", 0, 0), group, nullptr));
    EXPECT_EQ(1, list->GetSettings()->GetListChanged());
    EXPECT_TRUE(StoreMessages().empty());
    Hello();
    OpenStore();
    auto sent = StoreMessages();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(1, sent[0].type);
    EXPECT_EQ("", sent[0].text);
    EXPECT_EQ(0, list->GetSettings()->GetListChanged());
}

TEST_F(ListStoreTest, RefusedNoticeKeepsTheFlag) {
    Hello();
    OpenStore();
    adapter.services.clear();
    adapter.sendResult = 7;
    EXPECT_EQ(7, list->GetStore().NotifyChanged());
    EXPECT_EQ(1, list->GetSettings()->GetListChanged());
    adapter.sendResult = 0;
    EXPECT_EQ(0, list->GetStore().NotifyChanged());
    EXPECT_EQ(0, list->GetSettings()->GetListChanged());
}

TEST_F(ListStoreTest, AskIsAnsweredWithTheFileAndTheExtraValue) {
    Hello();
    OpenStore();
    adapter.services.clear();
    WriteBytes(path, "0\r\n[List]\r\nG Old;Mates C\r\nB Ann;Lee annlee");
    Store(3, "ignored", 7);
    auto sent = StoreMessages();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(2, sent[0].type);
    EXPECT_EQ(7u, sent[0].reference);
    EXPECT_EQ(kOldMates, sent[0].text);
    adapter.services.clear();
    Store(5, "x", 1);  // unknown types are ignored
    EXPECT_TRUE(adapter.services.empty());
}

// A server asking for the list again and again gets it at a pace: the
// first ask at once, the asks after it within the pace as one answer when
// the pace ends, carrying the list as it is then and the latest extra.
TEST_F(ListStoreTest, RepeatedAsksAreAnsweredAtAPace) {
    ListStoreHoldTimers(true);
    Hello();
    OpenStore();
    adapter.services.clear();
    Store(3, "", 1);
    ASSERT_EQ(1u, StoreMessages().size());
    EXPECT_EQ(1u, StoreMessages()[0].reference);
    for (std::uint32_t extra = 2; extra <= 400; ++extra) Store(3, "", extra);
    EXPECT_EQ(1u, StoreMessages().size());
    ASSERT_TRUE(ListStoreTimerWaiting());
    const char* edited = "0\n[List]\nG Old;Mates C\nB Ann;Lee annlee\nB Bo bo\n";
    WriteBytes(path, edited);
    ASSERT_TRUE(ListStoreRunTimer());
    auto sent = StoreMessages();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(2, sent[1].type);
    EXPECT_EQ(400u, sent[1].reference);
    EXPECT_EQ(edited, sent[1].text);
    // The pace starts again with that answer: the next ask waits too.
    Store(3, "", 401);
    EXPECT_EQ(2u, StoreMessages().size());
    EXPECT_TRUE(ListStoreTimerWaiting());
    // The service goes: its waiting ask goes with it, unanswered.
    adapter.GetDispatcher()->OnServiceClosed(35, 335);
    EXPECT_FALSE(ListStoreTimerWaiting());
    EXPECT_FALSE(ListStoreRunTimer());
    EXPECT_EQ(2u, StoreMessages().size());
    ListStoreHoldTimers(false);
}

TEST_F(ListStoreTest, OversizedFileIsNotUploaded) {
    Hello();
    OpenStore();
    std::string big = "0\n[List]\nG Big O\n";
    for (int i = 0; big.size() <= 32767; ++i) big += "B P" + std::to_string(i) + " p" + std::to_string(i) + "\n";
    WriteBytes(path, big);
    list->GetSettings()->SetListChanged(0);
    adapter.services.clear();
    Store(3, "", 1);
    EXPECT_TRUE(StoreMessages().empty());
    EXPECT_EQ(1, list->GetSettings()->GetListChanged());
}

TEST_F(ListStoreTest, PushReplacesTheFileAndSendsTheNewList) {
    Hello();
    OpenStore();
    adapter.services.clear();
    const char* pushed = "0\n[List]\nG Pals O\nB Cy cy\n";
    Store(4, pushed, 0);
    EXPECT_EQ(pushed, ReadBytes(path));
    EXPECT_EQ("Pals(pals,open)[cy=Cy]\n", DescribeTree(*list));
    EXPECT_EQ("S", adapter.BuddyTypes());
}

// A copy stored from a system whose lines end with CR LF is written with
// one line break per line: the counted name lists read whole.
TEST_F(ListStoreTest, PushWithCrLfKeepsOneBreakPerLine) {
    Hello();
    OpenStore();
    Store(4, "1\r\n[Allowed]\r\n2\r\namy\r\nbo\r\n[List]\r\nG Pals O\r\nB Cy cy\r\n", 0);
    EXPECT_EQ(std::string("1\n[Allowed]\n2\namy\nbo\n[List]\nG Pals O\nB Cy cy\n"), ReadBytes(path));
    EXPECT_EQ("Pals(pals,open)[cy=Cy]\n", DescribeTree(*list));
    CNameList allowed, notAllowed;
    list->GetVisibilityLists(&allowed, &notAllowed);
    EXPECT_EQ(2, allowed.GetCount());
    EXPECT_EQ(1, list->GetMode());
}

TEST_F(ListStoreTest, PushThatDoesNotReadChangesNothing) {
    Hello();
    OpenStore();
    adapter.services.clear();
    for (const char* garbage : {"", "garbage", "0\n[Buddies]\n1 2 3\n", "\xff\xfe"}) {
        Boxes().clear();
        Store(4, garbage, 0);
        EXPECT_EQ(kOldMates, ReadBytes(path)) << garbage;
        EXPECT_EQ("Old Mates(old;mates,closed)[annlee=Ann Lee]\n", DescribeTree(*list)) << garbage;
        EXPECT_TRUE(Boxes().empty());
    }
    EXPECT_EQ("", adapter.BuddyTypes());
    EXPECT_FALSE(FileExists(path + ".new"));
}

// While the user answers about the list's nodes, a push waits: the nodes
// the answer acts on stay. When the hold ends the pushed list is read and
// the answer is made again on it, to the node of the same names where the
// pushed list still has one; the result is the file, and goes up.
TEST_F(ListStoreTest, PushUnderAQuestionIsKeptWithTheAnswerMadeOnIt) {
    Hello();
    OpenStore();
    enum Answer { None, RemoveAnn, RemoveGroup, RenameAnn, AddBo, AddGroup };
    struct Row {
        const char* what;
        Answer answer;
        const char* pushed;
        bool pushAfterAnswer;  // the push comes after the edit, the hold still on
        const char* tree;
    };
    const char* withAnn = "0\n[List]\nG Old;Mates C\nB Ann;Lee annlee\nB Cy cy\nG Pals O\nB Di di\n";
    const char* withoutAnn = "0\n[List]\nG Pals O\nB Cy cy\n";
    const Row rows[] = {
        {"answered no", None, withoutAnn, false, "Pals(pals,open)[cy=Cy]\n"},
        {"removed, still pushed", RemoveAnn, withAnn, false, "Old Mates(old;mates,closed)[cy=Cy]\nPals(pals,open)[di=Di]\n"},
        {"removed, pushed after", RemoveAnn, withAnn, true, "Old Mates(old;mates,closed)[cy=Cy]\nPals(pals,open)[di=Di]\n"},
        {"removed, gone from the push", RemoveAnn, withoutAnn, false, "Pals(pals,open)[cy=Cy]\n"},
        {"group removed", RemoveGroup, withAnn, false, "Pals(pals,open)[di=Di]\n"},
        {"renamed, still pushed", RenameAnn, withAnn, false,
         "Old Mates(old;mates,closed)[annb=Ann B,cy=Cy]\nPals(pals,open)[di=Di]\n"},
        {"renamed, gone from the push", RenameAnn, withoutAnn, false, "Pals(pals,open)[cy=Cy]\n"},
        {"added, group pushed", AddBo, withAnn, false,
         "Old Mates(old;mates,closed)[annlee=Ann Lee,bo=Bo,cy=Cy]\nPals(pals,open)[di=Di]\n"},
        {"added, group gone from the push", AddBo, withoutAnn, false,
         "Pals(pals,open)[cy=Cy]\nOld Mates(old;mates,closed)[bo=Bo]\n"},
        {"added, pushed after", AddBo, withoutAnn, true, "Pals(pals,open)[cy=Cy]\nOld Mates(old;mates,closed)[bo=Bo]\n"},
        {"group added", AddGroup, withoutAnn, false, "Pals(pals,open)[cy=Cy]\nNew(new,open)[]\n"},
    };
    for (const Row& row : rows) {
        WriteBytes(path, kOldMates);
        ASSERT_EQ(0, list->Load(1, 0));
        adapter.services.clear();
        CBuddyNode* group = list->GetRoot()->ChildAt(0);
        CBuddyNode* ann = group->ChildAt(0);
        {
            CBuddyList::ReplacementHold hold(list.get());
            if (!row.pushAfterAnswer) {
                Store(4, row.pushed, 0);
                EXPECT_EQ(row.pushed, ReadBytes(path)) << row.what;
                // The node held across the question is the list's still.
                EXPECT_EQ(ann, list->GetRoot()->ChildAt(0)->ChildAt(0)) << row.what;
                EXPECT_TRUE(list->IsReplacementWaiting()) << row.what;
            }
            switch (row.answer) {
            case None:
                break;
            case RemoveAnn:
                EXPECT_EQ(1, list->RemoveNode(ann)) << row.what;
                break;
            case RemoveGroup:
                EXPECT_EQ(1, list->RemoveNode(group)) << row.what;
                break;
            case RenameAnn:
                EXPECT_EQ(1, list->EditPerson(ann, "Ann B", "annb")) << row.what;
                break;
            case AddBo:
                EXPECT_EQ(1, list->AddPerson(std::make_unique<CBuddyNode>("Bo", "bo", 0, 1), group, ann)) << row.what;
                break;
            case AddGroup:
                EXPECT_EQ(1, list->AddPerson(std::make_unique<CBuddyNode>("New", "new", 1, 1), nullptr, nullptr)) << row.what;
                break;
            }
            // The answer is not saved over the pushed file.
            if (!row.pushAfterAnswer) EXPECT_EQ(row.pushed, ReadBytes(path)) << row.what;
            if (row.pushAfterAnswer) Store(4, row.pushed, 0);
        }
        EXPECT_FALSE(list->IsReplacementWaiting()) << row.what;
        EXPECT_EQ(row.tree, DescribeTree(*list)) << row.what;
        // The file reads back as the list in memory.
        std::string kept = ReadBytes(path);
        WriteBytes(path, kept);
        ASSERT_EQ(0, list->Load(1, 0));
        EXPECT_EQ(row.tree, DescribeTree(*list)) << row.what << ": the file holds " << kept;
        // A list changed by the answer goes up: the storage hears of it.
        bool noticed = false;
        for (const SentService& sent : StoreMessages()) noticed = noticed || sent.type == 1;
        bool changed = std::string(row.pushed) != kept;
        EXPECT_EQ(changed, noticed) << row.what;
    }
}

// Holds nest: the pushed list waits for the last, and the answers of every
// question under it are made on it in their order.
TEST_F(ListStoreTest, NestedHoldsMakeEveryAnswerOnThePushedList) {
    Hello();
    OpenStore();
    const char* pushed = "0\n[List]\nG Old;Mates C\nB Ann;Lee annlee\nB Cy cy\n";
    CBuddyNode* group = list->GetRoot()->ChildAt(0);
    {
        CBuddyList::ReplacementHold outer(list.get());
        auto made = std::make_unique<CBuddyNode>("Bo", "bo", 0, 1);
        CBuddyNode* bo = made.get();
        ASSERT_EQ(1, list->AddPerson(std::move(made), group, nullptr));
        {
            CBuddyList::ReplacementHold inner(list.get());
            Store(4, pushed, 0);
            EXPECT_EQ(1, list->EditPerson(bo, "Bob", "bob"));
        }
        EXPECT_TRUE(list->IsReplacementWaiting());
        EXPECT_EQ(1, list->RemoveNode(group->ChildAt(0)));
    }
    EXPECT_EQ("Old Mates(old;mates,closed)[cy=Cy,bob=Bob]\n", DescribeTree(*list));
}

// Who Can See Me stays usable beside a question: its OK under the hold,
// with a list pushed meanwhile, is an answer made on the pushed list; a
// sign-on completing under the hold saves nothing over it either. Every
// choice of who may see the user goes up to the storage, as every other
// edit does (its next push would take it back otherwise).
TEST_F(ListStoreTest, WhoCanSeeMeAndASignOnUnderAQuestionKeepThePushedList) {
    Hello();
    OpenStore();
    CNameList cy, nobody;
    cy.Add("cy", 0, 0);
    struct Row {
        const char* what;
        bool pushBeforeChoice;
        bool signOnSave;
    };
    const Row rows[] = {
        {"chosen on a pushed list", true, false},
        {"chosen, then pushed", false, false},
        {"chosen on a pushed list, a sign-on saves", true, true},
    };
    const char* pushed = "0\n[List]\nG Pals O\nB Cy cy\n";
    for (const Row& row : rows) {
        WriteBytes(path, kOldMates);
        list->SetVisibility(0, nobody, nobody);
        ASSERT_EQ(0, list->Load(1, 0));
        adapter.services.clear();
        {
            CBuddyList::ReplacementHold hold(list.get());
            if (row.pushBeforeChoice) Store(4, pushed, 0);
            list->SetVisibility(1, cy, nobody);
            if (!row.pushBeforeChoice) Store(4, pushed, 0);
            if (row.signOnSave) EXPECT_EQ(BuddyFileHeld, list->Save(1, 0)) << row.what;
            EXPECT_EQ(pushed, ReadBytes(path)) << row.what;
        }
        EXPECT_EQ("1\n[Allowed]\n1\ncy\n[List]\nG Pals O\nB Cy cy\n", ReadBytes(path)) << row.what;
        EXPECT_EQ("Pals(pals,open)[cy=Cy]\n", DescribeTree(*list)) << row.what;
        EXPECT_EQ(1, list->GetMode()) << row.what;
        bool noticed = false;
        for (const SentService& sent : StoreMessages()) noticed = noticed || sent.type == 1;
        EXPECT_TRUE(noticed) << row.what;
    }
    // Without a hold the choice is saved and the storage hears of it.
    adapter.services.clear();
    list->SetVisibility(2, nobody, cy);
    EXPECT_EQ("2\n[Not Allowed]\n1\ncy\n[List]\nG Pals O\nB Cy cy\n", ReadBytes(path));
    ASSERT_FALSE(StoreMessages().empty());
    EXPECT_EQ(1, StoreMessages().back().type);
}

// A refused sign-on opens Sign In from inside a question's loop, and the
// user signs on there as another member: the answers given under the
// question were made on the first member's list, and the second member's
// list, read when the hold ends, does not take them (they were made again
// on it, saved to his file and uploaded).
TEST_F(ListStoreTest, AnswersUnderAQuestionStayWithTheirMembersList) {
    // Settings in files, as the program keeps them: a sign-on as another
    // member reads his.
    list.reset(new TestList(folder, new CIniSettings(folder + "/pingwell.ini")));
    list->Init(&adapter, nullptr, nullptr);
    list->SetSignedOn(1);
    Hello();
    OpenStore();
    const char* bobs = "0\n[List]\nG Pals O\nB Ann;Lee annlee\nB Cy cy\n";
    const std::string bobPath = folder + "/bob.dat";
    ListFrame frame(list.get());
    struct Row {
        const char* what;
        bool answerBeforeSignOn;
        bool pushBeforeSignOn;
        const char* testersFile;
    };
    const Row rows[] = {
        {"removed after the sign-on", false, false, kOldMates},
        {"removed before the sign-on", true, false, "0\n[List]\nG Old;Mates C\n"},
        {"a push waits, removed after", false, true, "0\n[List]\nG Old;Mates O\nB Ann;Lee annlee\nB Di di\n"},
    };
    for (const Row& row : rows) {
        list->GetSettings()->SetLastName("tester");
        WriteBytes(path, kOldMates);
        WriteBytes(bobPath, bobs);
        ASSERT_EQ(0, list->Load(1, 0));
        CAutoSignOnSession session(list->GetSettings(), &frame, 30000, 600000);
        {
            CBuddyList::ReplacementHold hold(list.get());
            CBuddyNode* ann = list->GetRoot()->ChildAt(0)->ChildAt(0);
            if (row.answerBeforeSignOn) EXPECT_EQ(1, list->RemoveNode(ann)) << row.what;
            if (row.pushBeforeSignOn) Store(4, row.testersFile, 0);
            session.OnSignedOn("bob", "pw", 0, 1);
            EXPECT_EQ("bob", list->GetSettings()->GetLastName()) << row.what;
            if (!row.answerBeforeSignOn) EXPECT_EQ(1, list->RemoveNode(ann)) << row.what;
        }
        EXPECT_EQ(bobs, ReadBytes(bobPath)) << row.what;
        EXPECT_EQ("Pals(pals,open)[annlee=Ann Lee,cy=Cy]\n", DescribeTree(*list)) << row.what;
        EXPECT_EQ(row.testersFile, ReadBytes(path)) << row.what;
    }

    // A list read before anyone signed on is the first member's: his
    // answers under a question are made on his pushed list.
    list.reset(new TestList(folder, new CIniSettings(folder + "/fresh.ini")));
    list->Init(&adapter, nullptr, nullptr);
    list->SetSignedOn(1);
    Hello();
    OpenStore();
    WriteBytes(folder + "/default.dat", kOldMates);
    ASSERT_EQ(0, list->Load(1, 0));
    ListFrame fresh(list.get());
    CAutoSignOnSession session(list->GetSettings(), &fresh, 30000, 600000);
    session.OnSignedOn("tester", "pw", 0, 1);
    {
        CBuddyList::ReplacementHold hold(list.get());
        EXPECT_EQ(1, list->RemoveNode(list->GetRoot()->ChildAt(0)->ChildAt(0)));
        Store(4, "0\n[List]\nG Old;Mates O\nB Ann;Lee annlee\nB Di di\n", 0);
    }
    EXPECT_EQ("Old Mates(old;mates,open)[di=Di]\n", DescribeTree(*list));
}

}  // namespace
