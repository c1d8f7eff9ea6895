// The chat client's side of the room view's services: its main window,
// name bubble, balloons and state indicator.
#include "AppShortcuts.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "MemberMenuRules.h"
#include "RoomServices.h"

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
    bool AcceptsPointer() override {
        CStateIndicator* indicator = GetZuChatApp()->GetStateIndicator();
        const int state = indicator ? indicator->GetState() : 0;
        return state == CStateIndicator::Participating || state == CStateIndicator::Observing;
    }
    CWnd* GetPlaceView() override {
        CPlace* place = Place();
        return place ? place->GetViewWnd() : nullptr;
    }
    // The word filter belongs to the chat panes; until it exists lines show
    // as said.
    void FilterBalloonText(std::string& text) override {}
    bool ViewerIsStaff() override {
        CClientMyself* myself = GetZuChatApp()->GetMyself();
        return myself && IsStaffSubtype((int)(myself->GetType() & 0x7f));
    }
};

CAppRoomServices g_appRoomServices;

}  // namespace

void InstallAppRoomServices() { SetRoomServices(&g_appRoomServices); }
