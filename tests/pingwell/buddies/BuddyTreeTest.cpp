// The people list's tree and its edits: insertion rules, online reports,
// the subscriptions each edit sends, and the full list after sign-on.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "BuddyNode.h"
#include "BuddyPanel.h"
#include "BuddyTestSupport.h"
#include "TmyNdr.h"

namespace {

class BuddyTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordBoxes();
        folder = MakeTempFolder();
        list.reset(new TestList(folder));
        adapter.channels[335] = 335;
        list->Init(&adapter, nullptr, nullptr);
        list->GetSettings()->SetLastName("tester");
        Hello();
    }
    void TearDown() override { PwSetMessageBoxHook(nullptr); }
    void Hello() { Receive('h', ""); }
    void Receive(char type, const std::string& body) {
        adapter.GetDispatcher()->DispatchServiceData(327, 327, std::uint16_t(type), "",
                                                     reinterpret_cast<const unsigned char*>(body.data()),
                                                     std::uint32_t(body.size()), 0);
    }
    void Online(const std::string& name, std::uint32_t id) {
        TmyNdrOut out;
        out.PutU8(1);
        out.PutString(name);
        out.PutU32(id);
        Receive('o', std::string(reinterpret_cast<const char*>(out.Data()), out.Length()));
    }
    CBuddyNode* Group(const std::string& name) {
        auto made = std::make_unique<CBuddyNode>(name, name, 1, 1);
        CBuddyNode* group = made.get();
        EXPECT_EQ(1, list->AddPerson(std::move(made), nullptr, nullptr));
        return group;
    }
    CBuddyNode* Person(CBuddyNode* group, const std::string& display, const std::string& member) {
        auto made = std::make_unique<CBuddyNode>(display, member, 0, 0);
        CBuddyNode* person = made.get();
        return list->AddPerson(std::move(made), group, nullptr) ? person : nullptr;
    }
    std::string folder;
    RecordingAdapter adapter;
    std::unique_ptr<TestList> list;
};

TEST_F(BuddyTreeTest, InsertionRules) {
    CBuddyNode* friends = Group("Friends");
    CBuddyNode* ann = Person(friends, "Ann", "Ann Lee");
    ASSERT_NE(nullptr, ann);
    EXPECT_EQ("annlee", ann->GetMemberName());
    EXPECT_EQ(nullptr, Person(friends, "Other Ann", "ANNLEE"));  // same member in one group
    EXPECT_EQ(0, list->AddPerson(std::make_unique<CBuddyNode>("friends", "friends", 1, 1), nullptr,
                                 nullptr));  // same group name
    auto inner = std::make_unique<CBuddyNode>("Inner", "inner", 1, 1);
    EXPECT_EQ(0, friends->Insert(inner, nullptr));  // groups only under the root
    EXPECT_NE(nullptr, inner);                      // a refused node stays with its holder
    auto under = std::make_unique<CBuddyNode>("x", "x", 0, 0);
    EXPECT_EQ(0, ann->Insert(under, nullptr));  // persons hold nothing
    CBuddyNode* bo = Person(friends, "Bo", "bo");
    ASSERT_EQ(1, list->AddPerson(std::make_unique<CBuddyNode>("Cy", "cy", 0, 0), friends, ann));  // right after Ann
    EXPECT_EQ("Friends(friends,open)[annlee=Ann,cy=Cy,bo=Bo]\n", DescribeTree(*list));
    EXPECT_EQ(1, list->GetRoot()->CountOccurrences("BO"));
    EXPECT_EQ(-1, friends->CountOccurrences("bo"));
    (void)bo;
}

TEST_F(BuddyTreeTest, OnlineReportsReachEveryOccurrenceOnce) {
    CBuddyNode* friends = Group("Friends");
    CBuddyNode* work = Group("Work");
    CBuddyNode* a1 = Person(friends, "Amy", "amy");
    CBuddyNode* a2 = Person(work, "Amy at work", "amy");
    Online("amy", 77);
    EXPECT_TRUE(a1->IsOnline() && a2->IsOnline());
    EXPECT_EQ(77u, a2->GetStatus());
    // Already online: nothing shown changes, but the id is the new one in
    // every occurrence (the old may be given to somebody else).
    Online("amy", 78);
    EXPECT_EQ(78u, a1->GetStatus());
    EXPECT_EQ(78u, a2->GetStatus());
    EXPECT_EQ(78u, list->GetMemberId("AMY"));
    // A new occurrence takes the state of the first.
    CBuddyNode* a3 = Person(Group("Club"), "A", "amy");
    EXPECT_TRUE(a3->IsOnline());
    EXPECT_EQ(78u, a3->GetStatus());
    Receive('u', Bytes({0, 0, 0, 1, 0, 3, 'a', 'm', 'y'}));
    EXPECT_FALSE(a1->IsOnline());
    EXPECT_EQ(0u, a1->GetStatus());
    // The service going away shows everybody offline.
    Online("amy", 5);
    adapter.GetDispatcher()->OnServiceClosed(327, 327);
    EXPECT_FALSE(a2->IsOnline());
}

// A panel that counts what the list asks of it.
class CountingPanel : public IBuddyPanel {
public:
    int Create(void*) override { return 1; }
    void Refresh(int refill, int) override {
        if (!refill) return;
        ++refills;
        online.clear();
        for (std::size_t g = 0; g < root->ChildCount(); ++g)
            for (std::size_t p = 0; p < root->ChildAt(g)->ChildCount(); ++p)
                online += root->ChildAt(g)->ChildAt(p)->IsOnline() ? "1" : "0";
    }
    // As a panel with a window: it asks for the rows owed later.
    int RefillSoon() override {
        ++asks;
        return 1;
    }
    void NodeAdded(CBuddyNode*) override {}
    void Notice(const std::string& member, int on, const std::string&) override {
        notices += member + (on ? "+" : "-") + " ";
    }
    void Clear() override {}
    void ResetButtons() override {}
    CBuddyNode* root = nullptr;
    int refills = 0;
    int asks = 0;
    std::string online, notices;
};

class PanelList : public TestList {
public:
    using TestList::TestList;
    IBuddyPanel* CreatePanel() override { return new CountingPanel; }
};

// Reports refill the panel's rows once when the panel asks for the rows
// owed, however many came before (once a person would cost a long list its
// square); each person is still announced at once.
TEST_F(BuddyTreeTest, ReportsRefillThePanelOnceWhenItAsksForTheRowsOwed) {
    list.reset(new PanelList(folder));
    ASSERT_EQ(1, list->Init(&adapter, nullptr, nullptr));
    Hello();
    CountingPanel* panel = static_cast<CountingPanel*>(list->GetPanel());
    panel->root = list->GetRoot();
    CBuddyNode* friends = Group("Friends");
    Person(friends, "Amy", "amy");
    Person(friends, "Bob", "bob");
    Person(friends, "Cy", "cy");
    panel->refills = 0;
    // Online: amy (1) and bob (2); offline: cy.
    Receive('u', Bytes({0, 2, 0, 3, 'a', 'm', 'y', 0, 0, 0, 1, 0, 3, 'b', 'o', 'b', 0, 0, 0, 2, 0, 1, 0, 2, 'c', 'y'}));
    // cy, offline already, changes no row, but is still said.
    EXPECT_EQ("amy+ bob+ cy- ", panel->notices);
    // Reports of further messages before the panel asks join the same refill.
    Online("cy", 3);
    Receive('o', Bytes({0, 0, 3, 'b', 'o', 'b'}));
    EXPECT_EQ(1, panel->asks);
    EXPECT_EQ(0, panel->refills);
    list->RefillOwedRows();
    EXPECT_EQ(1, panel->refills);
    EXPECT_EQ("101", panel->online);
    list->RefillOwedRows();  // nothing owed any more
    EXPECT_EQ(1, panel->refills);
    // The next report asks again.
    Online("bob", 4);
    EXPECT_EQ(2, panel->asks);
    list->RefillOwedRows();
    EXPECT_EQ(2, panel->refills);
    EXPECT_EQ("111", panel->online);
    // Reports about strangers, and about people of the list online already,
    // ask for no rows and alert nobody, however many come.
    const std::string notices = panel->notices;
    for (int i = 0; i < 400; ++i) {
        Online("stranger" + std::to_string(i % 7), std::uint32_t(100 + i));
        Receive('o', Bytes({0, 0, 5, 'o', 't', 'h', 'e', 'r'}));
    }
    Online("amy", 1);
    EXPECT_EQ(2, panel->asks);
    EXPECT_EQ(notices, panel->notices);
}

TEST_F(BuddyTreeTest, SubscriptionsFollowTheEdits) {
    CBuddyNode* friends = Group("Friends");
    CBuddyNode* work = Group("Work");
    adapter.services.clear();
    Person(friends, "Amy", "amy");
    Person(work, "Amy", "amy");  // occurs twice now: no second 'A'
    CBuddyNode* bo = Person(work, "Bo", "bo");
    EXPECT_EQ("AA", adapter.BuddyTypes());
    adapter.services.clear();
    ASSERT_EQ(1, list->RemoveNode(work));  // bo goes, amy stays in Friends
    ASSERT_EQ(1u, adapter.services.size());
    EXPECT_EQ(std::string("\0\x02" "bo", 4), adapter.services[0].body);
    (void)bo;
}

TEST_F(BuddyTreeTest, RenameOntoAnOnlineMemberNeedsNoAdd) {
    CBuddyNode* friends = Group("Friends");
    CBuddyNode* work = Group("Work");
    Person(friends, "Amy", "amy");
    CBuddyNode* bo = Person(work, "Bo", "bo");
    Online("amy", 42);
    adapter.services.clear();
    ASSERT_EQ(1, list->EditPerson(bo, "Amy too", "Amy"));
    EXPECT_TRUE(bo->IsOnline());
    EXPECT_EQ(42u, bo->GetStatus());
    EXPECT_EQ("R", adapter.BuddyTypes());  // bo unsubscribed, no add for amy
    CBuddyNode* cy = Person(work, "Cy", "cy");
    EXPECT_EQ(0, list->EditPerson(cy, "Cy", "AMY"));  // Work already holds amy
    EXPECT_EQ("cy", cy->GetMemberName());
}

TEST_F(BuddyTreeTest, LongNamesAndLineBreaksAreRefusedOrFlattened) {
    CBuddyNode* friends = Group("Friends");
    EXPECT_EQ(nullptr, Person(friends, "x", std::string(65, 'm')));
    EXPECT_EQ(nullptr, Person(friends, std::string(241, 'd'), "dee"));
    CBuddyNode* ok = Person(friends, "Two\tparts\nhere", std::string(64, 'm'));
    ASSERT_NE(nullptr, ok);
    EXPECT_EQ("Two parts here", ok->GetDisplayName());
    EXPECT_EQ(0, list->EditPerson(ok, std::string(241, 'd'), "dee"));
    EXPECT_EQ(1, list->EditPerson(ok, "A\r\nB", "dee"));
    EXPECT_EQ("A  B", ok->GetDisplayName());
}

TEST_F(BuddyTreeTest, RefusedMoveLeavesThePersonWhereItWas) {
    CBuddyNode* friends = Group("Friends");
    CBuddyNode* work = Group("Work");
    CBuddyNode* amy = Person(friends, "Amy", "amy");
    Person(friends, "Bo", "bo");
    Person(work, "Amy", "amy");
    list->MovePerson(amy, work);
    EXPECT_EQ("Friends(friends,open)[amy=Amy,bo=Bo]\nWork(work,open)[amy=Amy]\n", DescribeTree(*list));
    CBuddyNode* cy = Person(work, "Cy", "cy");
    list->MovePerson(cy, amy);  // after Amy, inside Friends
    EXPECT_EQ("Friends(friends,open)[amy=Amy,cy=Cy,bo=Bo]\nWork(work,open)[amy=Amy]\n", DescribeTree(*list));
}

TEST_F(BuddyTreeTest, FullListFollowsTheSignOnAndTheVisibility) {
    CBuddyNode* friends = Group("Friends");
    Person(friends, "Ann Lee", "Ann Lee");
    Person(Group("Work"), "Ann", "annlee");
    adapter.services.clear();
    Hello();  // not signed on yet: nothing
    EXPECT_EQ("", adapter.BuddyTypes());
    // A hello that came during the sign-on's wait: the flag set afterwards
    // sends the list.
    list->SetSignedOn(1);
    ASSERT_EQ("S", adapter.BuddyTypes());
    EXPECT_EQ(std::string("\0\0\0\x01\x01\0\x01\0\x06" "annlee\x01\0\0", 18), adapter.services[0].body);

    CNameList allowed, notAllowed;
    allowed.Add("Bo", 1, 0);
    adapter.services.clear();
    list->SetVisibility(1, allowed, notAllowed);
    EXPECT_EQ(std::string("\0\0\x01\0\x02" "bo", 7), adapter.services.at(0).body);
    list->GetSettings()->SetInvisible(2);
    adapter.services.clear();
    Hello();
    ASSERT_EQ("S", adapter.BuddyTypes());
    EXPECT_EQ(std::string("\0\0\0\x01\0\0\x01\0\x06" "annlee\0\0\x01\0\x02" "bo", 22), adapter.services[0].body);
    adapter.services.clear();
    EXPECT_EQ(1, list->SetHidden(0));
    EXPECT_EQ(std::string("\x01", 1), adapter.services.at(0).body);
}

TEST_F(BuddyTreeTest, LookupsAndTheTextHookSides) {
    CBuddyNode* friends = Group("Friends");
    Person(friends, "Ann Lee", "annlee");
    Online("annlee", 9);
    EXPECT_EQ("Ann Lee", list->GetDisplayName("Ann Lee"));
    EXPECT_EQ("annlee", list->GetMemberName("ANN LEE"));
    EXPECT_EQ("", list->GetDisplayName("nobody"));
    EXPECT_EQ(1, list->IsOnline("annlee"));
    // GetStatus looks the canonical name up among display names.
    EXPECT_EQ(0u, list->GetStatus("Ann Lee"));
    Person(friends, "bo", "bo");
    Online("bo", 3);
    EXPECT_EQ(3u, list->GetStatus("BO"));
}

TEST(BuddyListInitTest, ProxyFollowsTheSettings) {
    struct Case {
        int use, protocol;
        std::string proxy;
    } cases[] = {
        {0, 0, "direct"},
        {1, 0, "socks4 px:1080 u4"},
        {1, 1, "socks5 px:1080 1 u5 secret 1"},
        {2, 0, "port 21"},
        {3, 0, "https hx:8080"},
        {4, 0, ""},
    };
    std::string folder = MakeTempFolder();
    for (const Case& c : cases) {
        RecordingAdapter adapter;  // outlives the list bound to it
        TestList list(folder);
        CSettings& s = *list.GetSettings();
        s.SetUseSocksProxy(c.use);
        s.SetProtocol(c.protocol);
        s.SetServer("px");
        s.SetSocks4UserId("u4");
        s.SetSocks5NamePassword(1);
        s.SetSocks5Name("u5");
        s.SetSocks5Password("secret");
        s.SetSocks5NameResolution(1);
        s.SetHttpsServer("hx");
        s.SetHttpsPort(8080);
        ASSERT_EQ(1, list.Init(&adapter, nullptr, nullptr));
        std::string proxies;
        for (const std::string& p : adapter.proxies) proxies += p;
        EXPECT_EQ(c.proxy, proxies) << c.use << " " << c.protocol;
    }
}

}  // namespace

namespace {

// What a walk of the tree answers, to hold the root's member index to.
CBuddyNode* WalkFind(CBuddyNode* node, const std::string& folded, int kind) {
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return s;
    };
    if (!node->IsRoot() && lower(node->GetMemberName()) == folded &&
        (kind == CBuddyNode::AnyKind || (kind == CBuddyNode::GroupKind) == (node->IsGroup() != 0)))
        return node;
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
        if (CBuddyNode* found = WalkFind(node->ChildAt(i), folded, kind)) return found;
    return nullptr;
}

std::vector<CBuddyNode*> WalkPersons(CBuddyNode* root, const std::string& folded) {
    std::vector<CBuddyNode*> found;
    for (std::size_t g = 0; g < root->ChildCount(); ++g)
        if (CBuddyNode* person = WalkFind(root->ChildAt(g), folded, CBuddyNode::PersonKind)) found.push_back(person);
    return found;
}

}  // namespace

// Lookups by member name go through an index the root keeps; after any
// run of edits (insertions, refusals, moves, renames, deletions, emptied
// groups) it must answer what a walk of the tree answers.
TEST(BuddyMemberIndex, AnswersAsAWalkAfterEveryKindOfEdit) {
    CBuddyNode root;
    const char* names[] = {"ann", "ANN", "bob", "cy", "friends", "work"};
    std::srand(41);
    auto pick = [](std::size_t n) { return std::size_t(std::rand()) % n; };
    auto anyGroup = [&]() -> CBuddyNode* { return root.ChildCount() ? root.ChildAt(pick(root.ChildCount())) : nullptr; };
    for (int step = 0; step < 4000; ++step) {
        CBuddyNode* group = anyGroup();
        switch (pick(8)) {
        case 0: {
            root.Insert(std::make_unique<CBuddyNode>("G", names[pick(6)], 1, 1), nullptr);
            break;
        }
        case 1:
        case 2: {
            if (!group) break;
            CBuddyNode* after = group->ChildCount() ? group->ChildAt(pick(group->ChildCount())) : nullptr;
            group->Insert(std::make_unique<CBuddyNode>("P", names[pick(6)], 0, 0), pick(2) ? after : nullptr);
            break;
        }
        case 3:
            // A move to another group, put back when refused.
            if (group && group->ChildCount() && root.ChildCount() > 1) {
                std::size_t index = pick(group->ChildCount());
                std::unique_ptr<CBuddyNode> person = group->RemoveChild(group->ChildAt(index));
                if (!anyGroup()->Insert(person, nullptr)) group->PutBack(std::move(person), index);
            }
            break;
        case 4:
            if (group && group->ChildCount()) group->ChildAt(pick(group->ChildCount()))->SetMember(names[pick(6)]);
            else if (group) group->SetMember(names[pick(6)]);
            break;
        case 5:
            if (group && group->ChildCount()) group->ChildAt(pick(group->ChildCount()))->Delete();
            break;
        case 6:
            if (group && pick(4) == 0) group->Delete();
            else if (group && pick(3) == 0) group->RemoveAllChildren();
            break;
        default:
            if (group) group->ChildCount() ? group->ChildAt(0)->SetOnline(1) : void();
            break;
        }
        for (const char* name : names) {
            std::string folded = name;
            for (char& c : folded) c = char(std::tolower((unsigned char)c));
            for (int kind : {CBuddyNode::AnyKind, CBuddyNode::GroupKind, CBuddyNode::PersonKind})
                ASSERT_EQ(root.FindByMember(name, kind), WalkFind(&root, folded, kind)) << "step " << step << " " << name;
            ASSERT_EQ(root.FindPersons(name), WalkPersons(&root, folded)) << "step " << step << " " << name;
            ASSERT_EQ(root.CountOccurrences(name), int(WalkPersons(&root, folded).size()));
            for (std::size_t g = 0; g < root.ChildCount(); ++g)
                ASSERT_EQ(root.ChildAt(g)->FindByMember(name, CBuddyNode::PersonKind),
                          WalkFind(root.ChildAt(g), folded, CBuddyNode::PersonKind));
        }
    }
    root.RemoveAllChildren();
    EXPECT_EQ(root.FindByMember("ann", CBuddyNode::AnyKind), nullptr);
}
