#include "ClientRows.h"

#include <cstdio>


#include "PictureFetchQueue.h"
#include "SortedBatch.h"
#include "ZuAttributeSet.h"
#include "ZuObjectRecord.h"
#include "WorldOutcome.h"
#include "ZuPlaceWorld.h"

namespace sweep {

namespace {

// The chat client's state of the fetches: one picture on its way at a
// time; when none is, an arrival asks at once.
CPictureFetchQueue* g_queue = nullptr;
ZuObject* g_place = nullptr;
bool g_idle = true;

void Arrived(ZuObject* object) {
    if (!g_queue) return;
    if (g_idle && object->GetBody()->HasSharedData() && object->RequestBodyData(1) == 0) g_idle = false;
    g_queue->Offer(object);
}

void Fetched() {
    if (g_queue && !g_idle) g_idle = !g_queue->RequestNext(g_place);
}

class FetchingPerson : public EventPerson {
public:
    using EventPerson::EventPerson;
    void OnAppeared() override { Arrived(this); }
    void OnBodyData(TmyOctets*, TmyOctets*, std::uint16_t) override { Fetched(); }
};

class FetchingPlace : public EventPlace {
public:
    FetchingPlace(ZuPerson* myself, const EventSink* sink) : EventPlace(myself, sink), sink_(sink) {}
    ZuPerson* CreatePerson() override { return new FetchingPerson(sink_); }
    void OnEnteredPlace(const ZuKey*, std::uint16_t, const std::string&) override {
        if (!g_queue) return;
        g_queue->Clear();
        g_idle = true;
    }

private:
    const EventSink* sink_;
};

class FetchFixture : public Fixture {
public:
    FetchFixture() : world_([](ZuPerson* me, const EventSink* sink) -> EventPlace* { return new FetchingPlace(me, sink); }) {
        g_queue = &queue_;
        g_place = world_.place;
        g_idle = true;
        world_.Enter();
    }
    ~FetchFixture() override {
        g_queue = nullptr;
        g_place = nullptr;
    }
    void Feed(const Frame& frame) override {
        if (world_.LinkAlive()) world_.link->Receive(std::uint32_t(frame.size()), frame.data());
        // The socket's writes are not what is measured.
        world_.socket.frames.clear();
    }
    std::string Outcome() const override { return WorldOutcome(world_); }

private:
    CPictureFetchQueue queue_;
    PlaceWorld world_;
};

Frame F(const Bytes& b) { return b.vec(); }

// A member offering a picture (or not): version 1, the bytes come when
// fetched.
Bytes Member(std::uint32_t id, unsigned i, bool picture) {
    return Bytes()
        .u16(0x100).u32(id).raw(Pair(i % 60000, i / 60000))
        .u8(0).str(ShortName(i)).u8(1).u8(picture ? 1 : 0).u16(0)
        .str("").str("").str("").str("").u32(0)
        .u8(1).u16(0);
}

// A place entry whose open area takes 65,535 members and holds none.
Frame EmptyRoomyPlace() {
    Bytes open = Bytes().u32(kOpen).u8(0).u8(0).str("").u8(0).u8(0).u16(0).u16(65535).u16(0).u16(0).u8(0);
    return F(Request(kMe, 1, Bytes().str("http://example.org/").u8(1).raw(Pair(100, 200)).u8(1).u8(1)
                                 .u32(kPlace).u16(0x802).u32(kOutside).raw(open).u16(0).str("")));
}

// n members arrive one request each, then the server answers n fetches in
// the order they were asked (first to last), each with a small picture. A
// crowd without pictures gets the same answers, which the library drops.
Frames CrowdPictures(unsigned n, bool pictures) {
    Frames f{EmptyRoomyPlace()};
    for (unsigned i = 0; i < n; ++i) f.push_back(F(Request(kOpen, 4, Member(30000 + i, i, pictures))));
    for (unsigned i = 0; i < n; ++i) f.push_back(F(Request(30000 + i, 21, Bytes().u16(1).u32(4).u32(0x0a0b0c0d))));
    return f;
}

Frames Arrivals(std::size_t bytes) {
    Frames frames;
    std::size_t total = 0;
    for (unsigned i = 0; total < bytes; ++i) {
        Bytes b = Request(kOpen, 4, Member(30000 + i, i, false));
        frames.push_back(b.vec());
        total += b.size();
    }
    return frames;
}

const Reader kPictureFetch{"picture fetches", [] { return std::unique_ptr<Fixture>(new FetchFixture); }, Arrivals};

// -- the scroll list's rows ------------------------------------------------------------------

// The rows the Locate dialog's list holds, by name, as its list sorts them.
std::vector<std::string>* g_rows = nullptr;

class ListingPlace : public EventPlace {
public:
    using EventPlace::EventPlace;
    void OnLocateResult(std::uint32_t, const std::string&, const TmyList& records) override {
        if (!g_rows) return;
        std::vector<std::string> batch;
        TmyListIter it;
        for (records.Begin(&it); it.Current(); it.Next())
            batch.push_back(static_cast<const ZuLocationRecord*>(it.Current())->GetName());
        MergeSortedBatch(*g_rows, std::move(batch), [](const std::string& a, const std::string& b) { return a < b; });
    }
};

class ListFixture : public Fixture {
public:
    ListFixture() : world_([](ZuPerson* me, const EventSink* sink) -> EventPlace* { return new ListingPlace(me, sink); }) {
        g_rows = &rows_;
        world_.Enter();
    }
    ~ListFixture() override { g_rows = nullptr; }
    void Feed(const Frame& frame) override {
        if (world_.LinkAlive()) world_.link->Receive(std::uint32_t(frame.size()), frame.data());
    }
    std::string Outcome() const override { return world_.LinkAlive() ? "read" : "link closed"; }

private:
    std::vector<std::string> rows_;
    PlaceWorld world_;
};

enum NameOrder { Ascending, Descending, AllAlike };

// Names of one width, so their order is the numbers'.
Frames Names(unsigned n, NameOrder order) {
    std::vector<std::string> names;
    char name[16];
    for (unsigned i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "%06u", order == Ascending ? i : order == Descending ? n - i : 7);
        names.push_back(name);
    }
    return LocateAnswer(names);
}

const Reader kScrollList{"scroll list", [] { return std::unique_ptr<Fixture>(new ListFixture); },
                         [](std::size_t bytes) { return Names(unsigned(bytes / 80) + 1, Ascending); }};

}  // namespace

std::vector<Row> ClientRows() {
    return {
        {&kScrollList, "msg 10", "a Locate answer into the scroll list, names descending",
         [](unsigned n) { return Names(n, Descending); }, 65535, "read", [](unsigned n) { return Names(n, Ascending); }},
        {&kScrollList, "msg 10", "a Locate answer into the scroll list, every name alike",
         [](unsigned n) { return Names(n, AllAlike); }, 65535, "read", [](unsigned n) { return Names(n, Ascending); }},
        {&kPictureFetch, "req 21", "n members offering pictures, then n picture replies, each asking for the next",
         [](unsigned n) { return CrowdPictures(n, true); }, 65535, "read",
         [](unsigned n) { return CrowdPictures(n, false); }},
    };
}

}  // namespace sweep
