// A sample frame like the chat client's main window: two static splitters
// holding views, a menu kept up to date by update handlers, commands routed
// view -> frame -> application, timers, registered messages and idle updates.
#include <cstdlib>
#include <string>
#include <vector>

#include "AfxHolder.h"
#include "AfxLocalMessage.h"
#include "AfxTestIds.h"
#include "AfxTestSupport.h"

namespace {

UINT RegisteredPing() {
    static const UINT id = ::RegisterWindowMessageA("AfxTestPing");
    return id;
}
const UINT g_ping = RegisteredPing();

class SampleApp : public CWinApp {
public:
    SampleApp() : CWinApp("Sample App") {}
    int appCommands = 0;
    BOOL appEnabled = TRUE;
    // While set, the first idle turn posts a message and then quits.
    bool quitOnIdle = false;
    int idleTurns = 0;

    BOOL OnIdle(LONG count) override {
        BOOL more = CWinApp::OnIdle(count);
        if (quitOnIdle) {
            ++idleTurns;
            quitOnIdle = false;
            m_pMainWnd->PostMessage(WM_APP + 1, 1, 2);
            ::PostQuitMessage(5);
        }
        return more;
    }

protected:
    void OnAppCommand() { ++appCommands; }
    void OnUpdateAppCommand(CCmdUI* ui) { ui->Enable(appEnabled); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SampleApp, CWinApp)
    ON_COMMAND(ID_CMD_APP, OnAppCommand)
    ON_UPDATE_COMMAND_UI(ID_CMD_APP, OnUpdateAppCommand)
END_MESSAGE_MAP()

SampleApp theApp;

class SampleView : public CView {
    DECLARE_DYNCREATE(SampleView)
public:
    int viewCommands = 0;
    int bothCommands = 0;
    int timerTicks = 0;
    int anyTicks = 0;
    int initialUpdates = 0;
    int idleUpdates = 0;
    // While set, the first idle update it answers true for quits the loop.
    bool (*quitOnUpdate)() = nullptr;
    CButton nobodysButton;
    CButton checkButton;

    void OnInitialUpdate() override {
        ++initialUpdates;
        CView::OnInitialUpdate();
    }

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        if (CView::OnCreate(cs) == -1) return -1;
        nobodysButton.Create("Nobody", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(8, 40, 108, 64), this, ID_CMD_NONE);
        checkButton.Create("Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(8, 70, 108, 94), this, ID_CMD_CHECK);
        return 0;
    }
    void OnDraw(CDC* dc) override {
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, RGB(0xE0, 0xE8, 0xFF));
        CString label;
        label.Format("Pane %d", GetDlgCtrlID() - AFX_IDW_PANE_FIRST);
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(8, 8, label);
    }
    void OnViewCommand() { ++viewCommands; }
    void OnBothCommand() { ++bothCommands; }
    void OnTimer(UINT id) {
        if (id == 7) ++timerTicks;
        ++anyTicks;
    }
    // Bars and other children show command states on idle turns, asking
    // the frame's command route like a menu does.
    LRESULT OnIdleUpdate(WPARAM, LPARAM) {
        ++idleUpdates;
        if (quitOnUpdate && quitOnUpdate()) {
            quitOnUpdate = nullptr;
            ::PostQuitMessage(6);
        }
        CFrameWnd* frame = GetParentFrame();
        for (CButton* button : {&nobodysButton, &checkButton}) {
            CCmdUI state;
            state.m_nID = button->GetDlgCtrlID();
            state.m_pOther = button;
            state.DoUpdate(frame, TRUE);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(SampleView, CView)

BEGIN_MESSAGE_MAP(SampleView, CView)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_COMMAND(ID_CMD_VIEW, OnViewCommand)
    ON_COMMAND(ID_CMD_BOTH, OnBothCommand)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

class SampleFrame : public CFrameWnd {
    DECLARE_DYNCREATE(SampleFrame)
public:
    CSplitterWnd mainSplitter;
    CSplitterWnd leftSplitter;
    CStatusBar statusBar;
    CString greetingPane = "idle text";
    int frameCommands = 0;
    int bothCommands = 0;
    UINT lastRangeCommand = 0;
    int checked = 1;
    int privateMessages = 0;
    int initMenuCalls = 0;

    SampleView* Pane(CSplitterWnd& splitter, int row, int col) {
        return static_cast<SampleView*>(splitter.GetPane(row, col));
    }

    // As the chat client's main window does: a class of its own name, made
    // from the one the frame's default chose, so other programs find it.
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override {
        cs.style &= ~WS_MAXIMIZEBOX;
        if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
        WNDCLASSA wc{};
        if (!::GetClassInfoA(AfxGetInstanceHandle(), "SampleFrameClass", &wc)) {
            if (!::GetClassInfoA(AfxGetInstanceHandle(), cs.lpszClass, &wc)) return FALSE;
            wc.lpszClassName = "SampleFrameClass";
            if (!::RegisterClassA(&wc)) return FALSE;
        }
        cs.lpszClass = "SampleFrameClass";
        return TRUE;
    }

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override {
        static const UINT indicators[] = {ID_SEPARATOR, IDS_GREETING};
        if (!statusBar.Create(this) || !statusBar.SetIndicators(indicators, 2)) return FALSE;
        CRect client;
        GetClientRect(&client);
        if (!mainSplitter.CreateStatic(this, 1, 2)) return FALSE;
        if (!leftSplitter.CreateStatic(&mainSplitter, 2, 1, WS_CHILD | WS_VISIBLE | WS_BORDER,
                                       mainSplitter.IdFromRowCol(0, 0)))
            return FALSE;
        int left = client.Width() * 2 / 3;
        if (!leftSplitter.CreateView(0, 0, RUNTIME_CLASS(SampleView), CSize(left, client.Height() * 2 / 3), context))
            return FALSE;
        if (!leftSplitter.CreateView(1, 0, RUNTIME_CLASS(SampleView), CSize(left, 0), context)) return FALSE;
        if (!mainSplitter.CreateView(0, 1, RUNTIME_CLASS(SampleView), CSize(0, 0), context)) return FALSE;
        mainSplitter.SetColumnInfo(0, left, 0);
        return TRUE;
    }
    // Like the chat client's main window: the panes keep their proportions.
    void OnSize(UINT type, int cx, int cy) {
        CFrameWnd::OnSize(type, cx, cy);
        if (!mainSplitter.m_hWnd || type == SIZE_MINIMIZED) return;
        CRect bar;
        statusBar.GetWindowRect(&bar);
        mainSplitter.SetColumnInfo(0, cx * 2 / 3, 0);
        leftSplitter.SetRowInfo(0, (cy - bar.Height()) * 2 / 3, 0);
        mainSplitter.RecalcLayout();
    }
    void OnFrameCommand() { ++frameCommands; }
    void OnBothCommand() { ++bothCommands; }
    void OnRange(UINT id) { lastRangeCommand = id; }
    void OnUpdateCheck(CCmdUI* ui) { ui->SetCheck(checked); }
    void OnUpdateGreeting(CCmdUI* ui) { ui->SetText(greetingPane); }
    void OnUpdateText(CCmdUI* ui) { ui->SetText("New &text"); }
    void OnUpdateRange(CCmdUI* ui) { ui->Enable(ui->m_nID != ID_CMD_RANGE_LAST); }
    void OnCheckCommand() { checked = !checked; }
    LRESULT OnPrivate(WPARAM w, LPARAM l) {
        ++privateMessages;
        return (LRESULT)(w + l);
    }
    LRESULT OnPing(WPARAM w, LPARAM) { return (LRESULT)(w * 2); }
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
        ++initMenuCalls;
        CFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(SampleFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(SampleFrame, CFrameWnd)
    ON_WM_SIZE()
    ON_WM_INITMENUPOPUP()
    ON_COMMAND(ID_CMD_FRAME, OnFrameCommand)
    ON_COMMAND(ID_CMD_BOTH, OnBothCommand)
    ON_COMMAND(ID_CMD_CHECK, OnCheckCommand)
    ON_COMMAND_RANGE(ID_CMD_RANGE_FIRST, ID_CMD_RANGE_LAST, OnRange)
    ON_UPDATE_COMMAND_UI(ID_CMD_CHECK, OnUpdateCheck)
    ON_UPDATE_COMMAND_UI(ID_CMD_TEXT, OnUpdateText)
    ON_UPDATE_COMMAND_UI(IDS_GREETING, OnUpdateGreeting)
    ON_UPDATE_COMMAND_UI_RANGE(ID_CMD_RANGE_FIRST, ID_CMD_RANGE_LAST, OnUpdateRange)
    ON_MESSAGE(WM_APP + 1, OnPrivate)
    ON_REGISTERED_MESSAGE(g_ping, OnPing)
END_MESSAGE_MAP()

class SampleFrameTest : public testing::Test {
protected:
    void SetUp() override {
        previous = AfxSetMessageBoxHandler(&BoxCapture::Unexpected);
        frame = new SampleFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_SAMPLE_FRAME, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN));
        theApp.m_pMainWnd = frame;
        frame->SetWindowPos(nullptr, 40, 40, 720, 480, SWP_NOZORDER);
        frame->InitialUpdateFrame(nullptr, TRUE);
        frameHandle = frame->m_hWnd;
        PumpMessages(50);
    }
    void TearDown() override {
        if (::IsWindow(frameHandle)) ::DestroyWindow(frameHandle);  // deletes the frame
        theApp.m_pMainWnd = nullptr;
        MSG quit;
        ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        AfxSetMessageBoxHandler(previous);
    }
    HWND hwnd() const { return frame->m_hWnd; }
    UINT StateOf(CMenu* popup, UINT id) { return popup->GetMenuState(id, MF_BYCOMMAND); }

    SampleFrame* frame = nullptr;
    HWND frameHandle = nullptr;
    AfxMessageBoxHandler previous = nullptr;
};

TEST_F(SampleFrameTest, LoadsMenuTitleAndSplitPanesFromTheResourceId) {
    CString title;
    frame->GetWindowText(title);
    EXPECT_STREQ("Sample Frame", title);
    ASSERT_NE(nullptr, frame->GetMenu()->GetSubMenu(0));
    EXPECT_EQ(ID_CMD_VIEW, frame->GetMenu()->GetSubMenu(0)->GetMenuItemID(0));

    SampleView* top = frame->Pane(frame->leftSplitter, 0, 0);
    SampleView* bottom = frame->Pane(frame->leftSplitter, 1, 0);
    SampleView* right = frame->Pane(frame->mainSplitter, 0, 1);
    ASSERT_TRUE(top && bottom && right);
    EXPECT_TRUE(top->IsKindOf(RUNTIME_CLASS(SampleView)));
    EXPECT_TRUE(right->IsKindOf(RUNTIME_CLASS(CView)));
    EXPECT_EQ(AFX_IDW_PANE_FIRST + 16, bottom->GetDlgCtrlID());
    EXPECT_EQ(1, top->initialUpdates);
    EXPECT_EQ(1, right->initialUpdates);

    // The panes tile the client area: left column above and below, the
    // right column beside it, bars between.
    CRect topRect, bottomRect, rightRect, client;
    top->GetWindowRect(&topRect);
    bottom->GetWindowRect(&bottomRect);
    right->GetWindowRect(&rightRect);
    frame->GetClientRect(&client);
    EXPECT_EQ(topRect.left, bottomRect.left);
    EXPECT_GT(bottomRect.top, topRect.bottom - 1);
    EXPECT_GE(rightRect.left, topRect.right);
    EXPECT_GT(topRect.Height(), bottomRect.Height());
    int leftWidth = 0, minimum = 0;
    frame->mainSplitter.GetColumnInfo(0, leftWidth, minimum);
    EXPECT_EQ(client.Width() * 2 / 3, leftWidth);
    EXPECT_EQ(leftWidth, topRect.Width() + 2);  // the left splitter's border inside the column
    EXPECT_EQ(client.Width() - leftWidth - CSplitterWnd::kBarSize, rightRect.Width());
    EXPECT_GT(bottomRect.Height(), 0);
}

TEST_F(SampleFrameTest, PreCreateWindowChoosesTheClassAndStyle) {
    char name[64] = {};
    ::GetClassNameA(hwnd(), name, sizeof name);
    EXPECT_STREQ("SampleFrameClass", name);
    EXPECT_EQ(hwnd(), ::FindWindowA("SampleFrameClass", nullptr));
    EXPECT_FALSE(frame->GetStyle() & WS_MAXIMIZEBOX);
    EXPECT_TRUE(frame->GetStyle() & WS_CLIPCHILDREN);
}

TEST_F(SampleFrameTest, CommandsTravelViewThenFrameThenApplication) {
    SampleView* active = static_cast<SampleView*>(frame->GetActiveView());
    ASSERT_NE(nullptr, active);
    theApp.appCommands = 0;

    frame->SendMessage(WM_COMMAND, ID_CMD_VIEW);
    frame->SendMessage(WM_COMMAND, ID_CMD_FRAME);
    frame->SendMessage(WM_COMMAND, ID_CMD_APP);
    frame->SendMessage(WM_COMMAND, ID_CMD_BOTH);
    frame->SendMessage(WM_COMMAND, 32011);
    EXPECT_EQ(1, active->viewCommands);
    EXPECT_EQ(1, frame->frameCommands);
    EXPECT_EQ(1, theApp.appCommands);
    // The view comes first on the route, so the frame never sees this one.
    EXPECT_EQ(1, active->bothCommands);
    EXPECT_EQ(0, frame->bothCommands);
    EXPECT_EQ(32011u, frame->lastRangeCommand);

    // Another view made active takes the view commands.
    SampleView* other = frame->Pane(frame->mainSplitter, 0, 1);
    frame->SetActiveView(other);
    frame->SendMessage(WM_COMMAND, ID_CMD_VIEW);
    EXPECT_EQ(1, other->viewCommands);
    EXPECT_EQ(1, active->viewCommands);

    // A view that goes away leaves the route; the frame still answers.
    other->DestroyWindow();
    EXPECT_EQ(nullptr, frame->GetActiveView());
    frame->SendMessage(WM_COMMAND, ID_CMD_VIEW);
    frame->SendMessage(WM_COMMAND, ID_CMD_FRAME);
    EXPECT_EQ(2, frame->frameCommands);

    // An accelerator for a disabled command does nothing.
    theApp.appEnabled = FALSE;
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_APP, 1));
    EXPECT_EQ(1, theApp.appCommands);
    theApp.appEnabled = TRUE;
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_APP, 1));
    EXPECT_EQ(2, theApp.appCommands);
}

TEST_F(SampleFrameTest, MenuPopupIsEnabledCheckedAndRelabelledByUpdateHandlers) {
    CMenu* popup = frame->GetMenu()->GetSubMenu(0);
    theApp.appEnabled = FALSE;
    frame->checked = 1;
    frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)popup->m_hMenu, MAKELPARAM(0, FALSE));
    EXPECT_EQ(1, frame->initMenuCalls);

    EXPECT_FALSE(StateOf(popup, ID_CMD_VIEW) & MF_GRAYED);   // handled by the view
    EXPECT_FALSE(StateOf(popup, ID_CMD_FRAME) & MF_GRAYED);  // by the frame
    EXPECT_TRUE(StateOf(popup, ID_CMD_APP) & MF_GRAYED);     // disabled by the app's handler
    EXPECT_TRUE(StateOf(popup, ID_CMD_NONE) & MF_GRAYED);    // nobody handles it
    EXPECT_TRUE(StateOf(popup, ID_CMD_CHECK) & MF_CHECKED);
    CString text;
    popup->GetMenuString(ID_CMD_TEXT, text, MF_BYCOMMAND);
    EXPECT_STREQ("New &text", text);

    // The same update after the state changed.
    theApp.appEnabled = TRUE;
    frame->SendMessage(WM_COMMAND, ID_CMD_CHECK);
    frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)popup->m_hMenu, MAKELPARAM(0, FALSE));
    EXPECT_FALSE(StateOf(popup, ID_CMD_APP) & MF_GRAYED);
    EXPECT_FALSE(StateOf(popup, ID_CMD_CHECK) & MF_CHECKED);

    // A range update handler answers for every id of its range.
    CMenu* range = popup->GetSubMenu(8);
    ASSERT_NE(nullptr, range);
    frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)range->m_hMenu, MAKELPARAM(8, FALSE));
    EXPECT_FALSE(StateOf(range, ID_CMD_RANGE_FIRST) & MF_GRAYED);
    EXPECT_FALSE(StateOf(range, 32011) & MF_GRAYED);
    EXPECT_TRUE(StateOf(range, ID_CMD_RANGE_LAST) & MF_GRAYED);
}

TEST_F(SampleFrameTest, IdleTurnUpdatesControlsThroughTheCommandRoute) {
    SampleView* view = frame->Pane(frame->leftSplitter, 0, 0);
    frame->checked = 1;
    EXPECT_TRUE(view->nobodysButton.IsWindowEnabled());
    theApp.OnIdle(0);
    EXPECT_FALSE(view->nobodysButton.IsWindowEnabled());
    EXPECT_EQ(BST_CHECKED, view->checkButton.GetCheck());
    frame->checked = 0;
    theApp.OnIdle(0);
    EXPECT_EQ(BST_UNCHECKED, view->checkButton.GetCheck());
}

TEST_F(SampleFrameTest, PrivateRegisteredAndTimerMessagesReachTheirHandlers) {
    EXPECT_EQ(7, frame->SendMessage(WM_APP + 1, 3, 4));
    EXPECT_EQ(1, frame->privateMessages);
    EXPECT_EQ(42, frame->SendMessage(g_ping, 21, 0));

    SampleView* view = frame->Pane(frame->leftSplitter, 1, 0);
    ASSERT_NE(0u, view->SetTimer(7, 30));
    EXPECT_TRUE(PumpUntil(30000, [&] { return view->timerTicks >= 2; }));
    view->KillTimer(7);
}

TEST_F(SampleFrameTest, WindowsOthersHoldIgnoreStrayTimersAndCloses) {
    // Another program can post any window WM_TIMER or WM_CLOSE. A view and
    // the frames inside the main window are held by pointer: a timer they
    // did not set never reaches their handler, and a close does not end
    // them; only their owner takes them down.
    SampleView* view = frame->Pane(frame->leftSplitter, 1, 0);
    // Posted messages are taken in order: once a later one arrived, the
    // stray ones were handled.
    auto settle = [&] {
        const int before = frame->privateMessages;
        frame->PostMessage(WM_APP + 1, 0, 0);
        return PumpUntil(10000, [&] { return frame->privateMessages > before; });
    };
    const int ticks = view->anyTicks;
    view->PostMessage(WM_TIMER, 9, 0);
    view->PostMessage(WM_TIMER, 7, 0);
    view->PostMessage(WM_CLOSE, 0, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(ticks, view->anyTicks);
    ASSERT_TRUE(::IsWindow(view->m_hWnd));

    // A child frame, and a child window of the framework without a close
    // handler of its own.
    CFrameWnd* inner = new CFrameWnd;
    ASSERT_TRUE(inner->Create(nullptr, "inner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), view));
    CWnd plain;
    ASSERT_TRUE(plain.Create(nullptr, "plain", WS_CHILD, CRect(0, 0, 10, 10), view, 4321));
    const HWND innerHandle = inner->m_hWnd;
    inner->PostMessage(WM_CLOSE, 0, 0);
    plain.PostMessage(WM_CLOSE, 0, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(inner, CWnd::FromHandlePermanent(innerHandle));
    EXPECT_TRUE(::IsWindow(plain.m_hWnd));
    // The owner ends them.
    inner->DestroyWindow();
    plain.DestroyWindow();
    EXPECT_FALSE(::IsWindow(innerHandle));

    // A timer the window set reaches it; once killed, its id is a stranger.
    ASSERT_NE(0u, view->SetTimer(7, 60000));
    view->PostMessage(WM_TIMER, 7, 0);
    EXPECT_TRUE(PumpUntil(5000, [&] { return view->anyTicks == ticks + 1; }));
    view->KillTimer(7);
    view->PostMessage(WM_TIMER, 7, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(ticks + 1, view->anyTicks);
}

// A top-level frame of its own that closes itself on WM_CLOSE, as the
// programs' popups do, and frees itself when its window goes.
class OwnCloseFrame : public CFrameWnd {
public:
    // Counted outside the object, which frees itself.
    int* ownCloses = nullptr;
    bool* freed = nullptr;
    ~OwnCloseFrame() override {
        if (freed) *freed = true;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE && ownCloses) ++*ownCloses;
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { AfxDeleteLater(this); }
};

// Keeps a pointer to the frame it made, as the chat client keeps its Quick
// Directory; reading the frame through it after the frame was freed is the
// fault the rule prevents.
class FrameHolder : public CWndHolder {
public:
    OwnCloseFrame* held = nullptr;
    int closes = 0;
    int gone = 0;
    // What the holder read of its frame when told: the object still there.
    HWND goneWindow = nullptr;

    void CloseHeld(CWnd* wnd) override {
        ++closes;
        HeldWindowGone(wnd);
        wnd->DestroyWindow();
    }
    void HeldWindowGone(CWnd* wnd) override {
        if (wnd != held) return;
        ++gone;
        goneWindow = held->m_hWnd;
        held = nullptr;
    }
};

TEST_F(SampleFrameTest, AHeldTopLevelWindowEndsOnlyThroughItsHolder) {
    // Another program's WM_CLOSE posted to a top-level frame
    // another object holds reaches neither the frame's own close handling
    // nor the system's: the holder closes it, forgetting it first.
    auto make = [&](FrameHolder& holder, bool* freed) {
        auto* frame = new OwnCloseFrame;
        frame->freed = freed;
        AfxSetHolder(frame, &holder);
        holder.held = frame;
        const BOOL made = frame->Create(nullptr, "held", WS_OVERLAPPEDWINDOW, CRect(0, 0, 80, 60), this->frame);
        return made ? frame : nullptr;
    };
    FrameHolder holder;
    bool freed = false;
    int ownCloses = 0;
    OwnCloseFrame* held = make(holder, &freed);
    ASSERT_NE(nullptr, held);
    held->ownCloses = &ownCloses;
    const HWND handle = held->m_hWnd;
    held->PostMessage(WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil(10000, [&] { return freed; }));
    EXPECT_EQ(1, holder.closes);
    EXPECT_EQ(0, ownCloses);
    EXPECT_EQ(nullptr, holder.held);
    EXPECT_FALSE(::IsWindow(handle));

    // Ended another way, with the window that owns it: the holder hears it
    // while the object is still there to read, before it is freed.
    FrameHolder second;
    freed = false;
    CFrameWnd* owner = new CFrameWnd;
    ASSERT_TRUE(owner->Create(nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 80, 60), frame));
    auto* owned = new OwnCloseFrame;
    owned->freed = &freed;
    AfxSetHolder(owned, &second);
    second.held = owned;
    ASSERT_TRUE(owned->Create(nullptr, "owned", WS_OVERLAPPEDWINDOW, CRect(0, 0, 80, 60), owner));
    const HWND ownedHandle = owned->m_hWnd;
    owner->DestroyWindow();
    EXPECT_EQ(1, second.gone);
    EXPECT_EQ(0, second.closes);
    EXPECT_EQ(ownedHandle, second.goneWindow);
    EXPECT_EQ(nullptr, second.held);
    EXPECT_TRUE(PumpUntil(5000, [&] { return freed; }));

    // A window no one holds keeps its own close handling.
    auto* loose = new OwnCloseFrame;
    loose->ownCloses = &ownCloses;
    ASSERT_TRUE(loose->Create(nullptr, "loose", WS_OVERLAPPEDWINDOW, CRect(0, 0, 80, 60), frame));
    const HWND looseHandle = loose->m_hWnd;
    loose->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(1, ownCloses);
    EXPECT_FALSE(::IsWindow(looseHandle));
}

TEST_F(SampleFrameTest, DraggingASplitterBarResizesTheNeighbouringPanes) {
    CSplitterWnd& splitter = frame->mainSplitter;
    int before = 0, minimum = 0;
    splitter.GetColumnInfo(0, before, minimum);
    ASSERT_GT(before, 100);
    int barX = before + CSplitterWnd::kBarSize / 2;
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(barX, 50));
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(barX - 60, 50));
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(barX - 60, 50));
    int after = 0;
    splitter.GetColumnInfo(0, after, minimum);
    EXPECT_EQ(before - 60, after);

    CRect pane;
    frame->Pane(splitter, 0, 1)->GetWindowRect(&pane);
    splitter.ScreenToClient(&pane);
    EXPECT_EQ(after + CSplitterWnd::kBarSize, pane.left);

    // A press away from any bar starts nothing.
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
    int unchanged = 0;
    splitter.GetColumnInfo(0, unchanged, minimum);
    EXPECT_EQ(after, unchanged);
}

TEST_F(SampleFrameTest, HandleMapKnowsOwnWindowsAndWrapsForeignOnes) {
    EXPECT_EQ(frame, CWnd::FromHandlePermanent(hwnd()));
    EXPECT_EQ(frame, CWnd::FromHandle(hwnd()));
    HWND foreign = ::CreateWindowExA(0, "STATIC", "x", WS_CHILD, 0, 0, 10, 10, hwnd(), nullptr, nullptr, nullptr);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(foreign));
    CWnd* wrapper = CWnd::FromHandle(foreign);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(foreign, wrapper->m_hWnd);
    EXPECT_EQ(wrapper, CWnd::FromHandle(foreign));

    // Subclassing makes it permanent and routes its messages to the object.
    CStatic label;
    ASSERT_TRUE(label.SubclassWindow(foreign));
    EXPECT_EQ(&label, CWnd::FromHandle(foreign));
    label.SetWindowText("relabelled");
    CString text;
    label.GetWindowText(text);
    EXPECT_STREQ("relabelled", text);
    label.DestroyWindow();
    EXPECT_EQ(nullptr, label.m_hWnd);
    AfxDeleteTempObjects();
}

TEST_F(SampleFrameTest, DestroyingTheMainWindowDeletesItAndEndsTheLoop) {
    frame->DestroyWindow();
    EXPECT_EQ(nullptr, theApp.m_pMainWnd);
    MSG quit;
    EXPECT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// Kept on screen for the screenshot script; without it the frame is only
// shown and painted.
TEST_F(SampleFrameTest, ShowsForScreenshot) {
    frame->checked = 1;
    theApp.OnIdle(0);  // the buttons show their commands' states
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_FRAME);
    PumpMessages(200);
    const char* ready = std::getenv("ZU_AFX_SHOT_READY");
    const char* done = std::getenv("ZU_AFX_SHOT_DONE");
    if (!ready || !done) return;
    // The marker tells the script where the frame is on the screen.
    CRect where;
    frame->GetWindowRect(&where);
    CString geometry;
    geometry.Format("%dx%d+%d+%d\n", where.Width(), where.Height(), where.left, where.top);
    CStdioFile marker;
    ASSERT_TRUE(marker.Open(ready, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    marker.WriteString(geometry);
    marker.Close();
    EXPECT_TRUE(PumpUntil(120000, [&] { return ::GetFileAttributesA(done) != INVALID_FILE_ATTRIBUTES; }));
}

TEST_F(SampleFrameTest, StatusBarSitsBelowThePanesAndShowsStatusAndIdleTexts) {
    CStatusBar& bar = frame->statusBar;
    ASSERT_EQ(2, bar.GetCount());
    EXPECT_EQ(&bar, frame->GetMessageBar());
    EXPECT_STREQ("Hello from the string table", bar.GetPaneText(1));

    CRect barRect, splitterRect, client;
    bar.GetWindowRect(&barRect);
    frame->mainSplitter.GetWindowRect(&splitterRect);
    frame->ScreenToClient(&barRect);
    frame->ScreenToClient(&splitterRect);
    frame->GetClientRect(&client);
    EXPECT_EQ(client.bottom, barRect.bottom);
    EXPECT_EQ(barRect.top, splitterRect.bottom);

    frame->SetMessageText("Connecting to somewhere...");
    char text[64] = {};
    bar.SendMessage(SB_GETTEXTA, 0, (LPARAM)text);
    EXPECT_STREQ("Connecting to somewhere...", text);

    // The first pane stretches; the second keeps its width at the right.
    bar.SetPaneInfo(1, IDS_GREETING, SBPS_NORMAL, 120);
    CRect pane0, pane1;
    bar.GetItemRect(0, &pane0);
    bar.GetItemRect(1, &pane1);
    EXPECT_NEAR(120, pane1.Width(), 4);
    EXPECT_NEAR(client.Width() - 120, pane0.Width(), 24);

    frame->greetingPane = "updated on idle";
    theApp.OnIdle(0);
    EXPECT_STREQ("updated on idle", bar.GetPaneText(1));
    bar.SendMessage(SB_GETTEXTA, 1, (LPARAM)text);
    EXPECT_STREQ("updated on idle", text);
}

TEST_F(SampleFrameTest, MessageLoopRunsIdleTurnsAndEndsWithTheQuitCode) {
    theApp.quitOnIdle = true;
    theApp.idleTurns = 0;
    EXPECT_EQ(5, theApp.Run());
    EXPECT_EQ(1, theApp.idleTurns);
    EXPECT_EQ(1, frame->privateMessages);
}

// A thread timer of 1 ms that stops itself after a while, as a zoom's
// flight does.
namespace fast_timer {
const DWORD kLeastMs = 500;
const int kLeastTicks = 40;
UINT_PTR timer = 0;
DWORD started = 0;
DWORD lasted = 0;
int ticks = 0;
int updatesWhileTicking = 0;
bool stopped = false;
SampleView* view = nullptr;
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ++ticks;
    updatesWhileTicking = view->idleUpdates;
    lasted = ::GetTickCount() - started;
    if (ticks < kLeastTicks || lasted < kLeastMs) return;
    AfxKillThreadTimer(timer);
    stopped = true;
}
bool Stopped() { return stopped; }
}  // namespace fast_timer

TEST_F(SampleFrameTest, FastTimerTicksUpdateCommandStatesAtMostOnceAGapAndOnceAfterTheLast) {
    namespace ft = fast_timer;
    ft::view = frame->Pane(frame->leftSplitter, 1, 0);
    ASSERT_TRUE(ft::view);
    PumpMessages(50);
    ft::view->idleUpdates = 0;
    ft::ticks = 0;
    ft::stopped = false;
    // The loop ends at the first update after the last tick: a tick's
    // change still shows once the ticks stop.
    ft::view->quitOnUpdate = &ft::Stopped;
    ft::started = ::GetTickCount();
    ft::timer = AfxSetThreadTimer(1, &ft::Tick);
    ASSERT_NE(0u, ft::timer);
    EXPECT_EQ(6, theApp.Run());
    EXPECT_TRUE(ft::stopped);
    // Each tick used to walk every window; now a walk at most every tenth
    // of a second while they come, however fast or slow they came.
    EXPECT_LE(ft::updatesWhileTicking, int(ft::lasted / 100) + 2) << ft::ticks << " ticks in " << ft::lasted << " ms";
    ft::view->quitOnUpdate = nullptr;
}

class SampleDoc : public CDocument {
    DECLARE_DYNCREATE(SampleDoc)
public:
    ~SampleDoc() override { ++deleted; }
    static inline int deleted = 0;
    int docCommands = 0;

protected:
    void OnDocCommand() { ++docCommands; }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(SampleDoc, CDocument)

BEGIN_MESSAGE_MAP(SampleDoc, CDocument)
    ON_COMMAND(ID_CMD_NONE, OnDocCommand)
END_MESSAGE_MAP()

TEST(DocTemplate, OpensADocumentInAFrameWithItsViewAndClosesItWithTheFrame) {
    AfxMessageBoxHandler previous = AfxSetMessageBoxHandler(&BoxCapture::Unexpected);
    CMultiDocTemplate docTemplate(IDR_SAMPLE_FRAME, RUNTIME_CLASS(SampleDoc), RUNTIME_CLASS(CFrameWnd),
                                  RUNTIME_CLASS(SampleView));
    SampleDoc::deleted = 0;
    auto* doc = static_cast<SampleDoc*>(docTemplate.OpenDocumentFile(nullptr, FALSE));
    ASSERT_NE(nullptr, doc);
    POSITION pos = doc->GetFirstViewPosition();
    ASSERT_NE(nullptr, pos);
    CView* view = doc->GetNextView(pos);
    EXPECT_EQ(nullptr, pos);
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(SampleView)));
    EXPECT_EQ(doc, view->GetDocument());
    EXPECT_EQ(1, static_cast<SampleView*>(view)->initialUpdates);
    CFrameWnd* frame = view->GetParentFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(view, frame->GetActiveView());
    EXPECT_EQ(doc, frame->GetActiveDocument());

    // The view's document is on the command route after the view.
    frame->SendMessage(WM_COMMAND, ID_CMD_NONE);
    EXPECT_EQ(1, doc->docCommands);

    frame->DestroyWindow();
    EXPECT_EQ(1, SampleDoc::deleted);
    AfxSetMessageBoxHandler(previous);
}

// A bar that takes a strip of its own height off the top of its frame.
class StripBar : public CWnd {
public:
    int height = 0;
    int layouts = 0;

protected:
    LRESULT OnSizeParent(WPARAM, AFX_SIZEPARENTPARAMS& layout) {
        ++layouts;
        SetWindowPos(nullptr, layout.rect.left, layout.rect.top, layout.rect.right - layout.rect.left, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        layout.rect.top += height;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(StripBar, CWnd)
    ON_LOCAL_MESSAGE(WM_SIZEPARENT, AFX_SIZEPARENTPARAMS, OnSizeParent)
END_MESSAGE_MAP()

// A window handed a point by a window of this program; while it has it, it
// runs the loop a menu would, in which other programs' messages arrive.
const UINT kLendPoint = WM_APP + 0x51;

class PointTaker : public CWnd {
public:
    std::vector<POINT> taken;
    HWND other = nullptr;

protected:
    LRESULT OnPoint(WPARAM, POINT& at) {
        taken.push_back(at);
        if (other) {
            // The token of this very send, posted as another program could:
            // the loan is taken, so the copy reaches no handler.
            const MSG* current = GetCurrentMessage();
            ::PostMessageA(m_hWnd, kLendPoint, 0, current->lParam);
            ::SendMessageA(m_hWnd, kLendPoint, 0, current->lParam);
            AfxPumpMessagesFor(200);
        }
        return 7;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PointTaker, CWnd)
    ON_LOCAL_MESSAGE(kLendPoint, POINT, OnPoint)
END_MESSAGE_MAP()

TEST(LocalMessages, OnlyThisProgramsOwnSendHandsOverItsRecord) {
    PointTaker taker;
    ASSERT_TRUE(taker.CreateEx(0, AfxRegisterWndClass(0), "taker", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    POINT at = {12, 34};
    EXPECT_EQ(7, AfxSendLocal(taker.m_hWnd, kLendPoint, 0, at));
    ASSERT_EQ(1u, taker.taken.size());
    EXPECT_EQ(34, taker.taken[0].y);
    // What any program can send or post: an address, a token seen before,
    // a record lent as another type or for another message.
    for (LPARAM foreign : {(LPARAM)0x1234, (LPARAM)&at, (LPARAM)1, (LPARAM)2}) {
        EXPECT_EQ(0, taker.SendMessage(kLendPoint, 0, foreign));
        taker.PostMessage(kLendPoint, 0, foreign);
    }
    AfxPumpMessagesFor(200);
    RECT rect = {};
    EXPECT_EQ(0, AfxSendLocal(taker.m_hWnd, kLendPoint, 0, rect));
    EXPECT_EQ(0, AfxSendLocal(taker.m_hWnd, kLendPoint + 1, 0, at));
    EXPECT_EQ(1u, taker.taken.size());
    // A copy of the token arriving while the handler waits in a loop.
    taker.other = taker.m_hWnd;
    EXPECT_EQ(7, AfxSendLocal(taker.m_hWnd, kLendPoint, 0, at));
    AfxPumpMessagesFor(200);
    EXPECT_EQ(2u, taker.taken.size());
    taker.DestroyWindow();
}

TEST(FrameLayout, BarsTakeTheirStripAboveTheMainPane) {
    CFrameWnd* frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "layout", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)));
    LPCSTR cls = AfxRegisterWndClass(0);
    StripBar bar;
    bar.height = 24;
    ASSERT_TRUE(bar.CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame->m_hWnd, nullptr));
    CWnd pane;
    ASSERT_TRUE(pane.CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame->m_hWnd,
                              (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST));
    frame->RecalcLayout();
    EXPECT_EQ(1, bar.layouts);
    // Another program's layout message with an address of its own lays
    // nothing out.
    bar.SendMessage(WM_SIZEPARENT, 0, 0x1234);
    bar.PostMessage(WM_SIZEPARENT, 0, 0x1234);
    AfxPumpMessagesFor(100);
    EXPECT_EQ(1, bar.layouts);
    CRect client, barRect, paneRect;
    frame->GetClientRect(&client);
    bar.GetWindowRect(&barRect);
    frame->ScreenToClient(&barRect);
    pane.GetWindowRect(&paneRect);
    frame->ScreenToClient(&paneRect);
    EXPECT_EQ(CRect(0, 0, client.right, 24), barRect);
    EXPECT_EQ(CRect(0, 24, client.right, client.bottom), paneRect);
    // The pane follows a bar that changes its height.
    bar.height = 10;
    frame->RecalcLayout();
    pane.GetWindowRect(&paneRect);
    frame->ScreenToClient(&paneRect);
    EXPECT_EQ(10, paneRect.top);
    pane.DestroyWindow();
    bar.DestroyWindow();
    frame->DestroyWindow();
}

TEST(ResourceHandle, StringsComeFromTheCurrentResourceSource) {
    CString text;
    EXPECT_TRUE(text.LoadString(IDS_GREETING));
    HINSTANCE own = AfxGetResourceHandle();
    AfxSetResourceHandle(::GetModuleHandleA("user32.dll"));
    EXPECT_FALSE(text.LoadString(IDS_GREETING));
    AfxSetResourceHandle(own);
    EXPECT_TRUE(text.LoadString(IDS_GREETING));
    EXPECT_TRUE(AfxOleInit());
    EXPECT_TRUE(AfxOleInit());  // once per thread; a second call is harmless
    AfxOleTerm();
}

TEST(RuntimeClass, CreatesDeclaredClassesByName) {
    CObject* made = CRuntimeClass::CreateObject("SampleView");
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(made->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    EXPECT_STREQ("SampleView", made->GetRuntimeClass()->m_lpszClassName);
    delete made;
    EXPECT_EQ(nullptr, CRuntimeClass::CreateObject("NoSuchClass"));
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CView, static_cast<CObject*>(nullptr)));
}

TEST(MessageBoxSeam, ApplicationBoxesCarryItsTitleAndTheHandlersAnswer) {
    BoxCapture capture;
    capture.answer = IDNO;
    EXPECT_EQ(IDNO, AfxMessageBox("Delete it?", MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(IDNO, AfxMessageBox(IDS_GREETING, MB_YESNO));
    ASSERT_EQ(2u, capture.boxes.size());
    EXPECT_EQ("Sample App", capture.boxes[0].caption);
    EXPECT_EQ("Delete it?", capture.boxes[0].text);
    EXPECT_EQ((UINT)(MB_YESNO | MB_ICONQUESTION), capture.boxes[0].type);
    EXPECT_EQ("Hello from the string table", capture.boxes[1].text);
}

}  // namespace

namespace {

// A real box, for the watcher's script test: shown only when the script
// runs the watcher beside it, which presses the default button (Yes).
TEST(RealMessageBox, IsAnsweredByTheWatcher) {
    if (!std::getenv("ZU_AFX_REAL_BOX")) GTEST_SKIP() << "runs under tests/afx/boxwatch_test.sh";
    AfxMessageBoxHandler previous = AfxSetMessageBoxHandler(nullptr);
    int answer = AfxShowMessageBox(nullptr, "Real box text", "Real caption", MB_YESNO | MB_ICONQUESTION);
    AfxSetMessageBoxHandler(previous);
    EXPECT_EQ(IDYES, answer);
}

}  // namespace
