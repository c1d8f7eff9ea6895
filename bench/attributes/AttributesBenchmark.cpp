// What the shape of a body's attribute list costs the client, through the
// real parsers: the hostile list of N one-byte attributes (4 bytes each,
// every id distinct) beside two friendly ones of the same size in bytes:
// 16 long texts (or the same 16 ids over and over), and the same N one-byte
// attributes all under one id, which the reader reads alike but keeps as
// one; at N = 8,192, 16,384 and 65,535 (the most a u16 count can hold).
//   create: a member creates a group (object request 10) whose body holds
//           the list; the group takes a copy of the body;
//   set:    N object requests 19, each setting one attribute of a member;
//   record: a located person's record (as a member search answers) read
//           with the list and copied, as the Locate dialog keeps its rows;
//           a seat row's member copied as the seat map keeps it.
// Each shape's time per byte must stay within a small multiple of the
// friendly input's at every N.
//
// The heap keeps its pages between iterations: by default the C library
// hands back what a long list used once it is freed, so each iteration
// pays to fault the pages in again, and how often it does depends on the
// shapes that ran before (a hostile group of 65,535 took 2.3 ms run alone
// and 51 to 71 ms after the 16 texts, 60,519 page faults against 2,754).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "TmyNdr.h"
#include "ZuBytes.h"
#include "ZuAttributeSet.h"
#include "ZuClientDispatcher.h"
#include "ZuClnPlc.h"
#include "ZuLink.h"
#include "ZuObjectRecord.h"
#include "ZuPerson.h"
#include "ZuQuietLinkConnection.h"
#include "ZuSession.h"

namespace {

const std::uint32_t kMe = 10, kPlace = 500, kOutside = 501, kOpen = 502, kCreator = 1000, kGroup = 2000;
enum Shape { Friendly = 0, Hostile = 1, OneId = 2 };
const char* const kLabels[] = {"friendly: 16 long texts / 16 ids again", "hostile: one-byte attributes, ids distinct",
                               "friendly: one-byte attributes, one id"};

// How many attributes the shape leaves in the list.
std::uint32_t Kept(std::uint32_t n, int shape) { return shape == Hostile ? n : shape == OneId ? 1 : 16; }

class NullSocket : public ZuLinkSocket {
public:
    void SendFrame(std::uint32_t, const void*, std::uint32_t, const void*) override {}
    void CloseFromLink() override {}
};

// The attribute list of N one-byte attributes, or of 16 texts of the same
// size in all.
Bytes AttributeList(std::uint32_t n, int shape) {
    Bytes list;
    if (shape != Friendly) {
        list.u16(n);
        for (std::uint32_t id = 0; id < n; ++id) list.u8(4).u16(shape == Hostile ? id : 7).u8(id);
        return list;
    }
    // Each text attribute: kind, id, u16 length, the text.
    const std::uint32_t textLength = (4 * n) / 16 - 5;
    list.u16(16);
    for (std::uint32_t id = 0; id < 16; ++id) list.u8(0).u16(id).str(std::string(textLength, char('a' + id)));
    return list;
}

// One member in a place of its own over an in-process link, as the
// dispatch benchmark builds it.
struct OneMemberPlace {
    OneMemberPlace() {
        ZuClientDispatcher::Create(64, "Tmy32Sock");
        me = new ZuPerson();
        place = new ZuClientPlace(me, new ZuGroup(), new ZuGroup());
        link = new ZuMultiplexerLink(&connection, &socket, "bench", 0);
        link->GetMainSession()->MarkEstablished();
        link->GetMainSession()->NewBinding(place, me);
        Feed(Bytes().u16(12).u8(0).u16(0).u32(kMe).str("me").u16(0x100).u32(kPlace).u32(kOutside).u32(kOpen).u16(1)
                 .u16(0).str(""));
        Bytes creator = Bytes().u16(0x100).u32(kCreator).u8(2).u16(100).u16(100).u8(0).str("creator").u8(0).u8(0)
                            .u16(0).str("").str("").str("").str("").u32(0).u8(1).u16(0);
        Bytes open = Bytes().u32(kOpen).u8(0).u8(0).str("").u8(0).u8(0).u16(0).u16(100).u16(0).u16(1).raw(creator).u8(0);
        Feed(Bytes().u16(15).u8(0).u16(0).u32(kMe).u16(1).str("http://example.org/").u8(1).u8(2).u16(1).u16(1)
                 .u8(1).u8(1).u32(kPlace).u16(0x802).u32(kOutside).raw(open).u16(0).str(""));
        if (!place->FindById(kCreator)) std::abort();
    }
    ~OneMemberPlace() {
        delete place;
        delete me;
        ZuClientDispatcher::Destroy();
    }
    void Feed(const Bytes& frame) { link->Receive(frame.size(), frame.data()); }
    bool Alive() const { return link->GetMainSession() && link->GetMainSession()->GetState() == ZuSession::Established; }

    ZuQuietLinkConnection connection;
    NullSocket socket;
    ZuPerson* me;
    ZuClientPlace* place;
    ZuMultiplexerLink* link;
};

void Report(benchmark::State& state, std::uint64_t bytes) {
    state.SetBytesProcessed(std::int64_t(bytes) * state.iterations());
    state.SetLabel(kLabels[state.range(1)]);
}

// Object request 10 from the member: a group of 2 slots with the list, the
// creator its leader.
void BM_CreateGroup(benchmark::State& state) {
    const std::uint32_t n = std::uint32_t(state.range(0));
    Bytes body = Bytes().u8(0).str("group").u8(0).u8(0).raw(AttributeList(n, int(state.range(1)))).u16(2).u16(0x10);
    Bytes request = Bytes().u16(15).u8(0).u16(0).u32(kCreator).u16(10).raw(body).u16(0x200).u32(kGroup).u16(0).u8(0)
                        .u8(2).u16(300).u16(300);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<OneMemberPlace>();
        state.ResumeTiming();
        world->Feed(request);
        state.PauseTiming();
        ZuObject* group = world->place->FindById(kGroup);
        if (!world->Alive() || !group || group->GetBody()->GetAttributes().Count() != Kept(n, int(state.range(1))))
            state.SkipWithError("the group was not made");
        world.reset();
        state.ResumeTiming();
    }
    Report(state, request.size());
}

// N object requests 19 to the member, one attribute each.
void BM_SetAttributes(benchmark::State& state) {
    const std::uint32_t n = std::uint32_t(state.range(0));
    const int shape = int(state.range(1));
    std::vector<Bytes> requests;
    std::uint64_t bytes = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        requests.push_back(Bytes().u16(15).u8(0).u16(0).u32(kCreator).u16(19).u8(4).u16(shape == Hostile ? i : shape == OneId ? 7 : i % 16).u8(i));
        bytes += requests.back().size();
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<OneMemberPlace>();
        state.ResumeTiming();
        for (const Bytes& request : requests) world->Feed(request);
        state.PauseTiming();
        ZuObject* creator = world->place->FindById(kCreator);
        if (!world->Alive() || !creator || creator->GetBody()->GetAttributes().Count() != Kept(n, shape))
            state.SkipWithError("the attributes were not set");
        world.reset();
        state.ResumeTiming();
    }
    Report(state, bytes);
}

// A member search's record of a located person, then its copy; and a seat
// row's member record, copied.
void BM_CopyRecords(benchmark::State& state) {
    const std::uint32_t n = std::uint32_t(state.range(0));
    Bytes list = AttributeList(n, int(state.range(1)));
    Bytes located = Bytes().u32(77).u16(0x100).u8(0).str("someone").u8(1).str("").str("").str("").u32(0)
                        .str("http://example.org/").str("title").u16(0x802).u32(kPlace).str("room").u16(0x200).u8(0)
                        .raw(list);
    Bytes member = Bytes().u32(78).u16(0x100).u8(0).str("seated").u8(1).u16(3).raw(list).u8(1).str("").str("").str("")
                       .u32(0);
    for (auto _ : state) {
        TmyNdrIn in(located.size(), located.data());
        bool ok = false;
        ZuLocationRecord record(in, &ok);
        ZuLocationRecord kept(record);
        TmyNdrIn in2(member.size(), member.data());
        bool ok2 = false;
        ZuObjectRecord seated(in2, &ok2);
        auto occupant = std::make_shared<ZuObjectRecord>(seated);
        if (!ok || !ok2 || kept.GetAttributes().Count() != occupant->GetAttributes().Count())
            state.SkipWithError("the records were not read");
        benchmark::DoNotOptimize(occupant.get());
    }
    Report(state, located.size() + member.size());
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : {8192, 16384, 65535})
        for (int shape : {Friendly, OneId, Hostile}) b->Args({n, shape});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_CreateGroup)->Apply(Sizes);
BENCHMARK(BM_SetAttributes)->Apply(Sizes);
BENCHMARK(BM_CopyRecords)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
