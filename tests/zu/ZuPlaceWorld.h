#ifndef ZU_TEST_PLACE_WORLD_H
#define ZU_TEST_PLACE_WORLD_H

// A client place bound to the main session of a link that runs over an
// in-process byte peer: the test feeds the server's frames and reads the
// client's. The place records every event slot as a line.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "EventPlace.h"
#include "ZuBytes.h"
#include "ZuClientDispatcher.h"
#include "ZuLinkPeer.h"

// A server connection that is never connected: it only holds the
// announced server objects and hears that the link closed.
class HeldConnection : public ZuServerConnection {
public:
    HeldConnection() : ZuServerConnection(1) {}
    void Announce(std::uint32_t id, std::uint16_t type) {
        Bytes record = Bytes().u32(id).u16(type).u32(1).u32(0x7f000001);
        TmyNdrIn in(record.size(), record.data());
        AddService(in);
    }
    std::vector<int> closed;

protected:
    void OnClosed(int reason) override { closed.push_back(reason); }
};

// Wire forms of the objects the server reports, written by hand.
inline Bytes PersonWire(std::uint32_t id, const std::string& name, const Bytes& key = Bytes{0},
                        std::uint16_t type = 0x100) {
    return Bytes()
        .u16(type).u32(id).raw(key)
        .u8(0).str(name).u8(0).u8(0).u16(0)       // short body, no shared data, no attributes
        .str("").str("").str("").str("").u32(0)   // identity texts and address
        .u8(1).u16(0);                            // community, options
}

inline Bytes GroupBody(const std::string& name, std::uint16_t capacity, std::uint16_t flags) {
    return Bytes().u8(0).str(name).u8(0).u8(0).u16(0).u16(capacity).u16(flags);
}

// A group's wire form after its type word: id, key, body, members, leader.
inline Bytes GroupContents(std::uint32_t id, const Bytes& key, const std::string& name, std::uint16_t capacity,
                           std::uint16_t flags, const std::vector<Bytes>& members, std::uint32_t leader = 0) {
    Bytes b = Bytes().u32(id).raw(key).raw(GroupBody(name, capacity, flags)).u16(std::uint16_t(members.size()));
    for (const Bytes& m : members) b.raw(m);
    b.u8(leader ? 1 : 0);
    if (leader) b.u32(leader);
    return b;
}

inline Bytes Pair(unsigned x, unsigned y) { return Bytes().u8(2).u16(x).u16(y); }
inline Bytes Slot(unsigned n) { return Bytes().u8(1).u16(n); }

// Message 15 from the server to binding 0: target, code, arguments.
inline Bytes Request(std::uint32_t target, std::uint16_t code, const Bytes& args = Bytes(), bool ignore = false) {
    return Bytes().u16(15).u8(ignore ? 1 : 0).u16(0).u32(target).u16(code).raw(args);
}

inline Bytes Message(std::uint16_t type, const Bytes& body, bool ignore = false) {
    return Bytes().u16(type).u8(ignore ? 1 : 0).raw(body);
}

// Ids of the world the tests enter.
enum : std::uint32_t {
    kMe = 10, kAlice = 11, kBob = 12, kCarol = 13,
    kPlace = 500, kOutside = 501, kOpen = 502, kGroup = 40, kFullGroup = 41
};

class PlaceWorld {
public:
    using PlaceMaker = std::function<EventPlace*(ZuPerson*, const EventSink*)>;

    explicit PlaceWorld(const PlaceMaker& make = nullptr) {
        ZuClientDispatcher::Create(4, "Tmy32Sock");
        sink = [this](const std::string& line) { events.push_back(line); };
        me = new EventPerson(&sink);
        place = make ? make(me, &sink) : new EventPlace(me, &sink);
        link = new ZuMultiplexerLink(&connection, &socket, "server.example", greeting);
        link->GetMainSession()->MarkEstablished();
        link->GetMainSession()->NewBinding(place, me);
        place->SetSharedDataCache(&link->GetCache());
        connection.Announce(7001, 289);
        socket.frames.clear();
    }
    ~PlaceWorld() {
        delete place;
        delete me;
        ZuClientDispatcher::Destroy();
    }
    PlaceWorld(const PlaceWorld&) = delete;
    PlaceWorld& operator=(const PlaceWorld&) = delete;

    bool LinkAlive() const {
        ZuClientDispatcher* dispatcher = ZuClientDispatcher::Current();
        return dispatcher && dispatcher->GetLinks().Count() == 1;
    }
    void Feed(const Bytes& frame) {
        if (LinkAlive()) link->Receive(frame.size(), frame.data());
    }

    Bytes SignOnReply(std::uint16_t value = 7, std::uint16_t type = 0x100, std::uint32_t placeId = kPlace) {
        return Message(12, Bytes().u16(0).u32(kMe).str("me").u16(type).u32(placeId).u32(kOutside).u32(kOpen)
                               .u16(value).u16(0).str("Me Myself"));
    }
    void SignOn() { Feed(SignOnReply()); }

    // Enters a place holding alice and bob in the open area and a group of
    // two holding carol, with the local person at (100, 200).
    Bytes EnterRequest() const {
        Bytes open = GroupContents(kOpen, Bytes{0}, "", 50, 0,
                                   {PersonWire(kAlice, "alice", Pair(10, 10)), PersonWire(kBob, "bob", Pair(20, 20)),
                                    Bytes().u16(0x200).raw(GroupContents(kGroup, Pair(30, 30), "table", 2, 0x10,
                                                                         {PersonWire(kCarol, "carol", Slot(1))})),
                                    Bytes().u16(0x200).raw(GroupContents(kFullGroup, Pair(40, 40), "full", 0, 0, {}))});
        return Request(kMe, 1, Bytes().str("http://example.org/").u8(1).raw(Pair(100, 200)).u8(1).u8(1)
                                   .u32(kPlace).u16(0x802).u32(kOutside).raw(open).u16(0).str("welcome"));
    }
    void Enter() {
        SignOn();
        Feed(EnterRequest());
        socket.frames.clear();
        events.clear();
    }

    ZuSession* Session() const { return link->GetMainSession(); }
    ZuObject* Find(std::uint32_t id) const { return place->FindById(id); }
    std::vector<std::uint8_t> LastFrame() const {
        return socket.frames.empty() ? std::vector<std::uint8_t>() : socket.frames.back();
    }
    // Module and code of the protocol-error report sent last, else (-1, -1).
    std::pair<int, int> LastError() const {
        std::vector<std::uint8_t> f = LastFrame();
        if (f.size() < 7 || f[0] != 0 || f[1] != 3 || f[3] != 0 || f[4] != 222) return {-1, -1};
        return {f[5], f[6]};
    }
    bool Saw(const std::string& line) const {
        for (const std::string& e : events)
            if (e == line) return true;
        return false;
    }
    std::string Events() const {
        std::string all;
        for (const std::string& e : events) all += e + "\n";
        return all;
    }

    const std::uint32_t greeting = 0x0100007f;
    EventSink sink;
    std::vector<std::string> events;
    HeldConnection connection;
    RecordingSocket socket;
    EventPerson* me = nullptr;
    EventPlace* place = nullptr;
    ZuMultiplexerLink* link = nullptr;
};

#endif
