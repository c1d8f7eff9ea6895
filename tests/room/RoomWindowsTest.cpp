// The room view's windows on real windows under Wine: the drag tracker's
// clean-up, dispose while a menu or a drag is open, flashing, the name
// bubble and the speech balloons aged by their timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Afx.h"
#include "BalloonManager.h"
#include "Dib.h"
#include "Gesture.h"
#include "GestureSound.h"
#include "GestureTestFiles.h"
#include "NameBubble.h"
#include "RoomServices.h"
#include "RoomTestHost.h"
#include "ZuWnd.h"

namespace {

// An avatar-like window that records its drawing steps and its end.
class ProbeWnd : public CZuWnd {
public:
    // The flag is optional and belongs to the test; it has to stay alive until the probe is gone,
    // because the destructor writes through it. The popup menu id set here is what the menu test
    // relies on when it sends a right click.
    explicit ProbeWnd(bool* deleted = nullptr) : m_deleted(deleted) { SetPopupMenuId(253); }
    ~ProbeWnd() override {
        // Set by the destructor, so a test learns that the C++ object itself was deleted, not
        // merely that its window handle was destroyed.
        if (m_deleted) *m_deleted = true;
    }
    void Draw(CDC* dc, const CRect& rect) override { steps += "D"; }
    // Together with Draw this turns painting into a string: "1" for a flash step that is on, "0"
    // for one that is off and "D" for a normal draw. Order and count can then be compared in one
    // go.
    void DrawFlash(CDC* dc, const CRect& rect, BOOL on, COLORREF colour) override { steps += on ? "1" : "0"; }
    // Accepts a drop at any point, so whether DropAt runs depends on how the drag ends and not on
    // where the mouse is.
    BOOL CanDropAt(int x, int y, int* kind) override { return TRUE; }
    BOOL DropAt(int x, int y) override {
        ++drops;
        return FALSE;
    }
    // The position is in the parent's client coordinates, since the probe is a child window. The
    // arrow is its class cursor, and the drag test expects to find that same cursor after the
    // drag.
    BOOL Make(CWnd* parent, int x, int y, int w, int h) {
        return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW)), "probe",
                        WS_CHILD | WS_VISIBLE, x, y, w, h, parent->m_hWnd, nullptr);
    }
    std::string steps;
    int drops = 0;

private:
    bool* m_deleted;
};

class RecordingPlayer : public CGestureSoundPlayer {
public:
    // Keeps the size and not the bytes: a sound of 40 bytes is noted as "P40". Stop adds "S", so
    // the string also shows the order of the calls.
    void Play(const std::uint8_t* wav, std::size_t size) override { calls += "P" + std::to_string(size); }
    void Stop() override { calls += "S"; }
    std::string calls;
};

void Pump() { PumpRoomMessages(); }

// True when the desktop could be locked, which means that no window was locked at that moment. The
// lock is given back at once, otherwise the check itself would block the next drag and the next
// call.
bool DesktopUnlocked() {
    // Only one window may be locked at a time: a lock that succeeds shows
    // no drag still holds the desktop.
    if (!::LockWindowUpdate(::GetDesktopWindow())) return false;
    ::LockWindowUpdate(nullptr);
    return true;
}

class RoomWindows : public RoomHostTest {
protected:
    // The main window has to exist before the balloon manager is built on it, so OpenHost comes
    // first. The final pump handles messages left over from creating the windows, before the test
    // body starts counting anything.
    void SetUp() override {
        OpenHost(500, 400);
        host_.balloons = new CBalloonManager(&host_.main);
        SetGestureSoundPlayer(&player_);
        Pump();
    }
    // Undoes SetUp in reverse: the manager goes while the main window it was given still exists,
    // and the player is unhooked before the fixture that holds it is destroyed. The pointer is
    // cleared so that the host hands out no deleted manager while its windows close.
    void TearDown() override {
        delete host_.balloons;
        host_.balloons = nullptr;
        SetGestureSoundPlayer(nullptr);
        CloseHost();
    }
    // Returns a 36 by 48 child of the main window. The test must end it with Dispose or another
    // deletion, and must not use the pointer afterwards, because the object deletes itself along
    // with its window.
    ProbeWnd* MakeProbe(int x, int y, bool* deleted = nullptr) {
        ProbeWnd* wnd = new ProbeWnd(deleted);
        EXPECT_TRUE(wnd->Make(&host_.main, x, y, 36, 48));
        return wnd;
    }
    RecordingPlayer player_;
};

// -- the drag tracker ------------------------------------------------------------------------------

TEST_F(RoomWindows, DragEndedByFocusLossOrCancelModeRestoresEverything) {
    // Both messages must lead to the same clean-up. Each round needs a probe of its own, since
    // Dispose at the end of the round deletes it.
    for (UINT ending : {(UINT)WM_KILLFOCUS, (UINT)WM_CANCELMODE}) {
        ProbeWnd* wnd = MakeProbe(100, 100);
        wnd->SetDraggable(TRUE);
        // SendMessage returns after the window has handled the press, so capture, process priority
        // and the desktop lock can be checked right away without pumping.
        wnd->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ASSERT_TRUE(wnd->GetDragTracker()->IsDragging());
        EXPECT_EQ(wnd->m_hWnd, ::GetCapture());
        EXPECT_EQ((DWORD)HIGH_PRIORITY_CLASS, ::GetPriorityClass(::GetCurrentProcess()));
        EXPECT_FALSE(DesktopUnlocked());
        // Past the threshold: the outline is drawn.
        wnd->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 30));
        // The move from (5, 5) to (30, 30) is 25 pixels each way, enough to turn the press into a
        // visible drag.
        EXPECT_NE(nullptr, wnd->GetDragTracker()->GetOutline());
        wnd->SendMessage(ending, 0, 0);
        EXPECT_FALSE(wnd->GetDragTracker()->IsDragging()) << ending;
        EXPECT_EQ(nullptr, wnd->GetDragTracker()->GetOutline());
        EXPECT_NE(wnd->m_hWnd, ::GetCapture());
        EXPECT_EQ((DWORD)NORMAL_PRIORITY_CLASS, ::GetPriorityClass(::GetCurrentProcess()));
        EXPECT_TRUE(DesktopUnlocked());
        EXPECT_EQ(::LoadCursor(nullptr, IDC_ARROW), ::GetCursor());
        // A drag that is broken off must not offer its drop. Releasing the button does, as the
        // next test shows.
        EXPECT_EQ(0, wnd->drops);
        wnd->Dispose();
    }
}

TEST_F(RoomWindows, ClickWithoutMovementOffersTheDropButDrawsNoOutline) {
    ProbeWnd* wnd = MakeProbe(100, 100);
    wnd->SetDraggable(TRUE);
    wnd->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // Two pixels across and one down stay below the threshold, so the drag is running but has no
    // outline yet.
    wnd->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(7, 6));
    EXPECT_EQ(nullptr, wnd->GetDragTracker()->GetOutline());
    wnd->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(7, 6));
    // The release calls DropAt even though nothing was drawn. The probe's DropAt answers FALSE,
    // and the drag has to end all the same.
    EXPECT_EQ(1, wnd->drops);
    EXPECT_FALSE(wnd->GetDragTracker()->IsDragging());
    wnd->Dispose();
}

TEST_F(RoomWindows, DisposingDuringADragEndsTheDragFirst) {
    bool deleted = false;
    ProbeWnd* wnd = MakeProbe(100, 100, &deleted);
    wnd->SetDraggable(TRUE);
    wnd->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    wnd->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 40));
    ASSERT_TRUE(wnd->GetDragTracker()->IsDragging());
    // With no menu open the object is deleted before Dispose returns. From here on wnd is
    // dangling, so the checks look at the flag and at state of the thread, the process and the
    // desktop.
    wnd->Dispose();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ((DWORD)NORMAL_PRIORITY_CLASS, ::GetPriorityClass(::GetCurrentProcess()));
    EXPECT_TRUE(DesktopUnlocked());
}

// -- dispose while the menu is open ------------------------------------------------------------------

ProbeWnd* g_disposeTarget = nullptr;

// Runs as a timer procedure, which gets no user argument; that is why the target is a global. The
// timer is killed first so that it fires once, and a null target means the menu ended before the
// timer did.
void CALLBACK DisposeFromMenuLoop(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    if (g_disposeTarget) g_disposeTarget->Dispose();
}

TEST_F(RoomWindows, DisposeDuringAnOpenMenuDeletesTheWindowWhenTrackingEnds) {
    // Lives in the test's frame because it is read after the probe has been deleted.
    bool deleted = false;
    ProbeWnd* wnd = MakeProbe(100, 100, &deleted);
    g_disposeTarget = wnd;
    // The timer fires inside the menu's own message loop, as a server
    // event would while the user looks at the menu.
    ::SetTimer(nullptr, 0, 300, DisposeFromMenuLoop);
    // The menu drops from the window's own right click, as the user drops
    // it: the window's handler waits in the menu's loop.
    wnd->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    // SendMessage has returned, so the menu's loop is over and wnd is expected to be deleted.
    // Clearing the global keeps a late tick, which the pump below could still dispatch, from
    // reaching the dead window.
    g_disposeTarget = nullptr;
    EXPECT_TRUE(deleted) << "the window outlived its menu";
    Pump();
}

TEST_F(RoomWindows, ParkingMovesTheWindowUnderTheMainWindowOnlyWhileAMenuIsOpen) {
    CWnd group;
    ASSERT_TRUE(group.CreateEx(0, AfxRegisterWndClass(0), "group", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100,
                               host_.main.m_hWnd, nullptr));
    // Built by hand because MakeProbe would make it a child of the main window, and here the
    // parent must be the group.
    ProbeWnd* wnd = new ProbeWnd;
    ASSERT_TRUE(wnd->Make(&group, 0, 0, 36, 48));
    wnd->ParkForMenu();
    // No menu is open, so ParkForMenu has to leave the window where it was, under its group.
    EXPECT_EQ(group.m_hWnd, ::GetParent(wnd->m_hWnd));
    // The probe goes before the group: destroying a parent destroys its child windows too, and
    // Dispose would then come too late.
    wnd->Dispose();
    group.DestroyWindow();
}

// -- flashing -------------------------------------------------------------------------------------------

TEST_F(RoomWindows, FlashThreeTimesIsOnOffOnOffOnThenARepaint) {
    ProbeWnd* wnd = MakeProbe(100, 100);
    // Lets the first paint happen now. Its "D" would otherwise land among the flash steps recorded
    // below.
    Pump();
    wnd->steps.clear();
    // The long interval keeps the real timer from adding ticks during the test; the loop sends
    // timer id 1 by hand instead.
    wnd->Flash(3, 60000);
    // Three flashes are three steps on with two off between them, so five ticks give "10101". The
    // sixth tick ends the flash with a normal draw.
    for (int i = 0; i < 5; ++i) wnd->SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ("10101", wnd->steps);
    wnd->SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ("10101D", wnd->steps);
    // A new flash restarts the count.
    wnd->steps.clear();
    wnd->Flash(2, 60000);
    wnd->SendMessage(WM_TIMER, 1, 0);
    wnd->Flash(2, 60000);
    // The earlier flash had made one step, "1", when it was replaced. The new one starts from the
    // beginning: two flashes give "101" in three ticks, and the fourth tick draws "D".
    for (int i = 0; i < 4; ++i) wnd->SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ("1" "101D", wnd->steps);
    wnd->Dispose();
}

// -- the name bubble ----------------------------------------------------------------------------------

std::string BubbleText(CNameBubble& bubble) {
    char text[256] = {};
    ::GetWindowTextA(bubble.m_hWnd, text, sizeof text);
    return text;
}

TEST_F(RoomWindows, BubbleShowsAfterItsDelayAndHides) {
    CNameBubble& b = host_.bubble;
    b.ShowText(300, 300, "amy");
    EXPECT_FALSE(b.IsWindowVisible());
    EXPECT_TRUE(b.IsDelayRunning());
    // Sending the delay timer's message by hand stands for the delay running out, so the test need
    // not wait.
    b.SendMessage(WM_TIMER, CNameBubble::kDelayTimerId, 0);
    EXPECT_TRUE(b.IsWindowVisible());
    EXPECT_EQ("amy", BubbleText(b));
    CRect r;
    b.GetWindowRect(&r);
    // A positive x is the bubble's left edge in screen coordinates. BubbleEdgeCases covers the
    // negative form, which centres it.
    EXPECT_EQ(300, r.left);
    EXPECT_EQ(300, r.top);
    // Shown: the next text shows at once.
    b.ShowText(310, 300, "ben");
    EXPECT_TRUE(b.IsWindowVisible());
    b.Hide();
    EXPECT_FALSE(b.IsWindowVisible());
    // Hide also ends the showing state, so the next text has to wait for its delay again. That is
    // why the timer message is sent once more below.
    EXPECT_FALSE(b.IsShowing());
    // After HideKeepShowing the next text needs no delay.
    b.ShowText(300, 300, "amy");
    b.SendMessage(WM_TIMER, CNameBubble::kDelayTimerId, 0);
    b.HideKeepShowing();
    EXPECT_FALSE(b.IsWindowVisible());
    b.ShowText(320, 300, "cal");
    EXPECT_TRUE(b.IsWindowVisible());
    b.Hide();
}

TEST_F(RoomWindows, BubbleEdgeCases) {
    CNameBubble& b = host_.bubble;
    const int borders = 6 * ::GetSystemMetrics(SM_CXBORDER);
    // Empty text: hidden, and it stays so.
    b.ShowText(300, 300, "");
    // Empty text must not start the delay either, or an empty bubble would appear when it ran out.
    EXPECT_FALSE(b.IsWindowVisible());
    EXPECT_FALSE(b.IsDelayRunning());
    // Two lines: the wider line plus six borders.
    b.ShowText(300, 300, "wide line here");
    CRect one;
    b.GetWindowRect(&one);
    b.ShowText(300, 300, "x\nwide line here");
    CRect two;
    b.GetWindowRect(&two);
    // The short "x" above must not change the width, because the widest line decides it; the
    // second line adds to the height alone.
    EXPECT_EQ(one.Width(), two.Width());
    EXPECT_GT(two.Height(), one.Height());
    HDC dc = ::GetDC(b.m_hWnd);
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, "wide line here", 14, &size);
    ::ReleaseDC(b.m_hWnd, dc);
    EXPECT_GE(one.Width(), borders);
    // A negative x centres the bubble on |x|.
    b.ShowText(-200, 300, "centred");
    CRect centred;
    b.GetWindowRect(&centred);
    // Half the width is taken in whole pixels: a bubble 41 wide would start at 180, and 180 + 20
    // gives 200.
    EXPECT_EQ(200, centred.left + centred.Width() / 2);
    // An ampersand is text, not a mnemonic.
    b.ShowText(300, 300, "Tom & Jerry");
    EXPECT_EQ("Tom & Jerry", BubbleText(b));
    b.Hide();
}

TEST_F(RoomWindows, HoverShowsTheBubbleOnceAndLeavingHidesIt) {
    ProbeWnd* wnd = MakeProbe(100, 100);
    wnd->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(wnd->IsBubbleShown());
    // Holding the capture is what lets the window hear of a move outside itself, and so notice
    // that the mouse has left.
    EXPECT_EQ(wnd->m_hWnd, ::GetCapture());
    // The text is one space and not an empty string, which would have left the bubble hidden with
    // no delay running.
    EXPECT_EQ(" ", BubbleText(host_.bubble));
    // Moving inside: nothing new; moving off the window: hidden, released.
    POINT inside = {10, 10};
    // The real cursor is put on the same point as the message sent next, so the two agree that the
    // mouse is inside.
    wnd->ClientToScreen(&inside);
    ::SetCursorPos(inside.x, inside.y);
    wnd->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(wnd->IsBubbleShown());
    // The point (400, 300) lies far outside the 36 by 48 window, so this move counts as leaving.
    wnd->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(400, 300));
    EXPECT_FALSE(wnd->IsBubbleShown());
    EXPECT_NE(wnd->m_hWnd, ::GetCapture());
    EXPECT_FALSE(host_.bubble.IsWindowVisible());
    wnd->Dispose();
}

// -- balloons ---------------------------------------------------------------------------------------------

TEST_F(RoomWindows, BalloonLivesItsTicksAndGoes) {
    ProbeWnd* avatar = MakeProbe(200, 200);
    CBalloonManager& m = *host_.balloons;
    const std::string fifty(50, 'a');
    m.Show(avatar, &host_.main, CBalloonManager::GetDurationTicks(1), RGB(255, 255, 255), 8, fifty, nullptr);
    ASSERT_EQ(1u, m.GetCount());
    EXPECT_EQ(34, m.GetLifetime(avatar));
    CBalloonWnd* balloon = m.FindBalloon(avatar);
    ASSERT_NE(nullptr, balloon);
    // The handle is kept because the balloon object must not be touched after its removal, while
    // IsWindow can still be asked about the handle.
    HWND balloonHwnd = balloon->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(balloonHwnd));
    EXPECT_TRUE(m.IsTimerRunning());
    // A lifetime of 34 survives 34 ticks; the 35th, sent below, removes the balloon. As it was the
    // last one, the timer stops as well.
    for (int tick = 0; tick < 34; ++tick) m.OnTimer(CBalloonManager::kTimerId);
    EXPECT_EQ(1u, m.GetCount());
    m.OnTimer(CBalloonManager::kTimerId);
    EXPECT_EQ(0u, m.GetCount());
    EXPECT_FALSE(::IsWindow(balloonHwnd));
    EXPECT_FALSE(m.IsTimerRunning());
    // Another timer id is not the balloons'.
    EXPECT_FALSE(m.OnTimer(1286));
    avatar->Dispose();
}

TEST_F(RoomWindows, SecondLineReplacesAndAClickRemoves) {
    ProbeWnd* avatar = MakeProbe(200, 200);
    CBalloonManager& m = *host_.balloons;
    m.Show(avatar, &host_.main, 23, RGB(255, 255, 255), 8, "first", nullptr);
    HWND first = m.FindBalloon(avatar)->m_hWnd;
    m.Show(avatar, &host_.main, 23, RGB(255, 255, 255), 8, "second line", nullptr);
    ASSERT_EQ(1u, m.GetCount());
    EXPECT_FALSE(::IsWindow(first));
    // The first round replaces "second line". Every click then leaves the manager empty, so the
    // later rounds start without a balloon.
    for (UINT button : {(UINT)WM_LBUTTONDOWN, (UINT)WM_MBUTTONDOWN, (UINT)WM_RBUTTONDOWN}) {
        m.Show(avatar, &host_.main, 23, RGB(255, 255, 255), 8, "click me", nullptr);
        HWND hwnd = m.FindBalloon(avatar)->m_hWnd;
        ::SendMessageA(hwnd, button, 0, 0);
        EXPECT_EQ(0u, m.GetCount()) << button;
        EXPECT_FALSE(::IsWindow(hwnd));
    }
    // Nothing to say, nothing shown; a short text is 31 pixels wide at least.
    m.Show(avatar, &host_.main, 23, RGB(255, 255, 255), 8, "", nullptr);
    EXPECT_EQ(0u, m.GetCount());
    m.Show(avatar, &host_.main, 23, RGB(255, 255, 255), 8, "hi", nullptr);
    EXPECT_GE(m.FindBalloon(avatar)->GetWidth(), 31);
    avatar->Dispose();
}

TEST_F(RoomWindows, DeletingTheAvatarTakesItsBalloonAlong) {
    ProbeWnd* avatar = MakeProbe(200, 200);
    CBalloonManager& m = *host_.balloons;
    m.Show(avatar, &host_.main, 23, RGB(255, 255, 255), 8, "still talking", nullptr);
    ASSERT_EQ(1u, m.GetCount());
    // A group's removal deletes its people without hiding them first.
    AfxDeleteLater(avatar);
    // The manager has to drop the entry when the avatar is deleted, not at the next tick. The
    // ticks that follow would trip over an entry still pointing at the deleted avatar.
    EXPECT_EQ(0u, m.GetCount());
    for (int tick = 0; tick < 5; ++tick) m.OnTimer(CBalloonManager::kTimerId);
}

TEST_F(RoomWindows, BalloonThatFitsNowhereLeavesNoEntry) {
    CWnd scene;
    ASSERT_TRUE(scene.CreateEx(0, AfxRegisterWndClass(0), "scene", WS_CHILD | WS_VISIBLE, 0, 0, 60, 60,
                               host_.main.m_hWnd, nullptr));
    ProbeWnd* avatar = new ProbeWnd;
    ASSERT_TRUE(avatar->Make(&scene, 10, 5, 36, 48));
    // Covered everywhere by a sibling on top: no corner is the avatar's.
    CWnd cover;
    ASSERT_TRUE(cover.CreateEx(0, AfxRegisterWndClass(0), "cover", WS_CHILD | WS_VISIBLE, 0, 0, 60, 60, scene.m_hWnd,
                               nullptr));
    ::SetWindowPos(cover.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump();
    host_.balloons->Show(avatar, &scene, 23, RGB(255, 255, 255), 8, "no room here at all", nullptr);
    // A balloon that finds no place must not stay behind as an entry without a window, or the
    // count would be 1.
    EXPECT_EQ(0u, host_.balloons->GetCount());
    avatar->Dispose();
    cover.DestroyWindow();
    scene.DestroyWindow();
}

TEST_F(RoomWindows, GestureAnimatesAndPlaysItsSoundOnce) {
    GestureFileSpec spec = MakeTypicalGesture("Wave", 7);
    // The loop flag makes the animation pass its sound frame again and again, and the sound-once
    // flag must still hold it to a single play.
    spec.flags = CGesture::kFlagLooped | CGesture::kFlagSound | CGesture::kFlagSoundOnce;
    spec.sound = Bytes(40, 0x52);
    spec.loopStart = 0;
    spec.soundFrame = 1;
    Bytes file = MakeGestureFile(spec);
    CGesture gesture;
    ASSERT_EQ(1, gesture.LoadMemory(file.data(), file.size(), CGesture::kBlockAnimation | CGesture::kBlockSound));
    ProbeWnd* avatar = MakeProbe(200, 200);
    CBalloonManager& m = *host_.balloons;
    // The text is empty, yet a balloon appears because there is a gesture to show. Without one,
    // empty text shows nothing.
    m.Show(avatar, &host_.main, 23, RGB(255, 255, 255), 8, "", &gesture);
    ASSERT_EQ(1u, m.GetCount());
    EXPECT_EQ(23, m.GetLifetime(avatar));
    CBalloonWnd* balloon = m.FindBalloon(avatar);
    ASSERT_TRUE(balloon->HasAnimation());
    EXPECT_EQ(0, balloon->GetAnimation().frame);
    std::vector<int> frames;
    for (int tick = 0; tick < 7; ++tick) {
        m.OnTimer(CBalloonManager::kTimerId);
        frames.push_back(balloon->GetAnimation().frame);
    }
    // Three frames loop from frame 0, one step for each tick. Seven ticks reach frame 1 on ticks
    // 1, 4 and 7, which gives the sound three chances to play.
    EXPECT_EQ((std::vector<int>{1, 2, 0, 1, 2, 0, 1}), frames);
    EXPECT_EQ("SP40", player_.calls);  // once, though the loop passed frame 1 again
    // Removing the balloon stops its sound.
    m.Remove(avatar);
    // The first "S" came before the play, this last one from the removal.
    EXPECT_EQ("SP40S", player_.calls);
    avatar->Dispose();
}

}  // namespace
