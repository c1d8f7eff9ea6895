// Member-data bodies as the adapter routes them and the instant-message
// manager reads them, present and away (the first byte chooses).
#include <cstddef>
#include <cstdint>
#include <string>

#include "ImManager.h"
#include "MemoryList.h"
#include "ProtocolAdapter.h"
#include "PwMessageBox.h"
#include "TextFilterHook.h"

namespace {

class QuietAdapter : public CProtocolAdapter {
public:
    int SendData(std::uint32_t, std::uint16_t, const std::string&, const unsigned char*, std::uint32_t) override {
        return 0;
    }
    int Send(std::uint32_t, std::uint16_t, const std::string&, const unsigned char*, std::uint32_t,
             std::uint32_t) override {
        return 0;
    }
    int Request(std::uint32_t* channel, std::uint16_t*, std::uint32_t* value) override {
        *channel = 5, *value = 0;
        return 0;
    }
    std::uint32_t GetOwnId() const override { return 1; }
    std::string GetObjectText(std::uint32_t) const override { return "me"; }
};

class NullWindow : public IMessageWindow {
public:
    void Close() override {}
    void Activate() override {}
    void SetKeepOnTop(int) override {}
    int GetPosition(int*, int*) override { return 0; }
    void MoveTo(int, int) override {}
    void SetPromoClient(void*) override {}
    int Create(std::uint32_t, const std::string&, CImManager*, void*, void*) override { return 1; }
    void AddLine(const std::string&, const std::string&, int) override {}
    int GetRect(ImRect*) override { return 1; }
    void SaveLines(std::vector<ImSavedLine>*) override {}
};

class NullConference : public IConferenceManager {
public:
    void JoinByName(const std::string&, std::uint32_t) override {}
    void ShowInvitation(const std::string&, const std::string&, std::uint32_t, const std::string&,
                        std::uint32_t) override {}
};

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
    if (data[0] & 2) im.InviteToConference(2, "room");
    adapter.OnMessage(2, "peer", 0x100, 1, 5, "text", size > 1 ? data + 1 : nullptr, std::uint32_t(size - 1));
    im.CloseAll();
    return 0;
}
