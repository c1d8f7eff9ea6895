// The chat client's side of the room view's services: its main window,
// name bubble, balloons, client place, local user and state indicator.
#include "AppShortcuts.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "MemberMenuRules.h"
#include "RoomServices.h"
#include "ZuResourceIds.h"

namespace {

class CAppRoomServices : public CRoomServices {
public:
    CWnd* GetMainWindow() override { return GetZuChatApp()->GetChatWnd(); }
    CNameBubble* GetNameBubble() override {
        CChatWnd* main = GetZuChatApp()->GetChatWnd();
        return main ? main->GetNameBubble() : nullptr;
    }
    CBalloonManager* GetBalloonManager() override {
        CChatWnd* main = GetZuChatApp()->GetChatWnd();
        return main ? main->GetBalloonManager() : nullptr;
    }
    CPlace* GetPlace() override { return Place(); }
    CClientMyself* GetMyself() override { return GetZuChatApp()->GetMyself(); }
    int GetConnectionState() override {
        CStateIndicator* indicator = GetZuChatApp()->GetStateIndicator();
        return indicator ? indicator->GetState() : 0;
    }
    CWnd* GetPlaceView() override {
        CPlace* place = Place();
        return place ? place->GetViewWnd() : nullptr;
    }
    // Balloons hide the words the transcript hides, by the same switches:
    // the WordFiltering setting or the forced filter.
    void FilterBalloonText(std::string& text) override {
        CZuChatApp* app = GetZuChatApp();
        const CClientSettings& settings = app->GetSettings();
        if (settings.m_wordFiltering || settings.m_wordFilterFlag) app->GetWordFilter().Filter(text);
    }
    bool IsConferenceConnected() override { return GetZuChatApp()->GetConferenceLink().IsConnected(); }
    void CallMember(ZuObject* person) override { GetZuChatApp()->CallMember(person); }
    bool IsParticipationOpen() override { return CChatWnd::CanParticipate() != FALSE; }
    void Participate() override {
        CChatWnd* main = GetZuChatApp()->GetChatWnd();
        if (main && main->m_hWnd) main->SendMessage(WM_COMMAND, ID_AUDITORIUM_PARTICIPATE);
    }
    bool ViewerIsStaff() override {
        CClientMyself* myself = GetZuChatApp()->GetMyself();
        return myself && IsStaffSubtype((int)(myself->GetType() & 0x7f));
    }
};

CAppRoomServices g_appRoomServices;

}  // namespace

void InstallAppRoomServices() { SetRoomServices(&g_appRoomServices); }
