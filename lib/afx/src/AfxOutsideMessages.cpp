#include "AfxOutsideMessages.h"

#include "AfxWnd.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace {

// The sends this thread is running, innermost last, each with whether it
// came from this thread: the system tells its call hooks, and nothing else
// tells a window procedure who sent the message it runs. A call this thread
// makes while it runs a message another program sent is its own.
struct RunningSend {
    HWND window;
    UINT message;
    bool ownThread;
};

thread_local std::vector<RunningSend> t_sends;
const std::size_t kMostSends = 4096;
thread_local HHOOK t_sendHook = nullptr;
thread_local HHOOK t_returnHook = nullptr;
thread_local HHOOK t_postHook = nullptr;
thread_local HHOOK t_createHook = nullptr;

// The timer procedures the program set, which the system's WM_TIMER names.
std::set<TIMERPROC>& TimerProcedures() {
    static std::set<TIMERPROC> procedures;
    return procedures;
}

const UINT_PTR kGuardId = 0x0AF0;

// The system's controls: their messages carry addresses the system does not
// copy between programs.
const char* const kControlClasses[] = {
    "Edit", "ListBox", "ComboBox", "ComboLBox", "Button", "Static", "ScrollBar", STATUSCLASSNAMEA,
    WC_TABCONTROLA, WC_LISTVIEWA, WC_TREEVIEWA, WC_HEADERA, TOOLBARCLASSNAMEA, TOOLTIPS_CLASSA, UPDOWN_CLASSA,
    PROGRESS_CLASSA, TRACKBAR_CLASSA, REBARCLASSNAMEA, WC_COMBOBOXEXA, ANIMATE_CLASSA, HOTKEY_CLASSA,
    DATETIMEPICK_CLASSA, MONTHCAL_CLASSA, WC_IPADDRESSA, WC_PAGESCROLLERA, "RichEdit", "RichEdit20A",
    "RichEdit20W", "RICHEDIT50W", "SysLink"};

bool IsControlClass(HWND window) {
    char name[64] = {};
    if (!::GetClassNameA(window, name, sizeof name)) return false;
    for (const char* control : kControlClasses)
        if (!lstrcmpiA(name, control)) return true;
    return false;
}

// The system's dialog class: message boxes, property sheets and their
// pages, file choosers, and the program's own dialogs. The system's dialog
// procedures read and write through lParam for their messages between
// WM_USER and WM_APP (a sheet's title or page, a chooser's path and
// control texts), which the system does not copy between programs.
bool IsDialogClass(HWND window) {
    char name[16] = {};
    return ::GetClassNameA(window, name, sizeof name) && !std::strcmp(name, "#32770");
}

// A dialog's message between WM_USER and WM_APP that its system procedure
// would act on: any but the default button's (DM_GETDEFID, DM_SETDEFID,
// DM_REPOSITION) and a sheet's button press (PSM_PRESSBUTTON, which the
// framework posts its sheets to end them), numbers only, and the private
// ones the program's own message map for that dialog handles, which carry
// no address (a slot the program filled says what to do, or a loan from
// its own thread).
bool CarriesAddressForDialog(HWND window, UINT message) {
    if (message <= DM_REPOSITION || message == PSM_PRESSBUTTON || message >= WM_APP) return false;
    const CWnd* wnd = CWnd::FromHandlePermanent(window);
    return !wnd || !wnd->HandlesMessage(message);
}

// Messages the system sends a window only from the window's own thread,
// with a device context, a notification record or a drop of this process,
// or as this thread's menu loop starts and ends.
bool IsSentOnlyByOwnThread(UINT message) {
    switch (message) {
        case WM_ERASEBKGND:
        case WM_NOTIFY:
        case WM_PRINT:
        case WM_PRINTCLIENT:
        case WM_DROPFILES:
        case WM_ENTERMENULOOP:
        case WM_EXITMENULOOP:
            return true;
        default:
            return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    }
}

// A control's messages that carry no address, set no item data and answer
// none: what another program may ask of a control (counts, the selection,
// text lengths).
bool IsPlainControlQuery(UINT message) {
    switch (message) {
        case TCM_GETITEMCOUNT:
        case TCM_GETCURSEL:
        case TCM_GETROWCOUNT:
        case TCM_GETCURFOCUS:
        case LVM_GETITEMCOUNT:
        case LVM_GETNEXTITEM:
        case LVM_GETSELECTEDCOUNT:
        case LVM_GETTOPINDEX:
        case LVM_GETCOUNTPERPAGE:
        case TVM_GETCOUNT:
        case TB_BUTTONCOUNT:
        case SB_GETTEXTLENGTHA:
        case SB_GETTEXTLENGTHW:
        case SB_ISSIMPLE:
        case PBM_GETPOS:
        case TBM_GETPOS:
        case UDM_GETPOS:
            return true;
        default:
            return false;
    }
}

// A control's message that carries or answers an address, or item data the
// program reads as one (a list's item data, an owner-drawn list's items, an
// edit's buffer handle or word-break procedure). The system's own window
// messages below the controls' ranges it copies between programs itself.
bool CarriesAddressForControl(UINT message) {
    // The controls' own messages lie below WM_APP; the program's private
    // ones to the controls it subclasses lie above.
    if (message >= WM_USER) return message < WM_APP && !IsPlainControlQuery(message);
    switch (message) {
        case EM_SETHANDLE:
        case EM_GETHANDLE:
        case EM_SETWORDBREAKPROC:
        case EM_GETWORDBREAKPROC:
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        case LB_SETITEMDATA:
        case LB_GETITEMDATA:
        case CB_ADDSTRING:
        case CB_INSERTSTRING:
        case CB_SETITEMDATA:
        case CB_GETITEMDATA:
            return true;
        default:
            return false;
    }
}

// What a window takes from no other thread or program.
bool Refused(HWND window, UINT message) {
    return IsSentOnlyByOwnThread(message) || (CarriesAddressForControl(message) && IsControlClass(window)) ||
           (IsDialogClass(window) && CarriesAddressForDialog(window, message));
}

bool SentFromOutside(HWND window, UINT message) {
    return !t_sends.empty() && t_sends.back().window == window && t_sends.back().message == message &&
           !t_sends.back().ownThread;
}

// The guard each control and system dialog made on the thread gets,
// outermost at its making.
LRESULT CALLBACK ControlGuard(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (SentFromOutside(window, message) && Refused(window, message)) return 0;
    return ::DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK SendHook(int code, WPARAM ownThread, LPARAM lParam) {
    if (code == HC_ACTION) {
        const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // Deeper than any real nesting: returns went unseen; start again.
        if (t_sends.size() >= kMostSends) t_sends.clear();
        t_sends.push_back(RunningSend{sent->hwnd, sent->message, ownThread != 0});
    }
    return ::CallNextHookEx(t_sendHook, code, ownThread, lParam);
}

LRESULT CALLBACK ReturnHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const CWPRETSTRUCT* done = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        // The innermost send that matches ends; any unmatched above it
        // (a hook put in mid-send) go with it.
        for (std::size_t i = t_sends.size(); i-- > 0;) {
            if (t_sends[i].window == done->hwnd && t_sends[i].message == done->message) {
                t_sends.resize(i);
                break;
            }
        }
    }
    return ::CallNextHookEx(t_returnHook, code, wParam, lParam);
}

// A procedure in the program itself or in the system's libraries runs on a
// WM_TIMER only when the program set it; a component loaded from elsewhere
// keeps the thread timers it sets itself. Some systems name a timer's
// procedure by a handle of their own, at the top of the address space where
// no program's code lies, which calls only a procedure set on this thread.
bool IsTimerProcedure(LPARAM procedure) {
    if (TimerProcedures().count(reinterpret_cast<TIMERPROC>(procedure))) return true;
    if (static_cast<ULONG_PTR>(procedure) > ~static_cast<ULONG_PTR>(0xffff)) return true;
    HMODULE module = nullptr;
    if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCSTR>(procedure), &module) ||
        !module || module == ::GetModuleHandleA(nullptr))
        return false;
    char path[MAX_PATH] = {};
    char windows[MAX_PATH] = {};
    const DWORD pathLength = ::GetModuleFileNameA(module, path, sizeof path);
    const UINT length = ::GetWindowsDirectoryA(windows, sizeof windows);
    if (!pathLength || pathLength >= sizeof path || !length || length >= sizeof windows) return false;
    return _strnicmp(path, windows, length) != 0;
}

// Posted messages, and timers, as this thread takes them from its queue in
// any loop (the program's, a dialog's, a menu's, the system's): what no
// other program may ask becomes WM_NULL.
LRESULT CALLBACK PostHook(int code, WPARAM removing, LPARAM lParam) {
    if (code == HC_ACTION) {
        MSG* msg = reinterpret_cast<MSG*>(lParam);
        const bool timer = msg->message == WM_TIMER && msg->lParam && !IsTimerProcedure(msg->lParam);
        if (timer || (msg->hwnd && Refused(msg->hwnd, msg->message))) {
            msg->message = WM_NULL;
            msg->wParam = 0;
            msg->lParam = 0;
        }
    }
    return ::CallNextHookEx(t_postHook, code, removing, lParam);
}

LRESULT CALLBACK CreateHook(int code, WPARAM wParam, LPARAM lParam) {
    const HWND made = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_CREATEWND && (IsControlClass(made) || IsDialogClass(made)))
        ::SetWindowSubclass(made, ControlGuard, kGuardId, 0);
    return ::CallNextHookEx(t_createHook, code, wParam, lParam);
}

}  // namespace

void AfxRefuseOutsideMessages() {
    const DWORD thread = ::GetCurrentThreadId();
    if (!t_sendHook) t_sendHook = ::SetWindowsHookExA(WH_CALLWNDPROC, SendHook, nullptr, thread);
    if (!t_returnHook) t_returnHook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, ReturnHook, nullptr, thread);
    if (!t_postHook) t_postHook = ::SetWindowsHookExA(WH_GETMESSAGE, PostHook, nullptr, thread);
    if (!t_createHook) t_createHook = ::SetWindowsHookExA(WH_CBT, CreateHook, nullptr, thread);
}

void AfxNoteTimerProcedure(TIMERPROC proc) {
    if (proc) TimerProcedures().insert(proc);
}

bool AfxRefusedFromOutside(HWND window, UINT message) {
    return SentFromOutside(window, message) && Refused(window, message);
}
