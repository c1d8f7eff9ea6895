#ifndef ZUCHAT_ROOM_SERVICES_H
#define ZUCHAT_ROOM_SERVICES_H

// What the room view's windows need of the program around them: the main
// window (owner of the name bubble and the balloons' timer, and the place
// windows are parked in), the one name bubble, the balloon manager, the
// client place and the local user the windows stand for, and the state the
// indicator shows. The application installs itself; the room's own tests
// install a small host of theirs, so the windows run without the whole
// program.
#include <string>

#include "Afx.h"
#include "RoomGeometry.h"

class CBalloonManager;
class CNameBubble;
class CRoomMyself;
class CRoomPlace;
class ZuObject;

// What the state indicator shows: the user's request is on its way, he is
// in the chat room, or he is in the place outside it.
enum RoomConnectionState { kRoomWaiting = 0, kRoomInChatRoom = 1, kRoomInPlace = 2 };

class CRoomServices {
public:
    virtual CWnd* GetMainWindow() = 0;
    virtual CNameBubble* GetNameBubble() = 0;
    virtual CBalloonManager* GetBalloonManager() = 0;
    // The client place and the local user (none before start-up made them).
    virtual CRoomPlace* GetPlace() = 0;
    virtual CRoomMyself* GetMyself() = 0;
    // What the state indicator shows (0 without one).
    virtual int GetConnectionState() = 0;
    // The state indicator shows 1 (in the chat room) or 2 (in the place):
    // the place takes pointer actions, and menus count as connected.
    bool AcceptsPointer() {
        const int state = GetConnectionState();
        return state == 1 || state == 2;
    }
    // The window repainted before a drag starts (the place view).
    virtual CWnd* GetPlaceView() = 0;
    // Where the place view shows avatars (a promo stands on its middle); the
    // view's whole client area unless the program lays out a smaller one.
    virtual RoomArea GetAvatarArea();
    // Chat text through the word filter when filtering is on.
    virtual void FilterBalloonText(std::string& text) = 0;
    // The conferencing program is connected: a person can be called.
    virtual bool IsConferenceConnected() = 0;
    virtual void CallMember(ZuObject* person) = 0;
    // The auditorium's event takes participation now; Participate runs the
    // main menu's command.
    virtual bool IsParticipationOpen() = 0;
    virtual void Participate() = 0;
    // The local user is staff: covered people show the cover to them.
    virtual bool ViewerIsStaff() = 0;

protected:
    ~CRoomServices() = default;
};

void SetRoomServices(CRoomServices* services);
CRoomServices* RoomServices();
// The services' place, local user and connection (none, none, false
// without services).
CRoomPlace* RoomPlace();
CRoomMyself* RoomMyself();
bool RoomConnected();

// The chat client installs its own services (AppRoomServicesWin32.cpp).
void InstallAppRoomServices();

// Colour index of the resource library's colour table; black without one.
COLORREF RoomColour(unsigned index);
// A resource library export answering a constant switch; fallback when the
// library has no such export.
int RoomEditionSwitch(const char* name, int fallback);

#endif
