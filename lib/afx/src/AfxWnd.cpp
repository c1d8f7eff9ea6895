#include "AfxWnd.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AfxApp.h"
#include "AfxFrame.h"
#include "AfxHolder.h"
#include "AfxInside.h"
#include "AfxMessageBox.h"
#include "AfxNestedLoops.h"

namespace {
std::map<HWND, CWnd*>& Permanent() { static std::map<HWND, CWnd*> m; return m; }
std::map<HWND, CWnd*>& Temporary() { static std::map<HWND, CWnd*> m; return m; }
// The holders of held windows, by object (AfxHolder.h). Never freed: window
// objects of static storage ask it as the program ends.
std::map<const CWnd*, CWndHolder*>& Holders() {
    static auto* holders = new std::map<const CWnd*, CWndHolder*>;
    return *holders;
}

CWndHolder* HolderOf(const CWnd* wnd) {
    auto held = Holders().find(wnd);
    return held == Holders().end() ? nullptr : held->second;
}

// The message being dispatched on this thread, for Default().
thread_local MSG t_currentMessage{};

// The creation hook: the window that the next created window belongs to.
thread_local CWnd* t_pendingWindow = nullptr;
thread_local HHOOK t_cbtHook = nullptr;
thread_local int t_hookDepth = 0;

// Answers "is this command enabled" without touching any menu or control.
class CTestCmdUI : public CCmdUI {
public:
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL on) override { m_bEnabled = on; m_bEnableChanged = TRUE; }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
};

// Input method windows are made behind the program's back when its first
// top-level window is created; they must not take the pending object.
bool IsImeWindow(HWND hWnd) {
    char name[32] = {};
    ::GetClassNameA(hWnd, name, sizeof name);
    return lstrcmpiA(name, "IME") == 0 || lstrcmpiA(name, "MSCTFIME UI") == 0;
}
}  // namespace

const char AFX_WND_CLASS[] = "AfxWnd";

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    static std::set<std::string> registered;
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p", (void*)AfxGetInstanceHandle(), classStyle,
                  (void*)cursor, (void*)background, (void*)icon);
    auto it = registered.find(name);
    if (it != registered.end()) return it->c_str();
    WNDCLASSA wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    WNDCLASSA existing{};
    if (!::GetClassInfoA(wc.hInstance, name, &existing) && !::RegisterClassA(&wc)) return nullptr;
    return registered.insert(name).first->c_str();
}

// The plain class that windows created without a class name get.
static void RegisterPlainClass() {
    WNDCLASSA wc{};
    if (::GetClassInfoA(AfxGetInstanceHandle(), AFX_WND_CLASS, &wc)) return;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = AFX_WND_CLASS;
    ::RegisterClassA(&wc);
}

LRESULT CALLBACK AfxCbtHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && t_pendingWindow && !IsImeWindow((HWND)wParam)) {
        CWnd* wnd = t_pendingWindow;
        t_pendingWindow = nullptr;
        wnd->SubclassWindow((HWND)wParam);
    }
    return ::CallNextHookEx(t_cbtHook, code, wParam, lParam);
}

void AfxHookWindowCreate(CWnd* wnd) {
    if (t_hookDepth++ == 0)
        t_cbtHook = ::SetWindowsHookExA(WH_CBT, AfxCbtHook, nullptr, ::GetCurrentThreadId());
    t_pendingWindow = wnd;
}

BOOL AfxUnhookWindowCreate() {
    if (t_hookDepth > 0 && --t_hookDepth == 0 && t_cbtHook) {
        ::UnhookWindowsHookEx(t_cbtHook);
        t_cbtHook = nullptr;
    }
    BOOL bound = t_pendingWindow == nullptr;
    t_pendingWindow = nullptr;
    return bound;
}

namespace {

// The window of each running handler, outermost first, beside the
// bookkeeping's list of them (a delete-later finds which belong to the
// window it frees).
struct RunningWindow {
    HWND window;
    // Once the window went under this handler its handle no longer tells
    // which windows it lived in: they are kept from its last look.
    bool gone;
    std::vector<HWND> outersWhenGone;
};

std::vector<RunningWindow>& RunningWindows() {
    thread_local std::vector<RunningWindow> windows;
    return windows;
}

bool RunsInside(const RunningWindow& run, HWND outer) {
    if (!outer || run.window == outer) return false;
    if (run.gone)
        return std::find(run.outersWhenGone.begin(), run.outersWhenGone.end(), outer) != run.outersWhenGone.end();
    return AfxIsInside(outer, run.window) != FALSE;
}

// hWnd goes now (its WM_DESTROY): a handler of it still running keeps the
// windows it lived in, which an owner's going asks after the popup is gone
// (the system destroys owned popups first).
void RememberOuters(HWND hWnd) {
    std::vector<HWND> outers;
    bool looked = false;
    for (RunningWindow& run : RunningWindows()) {
        if (run.window != hWnd || run.gone) continue;
        if (!looked) {
            HWND outer = AfxOuterWindow(hWnd);
            for (int step = 0; outer && step < AfxMaxNesting; ++step, outer = AfxOuterWindow(outer))
                outers.push_back(outer);
            looked = true;
        }
        run.gone = true;
        run.outersWhenGone = outers;
    }
}

// The outermost running handler of a window inside hWnd, or Depth().
std::size_t OutermostInside(HWND hWnd) {
    const std::vector<RunningWindow>& windows = RunningWindows();
    for (std::size_t depth = 0; depth < windows.size(); ++depth)
        if (RunsInside(windows[depth], hWnd)) return depth;
    return CWindowLife::Depth();
}

// The outermost handler of a window inside hWnd that waits in a nested
// loop, or Depth().
std::size_t OutermostWaitingInside(HWND hWnd) {
    const std::vector<RunningWindow>& windows = RunningWindows();
    for (std::size_t depth = 0; depth < windows.size(); ++depth) {
        const CWindowLife* life = CWindowLife::At(depth);
        if (life && life->IsWaiting() && RunsInside(windows[depth], hWnd)) return depth;
    }
    return CWindowLife::Depth();
}

// The popups inside hWnd on the way to a running handler's window go out
// of sight with hWnd; the boxes and dialogs their loops show are owned by
// them, not hidden, and stay to be answered.
void HidePopupsRunningInside(HWND hWnd) {
    for (const RunningWindow& run : RunningWindows()) {
        if (run.gone || !RunsInside(run, hWnd)) continue;
        HWND at = run.window;
        for (int step = 0; at && at != hWnd && step < AfxMaxNesting; ++step, at = AfxOuterWindow(at))
            if (!(::GetWindowLongA(at, GWL_STYLE) & WS_CHILD)) ::ShowWindow(at, SW_HIDE);
    }
}

}  // namespace

// The window goes with its children (they are still there now): a handler
// of one of them that runs keeps the object, and a menu of one ends.
void HoldForWindowsInside(CWnd* wnd, HWND hWnd) {
    AfxEndMenuOf(hWnd);
    const std::size_t inside = OutermostInside(hWnd);
    if (inside < CWindowLife::Depth()) wnd->m_life.HoldAt(inside);
}

void AfxDeleteLater(CWnd* wnd) {
    if (!wnd) return;
    wnd->m_life.Release();
    HWND own = wnd->m_hWnd;
    const std::vector<RunningWindow>& windows = RunningWindows();
    std::size_t outermost = std::min(OutermostInside(own), wnd->m_life.HeldDepth());
    for (std::size_t depth = 0; depth < outermost && depth < windows.size(); ++depth) {
        if (CWindowLife::At(depth) == &wnd->m_life || (own && windows[depth].window == own)) {
            outermost = depth;
            break;
        }
    }
    // Nothing of it runs and no nested loop, whose caller may hold it, is
    // open: it goes now, as an owner's delete always did.
    if (outermost >= CWindowLife::Depth() && !CWindowLife::InNestedLoop()) {
        delete wnd;
        return;
    }
    if (own) {
        AfxEndMenuOf(own);
        wnd->DestroyWindow();
        // A window kept for a waiting handler no longer shows.
        if (wnd->m_hWnd && ::IsWindow(wnd->m_hWnd)) ::ShowWindow(wnd->m_hWnd, SW_HIDE);
    }
    wnd->m_life.ReleaseAfterLoops(outermost, [wnd] { delete wnd; });
}

LRESULT AfxCallWndProc(CWnd* wnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG saved = t_currentMessage;
    t_currentMessage.hwnd = hWnd;
    t_currentMessage.message = message;
    t_currentMessage.wParam = wParam;
    t_currentMessage.lParam = lParam;
    if (message == WM_DESTROY) {
        RememberOuters(hWnd);
        HoldForWindowsInside(wnd, hWnd);
    }
    RunningWindows().push_back(RunningWindow{hWnd, false, {}});
    wnd->m_life.BeginRun();
    LRESULT result = 0;
    // A close asked of a window that belongs to another object reaches
    // none of the window's own handlers, whatever its class overrides: a
    // child ends when its parent's object takes it down, never on a close
    // another program asks for (the system's default would destroy it under
    // its holder); a held top-level window's close is its holder's to carry
    // out.
    const bool child = message == WM_CLOSE && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0;
    CWndHolder* holder = message == WM_CLOSE && !child ? HolderOf(wnd) : nullptr;
    if (message != WM_CLOSE || (!child && !holder))
        result = wnd->WindowProc(message, wParam, lParam);
    else if (holder)
        holder->CloseHeld(wnd);
    // An owner may have deleted the object outright from inside its handler.
    const bool deleted = CWindowLife::Innermost() == nullptr;
    if (message == WM_NCDESTROY && !deleted) {
        // The handle is gone: give the window its own procedure back and
        // drop it from the map. The main window's end ends the message loop.
        if (wnd->m_pfnSuper && (WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == AfxWndProc)
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)wnd->m_pfnSuper);
        wnd->m_pfnSuper = nullptr;
        // The window's timers went with it.
        wnd->m_timers.clear();
        // Its holder forgets it before anything can free the object.
        if (CWndHolder* holder = HolderOf(wnd)) {
            Holders().erase(wnd);
            holder->HeldWindowGone(wnd);
        }
        wnd->Detach();
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == wnd) {
            app->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
        wnd->m_life.WindowGone();
    }
    t_currentMessage = saved;
    // What arrived while handlers of the window ran is carried out once the
    // last of them has returned; after either step the object may be gone.
    RunningWindows().pop_back();
    switch (CWindowLife::EndRun()) {
        case CWindowLife::Then::Destroy:
            ::DestroyWindow(wnd->m_hWnd);
            break;
        case CWindowLife::Then::Delete:
            // An object that owns itself deletes itself here, or once the
            // handlers of windows it contained have returned.
            if (wnd->m_life.HeldDepth() < CWindowLife::Depth())
                wnd->m_life.ReleaseAt(wnd->m_life.HeldDepth(), [wnd] { wnd->PostNcDestroy(); });
            else
                wnd->PostNcDestroy();
            break;
        case CWindowLife::Then::Nothing:
            break;
    }
    // Objects let go of while handlers of theirs ran are freed now that
    // those handlers have returned.
    CWindowLife::RunDueReleases();
    return result;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (!wnd) return ::DefWindowProcA(hWnd, message, wParam, lParam);
    return AfxCallWndProc(wnd, hWnd, message, wParam, lParam);
}

CWnd::~CWnd() {
    // The object goes now: its window goes with it, whatever waits.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) ::DestroyWindow(m_hWnd);
    if (m_hWnd) Detach();
    Holders().erase(this);
}

void AfxSetHolder(CWnd* wnd, CWndHolder* holder) {
    if (!wnd) return;
    if (holder)
        Holders()[wnd] = holder;
    else
        Holders().erase(wnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    auto p = Permanent().find(hWnd);
    return p == Permanent().end() ? nullptr : p->second;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd) return nullptr;
    if (CWnd* p = FromHandlePermanent(hWnd)) return p;
    CWnd*& temp = Temporary()[hWnd];
    if (!temp) {
        temp = new CWnd;
        temp->m_hWnd = hWnd;
    }
    return temp;
}

void CWnd::DeleteTempMap() {
    for (auto& entry : Temporary()) {
        entry.second->m_hWnd = nullptr;
        delete entry.second;
    }
    Temporary().clear();
}

BOOL CWnd::Attach(HWND hWnd) {
    if (!hWnd) return FALSE;
    m_hWnd = hWnd;
    m_life.WindowMade();
    Permanent()[hWnd] = this;
    // A temporary wrapper made before the window became ours is stale now.
    auto t = Temporary().find(hWnd);
    if (t != Temporary().end()) {
        t->second->m_hWnd = nullptr;
        delete t->second;
        Temporary().erase(t);
    }
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd) {
        auto it = Permanent().find(hWnd);
        if (it != Permanent().end() && it->second == this) Permanent().erase(it);
    }
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!hWnd || !Attach(hWnd)) return FALSE;
    WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    if (old != AfxWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    return SubclassWindow(::GetDlgItem(parent->m_hWnd, id));
}

HWND CWnd::UnsubclassWindow() {
    if (m_pfnSuper) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!cs.lpszClass) {
        RegisterPlainClass();
        cs.lpszClass = AFX_WND_CLASS;
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
    CREATESTRUCTA cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = style;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    return hWnd != nullptr && m_hWnd == hWnd;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, (HMENU)(UINT_PTR)id, param);
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    if (!m_life.AllowDestroy()) {
        // A menu of the window held open would keep the waiting handler.
        AfxEndMenuOf(m_hWnd);
        return TRUE;
    }
    // The children and owned popups go with the window: one whose handler
    // waits in a nested loop (a menu it owns, a box, a dialog) keeps the
    // window until that handler has returned, as it would keep itself. The
    // window and its popups are out of sight meanwhile, and a menu of one
    // of them ends.
    const std::size_t waiting = OutermostWaitingInside(m_hWnd);
    if (waiting < CWindowLife::Depth()) {
        if (m_life.IsDestroyHeld()) return TRUE;
        m_life.HoldDestroy();
        AfxEndMenuOf(m_hWnd);
        HidePopupsRunningInside(m_hWnd);
        ::ShowWindow(m_hWnd, SW_HIDE);
        m_life.ReleaseAt(waiting, [this] {
            if (m_hWnd) ::DestroyWindow(m_hWnd);
        });
        return TRUE;
    }
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::IsClosing() const {
    if (m_life.IsClosing()) return TRUE;
    // A window goes with the window it lives in: its parent or its owner.
    int steps = 0;
    for (HWND outer = AfxOuterWindow(m_hWnd); outer && steps < AfxMaxNesting; outer = AfxOuterWindow(outer), ++steps) {
        const CWnd* wnd = FromHandlePermanent(outer);
        if (wnd && wnd->m_life.IsClosing()) return TRUE;
    }
    return FALSE;
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    for (HWND hWnd = msg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* wnd = FromHandlePermanent(hWnd);
        if (wnd && wnd->PreTranslateMessage(msg)) return TRUE;
        if (hWnd == stop) break;
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    const MSG& m = t_currentMessage;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* CWnd::GetCurrentMessage() { return &t_currentMessage; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

UINT_PTR AfxSetThreadTimer(UINT elapse, TIMERPROC proc) {
    return ::SetTimer(nullptr, 0, elapse, proc);
}

BOOL AfxKillThreadTimer(UINT_PTR id) { return ::KillTimer(nullptr, id); }

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
    const UINT_PTR set = ::SetTimer(m_hWnd, id, elapse, proc);
    // A timer with its own procedure never comes through the window.
    if (set && !proc && std::find(m_timers.begin(), m_timers.end(), id) == m_timers.end()) m_timers.push_back(id);
    return set;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), id), m_timers.end());
    return ::KillTimer(m_hWnd, id);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // A timer this window did not set: the class's own procedure has it.
    if (message == WM_TIMER && std::find(m_timers.begin(), m_timers.end(), wParam) == m_timers.end()) return FALSE;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *result = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT notifyResult = 0;
        if (!OnNotify(wParam, lParam, &notifyResult)) return FALSE;
        *result = notifyResult;
        return TRUE;
    }
    bool ctlColor = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    const AFX_MSGMAP_ENTRY* entry = FindEntry(ctlColor ? AFX_WM_CTLCOLOR : message, 0, 0);
    if (entry) {
        *result = entry->cracker(this, entry->handler, wParam, lParam);
        return TRUE;
    }
    // Nobody here handles it: controls draw and colour themselves when their
    // objects know how.
    switch (message) {
    case WM_DRAWITEM: {
        auto* dis = (LPDRAWITEMSTRUCT)lParam;
        if (dis->CtlType == ODT_MENU) {
            CMenu* menu = CMenu::FromHandlePermanent((HMENU)dis->hwndItem);
            if (!menu) return FALSE;
            menu->DrawItem(dis);
            *result = TRUE;
            return TRUE;
        }
        return ReflectChildMessage(dis->hwndItem, message, wParam, lParam, result);
    }
    case WM_MEASUREITEM: {
        auto* mis = (LPMEASUREITEMSTRUCT)lParam;
        if (mis->CtlType == ODT_MENU) return FALSE;
        return ReflectChildMessage(::GetDlgItem(m_hWnd, mis->CtlID), message, wParam, lParam, result);
    }
    case WM_COMPAREITEM:
        return ReflectChildMessage(((LPCOMPAREITEMSTRUCT)lParam)->hwndItem, message, wParam, lParam, result);
    case WM_DELETEITEM:
        return ReflectChildMessage(((LPDELETEITEMSTRUCT)lParam)->hwndItem, message, wParam, lParam, result);
    case WM_HSCROLL:
    case WM_VSCROLL:
        return lParam && ReflectChildMessage((HWND)lParam, message, wParam, lParam, result);
    default:
        if (ctlColor) return ReflectChildMessage((HWND)lParam, message, wParam, lParam, result);
        return FALSE;
    }
}

BOOL CWnd::ReflectChildMessage(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    CWnd* wnd = child ? FromHandlePermanent(child) : nullptr;
    return wnd && wnd != this && wnd->OnChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    int code = HIWORD(wParam);
    if (lParam == 0) {
        // Menus and accelerators. An accelerator for a command that is
        // disabled right now does nothing, as its menu item would not.
        if (code == 1) {
            CTestCmdUI state;
            state.m_nID = id;
            OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
            if (!state.m_bEnabled) return TRUE;
        }
        code = CN_COMMAND;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* header = (NMHDR*)lParam;
    if (ReflectChildMessage(header->hwndFrom, WM_NOTIFY, header->idFrom, lParam, result)) return TRUE;
    const AFX_MSGMAP_ENTRY* entry = FindEntry(WM_NOTIFY, header->code, (UINT)header->idFrom);
    if (!entry) return FALSE;
    entry->cracker(this, entry->handler, (WPARAM)result, lParam);
    return TRUE;
}

int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
    LRESULT result = 0;
    if (dis->CtlType == ODT_MENU) {
        if (CMenu* menu = CMenu::FromHandlePermanent((HMENU)dis->hwndItem)) {
            menu->DrawItem(dis);
            return;
        }
    } else if (ReflectChildMessage(dis->hwndItem, WM_DRAWITEM, dis->CtlID, (LPARAM)dis, &result)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT mis) {
    LRESULT result = 0;
    if (mis->CtlType != ODT_MENU &&
        ReflectChildMessage(::GetDlgItem(m_hWnd, mis->CtlID), WM_MEASUREITEM, mis->CtlID, (LPARAM)mis, &result))
        return;
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT) {
    LRESULT result = 0;
    const MSG* m = GetCurrentMessage();
    if (wnd && ReflectChildMessage(wnd->m_hWnd, m->message, m->wParam, m->lParam, &result)) return (HBRUSH)result;
    return (HBRUSH)Default();
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = GetStyle();
    DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)changed);
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = GetExStyle();
    DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, (LONG)changed);
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    CRect mine;
    GetWindowRect(&mine);
    CRect area;
    HWND parent = ::GetParent(m_hWnd);
    bool child = (GetStyle() & WS_CHILD) != 0;
    if (child && parent) {
        ::GetClientRect(parent, &area);
        ::MapWindowPoints(m_hWnd, parent, (LPPOINT)&mine, 2);
    } else {
        HWND center = alternateOwner ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
        if (center && center != ::GetDesktopWindow() && ::IsWindowVisible(center) && !::IsIconic(center))
            ::GetWindowRect(center, &area);
        else
            ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    }
    int x = area.left + (area.Width() - mine.Width()) / 2;
    int y = area.top + (area.Height() - mine.Height()) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowText(CString& text) const {
    int length = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item) {
        text.Empty();
        return 0;
    }
    int length = ::GetWindowTextLengthA(item);
    ::GetWindowTextA(item, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer();
    return text.GetLength();
}

void CWnd::SendMessageToDescendants(UINT msg, WPARAM w, LPARAM l, BOOL deep) {
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        ::SendMessageA(child, msg, w, l);
        if (deep && ::GetTopWindow(child)) CWnd::FromHandle(child)->SendMessageToDescendants(msg, w, l, TRUE);
    }
}

CWnd* CWnd::GetTopLevelParent() const {
    HWND top = m_hWnd;
    while (top && (::GetWindowLongA(top, GWL_STYLE) & WS_CHILD)) top = ::GetParent(top);
    return FromHandle(top);
}

CFrameWnd* CWnd::GetParentFrame() const {
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        CWnd* wnd = FromHandlePermanent(h);
        if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(wnd);
    }
    return nullptr;
}

CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const {
    HWND direct = ::GetDlgItem(m_hWnd, id);
    if (direct && (!onlyPermanent || FromHandlePermanent(direct))) return FromHandle(direct);
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        CWnd wrapper;
        wrapper.m_hWnd = child;
        CWnd* found = wrapper.GetDescendantWindow(id, onlyPermanent);
        wrapper.m_hWnd = nullptr;
        if (found) return found;
    }
    return nullptr;
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    return AfxShowMessageBox(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}
