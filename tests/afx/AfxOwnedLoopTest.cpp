// A popup owned by a window, or a control of such a popup, waits in a
// nested loop of each kind, and the owner goes meanwhile: the system takes
// owned popups down with their owner, so a popup's handler that waits must
// keep its owner's object as a control's handler keeps its pane's. The
// popup's object is freed by its owner's, as a frame frees its dialogs,
// and the waiting handler reads the owner after the loop, as a dialog
// reads the window it was opened for.
#include <string>
#include <tuple>
#include <vector>

#include "AfxLoopDriver.h"

namespace {

// How the owner goes while the popup waits.
enum class Going {
    Destroyed,        // its DestroyWindow, from the timer or callback
    LetGo,            // its own owner's AfxDeleteLater
    SystemDestroyed,  // the system's DestroyWindow, as when its own owner goes
};

// Which window's handler waits.
enum class Waiter { Popup, ControlOfPopup };

struct OwnedCase {
    Going going;
    Waiter waiter;
};

const char* GoingName(Going going) {
    switch (going) {
        case Going::Destroyed: return "Destroyed";
        case Going::LetGo: return "LetGo";
        case Going::SystemDestroyed: return "SystemDestroyed";
    }
    return "?";
}

class OwnedLoopTest : public LoopTestBase, public testing::WithParamInterface<std::tuple<Loop, OwnedCase>> {
protected:
    Loop LoopUnderTest() const override { return std::get<0>(GetParam()); }
};

TEST_P(OwnedLoopTest, OwnerGoingUnderAPopupsLoopIsFreedAfterThePopupsHandler) {
    const OwnedCase shape = std::get<1>(GetParam());
    Probe* owner = Make("P", shape.going != Going::LetGo);
    Probe* popup = Make("O", false, nullptr, owner);
    owner->m_child = popup;
    Probe* waiter = popup;
    if (shape.waiter == Waiter::ControlOfPopup) {
        waiter = Make("C", false, popup);
        popup->m_child = waiter;
    }
    waiter->m_onBehalf = owner;
    ASSERT_EQ(::GetWindow(popup->m_hWnd, GW_OWNER), owner->m_hWnd);
    const HWND ownerWindow = owner->m_hWnd;
    const HWND popupWindow = popup->m_hWnd;

    // What shows right after the owner was told to go: a window kept for
    // the waiting handler is out of sight, popup and all.
    std::string shown;
    g_action = [&] {
        switch (shape.going) {
            case Going::Destroyed: owner->DestroyWindow(); break;
            case Going::LetGo: AfxDeleteLater(owner); break;
            case Going::SystemDestroyed: ::DestroyWindow(ownerWindow); break;
        }
        for (HWND window : {ownerWindow, popupWindow})
            shown += !::IsWindow(window) ? "gone " : ::IsWindowVisible(window) ? "shown " : "hidden ";
    };
    waiter->SendMessage(kRunLoop);
    ASSERT_TRUE(g_acted);

    const std::string w = shape.waiter == Waiter::Popup ? "O" : "C";
    std::vector<std::string> expected = {w + " waits", "P read closing=1", w + " returns closing=1", "P freed",
                                         "O freed"};
    if (shape.waiter == Waiter::ControlOfPopup) expected.push_back("C freed");
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(shown, shape.going == Going::SystemDestroyed ? "gone gone " : "hidden hidden ");
    EXPECT_FALSE(::IsWindow(ownerWindow));
    EXPECT_FALSE(::IsWindow(popupWindow));
}

const OwnedCase kShapes[] = {
    {Going::Destroyed, Waiter::Popup},
    {Going::LetGo, Waiter::Popup},
    {Going::SystemDestroyed, Waiter::Popup},
    {Going::Destroyed, Waiter::ControlOfPopup},
    {Going::SystemDestroyed, Waiter::ControlOfPopup},
};

INSTANTIATE_TEST_SUITE_P(Owned, OwnedLoopTest, testing::Combine(testing::ValuesIn(AllLoops()), testing::ValuesIn(kShapes)),
                         [](const testing::TestParamInfo<std::tuple<Loop, OwnedCase>>& info) {
                             const OwnedCase shape = std::get<1>(info.param);
                             return std::string(LoopName(std::get<0>(info.param))) + "_" + GoingName(shape.going) +
                                    (shape.waiter == Waiter::Popup ? "_Popup" : "_ControlOfPopup");
                         });

}  // namespace
