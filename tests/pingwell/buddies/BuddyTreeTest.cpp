// The people list's tree and its edits: insertion rules, online reports,
// the subscriptions each edit sends, and the full list after sign-on.
#include <gtest/gtest.h>

#include "BuddyNode.h"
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
        CBuddyNode* group = new CBuddyNode(name, name, 1, 1);
        EXPECT_EQ(1, list->AddPerson(group, nullptr, nullptr));
        return group;
    }
    CBuddyNode* Person(CBuddyNode* group, const std::string& display, const std::string& member) {
        CBuddyNode* person = new CBuddyNode(display, member, 0, 0);
        if (!list->AddPerson(person, group, nullptr)) {
            delete person;
            return nullptr;
        }
        return person;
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
    CBuddyNode* group2 = new CBuddyNode("friends", "friends", 1, 1);
    EXPECT_EQ(0, list->AddPerson(group2, nullptr, nullptr));  // same group name
    delete group2;
    CBuddyNode* inner = new CBuddyNode("Inner", "inner", 1, 1);
    EXPECT_EQ(0, friends->Insert(inner, nullptr));  // groups only under the root
    delete inner;
    CBuddyNode* under = new CBuddyNode("x", "x", 0, 0);
    EXPECT_EQ(0, ann->Insert(under, nullptr));  // persons hold nothing
    delete under;
    CBuddyNode* bo = Person(friends, "Bo", "bo");
    CBuddyNode* cy = new CBuddyNode("Cy", "cy", 0, 0);
    ASSERT_EQ(1, list->AddPerson(cy, friends, ann));  // right after Ann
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
    Online("amy", 78);  // already online: nothing changes, not even the id
    EXPECT_EQ(77u, a1->GetStatus());
    EXPECT_EQ(77u, list->GetMemberId("AMY"));
    // A new occurrence takes the state of the first.
    CBuddyNode* a3 = Person(Group("Club"), "A", "amy");
    EXPECT_TRUE(a3->IsOnline());
    EXPECT_EQ(77u, a3->GetStatus());
    Receive('u', Bytes({0, 0, 0, 1, 0, 3, 'a', 'm', 'y'}));
    EXPECT_FALSE(a1->IsOnline());
    EXPECT_EQ(0u, a1->GetStatus());
    // The service going away shows everybody offline.
    Online("amy", 5);
    adapter.GetDispatcher()->OnServiceClosed(327, 327);
    EXPECT_FALSE(a2->IsOnline());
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
