// Events of the conference-room service as the dispatcher hands them over:
// the first byte is the event type, the next four the request id, the rest
// the body. Every handler is overridden so each parsed field is touched.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ConfRoomClient.h"

namespace {

class TouchingClient : public CConfRoomClient {
public:
    std::size_t touched = 0;

    int Transmit(std::uint8_t, const unsigned char*, std::uint32_t length, std::uint32_t) override {
        touched += length;
        return 0;
    }
    void OnCreated(std::uint32_t, const std::string& name, std::uint32_t) override { touched += name.size(); }
    void OnCreateDenied(const std::string& name, std::uint32_t, std::uint32_t) override { touched += name.size(); }
    void OnInvited(const CRoomRef& room, const std::string& second, const std::string& first,
                   const CMemberRef& inviter) override {
        touched += room.GetName().size() + second.size() + first.size() + inviter.GetName().size();
    }
    void OnJoined(const CRoomRef& room, std::uint32_t) override {
        // Answering with the requests exercises the builders on peer names.
        Join(room, 1);
        Leave(room.GetId());
    }
    void OnEntered(std::uint32_t roomId, const CMemberRef& member) override {
        AddInvitee(member.GetId());
        Invite(roomId, member.GetName());
    }
    void OnSent(std::uint32_t roomId, std::uint32_t, const std::string& text, const std::string& block) override {
        Send(roomId, text, block);
    }
    void OnKicked(std::uint32_t, const CMemberRef& member, std::uint32_t) override {
        touched += member.GetName().size();
    }
    void OnAdmin(const std::string& text, const std::string& block) override { touched += text.size() + block.size(); }
    void OnIntrude(std::uint32_t, const CMemberRef& member, const std::string& text,
                   const std::string& block) override {
        touched += member.GetName().size() + text.size() + block.size();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    std::uint32_t requestId = std::uint32_t(data[1]) << 24 | std::uint32_t(data[2]) << 16 |
                              std::uint32_t(data[3]) << 8 | data[4];
    TouchingClient client;
    client.OnReceive(0, data[0], size > 5 ? data + 5 : nullptr, std::uint32_t(size - 5), requestId);
    return 0;
}
