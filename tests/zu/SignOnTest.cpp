// Signing on through a real server connection, against the scripted
// server's community on loopback: message 11 with the name and password,
// the reply, message 13, then a place entered by URL and a chat line.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EventPlace.h"
#include "PeerProcess.h"
#include "SocketProbe.h"
#include "TmyNdr.h"
#include "ZuAttributeSet.h"
#include "ZuClientDispatcher.h"
#include "ZuLink.h"
#include "ZuRequest.h"
#include "ZuSharedDataCache.h"

namespace {

class Connection : public ZuServerConnection {
public:
    Connection() : ZuServerConnection(1) {}
    bool established = false;
    std::vector<int> closed;

protected:
    void OnEstablished() override { established = true; }
    void OnClosed(int reason) override { closed.push_back(reason); }
};

class SignOnTest : public testing::Test {
protected:
    void SetUp() override { ZuClientDispatcher::Create(16, "Tmy32Sock"); }
    void TearDown() override { ZuClientDispatcher::Destroy(); }

    bool Saw(const std::string& text) const {
        for (const std::string& e : events)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }
    bool PumpFor(const std::string& text) { return PumpUntil([&] { return Saw(text); }); }
    void Connect(Connection& connection, const ScriptedServer& server) {
        connection.Connect("127.0.0.1", TmyProxySettings(std::uint16_t(server.Port())));
        ASSERT_TRUE(PumpUntil([&] { return connection.established || !connection.closed.empty(); })) << server.Log();
        ASSERT_TRUE(connection.established);
    }

    ScriptedServer server{{"greet+hello+community:ann=secret"}};
    std::vector<std::string> events;
    EventSink sink = [this](const std::string& line) { events.push_back(line); };
};

TEST_F(SignOnTest, SignsOnEntersByUrlAndChats) {
    EventPerson me(&sink);
    Connection connection;
    EventPlace place(&me, &sink);
    EXPECT_EQ(place.SignOn(&connection, ZuObjectAddress("Ann", 1, false), "secret", ZuTypePerson),
              ZuRequestBadArgument);  // not connected yet
    Connect(connection, server);
    EXPECT_EQ(place.RequestPlace("http://a/", "http://a/", nullptr, ZuCommunityRef(1)), ZuRequestNotSignedOn);
    struct Refused {
        const char* what;
        std::uint32_t type;
    } refused[] = {{"own bit", 0x180}, {"person type 288", 0x120}, {"not a person", 0x200}, {"two class bits", 0x300}};
    for (const Refused& r : refused)
        EXPECT_EQ(place.SignOn(&connection, ZuObjectAddress("Ann", 1, false), "secret", r.type), ZuRequestBadArgument)
            << r.what;
    EXPECT_EQ(place.SignOn(&connection, ZuObjectAddress(std::string(0x8000, 'a'), 1, false), "secret", ZuTypePerson),
              ZuRequestBadArgument);
    ASSERT_EQ(place.SignOn(&connection, ZuObjectAddress("Ann", 1, false), "secret", ZuTypePerson), 0);
    ASSERT_TRUE(PumpFor("OnSignedOn")) << server.Log();
    // The server's greeting, as it came, is the local person's address.
    std::uint32_t address = me.GetPersonBody()->GetAddress();
    const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(&address);
    EXPECT_EQ(std::vector<int>(bytes, bytes + 4), (std::vector<int>{127, 0, 0, 1}));

    ZuKey slot(std::uint16_t(3));
    EXPECT_EQ(place.RequestPlace("http://a/", "http://a/", &slot, ZuCommunityRef(1)), ZuRequestBadArgument);
    ZuKey spot(10, 20);
    ASSERT_EQ(place.RequestPlace("http://a/", "http://a/", &spot, ZuCommunityRef(1)), 0);
    ASSERT_TRUE(PumpFor("OnEnteredPlace name=http://a/")) << server.Log();
    EXPECT_TRUE(Saw("key=10,20 status=0"));
    EXPECT_EQ(place.SendData(5, "hello", TmyOctets()), 0);
    ASSERT_TRUE(PumpFor("OnData place from=Ann request=5 text=hello")) << server.Log();
    EXPECT_TRUE(server.WaitForLog("Ann entered http://a/", 2000));
    place.SignOff();
    EXPECT_FALSE(place.IsSignedOn());
}

// Ids and names belong to a sign-on: a second one on the same link (another
// community, perhaps) starts the picture cache afresh, so no picture cached
// under the first is handed to whoever holds that id and name now.
TEST_F(SignOnTest, ASecondSignOnOnTheLinkForgetsThePicturesOfTheFirst) {
    EventPerson me(&sink);
    Connection connection;
    EventPlace place(&me, &sink);
    Connect(connection, server);
    ASSERT_EQ(place.SignOn(&connection, ZuObjectAddress("Ann", 1, false), "secret", ZuTypePerson), 0);
    ASSERT_TRUE(PumpFor("OnSignedOn")) << server.Log();
    ZuSharedDataCache& cache = connection.GetLink()->GetCache();
    {
        ZuAttributeSet amy;  // a picture fetched under the first sign-on
        amy.SetName("amy");
        amy.SetVersion(1);
        amy.SetSharedData(std::make_unique<TmyOctets>(3, "red", 1));
        cache.Offer(1000, amy);
    }
    ASSERT_EQ(cache.Count(), 1u);
    place.SignOff();
    events.clear();
    ASSERT_EQ(place.SignOn(&connection, ZuObjectAddress("Ann", 1, false), "secret", ZuTypePerson), 0);
    ASSERT_TRUE(PumpFor("OnSignedOn")) << server.Log();
    EXPECT_EQ(cache.Count(), 0u);
}

// The password travels once, in message 11: every buffer that held it on the
// way is cleared before its memory goes back to the marshalling pool, where
// the next message would otherwise carry it around.
TEST_F(SignOnTest, ThePasswordLeavesNoCopyInPooledBuffers) {
    EventPerson me(&sink);
    Connection connection;
    EventPlace place(&me, &sink);
    Connect(connection, server);
    ASSERT_EQ(place.SignOn(&connection, ZuObjectAddress("Ann", 1, false), "secret", ZuTypePerson), 0);
    ASSERT_TRUE(PumpFor("OnSignedOn")) << server.Log();
    std::vector<TmyNdrOut> pooled(5);  // the pool keeps at most five spare blocks
    for (const TmyNdrOut& buffer : pooled) {
        std::string memory(reinterpret_cast<const char*>(buffer.Data()), buffer.Capacity());
        EXPECT_EQ(memory.find("secret"), std::string::npos);
    }
    place.SignOff();
}

// A place that signs on from the connection's established event waits until
// that socket event is over. When the connection closes meanwhile and is
// deleted, the waiting place must not reach back into it later.
TEST_F(SignOnTest, AWaitingPlaceOutlivesItsClosedConnection) {
    EventPerson me(&sink);
    EventPlace place(&me, &sink);
    {
        struct ClosesAtOnce : Connection {
            EventPlace* place = nullptr;
            int signOn = -1;
            void OnEstablished() override {
                Connection::OnEstablished();
                signOn = place->SignOn(this, ZuObjectAddress("Ann", 1, false), "secret", ZuTypePerson);
                Disconnect();
            }
        } connection;
        connection.place = &place;
        connection.Connect("127.0.0.1", TmyProxySettings(std::uint16_t(server.Port())));
        ASSERT_TRUE(PumpUntil([&] { return connection.established || !connection.closed.empty(); })) << server.Log();
        EXPECT_EQ(connection.signOn, 0);
    }
    // The sign-on that waited is over, and its password with it.
    EXPECT_FALSE(place.HoldsSignOnData());
    // With the connection gone, the place neither signs on nor touches it.
    EXPECT_EQ(place.RequestPlace("http://a/", "http://a/", nullptr, ZuCommunityRef(1)), ZuRequestNotSignedOn);
    place.SignOff();
    EXPECT_FALSE(place.IsSignedOn());
}

TEST_F(SignOnTest, AWrongPasswordEndsTheBinding) {
    EventPerson me(&sink);
    Connection connection;
    EventPlace place(&me, &sink);
    Connect(connection, server);
    ASSERT_EQ(place.SignOn(&connection, ZuObjectAddress("ann", 1, false), "guess", ZuTypePerson), 0);
    ASSERT_TRUE(PumpFor("OnDisconnected")) << server.Log();
    EXPECT_TRUE(Saw("OnDisconnected reason=105 value=0 signed-on=0 in-place=0"));
    EXPECT_FALSE(place.IsSignedOn());
    EXPECT_TRUE(connection.closed.empty());
}

// The answers to the user's own place requests, against the scripted
// community driven by its control lines: the server may hold an answer,
// move the user meanwhile (into another place or the very place asked
// for), deny a request, or send a placement nobody asked for. Each request
// is answered once, by a placement or a denial, whatever place the answer
// names; a placement while the user stands in a place and nothing of his
// is on its way is the protocol error (7, 5).
TEST_F(SignOnTest, PlaceAnswersAreMatchedToTheRequestsOnTheirWay) {
    enum Kind { Ask, AskHeld, Move, DenyNext, Release, Unasked };
    struct Step {
        Kind kind;
        const char* url;
    };
    struct Row {
        const char* what;
        std::vector<Step> steps;
        bool refused;       // the session ends with (7, 5)
        const char* endsIn;  // else the place the user stands in at the end
    };
    const char* b = "http://b/";
    const char* c = "http://c/";
    const char* d = "http://d/";
    const Row rows[] = {
        {"a move into the place asked for, then its answer", {{AskHeld, b}, {Move, b}, {Release, b}}, false, b},
        {"a move elsewhere, then the answer: back where the move took him",
         {{AskHeld, b}, {Move, c}, {Release, c}}, false, c},
        {"two requests on their way, answered out of turn", {{AskHeld, b}, {Ask, d}, {Release, b}}, false, b},
        {"a placement nobody asked for", {{Ask, b}, {Unasked, c}}, true, nullptr},
        {"a placement after a moved request was denied",
         {{AskHeld, b}, {Move, c}, {DenyNext, nullptr}, {Release, nullptr}, {Unasked, d}}, true, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedServer community({"greet+hello+community"}, {"--control"});
        events.clear();
        EventPerson me(&sink);
        Connection connection;
        EventPlace place(&me, &sink);
        Connect(connection, community);
        ASSERT_EQ(place.SignOn(&connection, ZuObjectAddress("Ann", 1, false), "secret", ZuTypePerson), 0);
        ASSERT_TRUE(PumpFor("OnSignedOn")) << community.Log();
        ASSERT_EQ(place.RequestPlace("http://lobby/", "http://lobby/", nullptr, ZuCommunityRef(1)), 0);
        ASSERT_TRUE(PumpFor("OnEnteredPlace name=http://lobby/")) << community.Log();
        auto entries = [&](const std::string& url) {
            int n = 0;
            for (const std::string& e : events) n += e.rfind("OnEnteredPlace name=" + url + " ", 0) == 0;
            return n;
        };
        for (const Step& step : row.steps) {
            const int before = step.url ? entries(step.url) : 0;
            const std::size_t seen = events.size();
            switch (step.kind) {
            case AskHeld:
                ASSERT_EQ("ok", community.Control("holdenter"));
                ASSERT_EQ(place.RequestPlace(step.url, step.url, nullptr, ZuCommunityRef(1)), 0);
                ASSERT_TRUE(PumpUntil([&] {
                    return community.Log().find(std::string("held the entry of Ann into ") + step.url) !=
                           std::string::npos;
                })) << community.Log();
                break;
            case Ask:
                ASSERT_EQ(place.RequestPlace(step.url, step.url, nullptr, ZuCommunityRef(1)), 0);
                ASSERT_TRUE(PumpUntil([&] { return entries(step.url) > before; })) << community.Log();
                break;
            case Move:
                ASSERT_EQ("ok", community.Control(std::string("send ann ") + step.url));
                ASSERT_TRUE(PumpUntil([&] { return entries(step.url) > before; })) << community.Log();
                break;
            case DenyNext:
                ASSERT_EQ("ok", community.Control("refuse-enter 308"));
                break;
            case Release:
                ASSERT_EQ("ok 1", community.Control("release"));
                if (step.url) {
                    ASSERT_TRUE(PumpUntil([&] { return entries(step.url) > before; })) << community.Log();
                } else {
                    ASSERT_TRUE(PumpFor("OnRequestDenied code=308")) << community.Log();
                }
                break;
            case Unasked:
                ASSERT_EQ("ok", community.Control(std::string("placed ann ") + step.url));
                ASSERT_TRUE(PumpUntil([&] { return events.size() > seen; })) << community.Log();
                break;
            }
        }
        if (row.refused) {
            ASSERT_TRUE(PumpFor("OnDisconnected")) << community.Log();
            EXPECT_TRUE(Saw("OnDisconnected reason=222")) << community.Log();
            // The report goes out as the session closes.
            EXPECT_TRUE(PumpUntil([&] {
                return community.Log().find("client error message: 00de0705") != std::string::npos;
            })) << community.Log();
            continue;
        }
        // A request of the user's own after them all is answered on the
        // same connection: none of the answers before cost it.
        const int last = entries("http://z/");
        ASSERT_EQ(place.RequestPlace("http://z/", "http://z/", nullptr, ZuCommunityRef(1)), 0);
        ASSERT_TRUE(PumpUntil([&] { return entries("http://z/") > last; })) << community.Log();
        EXPECT_FALSE(Saw("OnDisconnected")) << community.Log();
        EXPECT_EQ(community.Log().find("client error message"), std::string::npos) << community.Log();
        // Where the answers before it left him: the entry before the last.
        std::string before;
        for (const std::string& e : events)
            if (e.rfind("OnEnteredPlace name=http://z/", 0) != 0 && e.rfind("OnEnteredPlace ", 0) == 0) before = e;
        EXPECT_EQ(before.rfind(std::string("OnEnteredPlace name=") + row.endsIn + " ", 0), 0u) << before;
        place.SignOff();
    }
}

}  // namespace
