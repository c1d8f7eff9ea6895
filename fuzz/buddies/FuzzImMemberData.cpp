// Member-data bodies as the adapter routes them and the instant-message
// manager reads them, present and away (the first byte chooses).
#include <cstddef>
#include <cstdint>
#include <string>

#include "ImManager.h"
#include "MemoryList.h"
#include "ProtocolAdapter.h"
#include "PwMessageBox.h"
#include "QuietImPeers.h"
#include "TextFilterHook.h"

namespace {

// Turns one input into a single incoming message and lets the manager handle it without a user.
// Bit 0 of the first byte makes the list invisible and bit 1 issues a conference invitation first;
// the remaining bytes are the message's data. Windows show nothing, and the away notice is
// answered at once with a fixed text.
class FuzzManager : public CImManager {
protected:
    IMessageWindow* NewMessageWindow(int) override { return new NullWindow; }
    ISendDialog* NewSendDialog() override { return nullptr; }
    int RunAwayNotice(const std::string&, const std::string&, const std::string&, std::string* text,
                      int* email) override {
        *text = "x";
        *email = 1;
        return 1;
    }
};

int Quiet(const std::string&, const std::string&) { return PwIdOk; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    PwSetMessageBoxHook(Quiet);
    MemoryList list;
    list.GetSettings()->SetInvisible(data[0] & 1);
    QuietAdapter adapter;
    CTextFilterHook hook;
    hook.SetSink(&list);
    FuzzManager im;
    NullConference conference;
    im.Attach(nullptr, &adapter, nullptr, &hook);
    im.SetConferenceManager(&conference);
    im.SetConnected(1);
    if (data[0] & 2) im.InviteToConference(im.MemberOf(2, "peer"), "room");
    // An input of one byte passes a null body with length 0.
    adapter.OnMessage(2, "peer", 0x100, 1, 5, "text", size > 1 ? data + 1 : nullptr, std::uint32_t(size - 1));
    im.CloseAll();
    return 0;
}
