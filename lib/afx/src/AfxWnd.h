#ifndef AFX_WND_H
#define AFX_WND_H

// CWnd: a window handle bound to a C++ object. Every window the framework
// creates or subclasses runs one window procedure that finds the object in
// the handle map and dispatches through its message map; what the map does
// not handle goes to the window's original procedure.
#include <windows.h>

#include <cstddef>
#include <new>
#include <vector>

#include "AfxCmdTarget.h"
#include "AfxGdi.h"
#include "AfxWindowLife.h"
#include "AfxMenu.h"
#include "AfxString.h"
#include "AfxTypes.h"

class CDocument;
class CFrameWnd;
class CScrollBar;
class CView;
class CDocTemplate;

// Ids and messages the framework uses among its own windows.
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_PANE_LAST 0xE9FF
#define AFX_IDW_STATUS_BAR 0xE801
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364
// wParam: a string id whose text up to its first '\n' the frame shows in
// its status bar (0: an empty text). No text travels in it: any program may
// send it.
#define WM_SETMESSAGESTRING 0x0362
// A frame lays out its bars: it lends each an AFX_SIZEPARENTPARAMS
// (AfxSendLocal, AfxLocalMessage.h), whose rectangle is the part of the
// frame's client area still free. A bar that takes part sizes itself and
// takes its strip off the top.
#define WM_SIZEPARENT 0x0361
struct AFX_SIZEPARENTPARAMS {
    RECT rect;
};
#define AFX_IDS_IDLEMESSAGE 0xE001
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

// What a frame passes down while it builds its views.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registers (once) a window class of the program's instance with these
// attributes and the default window procedure; returns its generated name.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);

// The framework's plain window class, used when Create is given no class.
extern const char AFX_WND_CLASS[];

// The tag of a window object's allocation in program code (see CWnd).
struct AfxWindowNew {};

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;

    // A window object is never deleted outright: a loop below may still
    // hold it, so it goes through AfxDeleteLater (or frees itself in
    // PostNcDestroy), which frees it once nothing holds it. The plain
    // delete is out of reach, and so of std::unique_ptr's default deleter;
    // a window's own members keep it, as its destructor must, and so does
    // the framework's deleter. new stays open: its allocation is the tagged
    // one below, whose cleanup when a constructor throws is the public
    // tagged delete. Windows held by value are untouched. The declaration
    // is the same in the framework, the programs and the tests.
    static void* operator new(std::size_t size, AfxWindowNew = {}) { return ::operator new(size); }
    static void operator delete(void* p, AfxWindowNew) { ::operator delete(p); }

protected:
    static void operator delete(void* p) { ::operator delete(p); }

public:

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    bool operator==(const CWnd& other) const { return m_hWnd == other.m_hWnd; }
    bool operator!=(const CWnd& other) const { return m_hWnd != other.m_hWnd; }

    // The handle map. FromHandle wraps a foreign window in a temporary object
    // (freed on the next idle turn); FromHandlePermanent finds only objects
    // the program made.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    static void DeleteTempMap();

    // Whether this window's own message map handles the message: a private
    // message of the program's, which carries no address (AfxLocalMessage.h).
    bool HandlesMessage(UINT message) const { return FindEntry(message, 0, 0) != nullptr; }
    BOOL Attach(HWND hWnd);
    HWND Detach();

    // Takes over an existing window: its messages come through this object's
    // message map first, then go to its original procedure.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, CCreateContext* context = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    // Takes the window down. Asked while a handler of this window, or of a
    // window inside it, waits in a modal call (a message box, a file
    // chooser, a nested dialog, a menu), it is carried out once that handler
    // has returned, and IsClosing() tells the handler meanwhile.
    virtual BOOL DestroyWindow();
    // TRUE once the window, or a window containing it, is being closed
    // under a modal call, let go of, or its handle is gone: the code after a
    // modal call returns at once.
    BOOL IsClosing() const;

    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A child's notification offered back to the child (owner-drawn items,
    // colours); TRUE when the child handled it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // After WM_NCDESTROY, when the handle is gone: objects that own
    // themselves delete themselves here.
    virtual void PostNcDestroy();
    // Passes the message to the window's original procedure.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Lets the message pump run this window's pre-translation, then its
    // parents' up to (not including) stop.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

    // --- wrappers ---
    DWORD GetStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int id) { return (int)::SetWindowLongA(m_hWnd, GWL_ID, id); }

    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    BOOL IsChild(const CWnd* wnd) const { return ::IsChild(m_hWnd, wnd->m_hWnd); }
    void MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE) { ::MoveWindow(m_hWnd, x, y, w, h, repaint); }
    void MoveWindow(LPCRECT r, BOOL repaint = TRUE) { MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint); }
    BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
        return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
    }
    void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
    void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
    void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
    void ClientToScreen(LPRECT r) const { ::MapWindowPoints(m_hWnd, nullptr, (LPPOINT)r, 2); }
    void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
    void ScreenToClient(LPRECT r) const { ::MapWindowPoints(nullptr, m_hWnd, (LPPOINT)r, 2); }
    void MapWindowPoints(CWnd* to, LPRECT r) const { ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, (LPPOINT)r, 2); }
    void MapWindowPoints(CWnd* to, LPPOINT p, UINT count) const { ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, p, count); }
    BOOL GetWindowPlacement(WINDOWPLACEMENT* wp) const { wp->length = sizeof(*wp); return ::GetWindowPlacement(m_hWnd, wp); }
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* wp) { return ::SetWindowPlacement(m_hWnd, wp); }
    void CenterWindow(CWnd* alternateOwner = nullptr);

    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT r, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, r, erase); }
    void InvalidateRgn(CRgn* rgn, BOOL erase = TRUE) { ::InvalidateRgn(m_hWnd, (HRGN)rgn->m_hObject, erase); }
    void ValidateRect(LPCRECT r) { ::ValidateRect(m_hWnd, r); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT r = nullptr, CRgn* rgn = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
        return ::RedrawWindow(m_hWnd, r, rgn ? (HRGN)rgn->m_hObject : nullptr, flags);
    }
    void SetRedraw(BOOL redraw = TRUE) { ::SendMessageA(m_hWnd, WM_SETREDRAW, redraw, 0); }
    void ScrollWindow(int dx, int dy, LPCRECT scroll = nullptr, LPCRECT clip = nullptr) { ::ScrollWindow(m_hWnd, dx, dy, scroll, clip); }
    CDC* GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
    CDC* GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
    int ReleaseDC(CDC* dc) { return ::ReleaseDC(m_hWnd, dc->m_hDC); }

    void SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }
    int GetWindowText(LPSTR buffer, int max) const { return ::GetWindowTextA(m_hWnd, buffer, max); }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    void SetFont(CFont* font, BOOL redraw = TRUE) { ::SendMessageA(m_hWnd, WM_SETFONT, (WPARAM)font->m_hObject, redraw); }
    CFont* GetFont() const { return CFont::FromHandle((HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)); }
    HICON SetIcon(HICON icon, BOOL big) { return (HICON)::SendMessageA(m_hWnd, WM_SETICON, big, (LPARAM)icon); }

    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    void GetDlgItem(int id, HWND* out) const { *out = ::GetDlgItem(m_hWnd, id); }
    void SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    int GetDlgItemText(int id, CString& text) const;
    int GetDlgItemText(int id, LPSTR buffer, int max) const { return ::GetDlgItemTextA(m_hWnd, id, buffer, max); }
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
    UINT GetDlgItemInt(int id, BOOL* ok = nullptr, BOOL isSigned = TRUE) const { return ::GetDlgItemInt(m_hWnd, id, ok, isSigned); }
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
    LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::SendDlgItemMessageA(m_hWnd, id, msg, w, l); }
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const {
        return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
    }

    LRESULT SendMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::SendMessageA(m_hWnd, msg, w, l); }
    BOOL PostMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::PostMessageA(m_hWnd, msg, w, l); }
    // Sends the message to every child window, and their children when deep.
    void SendMessageToDescendants(UINT msg, WPARAM w = 0, LPARAM l = 0, BOOL deep = TRUE);

    // The window's own timers. Only a timer set here reaches the window's
    // handler: another program can post WM_TIMER with any id, and such a
    // message goes to the window class's own procedure instead (where a
    // system control keeps its timers), never to code that acts on it.
    // Program code sets window timers only here (AfxNoRawLoops.h).
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    static CWnd* GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
    static CWnd* FindWindow(LPCSTR className, LPCSTR windowName) { return FromHandle(::FindWindowA(className, windowName)); }
    static CWnd* WindowFromPoint(POINT p) { return FromHandle(::WindowFromPoint(p)); }
    CWnd* GetLastActivePopup() const { return FromHandle(::GetLastActivePopup(m_hWnd)); }
    CWnd* GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* SetParent(CWnd* parent) { return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr)); }
    CWnd* GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
    CWnd* GetTopLevelParent() const;
    // The nearest enclosing frame window object (not this one), or null.
    CFrameWnd* GetParentFrame() const;
    CWnd* GetDescendantWindow(int id, BOOL onlyPermanent = FALSE) const;
    CWnd* ChildWindowFromPoint(POINT p) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, p)); }

    CMenu* GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
    BOOL SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }
    void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
    CMenu* GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
    int GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw); }
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE) { info->cbSize = sizeof(*info); ::SetScrollInfo(m_hWnd, bar, info, redraw); return TRUE; }
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) const { info->cbSize = sizeof(*info); info->fMask = mask; return ::GetScrollInfo(m_hWnd, bar, info); }
    void ShowScrollBar(UINT bar, BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, bar, show); }

    // Every message box goes through AfxShowMessageBox; the caption defaults
    // to the application's title.
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);

    // The message being dispatched, passed on to the original procedure.
    LRESULT Default();
    // The message being dispatched right now on this thread.
    static const MSG* GetCurrentMessage();

protected:
    // Dispatches through the message map; FALSE when nothing handled it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Offers a control's message back to the control (owner draw, colours).
    BOOL ReflectChildMessage(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Default handlers: the window's original procedure.
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy() { Default(); }
    void OnClose() { Default(); }
    void OnPaint() { Default(); }
    void OnSize(UINT, int, int) { Default(); }
    void OnMove(int, int) { Default(); }
    void OnTimer(UINT) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnRButtonUp(UINT, CPoint) { Default(); }
    void OnNcLButtonDown(UINT, CPoint) { Default(); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    void OnPaletteChanged(CWnd*) { Default(); }
    BOOL OnQueryNewPalette() { return (BOOL)Default(); }
    BOOL OnQueryEndSession() { return (BOOL)Default(); }
    void OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
    // Owner-drawn menus and controls: handed to the control's or menu's own
    // object when it has one, else the original procedure.
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis);
    BOOL OnCopyData(CWnd*, COPYDATASTRUCT*) { return (BOOL)Default(); }
    BOOL OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
    BOOL OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    void OnKeyUp(UINT, UINT, UINT) { Default(); }
    void OnChar(UINT, UINT, UINT) { Default(); }
    void OnShowWindow(BOOL, UINT) { Default(); }
    void OnActivate(UINT, CWnd*, BOOL) { Default(); }
    void OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
    void OnContextMenu(CWnd*, CPoint) { Default(); }
    void OnSysCommand(UINT, LPARAM) { Default(); }
    void OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
    void OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
    int OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }

    WNDPROC m_pfnSuper = nullptr;
    // The ids of the timers set through SetTimer and not yet killed.
    std::vector<UINT_PTR> m_timers;
    // Which handlers of this window run and wait in modal calls; the object
    // is not deleted under them.
    CWindowLife m_life;

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT AfxCallWndProc(CWnd*, HWND, UINT, WPARAM, LPARAM);
    friend void AfxDeleteLater(CWnd*);
    friend void HoldForWindowsInside(CWnd*, HWND);
    friend class CCmdUI;
    friend class CDialog;
    friend class CPropertySheet;
    friend class CPropertyPage;
    friend class CDataExchange;
    friend class CWinApp;
    friend class CFrameWnd;
    friend class CSplitterWnd;
    friend void AfxHookWindowCreate(CWnd*);
    friend BOOL AfxUnhookWindowCreate();
    friend LRESULT CALLBACK AfxCbtHook(int, WPARAM, LPARAM);
    friend INT_PTR CALLBACK AfxPageDlgProc(HWND, UINT, WPARAM, LPARAM);
};

// Dispatches one message to wnd through its WindowProc, keeping the message
// for Default() and ending the object's tie to the window at WM_NCDESTROY.
LRESULT AfxCallWndProc(CWnd* wnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// An owner's delete of a window object it made with new: the window is
// taken down (later, when a handler of it waits in a modal call), IsClosing()
// answers TRUE, and the object is freed once no handler of it, nor of a
// window inside it, runs: at once when none does, else when the running
// handlers are back below the outermost of them. A popup menu the window or
// a child of it owns is ended. Not for an object that deletes itself when
// its window goes (PostNcDestroy).
void AfxDeleteLater(CWnd* wnd);

// A timer of the thread, not of a window: proc runs for it, and no window
// message carries it. The id to kill it with, 0 when it could not be set.
UINT_PTR AfxSetThreadTimer(UINT elapse, TIMERPROC proc);
BOOL AfxKillThreadTimer(UINT_PTR id);

// The deleter of an owner that holds a window in a std::unique_ptr.
struct CAfxDeleteLater {
    void operator()(CWnd* wnd) const { AfxDeleteLater(wnd); }
};

// Creation hook: the next window created on this thread is bound to wnd
// before its first message (WM_NCCREATE, WM_CREATE reach its message map).
void AfxHookWindowCreate(CWnd* wnd);
// Removes the hook; FALSE when no window was bound while it was set.
BOOL AfxUnhookWindowCreate();

#endif
