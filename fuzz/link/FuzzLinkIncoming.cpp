// Received frames as a multiplexer link gets them from its socket, after
// the hello exchange, with the acknowledgement window on or off. Input:
// one byte of options, then frames as u16 length and bytes.
#include <cstddef>
#include <cstdint>

#include "TmyWarningBox.h"
#include "ZuBinding.h"
#include "ZuLink.h"
#include "ZuLinkDispatcher.h"
#include "ZuMessageReader.h"
#include "ZuMessages.h"
#include "ZuQuietLinkConnection.h"
#include "ZuSession.h"

namespace {

class NullSocket : public ZuLinkSocket {
public:
    void SendFrame(std::uint32_t, const void*, std::uint32_t, const void*) override {}
    void CloseFromLink() override {}
};

// Accepts every hello reply (u16 major, u16 minor, u32 token) and refuses
// messages whose body starts with 0xff, as a parser would.
class FuzzDispatcher : public ZuLinkDispatcher {
public:
    bool HandleMessage(ZuSession& session, ZuMessageReader& message, int* module, int* code) override {
        if (message.Type() == 0) {
            std::uint16_t major = 0, minor = 0;
            std::uint32_t token = 0;
            if (!message.GetU16(&major) || !message.GetU16(&minor) || !message.GetU32(&token)) return Refuse(module, code);
            if (session.GetState() == ZuSession::New) {
                session.GetLink()->SetResumeToken(token);
                session.MarkEstablished();
            }
            return true;
        }
        std::uint8_t first = 0;
        if (message.GetU8(&first) && first == 0xff) return Refuse(module, code);
        return true;
    }
    void OnLinkRemoved(int) override { removed = true; }
    bool removed = false;

private:
    static bool Refuse(int* module, int* code) {
        *module = 1;
        *code = 1;
        return false;
    }
};

void QuietWarning(const char*, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    TmySetWarningBoxHandler(QuietWarning);
    // The dispatcher goes first: it closes the link while both still live.
    ZuQuietLinkConnection connection;
    NullSocket socket;
    NullSocket resumedSocket;
    FuzzDispatcher dispatcher;
    ZuMultiplexerLink* link = new ZuMultiplexerLink(&connection, &socket, "fuzz", 0);
    std::uint8_t options = data[0];
    if (options & 1) {
        const std::uint8_t hello[] = {0, 0, 0, 0, 3, 0, 1, 0, 0, 0, std::uint8_t((options & 4) ? 9 : 0)};
        link->Receive(sizeof hello, hello);
        // A binding, so object requests reach a place-less binding.
        if (ZuSession* main = link->GetMainSession()) main->NewBinding(nullptr, nullptr);
    }
    std::size_t at = 1;
    while (!dispatcher.removed && at + 2 <= size) {
        std::size_t length = (std::size_t(data[at]) << 8) | data[at + 1];
        at += 2;
        if (length > size - at) length = size - at;
        link->Receive(std::uint32_t(length), data + at);
        at += length;
        if ((options & 2) && !dispatcher.removed && at < size && data[at] == 0) {
            link->Broken(41);  // without a window this closes the link
            if (!dispatcher.removed) link->Resume(&resumedSocket);
        }
    }
    TmySetWarningBoxHandler(nullptr);
    return 0;
}
