// Windows taken down while one of their handlers waits in a nested loop:
// the real dispatch and the real loops (a dialog's DoModal, a system
// message box, a popup menu, a synchronous DDE transaction). The window is
// destroyed, or its owner lets go of it, from a timer or a DDE callback
// that the loop runs; the handler must find its object still there and
// IsClosing() set, and the object goes only after the handler returned.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AfxTestIds.h"
#include "AfxTestSupport.h"

namespace {

// What happened, in order: handlers waiting and returning, objects freed.
std::vector<std::string> g_log;

bool Freed(const std::string& name) {
    return std::find(g_log.begin(), g_log.end(), name + " freed") != g_log.end();
}

enum class Loop { DoModal, MessageBox, PopupMenu, DdeTransaction };

const UINT kRunLoop = WM_APP + 1;   // the handler waits in the loop
const UINT kForward = WM_APP + 2;   // the handler sends kRunLoop to (HWND)wParam

class Probe;
void RunLoop(Loop loop, HWND owner);

class Probe : public CWnd {
public:
    Probe(std::string name, bool selfOwned) : m_name(std::move(name)), m_selfOwned(selfOwned) {}
    ~Probe() override {
        g_log.push_back(m_name + " freed");
        delete m_child;
    }
    BOOL Make(Probe* parent) {
        const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
        return CreateEx(0, nullptr, m_name.c_str(), style, 40, 40, 120, 80, parent ? parent->m_hWnd : nullptr,
                        nullptr);
    }
    Loop m_loop = Loop::DoModal;
    Probe* m_child = nullptr;  // freed with this object, as a pane frees its controls
    bool m_logWindow = false;  // also logs whether its window is still up after the loop
    // A window the loop runs on behalf of (a pane's menu for one of its
    // members): read after the loop, as the menu's command reads it.
    Probe* m_onBehalf = nullptr;

protected:
    void PostNcDestroy() override {
        if (m_selfOwned) delete this;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // A menu's loop ends by telling its owner, which must still be there.
        if (message == WM_EXITMENULOOP && m_logWindow) g_log.push_back(m_name + " menu ended");
        if (message != kRunLoop && message != kForward) return CWnd::WindowProc(message, wParam, lParam);
        // The name is kept on the stack: after the loop the object is read
        // only when the log says it was not freed.
        const std::string name = m_name;
        const std::string target = m_onBehalf ? m_onBehalf->m_name : std::string();
        g_log.push_back(name + " waits");
        if (message == kRunLoop)
            RunLoop(m_loop, m_hWnd);
        else
            ::SendMessageA((HWND)wParam, kRunLoop, 0, 0);
        if (Freed(name)) {
            g_log.push_back(name + " freed under its handler");
            return 0;
        }
        if (m_onBehalf) {
            if (Freed(target))
                g_log.push_back(target + " freed under " + name + "'s loop");
            else
                g_log.push_back(target + " read closing=" + (m_onBehalf->IsClosing() ? "1" : "0"));
        }
        std::string returns = name + " returns closing=" + (IsClosing() ? "1" : "0");
        if (m_logWindow) returns += std::string(" window=") + (::IsWindow(m_hWnd) ? "1" : "0");
        g_log.push_back(returns);
        return 0;
    }

private:
    std::string m_name;
    bool m_selfOwned;
};

// The step the loop runs from outside any handler: take a window down.
std::function<void()> g_action;
bool g_acted = false;

void Act() {
    if (g_acted || !g_action) return;
    g_acted = true;
    g_action();
}

// A thread timer: the first tick acts, the later ones end the loop.
UINT_PTR g_timer = 0;
HWND g_loopWindow = nullptr;  // the dialog or box to end, when it is up

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (!g_acted) {
        Act();
        return;
    }
    ::EndMenu();
    if (HWND box = ::FindWindowA(nullptr, "nested loop box")) ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    if (g_loopWindow && ::IsWindow(g_loopWindow)) ::PostMessageA(g_loopWindow, WM_COMMAND, IDCANCEL, 0);
}

class LoopDialog : public CDialog {
public:
    explicit LoopDialog(CWnd* owner) : CDialog(IDD_DATA, owner) {}
    BOOL OnInitDialog() override {
        g_loopWindow = m_hWnd;
        return CDialog::OnInitDialog();
    }
};

// A DDE server of this thread whose request is answered inside the
// client's transaction loop: it acts there.
HDDEDATA CALLBACK DdeServe(UINT type, UINT, HCONV, HSZ, HSZ item, HDDEDATA, ULONG_PTR, ULONG_PTR);
DWORD g_server = 0;

HDDEDATA CALLBACK DdeServe(UINT type, UINT format, HCONV, HSZ, HSZ item, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    if (type == XTYP_CONNECT) return (HDDEDATA)TRUE;
    if (type == XTYP_REQUEST) {
        Act();
        static const char answer[] = "ok";
        return ::DdeCreateDataHandle(g_server, (LPBYTE)answer, sizeof answer, 0, item, format, 0);
    }
    return nullptr;
}

HDDEDATA CALLBACK DdeIgnore(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

void RunDdeRequest() {
    DWORD client = 0;
    ASSERT_EQ(::DdeInitializeA(&g_server, DdeServe, APPCLASS_STANDARD | CBF_SKIP_ALLNOTIFICATIONS, 0),
              (UINT)DMLERR_NO_ERROR);
    ASSERT_EQ(::DdeInitializeA(&client, DdeIgnore, APPCMD_CLIENTONLY, 0), (UINT)DMLERR_NO_ERROR);
    HSZ service = ::DdeCreateStringHandleA(g_server, "AfxNestedLoop", CP_WINANSI);
    ::DdeNameService(g_server, service, nullptr, DNS_REGISTER);
    HSZ clientService = ::DdeCreateStringHandleA(client, "AfxNestedLoop", CP_WINANSI);
    HSZ item = ::DdeCreateStringHandleA(client, "item", CP_WINANSI);
    HCONV conversation = ::DdeConnect(client, clientService, clientService, nullptr);
    EXPECT_NE(conversation, nullptr);
    HDDEDATA data = conversation ? AfxDdeClientTransaction(nullptr, 0, conversation, item, CF_TEXT, XTYP_REQUEST,
                                                           5000, nullptr)
                                 : nullptr;
    EXPECT_NE(data, nullptr) << "the transaction was not answered";
    if (data) ::DdeFreeDataHandle(data);
    if (conversation) ::DdeDisconnect(conversation);
    ::DdeFreeStringHandle(client, item);
    ::DdeFreeStringHandle(client, clientService);
    ::DdeNameService(g_server, service, nullptr, DNS_UNREGISTER);
    ::DdeFreeStringHandle(g_server, service);
    ::DdeUninitialize(client);
    ::DdeUninitialize(g_server);
    g_server = 0;
}

void RunLoop(Loop loop, HWND owner) {
    g_loopWindow = nullptr;
    switch (loop) {
        case Loop::DoModal: {
            LoopDialog dialog(CWnd::FromHandle(owner));
            dialog.DoModal();
            break;
        }
        case Loop::MessageBox:
            AfxShowMessageBox(owner, "a window goes while this box is up", "nested loop box", MB_OK);
            break;
        case Loop::PopupMenu: {
            HMENU menu = ::CreatePopupMenu();
            ::AppendMenuA(menu, MF_STRING, 100, "Item");
            AfxTrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, 60, 60, owner);
            ::DestroyMenu(menu);
            break;
        }
        case Loop::DdeTransaction:
            RunDdeRequest();
            break;
    }
    g_loopWindow = nullptr;
}

const char* LoopName(Loop loop) {
    switch (loop) {
        case Loop::DoModal: return "DoModal";
        case Loop::MessageBox: return "MessageBox";
        case Loop::PopupMenu: return "PopupMenu";
        case Loop::DdeTransaction: return "DdeTransaction";
    }
    return "?";
}

class NestedLoopTest : public testing::TestWithParam<Loop> {
protected:
    void SetUp() override {
        g_log.clear();
        g_action = nullptr;
        g_acted = false;
        // Real boxes: the loop under test is the system's own.
        m_previousBoxes = AfxSetMessageBoxHandler(nullptr);
        g_timer = ::SetTimer(nullptr, 0, 40, Tick);
    }
    void TearDown() override {
        ::KillTimer(nullptr, g_timer);
        AfxSetMessageBoxHandler(m_previousBoxes);
        PumpMessages(50);
    }
    // A window whose handler runs the loop under test.
    Probe* Make(const char* name, bool selfOwned, Probe* parent = nullptr) {
        Probe* probe = new Probe(name, selfOwned);
        probe->m_loop = GetParam();
        EXPECT_TRUE(probe->Make(parent));
        return probe;
    }
    AfxMessageBoxHandler m_previousBoxes = nullptr;
};

TEST_P(NestedLoopTest, WindowDestroyedUnderItsOwnLoopGoesAfterItsHandler) {
    Probe* window = Make("W", true);
    g_action = [window] { window->DestroyWindow(); };
    window->SendMessage(kRunLoop);
    EXPECT_TRUE(g_acted);
    EXPECT_EQ(g_log, (std::vector<std::string>{"W waits", "W returns closing=1", "W freed"}));
}

TEST_P(NestedLoopTest, OwnersDeleteLaterWaitsForTheHandler) {
    Probe* window = Make("W", false);
    g_action = [window] { AfxDeleteLater(window); };
    window->SendMessage(kRunLoop);
    EXPECT_TRUE(g_acted);
    EXPECT_EQ(g_log, (std::vector<std::string>{"W waits", "W returns closing=1", "W freed"}));
}

// A pane that frees its controls: one control's handler waits in the loop.
TEST_P(NestedLoopTest, WindowContainingAWaitingChildIsFreedAfterTheChildsHandler) {
    for (bool deleteLater : {false, true}) {
        g_log.clear();
        g_acted = false;
        Probe* pane = Make("P", !deleteLater);
        Probe* control = Make("C", false, pane);
        pane->m_child = control;
        if (deleteLater)
            g_action = [pane] { AfxDeleteLater(pane); };
        else
            g_action = [pane] { pane->DestroyWindow(); };
        control->SendMessage(kRunLoop);
        EXPECT_TRUE(g_acted);
        EXPECT_EQ(g_log, (std::vector<std::string>{"C waits", "C returns closing=1", "P freed", "C freed"}))
            << (deleteLater ? "the owner let go of the pane" : "the pane was destroyed");
    }
}

// The pane is destroyed while a control's handler waits: the control keeps
// its window until the handler has returned (a menu it owns ends as menus
// do, telling it), the pane is out of sight meanwhile and goes afterwards.
TEST_P(NestedLoopTest, WindowContainingAWaitingChildIsDestroyedAfterTheChildsHandler) {
    Probe* pane = Make("P", true);
    Probe* control = Make("C", false, pane);
    pane->m_child = control;
    control->m_logWindow = true;
    const HWND paneWindow = pane->m_hWnd;
    bool hidden = false;
    g_action = [pane, &hidden] {
        pane->DestroyWindow();
        hidden = ::IsWindow(pane->m_hWnd) && !::IsWindowVisible(pane->m_hWnd);
    };
    control->SendMessage(kRunLoop);
    EXPECT_TRUE(g_acted);
    EXPECT_TRUE(hidden) << "the pane still showed while it waited to go";
    EXPECT_FALSE(::IsWindow(paneWindow));
    std::vector<std::string> expected = {"C waits"};
    if (GetParam() == Loop::PopupMenu) expected.push_back("C menu ended");
    for (const char* line : {"C returns closing=1 window=1", "P freed", "C freed"}) expected.push_back(line);
    EXPECT_EQ(g_log, expected);
}

// The loop runs in another window's handler, called from W's: W waits too.
TEST_P(NestedLoopTest, OuterHandlerOfAnotherWindowHoldsItsWindow) {
    Probe* window = Make("W", true);
    Probe* other = Make("X", true);
    g_action = [window] { window->DestroyWindow(); };
    window->SendMessage(kForward, (WPARAM)other->m_hWnd);
    EXPECT_TRUE(g_acted);
    EXPECT_EQ(g_log, (std::vector<std::string>{"W waits", "X waits", "X returns closing=0", "W returns closing=1",
                                               "W freed"}));
    other->DestroyWindow();
}

// The loop runs in a nested handler of the same window: the window goes
// when the outer handler has returned too.
TEST_P(NestedLoopTest, OuterHandlerOfTheSameWindowHoldsIt) {
    Probe* window = Make("W", true);
    g_action = [window] { window->DestroyWindow(); };
    window->SendMessage(kForward, (WPARAM)window->m_hWnd);
    EXPECT_TRUE(g_acted);
    EXPECT_EQ(g_log, (std::vector<std::string>{"W waits", "W waits", "W returns closing=1", "W returns closing=1",
                                               "W freed"}));
}

// Another window's handler runs the loop for W and holds W across it (a
// pane's menu for one of its members); W's owner lets go of it meanwhile,
// where no handler of W runs: W is still there to read after the loop, and
// goes once control is back outside every handler and loop.
TEST_P(NestedLoopTest, ALoopRunForAWindowOutsideItsHandlersHoldsItsObject) {
    Probe* window = Make("W", false);
    Probe* pane = Make("X", true);
    pane->m_onBehalf = window;
    g_action = [window] { AfxDeleteLater(window); };
    pane->SendMessage(kRunLoop);
    EXPECT_TRUE(g_acted);
    EXPECT_EQ(g_log, (std::vector<std::string>{"X waits", "W read closing=1", "X returns closing=0", "W freed"}));
    pane->DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Loops, NestedLoopTest,
                         testing::Values(Loop::DoModal, Loop::MessageBox, Loop::PopupMenu, Loop::DdeTransaction),
                         [](const testing::TestParamInfo<Loop>& info) { return std::string(LoopName(info.param)); });

}  // namespace
