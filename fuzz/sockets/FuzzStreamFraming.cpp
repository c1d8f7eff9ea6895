// Arbitrary received bytes for the framing of a stream socket and for the
// readers of proxies' replies.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "TmyProxyNegotiation.h"
#include "TmyStreamFramer.h"

namespace {
class CountingSink : public TmyFrameSink {
public:
    explicit CountingSink(std::uint32_t cap) : cap_(cap) {}
    void OnFrame(std::uint32_t length, const unsigned char* data) override {
        if (length == 0 || length > cap_) std::abort();
        // Touch both ends: the frame must be readable in full.
        checksum_ += data[0] + data[length - 1];
    }
    int MayCutFrame() override { return 1; }
    unsigned checksum_ = 0;

private:
    std::uint32_t cap_;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::uint8_t control = data[0];
    std::uint8_t chunking = data[1];
    data += 2;
    size -= 2;

    // The proxy reply readers on the whole input.
    TmyProxyReply reply;
    int kind = 1 + control % 5;
    int proxyType = (control >> 3) & 1 ? TmyProxySettings::Socks4 : TmyProxySettings::Socks5;
    int verdict = TmyProxyReadReply(kind, proxyType, (control >> 4) & 1, data, static_cast<std::uint32_t>(size), &reply);
    if (verdict != TmyProxyIncomplete && reply.consumed > size) std::abort();

    // The framer, fed in chunks the input chooses.
    const std::uint32_t cap = 64 * 1024;
    TmyStreamFramer* framer = new TmyStreamFramer(control & 3, (control >> 2) & 1, cap);
    CountingSink sink(cap);
    std::size_t pos = 0;
    std::size_t chunk = 1 + chunking % 97;
    while (pos < size) {
        std::uint32_t room = 0;
        unsigned char* space = framer->ReadSpace(0, &room);
        std::size_t n = size - pos;
        if (n > chunk) n = chunk;
        if (n > room) n = room;
        if (n == 0) break;
        std::memcpy(space, data + pos, n);
        pos += n;
        framer->Received(static_cast<std::uint32_t>(n));
        if (framer->Cut(&sink) != 0) {
            // The stream ended with an error; a new connection starts afresh.
            delete framer;
            framer = new TmyStreamFramer(control & 3, (control >> 2) & 1, cap);
        }
    }
    delete framer;
    return 0;
}
