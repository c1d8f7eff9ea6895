// The connection state indicator on a real window with the resource
// library's picture strip: states and frames, the message that runs queued
// DDE commands, and clicks that only act while the user is in the place.
#include <gtest/gtest.h>

#include <vector>

#include "Afx.h"
#include "StateIndicator.h"

namespace {

class Host : public CStateIndicatorHost {
public:
    BOOL IsModal() const override { return modal; }
    BOOL IsInChatRoom() const override { return inRoom; }
    BOOL CanToggleRoom() const override { return TRUE; }
    void ShowStateText(int state) override { texts.push_back(state); }
    void SetStatusText(LPCSTR text) override { status = text; }
    CWnd* GetMainWindow() const override { return main; }
    void AddWindow(CWnd*) override { ++added; }
    void RemoveWindow(CWnd*) override { ++removed; }

    BOOL modal = FALSE, inRoom = FALSE;
    std::vector<int> texts;
    std::string status = "unchanged";
    CWnd* main = nullptr;
    int added = 0, removed = 0;
};

// The main window's stand-in: counts the queued-commands message and the
// Enter/Leave command.
class MainWindow : public CWnd {
public:
    int queued = 0, commands = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ZU_RUN_DDE_COMMANDS) ++queued;
        if (message == WM_COMMAND && LOWORD(wParam) == CStateIndicator::EnterLeaveCommand) ++commands;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class StateIndicator : public testing::Test {
protected:
    static void SetUpTestSuite() { library_ = LoadLibraryA("..\\..\\zures\\zures.dll"); }
    void SetUp() override {
        ASSERT_NE(library_, nullptr) << "zures.dll not found";
        AfxSetResourceHandle(library_);
        SetStateIndicatorHost(&host_);
        LPCSTR cls = AfxRegisterWndClass(0);
        ASSERT_TRUE(main_.CreateEx(0, cls, "main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
        host_.main = &main_;
    }
    void TearDown() override {
        main_.DestroyWindow();
        SetStateIndicatorHost(nullptr);
        AfxSetResourceHandle(nullptr);
    }
    void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }

    static HMODULE library_;
    Host host_;
    MainWindow main_;
};
HMODULE StateIndicator::library_ = nullptr;

TEST_F(StateIndicator, StatesAndFrames) {
    CStateIndicator indicator(255);
    ASSERT_EQ(indicator.Create(&main_, 266, 4), 1);
    EXPECT_EQ(host_.added, 1);
    // Not in the chat room: participating shows as observing, and the
    // queued commands are run once.
    indicator.SetState(CStateIndicator::Participating);
    indicator.SetState(CStateIndicator::Participating);
    Pump();
    EXPECT_EQ(indicator.GetState(), CStateIndicator::Observing);
    EXPECT_EQ(main_.queued, 2);  // the frame never became 1, so each call posts
    host_.inRoom = TRUE;
    indicator.SetState(CStateIndicator::Participating);
    indicator.SetState(CStateIndicator::Participating);
    Pump();
    EXPECT_EQ(indicator.GetState(), CStateIndicator::Participating);
    EXPECT_EQ(main_.queued, 3);
    indicator.SetState(9);
    EXPECT_EQ(indicator.GetState(), 3);  // the last frame
    // State 4 changes only the status bar.
    indicator.SetState(CStateIndicator::HidingPeople);
    EXPECT_EQ(indicator.GetState(), 3);
    EXPECT_EQ(host_.status, "");
}

TEST_F(StateIndicator, ClicksActOnlyInThePlaceAndOutsideTheModalState) {
    CStateIndicator indicator(255);
    ASSERT_EQ(indicator.Create(&main_, 266, 4), 1);
    for (int state : {CStateIndicator::Waiting, CStateIndicator::Disconnected}) {
        indicator.SetState(state);
        indicator.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    }
    EXPECT_EQ(main_.commands, 0);
    indicator.SetState(CStateIndicator::Observing);
    host_.modal = TRUE;
    indicator.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(main_.commands, 0);
    host_.modal = FALSE;
    indicator.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(main_.commands, 1);
}

TEST_F(StateIndicator, AMissingPictureFailsTheCreation) {
    CStateIndicator indicator(0);
    EXPECT_EQ(indicator.Create(&main_, 1, 4), -1);
}

}  // namespace
