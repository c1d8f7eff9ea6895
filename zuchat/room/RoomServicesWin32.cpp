#include "RoomServices.h"

#include "Dib.h"

namespace {

CRoomServices* g_services = nullptr;

}  // namespace

void SetRoomServices(CRoomServices* services) { g_services = services; }

CRoomServices* RoomServices() { return g_services; }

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
