// The chat line's two paths through the library in a place of 1,000
// members, with 100-byte lines:
//   receive: framed bytes as recv() leaves them -> stream framer -> link ->
//            session -> binding -> client place -> the destination's OnData;
//   send:    ZuObject::SendData -> object request -> binding -> session ->
//            link -> the socket's output queue (framed, as the stream
//            socket queues it);
//   copy:    the same bytes copied once, the yardstick.
// Heap allocations are counted by replacing the global operator new; the
// pools are meant to make the steady state allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "TmyByteQueue.h"
#include "TmyOctets.h"
#include "TmyStreamFramer.h"
#include "ZuBytes.h"
#include "ZuQuietLinkConnection.h"
#include "ZuClientDispatcher.h"
#include "ZuClnPlc.h"
#include "ZuLink.h"
#include "ZuPerson.h"
#include "ZuSession.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

const std::uint32_t kMe = 10, kPlace = 500, kOutside = 501, kOpen = 502, kFirstMember = 1000;
const int kMembers = 1000;
const std::string kLine(100, 'x');

// Frames go into a byte queue the way the stream socket queues them:
// sequence byte, u32 length, payload; the queue is drained as a socket
// would send it.
class QueueSocket : public ZuLinkSocket {
public:
    void SendFrame(std::uint32_t length1, const void* data1, std::uint32_t length2, const void* data2) override {
        std::uint32_t length = length1 + length2;
        number_ = number_ >= 127 ? 1 : number_ + 1;
        unsigned char head[5] = {static_cast<unsigned char>(0x80 + number_), static_cast<unsigned char>(length >> 24),
                                 static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 8),
                                 static_cast<unsigned char>(length)};
        queue.Append(head, 5);
        if (length1) queue.Append(data1, length1);
        queue.Append(data2, length2);
        if (queue.Length() > 64 * 1024) queue.Consume(queue.Length());
    }
    void CloseFromLink() override {}
    CByteQueue queue;

private:
    unsigned number_ = 0;
};

class CountingPlace : public ZuClientPlace {
public:
    explicit CountingPlace(ZuPerson* me) : ZuClientPlace(me, new ZuGroup(), new ZuGroup()) {}
    void OnData(ZuObject* sender, std::uint16_t, const std::string& text, const TmyOctets&) override {
        ++lines;
        bytes += text.size();
    }
    std::uint64_t lines = 0;
    std::uint64_t bytes = 0;
};

Bytes PersonWire(std::uint32_t id, unsigned i) {
    return Bytes().u16(0x100).u32(id).u8(2).u16(i % 10000).u16(i / 10000).u8(0).str("member" + std::to_string(i))
        .u8(0).u8(0).u16(0).str("").str("").str("").str("").u32(0).u8(1).u16(0);
}

// A place of kMembers members (the local person among them) over an
// in-process link.
struct BusyPlace {
    BusyPlace() {
        ZuClientDispatcher::Create(64, "Tmy32Sock");
        me = new ZuPerson();
        place = new CountingPlace(me);
        link = new ZuMultiplexerLink(&connection, &socket, "bench", 0);
        link->GetMainSession()->MarkEstablished();
        link->GetMainSession()->NewBinding(place, me);
        Feed(Bytes().u16(12).u8(0).u16(0).u32(kMe).str("me").u16(0x100).u32(kPlace).u32(kOutside).u32(kOpen).u16(1)
                 .u16(0).str(""));
        Bytes open = Bytes().u32(kOpen).u8(0).u8(0).str("").u8(0).u8(0).u16(0).u16(2000).u16(0).u16(kMembers - 1);
        for (int i = 0; i < kMembers - 1; ++i) open.raw(PersonWire(kFirstMember + i, i));
        open.u8(0);
        Feed(Bytes().u16(15).u8(0).u16(0).u32(kMe).u16(1).str("http://example.org/").u8(1).u8(2).u16(1).u16(1)
                 .u8(1).u8(1).u32(kPlace).u16(0x802).u32(kOutside).raw(open).u16(0).str(""));
    }
    ~BusyPlace() {
        delete place;
        delete me;
        ZuClientDispatcher::Destroy();
    }
    void Feed(const Bytes& frame) { link->Receive(frame.size(), frame.data()); }

    ZuQuietLinkConnection connection;
    QueueSocket socket;
    ZuPerson* me;
    CountingPlace* place;
    ZuMultiplexerLink* link;
};

// Chat lines from the members in turn, framed with sequence bytes 1..127:
// 127 frames, so the stream can be replayed and stay in sequence.
std::vector<unsigned char> ChatStream() {
    std::vector<unsigned char> stream;
    for (unsigned n = 1; n <= 127; ++n) {
        Bytes payload = Bytes().u16(15).u8(0).u16(0).u32(kFirstMember + n * 7 % (kMembers - 1)).u16(17).u32(kPlace)
                            .u16(5).str(kLine).u32(0);
        stream.push_back(static_cast<unsigned char>(0x80 + n));
        for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(static_cast<unsigned char>(payload.size() >> shift));
        stream.insert(stream.end(), payload.vec().begin(), payload.vec().end());
    }
    return stream;
}

class FrameToLink : public TmyFrameSink {
public:
    explicit FrameToLink(ZuMultiplexerLink* link) : link_(link) {}
    void OnFrame(std::uint32_t length, const unsigned char* data) override { link_->Receive(length, data); }
    int MayCutFrame() override { return 1; }

private:
    ZuMultiplexerLink* link_;
};

void Report(benchmark::State& state, std::uint64_t messages, std::uint64_t allocations) {
    state.SetItemsProcessed(std::int64_t(messages));
    state.counters["allocs_per_msg"] = messages ? double(allocations) / double(messages) : 0.0;
}

void BM_ReceiveChatLine(benchmark::State& state) {
    BusyPlace world;
    std::vector<unsigned char> stream = ChatStream();
    TmyStreamFramer framer(TmyStreamFramer::KeepAlive | TmyStreamFramer::Sequence, 1, 4u << 20);
    FrameToLink sink(world.link);
    auto replay = [&] {
        std::size_t pos = 0;
        while (pos < stream.size()) {
            std::uint32_t room = 0;
            unsigned char* space = framer.ReadSpace(0, &room);
            std::size_t n = std::min<std::size_t>(room, stream.size() - pos);
            std::memcpy(space, stream.data() + pos, n);
            pos += n;
            framer.Received(std::uint32_t(n));
            framer.Cut(&sink);
        }
    };
    replay();  // warm the pools and the reused text buffer
    std::uint64_t before = world.place->lines;
    std::uint64_t allocations = g_allocations;
    for (auto _ : state) replay();
    allocations = g_allocations - allocations;
    std::uint64_t lines = world.place->lines - before;
    if (lines != std::uint64_t(state.iterations()) * 127) state.SkipWithError("lines were lost");
    Report(state, lines, allocations);
}
BENCHMARK(BM_ReceiveChatLine);

void BM_SendChatLine(benchmark::State& state) {
    BusyPlace world;
    TmyOctets none;
    world.place->SendData(5, kLine, none);
    std::uint64_t allocations = g_allocations;
    std::uint64_t messages = 0;
    for (auto _ : state) {
        if (world.place->SendData(5, kLine, none) != 0) state.SkipWithError("not sent");
        ++messages;
    }
    allocations = g_allocations - allocations;
    Report(state, messages, allocations);
}
BENCHMARK(BM_SendChatLine);

// The yardstick: one copy of the same framed bytes per line.
void BM_CopyChatLine(benchmark::State& state) {
    std::vector<unsigned char> stream = ChatStream();
    std::size_t frame = stream.size() / 127;
    std::vector<unsigned char> target(frame);
    std::uint64_t messages = 0;
    for (auto _ : state) {
        std::memcpy(target.data(), stream.data() + (messages % 127) * frame, frame);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        ++messages;
    }
    Report(state, messages, 0);
}
BENCHMARK(BM_CopyChatLine);

}  // namespace

BENCHMARK_MAIN();
