// What the sessions a server opens cost the client, through the link's own
// reader: N session openings (message 1, or announcements, message 36; 13
// bytes each) and then the disconnect that closes the link and every
// session in it, at N = 10,000 to 80,000; beside the friendly input of the
// same size, one session and N routed messages of 13 bytes to it, then the
// same disconnect. The time per message must not grow with N.
#include <benchmark/benchmark.h>

#include <vector>

#include "ZuBytes.h"
#include "ZuClientDispatcher.h"
#include "ZuLink.h"
#include "ZuQuietLinkConnection.h"
#include "ZuSession.h"

namespace {

enum Shape { Friendly = 0, Opened = 1, Announced = 2 };
const char* const kLabels[] = {"friendly: routed messages to one session", "hostile: sessions opened (message 1)",
                               "hostile: sessions announced (message 36)"};

class NullSocket : public ZuLinkSocket {
public:
    void SendFrame(std::uint32_t, const void*, std::uint32_t, const void*) override {}
    void CloseFromLink() override {}
};

std::vector<Bytes> Messages(std::uint32_t n, int shape) {
    std::vector<Bytes> messages;
    if (shape == Friendly) messages.push_back(Bytes().u16(1).u8(0).u32(1).str("sess"));
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t id = 100 + i;
        switch (shape) {
        case Opened: messages.push_back(Bytes().u16(1).u8(0).u32(id).str("sess")); break;
        case Announced: messages.push_back(Bytes().u16(36).u8(0).u8(1).u32(id).str("ses")); break;
        default:
            // An inner message of a type nobody knows, marked to be ignored.
            messages.push_back(Bytes().u16(2).u32(1).u16(0x7f01).u8(1).u32(id));
            break;
        }
    }
    return messages;
}

void BM_SessionsThenDisconnect(benchmark::State& state) {
    const std::uint32_t n = std::uint32_t(state.range(0));
    const int shape = int(state.range(1));
    std::vector<Bytes> messages = Messages(n, shape);
    std::uint64_t bytes = 0;
    for (const Bytes& m : messages) bytes += m.size();
    ZuClientDispatcher::Create(64, "Tmy32Sock");
    for (auto _ : state) {
        ZuQuietLinkConnection connection;
        NullSocket socket;
        ZuMultiplexerLink* link = new ZuMultiplexerLink(&connection, &socket, "bench", 0);
        link->GetMainSession()->MarkEstablished();
        for (const Bytes& m : messages) link->Receive(m.size(), m.data());
        if (!link->FindSession(shape == Friendly ? 1 : 100)) state.SkipWithError("no session was opened");
        // The dispatcher deletes the link once it has closed.
        link->Close(0);
    }
    ZuClientDispatcher::Destroy();
    state.SetBytesProcessed(std::int64_t(bytes) * state.iterations());
    state.SetLabel(kLabels[shape]);
}
BENCHMARK(BM_SessionsThenDisconnect)
    ->ArgsProduct({{10000, 20000, 40000, 80000}, {Friendly, Opened, Announced}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
