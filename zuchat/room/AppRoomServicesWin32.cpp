// The chat client's side of the room view's services: its main window,
// name bubble, balloons, client place, local user and state indicator.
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
    RoomArea GetAvatarArea() override {
        RoomArea area;
        if (CPlace* place = Place()) {
            place->GetAvatarAreaSize(&area.width, &area.height);
            place->GetAvatarAreaOrigin(&area.originX, &area.originY);
        }
        return area;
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
