// Stand-in for the people list document and its panel, until the buddy
// list is built: the document becomes connected on the buddy-list
// service's hello and disconnected on a refused or lost logon; the panel is
// a child window whose text is its current person. Every request is
// recorded to the UI log.
#include <windows.h>

#include <memory>

#include "ChatClientLaunch.h"
#include "MainFrame.h"
#include "PeopleListLink.h"
#include "ProtocolAdapter.h"
#include "ProtocolReceivers.h"
#include "PwResourceIds.h"
#include "PwUiTrace.h"
#include "Settings.h"

namespace {

const std::uint16_t kHelloMessage = 'h';
const std::uint16_t kServerPasswordMessage = 9;
const int kPanelId = 0xE900;

// The panel's person commands, until the real panel has its menu: Member
// Profile and Go To Room look its current person up, Launch starts the
// chat client.
WNDPROC g_staticProc = nullptr;
// Replaces the window procedure of the panel's static control to catch its commands. Whatever is
// not handled here, including person commands while there is no main frame, goes on to the
// control's own procedure.
LRESULT CALLBACK PanelProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        UINT id = LOWORD(wParam);
        CMainFrame* frame = GetMainFrame();
        if (frame && (id == ID_PW_MEMBER_PROFILE || id == ID_PW_GO_TO_ROOM)) {
            // The window text is the current person. GetWindowTextA cuts it to 255 characters and
            // adds the terminator.
            char name[256] = {};
            ::GetWindowTextA(wnd, name, sizeof name);
            // The flag is set before the request, so it is in place when the answer arrives.
            // Member Profile sets it to false, which clears what an earlier Go To Room left.
            frame->SetGotoRoom(id == ID_PW_GO_TO_ROOM);
            frame->RequestMemberInfo(name);
            return 0;
        }
        if (id == ID_PW_LAUNCH_CHAT) {
            LaunchChatClient(::GetParent(wnd));
            return 0;
        }
    }
    return ::CallWindowProcA(g_staticProc, wnd, message, wParam, lParam);
}

// One object plays both the document and the service dispatcher, so connection news from the
// dispatcher side changes the state that the document side reports. Both sides go through
// SetConnected, which alone tells the host.
class CPeopleListStandIn : public CPeopleListDocument, public IServiceDispatcher {
public:
    // The host must already have its frame window, as the panel is created as that window's child.
    CPeopleListStandIn(IPeopleListHost* host, const std::string& mainFile) : host_(host), settings_(mainFile) {
        settings_.Load();
        HWND parent = (HWND)host_->GetFrameWindow();
        // The panel starts with no size and stays unseen until the owner of the layout sizes it
        // through GetPanelWindow.
        panel_ = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, 0, 0, parent,
                                   (HMENU)(INT_PTR)kPanelId, ::GetModuleHandleA(nullptr), nullptr);
        // The call returns the previous procedure, which PanelProc needs for all it does not
        // handle itself.
        if (panel_) g_staticProc = (WNDPROC)::SetWindowLongPtrA(panel_, GWLP_WNDPROC, (LONG_PTR)PanelProc);
    }
    ~CPeopleListStandIn() override {
        // Windows destroys child windows together with their parent, so the panel may already be
        // gone; IsWindow keeps the handle from being used then.
        if (panel_ && ::IsWindow(panel_)) ::DestroyWindow(panel_);
    }

    // The settings are a member, so the pointer is valid only as long as this document lives.
    CIniSettings* GetSettings() override { return &settings_; }
    IServiceDispatcher* GetDispatcher() override { return this; }
    void Init(CProtocolAdapter* adapter) override {
        adapter_ = adapter;
        PwUiTrace("PeopleList Init route=%d", settings_.GetUseSocksProxy());
    }
    int IsConnected() const override { return connected_; }
    void SetSignOnAttempted(int attempted) override { PwUiTrace("PeopleList SignOnAttempted %d", attempted); }
    void OnServiceState(int ready) override {
        PwUiTrace("PeopleList ServiceState %d", ready);
        // Losing the service disconnects at once, but a ready service does not connect by itself:
        // that waits for the hello message in DispatchServiceData.
        if (!ready) SetConnected(0);
    }
    void SetHidden(int hidden) override { PwUiTrace("PeopleList SetHidden %d", hidden); }
    void EditAwayMessage() override { PwUiTrace("PeopleList EditAwayMessage"); }
    void Load() override { PwUiTrace("PeopleList Load"); }
    void Save() override { PwUiTrace("PeopleList Save"); }
    void OnListLoaded() override { PwUiTrace("PeopleList ListLoaded"); }
    void NotifyListChanged() override { PwUiTrace("PeopleList ListChanged"); }
    void StartMessage(std::uint32_t memberId, const std::string& displayName, const std::string& memberName) override {
        PwUiTrace("PeopleList StartMessage %u %s", unsigned(memberId), memberName.c_str());
    }
    void* GetPanelWindow() override { return panel_; }
    void SetShowOnlineOnly(int onlineOnly) override { PwUiTrace("PeoplePanel ShowOnlineOnly %d", onlineOnly); }
    void OpenAddPerson(const std::string& name) override {
        // The name becomes the panel's current person.
        if (panel_) ::SetWindowTextA(panel_, name.c_str());
        PwUiTrace("PeoplePanel AddPerson %s", name.c_str());
    }

    // -- the service dispatcher -----------------------------------------
    void OnLogonRefused(const std::string& host, int code) override {
        PwUiTrace("PeopleList Disconnected code=%d", code);
        // The state changes before the error is reported, so a host that asks IsConnected while
        // handling the error gets 0.
        SetConnected(0);
        host_->ReportServerError(code);
    }
    void DispatchServiceData(std::uint32_t channel, std::uint16_t serviceType, std::uint16_t messageType,
                             const std::string& text, const unsigned char*, std::uint32_t,
                             std::uint32_t) override {
        // Service and message type must both match, since a message number has its meaning only
        // within its service. A hello number from another service ends up in the log branch.
        if (serviceType == PwServiceBuddyList && messageType == kHelloMessage) {
            PwUiTrace("PeopleList ready");
            SetConnected(1);
        } else if (serviceType == PwServicePassword && messageType == kServerPasswordMessage) {
            // The text goes straight to the host, and this branch writes no trace line.
            host_->OnServerPassword(text);
        } else {
            PwUiTrace("PeopleList ServiceData service=%u message=%u", unsigned(serviceType), unsigned(messageType));
        }
    }
    void OnServiceOpened(std::uint32_t channel, std::uint16_t serviceType) override {
        PwUiTrace("PeopleList ServiceOpened %u", unsigned(serviceType));
    }
    void OnServiceClosed(std::uint32_t channel, std::uint16_t serviceType) override {
        PwUiTrace("PeopleList ServiceClosed %u", unsigned(serviceType));
    }

private:
    void SetConnected(int connected) {
        // Repeated news is swallowed: a second hello, or a refused logon while already
        // disconnected, does not notify the host again.
        if (connected == connected_) return;
        // The new value is stored before the host is told, because the host may read IsConnected
        // from within OnStatusChanged.
        connected_ = connected;
        host_->OnStatusChanged();
    }

    // Borrowed from the creator and not deleted here, so the host has to outlive this object.
    IPeopleListHost* host_;
    CIniSettings settings_;
    CProtocolAdapter* adapter_ = nullptr;
    HWND panel_ = nullptr;
    int connected_ = 0;
};

}  // namespace

// The caller owns the returned object. It can be deleted through the base pointer, as the
// destructor is virtual.
CPeopleListDocument* CreatePeopleListDocument(IPeopleListHost* host, const std::string& mainSettingsFile) {
    return new CPeopleListStandIn(host, mainSettingsFile);
}
