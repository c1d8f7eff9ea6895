// Arbitrary bytes as a file message from a peer: the first byte picks the
// sender and whether the client refuses files, the rest is the whispered
// payload. The engine holds an offer and a requested copy, so every kind of
// message finds something to match; a name from the payload is also cleaned.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FileTransfer.h"
#include "FileTransferRules.h"

namespace {

class FuzzTransfer : public CFileTransfer, public CFileTransferSink {
public:
    FuzzTransfer() : CFileTransfer(this) {}
    void SendFileMessage(const ZuMemberRef&, const TmyOctets& data) override {
        if (data.Length() < 3) std::abort();  // every answer is a whole message
    }
    std::uint32_t GetLocalId() const override { return 1; }
    bool IsRefusingFiles() const override { return refusing; }
    bool refusing = false;

protected:
    void OnOffer(std::uint32_t, const std::string&, const CTransferFile& file) override {
        if (file.m_name.empty() || file.m_name.size() > 255 || file.m_name.find_first_of("\\/:") != std::string::npos ||
            file.m_size > FileTransferRules::kMaxFileSize)
            std::abort();
    }
    void OnReceived(std::uint32_t, const CTransferFile& file) override {
        if (file.m_data.Length() != file.m_size) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    ZuMemberBook members;
    FuzzTransfer engine;
    engine.refusing = data[0] & 0x80;
    const std::uint32_t senders[] = {2, 3, 1, 0};
    std::uint32_t sender = senders[data[0] & 3];
    CTransferFile own("/nonexistent/zuchat-fuzz/own.bin", 4);
    engine.Offer(members.Make(2, "peer"), own);
    CTransferFile copy;
    copy.m_number = 1;
    copy.m_ownerId = 2;
    copy.m_name = "copy.bin";
    copy.m_size = 3;
    engine.Request(members.Make(2, "peer"), "peer", copy);

    TmyOctets payload((std::uint32_t)(size - 1), data + 1, 0);
    engine.OnFileMessage(members.Make(sender, "peer"), "peer", payload);

    std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string plain = FileTransferRules::PlainFileName(name);
    if (plain.size() > 255 || plain.find_first_of("\\/:") != std::string::npos) std::abort();
    return 0;
}
