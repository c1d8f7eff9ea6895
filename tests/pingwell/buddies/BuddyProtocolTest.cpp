// The buddy-list protocol's requests and replies, and the dispatcher that
// routes every service message, against a recording adapter.
#include <gtest/gtest.h>

#include "BuddyListClient.h"
#include "BuddyTestSupport.h"
#include "ListStoreClient.h"

namespace {

// Stands in for the network: the latest request is kept in sent and each callback adds one line to
// events, so tests compare plain strings.
class RecordingProt : public CBLProt {
public:
    std::vector<std::string> events;
    std::string sent;
    int Transmit(std::uint32_t channel, std::uint8_t type, const unsigned char* body, std::uint32_t length) override {
        // Channel in decimal, type as a character, then the raw body: a 'V' request on channel 9
        // with one zero byte is three characters long. Each call overwrites the one before.
        sent = std::to_string(channel) + char(type) + std::string(reinterpret_cast<const char*>(body), length);
        return 0;
    }
    void OnHello() override { events.push_back("hello"); }
    void OnStatus(unsigned online, const std::string& name, std::uint32_t id) override {
        events.push_back(std::to_string(online) + " " + name + " " + std::to_string(id));
    }
    void OnError(const std::string& text) override { events.push_back("error " + text); }
    // Feeds a reply in as though it came on channel 9; the hello makes that the channel of later
    // requests, hence the leading 9 in the expected bytes.
    int Receive(char type, const std::string& body) {
        return OnReceive(9, std::uint8_t(type), reinterpret_cast<const unsigned char*>(body.data()),
                         std::uint32_t(body.size()));
    }
};

TEST(BuddyProtocolTest, RequestsBeforeTheHelloFailWithoutSending) {
    RecordingProt prot;
    CNameList members, none;
    EXPECT_EQ(602, prot.SendList(1, 1, members, 1, none));
    EXPECT_EQ(602, prot.SendAdd("amy"));
    EXPECT_TRUE(prot.sent.empty());
    EXPECT_EQ("error ServiceID not set", prot.events.back());
}

TEST(BuddyProtocolTest, RequestBodies) {
    RecordingProt prot;
    ASSERT_EQ(0, prot.Receive('h', ""));
    EXPECT_EQ(9u, prot.GetChannel());
    CNameList members, none, exceptions;
    members.Add("Ann Lee", 0, 0);
    members.Add("bo", 0, 0);
    ASSERT_EQ(0, prot.SendList(1, 1, members, 1, none));
    // After "9S" come a 32-bit 1, a byte 1, a 16-bit count of 2, each folded name behind its
    // 16-bit length, then a byte 1 and a count of 0 for the empty second list: 24 bytes. The
    // explicit length keeps the zero bytes, and the split literals stop the hex escapes from
    // swallowing the letters after them.
    EXPECT_EQ(std::string("9S\0\0\0\x01\x01\0\x02\0\x06" "annlee\0\x02" "bo\x01\0\0", 24), prot.sent);
    prot.SendAdd("Amy X");
    EXPECT_EQ(std::string("9A\0\x04" "amyx", 8), prot.sent);
    prot.SendRemove("CY");
    EXPECT_EQ(std::string("9R\0\x02" "cy", 6), prot.sent);
    exceptions.Add("Dee", 0, 0);
    prot.SendVisibility(0, exceptions);
    EXPECT_EQ(std::string("9N\0\0\x01\0\x03" "dee", 10), prot.sent);
    prot.SendVisible(0);
    EXPECT_EQ(std::string("9V\0", 3), prot.sent);
}

// The wire counts names in 16 bits: 65,535 go, one more is refused before
// anything is sent rather than wrapping to a short count.
TEST(BuddyProtocolTest, NameListsLongerThanTheWireCountAreRefused) {
    RecordingProt prot;
    ASSERT_EQ(0, prot.Receive('h', ""));
    CNameList names, none;
    for (int i = 0; i < CNameList::MaxWireCount; ++i) names.Add("n" + std::to_string(i), 0, 0);
    ASSERT_EQ(0, prot.SendList(1, 1, names, 1, none));
    // Channel, type, four bytes and one byte come before the first count, so it sits at offset 7;
    // 65,535 fills both its bytes.
    EXPECT_EQ(std::string("\xff\xff", 2), prot.sent.substr(7, 2));
    names.Add("one more", 0, 0);
    EXPECT_EQ(65536u, names.GetCount());
    prot.sent.clear();
    EXPECT_EQ(BLErrTooManyNames, prot.SendList(1, 1, names, 1, none));
    EXPECT_EQ(BLErrTooManyNames, prot.SendList(1, 1, none, 1, names));
    EXPECT_EQ(BLErrTooManyNames, prot.SendVisibility(1, names));
    EXPECT_TRUE(prot.sent.empty());
    EXPECT_EQ("error Too many names", prot.events.back());
}

TEST(BuddyProtocolTest, RepliesAndTheirErrors) {
    // An 'o' body is a state byte, a 16-bit name length, the name, and a 32-bit id present only
    // when the state is not zero: 0, 0, 1, 2 gives 1 * 256 + 2 = 258. A 'u' body is a counted list
    // of names with ids, then a counted list of names without, reported with states 1 and 0.
    struct Case {
        char type;
        std::string body;
        int result;
        std::string events;
    } cases[] = {
        {'o', Bytes({0, 0, 3, 'a', 'm', 'y'}), 0, "0 amy 0;"},
        {'o', Bytes({2, 0, 3, 'a', 'm', 'y', 0, 0, 1, 2}), 0, "2 amy 258;"},
        {'o', Bytes({1, 0, 3, 'a', 'm', 'y', 0, 0}), 801, "error Parse error;"},
        {'o', Bytes({1, 0, 9, 'a'}), 801, "error Parse error;"},
        {'u', Bytes({0, 1, 0, 3, 'a', 'm', 'y', 0, 0, 0, 5, 0, 1, 0, 2, 'c', 'y'}), 0, "1 amy 5;0 cy 0;"},
        // The second list is cut short: nobody's state changes.
        {'u', Bytes({0, 1, 0, 3, 'a', 'm', 'y', 0, 0, 0, 5, 0, 2, 0, 2, 'c', 'y'}), 801, "error Parse error;"},
        {'u', Bytes({0}), 801, "error Parse error;"},
        {'x', "", 801, "error Unrecognized command code;"},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps events from piling up; no hello is sent, since replies
        // are parsed without one.
        RecordingProt prot;
        EXPECT_EQ(c.result, prot.Receive(c.type, c.body)) << c.type;
        std::string events;
        for (const std::string& e : prot.events) events += e + ";";
        EXPECT_EQ(c.events, events) << c.type << testing::PrintToString(c.body);
    }
}

class RecordingConference : public IConferenceClient {
public:
    std::vector<std::string> calls;
    int OnReceive(std::uint32_t channel, std::uint8_t type, const unsigned char*, std::uint32_t length,
                  std::uint32_t extra) override {
        calls.push_back("receive " + std::to_string(channel) + " " + std::to_string(type) + " " +
                        std::to_string(length) + " " + std::to_string(extra));
        return 0;
    }
    void OnServiceAvailable(int available) override { calls.push_back("available " + std::to_string(available)); }
};

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordBoxes();
        folder = MakeTempFolder();
        list.reset(new TestList(folder));
        // Filled before Init, so a look-up made during it finds both services; the adapter answers
        // 703 for a channel left at 0.
        adapter.channels[327] = 327;
        adapter.channels[335] = 335;
        list->Init(&adapter, nullptr, nullptr);
        list->GetClient().SetConferenceClient(&conference);
    }
    void TearDown() override { PwSetMessageBoxHook(nullptr); }
    // Uses the service number as the channel too, and passes a fixed 7 last, which returns as the
    // final number in the conference's record.
    void Dispatch(std::uint16_t service, std::uint16_t type, const std::string& text, const std::string& body) {
        adapter.GetDispatcher()->DispatchServiceData(service, service, type, text,
                                                     reinterpret_cast<const unsigned char*>(body.data()),
                                                     std::uint32_t(body.size()), 7);
    }
    std::string folder;
    RecordingAdapter adapter;
    RecordingConference conference;
    // Declared last so it is destroyed first, while the adapter and conference it was given
    // pointers to still exist.
    std::unique_ptr<TestList> list;
};

TEST_F(DispatcherTest, RoutesEachServiceToItsClient) {
    // Init has made the list's client the adapter's dispatcher; the calls below go through that
    // pointer, so the test stops here if it differs.
    ASSERT_EQ(&list->GetClient(), adapter.GetDispatcher());
    list->GetSettings()->SetPassword("old");
    // Type 8 adds nothing to serverPasswords, while type 9 passes its text on, even when it is
    // empty.
    Dispatch(289, 8, "ignored", "");
    EXPECT_EQ("old", list->GetSettings()->GetPassword());
    Dispatch(289, 9, "fresh", "");
    Dispatch(289, 9, "", "");
    // Handed to the program, which checks it: the list writes no password.
    EXPECT_EQ((std::vector<std::string>{"fresh", ""}), list->serverPasswords);
    EXPECT_EQ("old", list->GetSettings()->GetPassword());

    Dispatch(334, 'j', "", "abc");
    ASSERT_EQ(1u, conference.calls.size());
    EXPECT_EQ("receive 334 106 3 7", conference.calls[0]);
    adapter.GetDispatcher()->OnServiceOpened(334, 334);
    adapter.GetDispatcher()->OnServiceClosed(334, 334);
    EXPECT_EQ("available 0", conference.calls.back());

    Dispatch(327, 'h', "", "");
    EXPECT_TRUE(list->IsReady());
    adapter.GetDispatcher()->OnServiceClosed(327, 327);
    EXPECT_FALSE(list->IsReady());

    adapter.GetDispatcher()->OnServiceOpened(335, 335);
    EXPECT_TRUE(list->GetStore().IsEnabled());
    Dispatch(999, 1, "", "");  // unknown services are ignored
}

TEST_F(DispatcherTest, TransmitWithoutAnAdapterReports802) {
    CBuddyListClient lone;
    EXPECT_EQ(802, lone.Transmit(1, 'S', nullptr, 0));
}

TEST_F(DispatcherTest, LogonRefusalTakesTheServiceAway) {
    // The hello comes first so that the refusal has a ready state to take away.
    Dispatch(327, 'h', "", "");
    ASSERT_TRUE(list->IsReady());
    adapter.GetDispatcher()->OnLogonRefused("host", 105);
    EXPECT_FALSE(list->IsReady());
}

}  // namespace
