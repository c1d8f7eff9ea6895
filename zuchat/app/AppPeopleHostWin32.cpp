// The chat client's side of the people frame: its main window, settings,
// status bar, community name and resource library.
#include "ChatWnd.h"
#include "PeopleHost.h"
#include "ZuChatApp.h"

namespace {

class CAppPeopleHost : public CPeopleHost {
public:
    CWnd* GetMainWindow() override { return GetZuChatApp()->GetChatWnd(); }
    CClientSettings& GetSettings() override { return GetZuChatApp()->GetSettings(); }
    CZuStatusBar* GetStatusBar() override {
        CChatWnd* main = GetZuChatApp()->GetChatWnd();
        return main ? main->GetStatusBar() : nullptr;
    }
    std::string GetCommunityName() override { return GetZuChatApp()->GetCommunityName(); }
    HINSTANCE GetResourceLibrary() override { return GetZuChatApp()->GetResourceLibrary(); }
};

// Installed with the program: the people frame finds it from the start.
struct PeopleHostInstaller {
    PeopleHostInstaller() { ZuSetPeopleHost(&host); }
    ~PeopleHostInstaller() {
        if (ZuPeopleHost() == &host) ZuSetPeopleHost(nullptr);
    }
    CAppPeopleHost host;
} g_peopleHostInstaller;

}  // namespace
