#ifndef ZUCHAT_TESTS_ROOM_TEST_HOST_H
#define ZUCHAT_TESTS_ROOM_TEST_HOST_H

// What the room's window tests share: the room's services answered by a
// small host (a top-level window standing in for the main window, the name
// bubble and the balloons it owns), the resource library loaded once per
// suite, and a pump for this thread's messages.
#include <gtest/gtest.h>

#include <string>

#include "Afx.h"
#include "Dib.h"
#include "NameBubble.h"
#include "RoomServices.h"

class CBalloonManager;

class RoomTestHost : public CRoomServices {
public:
    CWnd main;
    CNameBubble bubble;
    CBalloonManager* balloons = nullptr;
    // 1: the local user is in the chat room, as the state indicator shows.
    int connectionState = 1;
    bool staff = false;
    // The place and local user a test stands its windows for (none: the
    // windows act as before start-up).
    CRoomPlace* place = nullptr;
    CRoomMyself* myself = nullptr;
    CWnd* GetMainWindow() override { return &main; }
    CNameBubble* GetNameBubble() override { return &bubble; }
    CBalloonManager* GetBalloonManager() override { return balloons; }
    CRoomPlace* GetPlace() override { return place; }
    CRoomMyself* GetMyself() override { return myself; }
    int GetConnectionState() override { return connectionState; }
    CWnd* GetPlaceView() override { return &main; }
    void FilterBalloonText(std::string&) override {}
    bool IsConferenceConnected() override { return conferenceConnected; }
    void CallMember(ZuObject* person) override { called = person; }
    bool IsParticipationOpen() override { return participationOpen; }
    void Participate() override { ++participations; }
    bool conferenceConnected = false;
    ZuObject* called = nullptr;
    bool participationOpen = false;
    int participations = 0;
    bool ViewerIsStaff() override { return staff; }
};

inline void PumpRoomMessages() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// A suite whose tests stand windows on the host's main window.
class RoomHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library_ = ::LoadLibraryA("..\\..\\zures\\zures.dll"); }
    static void TearDownTestSuite() {
        if (library_) ::FreeLibrary(library_);
        library_ = nullptr;
    }
    // The host's main window at (40, 40) of that size, its bubble, and the
    // host installed as the room's services.
    void OpenHost(int width, int height, DWORD exStyle = 0) {
        ASSERT_NE(library_, nullptr) << "zures.dll not found";
        ZuMediaSetResourceModule(library_);
        ASSERT_TRUE(host_.main.CreateEx(exStyle, AfxRegisterWndClass(0, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH)),
                                        "room host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, width, height,
                                        nullptr, nullptr));
        ASSERT_TRUE(host_.bubble.Create(&host_.main, RoomColour(6)));
        SetRoomServices(&host_);
    }
    void CloseHost() {
        host_.bubble.DestroyWindow();
        host_.main.DestroyWindow();
        SetRoomServices(nullptr);
        ZuMediaSetResourceModule(nullptr);
        PumpRoomMessages();
    }
    static inline HMODULE library_ = nullptr;
    RoomTestHost host_;
};

#endif
