/*
 * Holds the pointer to the installed services and answers the short queries through it, so callers
 * need no null test of their own for the connection. The colour and switch lookups go by export
 * name to the resource module instead and work without services.
 */
#include "RoomServices.h"

#include "Dib.h"

namespace {

CRoomServices* g_services = nullptr;

}  // namespace

void SetRoomServices(CRoomServices* services) { g_services = services; }

CRoomServices* RoomServices() { return g_services; }

CRoomPlace* RoomPlace() { return g_services ? g_services->GetPlace() : nullptr; }

CRoomMyself* RoomMyself() { return g_services ? g_services->GetMyself() : nullptr; }

bool RoomConnected() { return g_services && g_services->AcceptsPointer(); }

COLORREF RoomColour(unsigned index) {
    typedef unsigned long(__cdecl * GetColorFn)(unsigned);
    GetColorFn getColor = (GetColorFn)(void*)::GetProcAddress(ZuMediaResourceModule(), "GetColor");
    return getColor ? (COLORREF)getColor(index) : RGB(0, 0, 0);
}

int RoomEditionSwitch(const char* name, int fallback) {
    typedef int(__cdecl * SwitchFn)(void);
    SwitchFn fn = (SwitchFn)(void*)::GetProcAddress(ZuMediaResourceModule(), name);
    return fn ? fn() : fallback;
}

RoomArea CRoomServices::GetAvatarArea() {
    RoomArea area;
    CWnd* view = GetPlaceView();
    RECT client;
    if (view && view->m_hWnd && ::GetClientRect(view->m_hWnd, &client)) {
        // GetClientRect gives left and top as 0, so right and bottom are the size; without a
        // window the area stays empty.
        area.width = client.right;
        area.height = client.bottom;
    }
    return area;
}
