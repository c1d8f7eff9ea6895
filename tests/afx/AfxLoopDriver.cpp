/*
 * Drives one nested message loop at a time and records in a shared log what becomes of the windows
 * around it. SetUp starts a thread timer; a test then stores a step in g_action and sends a Probe
 * a message whose handler enters RunLoop. Inside that loop a tick, a message to the helper window
 * or a DDE request calls Act, which runs the step once. Later ticks close the dialog, box, menu,
 * sheet or chooser, and the handler consults the log before it touches its own object again.
 */
#include "AfxLoopDriver.h"

#include <algorithm>
#include <thread>

#include "AfxTestIds.h"

std::vector<std::string> g_log;
std::function<void()> g_action;
bool g_acted = false;

namespace {

const char kBoxCaption[] = "nested loop box";
const char kSheetCaption[] = "nested loop sheet";
const char kChooserTitle[] = "nested loop chooser";
// How long a loop that does not end by itself may take to see the action.
const DWORD kActWithinMs = 5000;

// The flag is set before the step runs, so a tick that arrives while the step itself handles
// messages cannot start it again. With no step stored the flag stays false, and a later call can
// still act.
void Act() {
    if (g_acted || !g_action) return;
    g_acted = true;
    g_action();
}

// A thread timer: the first tick acts, the later ones end the loop.
UINT_PTR g_timer = 0;
HWND g_loopWindow = nullptr;  // the dialog to end, when it is up

// Does not know which loop is running, so it tries every way of ending one; those that find no
// target do nothing. A window that is not up yet is caught by a later tick.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (!g_acted) {
        Act();
        return;
    }
    ::EndMenu();
    if (HWND box = ::FindWindowA(nullptr, kBoxCaption)) ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    if (HWND sheet = ::FindWindowA(nullptr, kSheetCaption)) ::PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    if (HWND chooser = ::FindWindowA(nullptr, kChooserTitle)) ::PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0);
    // The handle can outlive the dialog until RunLoop clears it, hence the IsWindow check.
    if (g_loopWindow && ::IsWindow(g_loopWindow)) ::PostMessageA(g_loopWindow, WM_COMMAND, IDCANCEL, 0);
}

// A message-only window of the test's own, no framework window: a message
// it gets acts, from inside whichever loop runs it.
const UINT kAct = WM_APP + 40;
HWND g_actor = nullptr;

LRESULT CALLBACK ActorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAct) {
        Act();
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// The window belongs to the thread that makes the first call, and its messages run there. RunLoop
// therefore calls this before it starts its sender thread.
HWND Actor() {
    if (g_actor) return g_actor;
    WNDCLASSA type{};
    type.lpfnWndProc = ActorProc;
    type.hInstance = ::GetModuleHandleA(nullptr);
    type.lpszClassName = "AfxLoopTestActor";
    ::RegisterClassA(&type);
    g_actor = ::CreateWindowExA(0, type.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance,
                                nullptr);
    return g_actor;
}

class LoopDialog : public CDialog {
public:
    explicit LoopDialog(CWnd* owner) : CDialog(IDD_DATA, owner) {}
    BOOL OnInitDialog() override {
        // The dialog is found by its handle, not by caption like the others; from here on a tick
        // can cancel it.
        g_loopWindow = m_hWnd;
        return CDialog::OnInitDialog();
    }
};

class LoopSheet : public CPropertySheet {
public:
    // The page is added in the body because m_page is constructed only after the base sheet.
    explicit LoopSheet(CWnd* owner) : CPropertySheet(kSheetCaption, owner), m_page(IDD_PAGE_ONE) { AddPage(&m_page); }

private:
    CPropertyPage m_page;
};

// A DDE server of this thread whose request is answered inside the
// client's transaction loop: it acts there.
DWORD g_server = 0;

// Accepts a connection on whatever topic is asked for. For a request the step runs before the
// answer is made, while the client is still waiting.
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

// Client and server are two DDE instances on the same thread, so DdeServe can run only while the
// client's calls handle messages.
void RunDdeRequest() {
    DWORD client = 0;
    ASSERT_EQ(::DdeInitializeA(&g_server, DdeServe, APPCLASS_STANDARD | CBF_SKIP_ALLNOTIFICATIONS, 0),
              (UINT)DMLERR_NO_ERROR);
    ASSERT_EQ(::DdeInitializeA(&client, DdeIgnore, APPCMD_CLIENTONLY, 0), (UINT)DMLERR_NO_ERROR);
    HSZ service = ::DdeCreateStringHandleA(g_server, "AfxNestedLoop", CP_WINANSI);
    ::DdeNameService(g_server, service, nullptr, DNS_REGISTER);
    // String handles belong to the instance that made them, so the same name is created once for
    // each side.
    HSZ clientService = ::DdeCreateStringHandleA(client, "AfxNestedLoop", CP_WINANSI);
    HSZ item = ::DdeCreateStringHandleA(client, "item", CP_WINANSI);
    HCONV conversation = ::DdeConnect(client, clientService, clientService, nullptr);
    EXPECT_NE(conversation, nullptr);
    // Without a conversation the transaction is skipped and data stays null: both expectations
    // fail, but the clean-up below still runs.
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

void RunChooser(HWND owner) {
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = kChooserTitle;
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
    AfxGetFileName(TRUE, &ofn);
}

// The pumps that do not wait are called until the action ran, as a
// start-up wait calls them round by round.
template <class Round>
void RepeatUntilActed(Round round) {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms.
    const DWORD begin = ::GetTickCount();
    while (!g_acted && ::GetTickCount() - begin < kActWithinMs) {
        round();
        ::Sleep(5);
    }
    EXPECT_TRUE(g_acted) << "the loop never ran the action";
}

}  // namespace

// Matches the whole line: for "W" only "W freed" counts, not "W freed under its handler". Names
// must be distinct among the objects of one log.
bool Freed(const std::string& name) {
    return std::find(g_log.begin(), g_log.end(), name + " freed") != g_log.end();
}

const char* LoopName(Loop loop) {
    switch (loop) {
        case Loop::DoModal: return "DoModal";
        case Loop::MessageBox: return "MessageBox";
        case Loop::PopupMenu: return "PopupMenu";
        case Loop::PropertySheet: return "PropertySheet";
        case Loop::FileChooser: return "FileChooser";
        case Loop::DdeTransaction: return "DdeTransaction";
        case Loop::PumpMessagesFor: return "PumpMessagesFor";
        case Loop::PumpOneMessage: return "PumpOneMessage";
        case Loop::PumpPaintsAndWindow: return "PumpPaintsAndWindow";
        case Loop::DropQueuedMessages: return "DropQueuedMessages";
    }
    return "?";
}

// A kind left out here is never run, since the parameterized tests take their cases from this
// list.
std::vector<Loop> AllLoops() {
    return {Loop::DoModal,        Loop::MessageBox,      Loop::PopupMenu,      Loop::PropertySheet,
            Loop::FileChooser,    Loop::DdeTransaction,  Loop::PumpMessagesFor, Loop::PumpOneMessage,
            Loop::PumpPaintsAndWindow, Loop::DropQueuedMessages};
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
            AfxShowMessageBox(owner, "a window goes while this box is up", kBoxCaption, MB_OK);
            break;
        case Loop::PopupMenu: {
            HMENU menu = ::CreatePopupMenu();
            ::AppendMenuA(menu, MF_STRING, 100, "Item");
            // With TPM_RETURNCMD a choice comes back as the return value and is not sent to the
            // owner as a command.
            AfxTrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, 60, 60, owner);
            ::DestroyMenu(menu);
            break;
        }
        case Loop::PropertySheet: {
            LoopSheet sheet(CWnd::FromHandle(owner));
            sheet.DoModal();
            break;
        }
        case Loop::FileChooser:
            RunChooser(owner);
            break;
        case Loop::DdeTransaction:
            RunDdeRequest();
            break;
        case Loop::PumpMessagesFor:
            // At one tick every 40 ms, 300 ms leaves room for about seven, and the first is enough
            // to act.
            AfxPumpMessagesFor(300);
            break;
        case Loop::PumpOneMessage:
            RepeatUntilActed([] { AfxPumpOneMessage(); });
            break;
        case Loop::PumpPaintsAndWindow:
            ::PostMessageA(Actor(), kAct, 0, 0);
            RepeatUntilActed([] { AfxPumpPaintsAndWindow(Actor(), 8); });
            break;
        case Loop::DropQueuedMessages: {
            // Another thread's message is run inside the call that takes
            // queued ones off, as another program's WM_COPYDATA would be.
            HWND actor = Actor();
            std::thread sender([actor] { ::SendNotifyMessageA(actor, kAct, 0, 0); });
            // The range holds only kAct + 1, so the kAct message that must act is not among those
            // to be dropped.
            RepeatUntilActed([actor] { AfxDropQueuedMessages(actor, kAct + 1, kAct + 1, 4); });
            // A thread object destroyed while still joinable ends the program, so the join comes
            // before the scope closes.
            sender.join();
            break;
        }
    }
    g_loopWindow = nullptr;
}

// Logs before deleting the child, which gives the order the tests expect: "P freed", then "C
// freed".
Probe::~Probe() {
    g_log.push_back(m_name + " freed");
    delete m_child;
}

BOOL Probe::Make(Probe* parent, Probe* owner, bool visible) {
    DWORD style = parent ? WS_CHILD : WS_POPUP;
    if (visible) style |= WS_VISIBLE;
    // The same argument means parent for a child and owner for a popup. If both are given, parent
    // wins, as it does for the style.
    HWND outer = parent ? parent->m_hWnd : owner ? owner->m_hWnd : nullptr;
    return CreateEx(0, nullptr, m_name.c_str(), style, 40, 40, 120, 80, outer, nullptr);
}

// A self-owned object ends here with its window, so nothing may use it afterwards. Otherwise
// AfxDeleteLater or the m_child of another probe has to free it.
void Probe::PostNcDestroy() {
    if (m_selfOwned) delete this;
}

LRESULT Probe::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A menu's loop ends by telling its owner, which must still be there.
    if (message == WM_EXITMENULOOP && m_logWindow) g_log.push_back(m_name + " menu ended");
    if (message != kRunLoop && message != kForward && message != kActHere)
        return CWnd::WindowProc(message, wParam, lParam);
    // The name is kept on the stack: after the loop the object is read
    // only when the log says it was not freed.
    const std::string name = m_name;
    // Copied for the same reason: the other window may be freed during the loop, and its name is
    // needed to look that up.
    const std::string target = m_onBehalf ? m_onBehalf->m_name : std::string();
    g_log.push_back(name + " waits");
    if (message == kRunLoop)
        RunLoop(m_loop, m_hWnd);
    else if (message == kForward)
        ::SendMessageA((HWND)wParam, kRunLoop, 0, 0);
    else
        Act();
    // Once freed, only the local strings may be used, so this returns before m_onBehalf, IsClosing
    // or m_hWnd is read.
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

// The timer starts last, on cleared state. Ticks that come before the test stores its step change
// nothing, because Act leaves g_acted false.
void LoopTestBase::SetUp() {
    Restart();
    m_previousBoxes = AfxSetMessageBoxHandler(nullptr);
    m_previousChooser = AfxSetFileDialogHandler(nullptr);
    g_timer = ::SetTimer(nullptr, 0, 40, Tick);
}

// The timer stops first, so no tick runs while the handlers are put back or the remaining messages
// are pumped.
void LoopTestBase::TearDown() {
    ::KillTimer(nullptr, g_timer);
    AfxSetFileDialogHandler(m_previousChooser);
    AfxSetMessageBoxHandler(m_previousBoxes);
    PumpMessages(50);
}

// Needed between two passes in one test: Act refuses to run while g_acted is set, and Freed would
// find lines of an earlier object with the same name.
void LoopTestBase::Restart() {
    g_log.clear();
    g_action = nullptr;
    g_acted = false;
}

// A failed creation marks the test as failed but still returns the object. The caller holds a
// plain pointer, which dangles once the probe is freed.
Probe* LoopTestBase::Make(const char* name, bool selfOwned, Probe* parent, Probe* owner) {
    Probe* probe = new Probe(name, selfOwned);
    probe->m_loop = LoopUnderTest();
    EXPECT_TRUE(probe->Make(parent, owner));
    return probe;
}
