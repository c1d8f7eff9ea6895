/*
 * Implements the frame window and the view inside it. Creation runs from LoadFrame through Create
 * to OnCreate, which makes the view from the creation context and then lays out the bars, the
 * status bar and the main pane. The frame remembers one active view in m_pViewActive; commands,
 * focus and the document lookup go through it, and it is cleared when the frame or that view is
 * destroyed. Frames and views delete themselves in PostNcDestroy, so they have to be allocated
 * with new.
 */
#include "AfxFrame.h"

#include "AfxApp.h"
#include "AfxDoc.h"
#include "AfxLocalMessage.h"
#include "AfxRes.h"
#include "AfxSplitter.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CView, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_INITMENUPOPUP()
    ON_WM_SETFOCUS()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_HELP_INDEX, OnHelpIndex)
    ON_COMMAND(ID_HELP_USING, OnHelpUsing)
    ON_COMMAND(ID_DEFAULT_HELP, OnHelpIndex)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd() {
    if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!cs.lpszClass) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                           ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)),
                                           (HBRUSH)(COLOR_WINDOW + 1), nullptr);
    }
    // A child frame's edge is drawn by the pane that holds it.
    if (cs.style & WS_CHILD) cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                       LPCSTR menuName, DWORD exStyle, CCreateContext* context) {
    HMENU menu = nullptr;
    if (menuName) {
        menu = ::LoadMenuA(AfxGetResourceHandle(), menuName);
        if (!menu) return FALSE;
    }
    int x = rect.left, y = rect.top, cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    // Only the left edge is tested, which is how rectDefault is recognised. The system takes
    // CW_USEDEFAULT for overlapped windows only, so a child starts empty and waits for its
    // parent's layout.
    if (rect.left == CW_USEDEFAULT) {
        x = y = cx = cy = (style & WS_CHILD) ? 0 : CW_USEDEFAULT;
    }
    // A child frame (a pane of a splitter) carries its control id where a
    // top-level frame carries its menu.
    HMENU idOrMenu = menu;
    if (style & WS_CHILD) idOrMenu = (HMENU)(UINT_PTR)(m_nIDResource ? m_nIDResource : AFX_IDW_PANE_FIRST);
    if (!CreateEx(exStyle, className, windowName, style, x, y, cx, cy, parent ? parent->m_hWnd : nullptr, idOrMenu,
                  context)) {
        // A window owns its menu only once it exists, so a failed creation has to free the menu
        // here.
        if (menu) ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    // Set before Create, which uses it as the control id of a child frame.
    m_nIDResource = resourceId;
    HINSTANCE resources = AfxGetResourceHandle();
    CString title;
    if (title.LoadString(resourceId)) {
        int newline = title.Find('\n');
        if (newline >= 0) title = title.Left(newline);
    }
    LPCSTR className = nullptr;
    HICON icon = ::LoadIconA(resources, MAKEINTRESOURCEA(resourceId));
    if (icon) {
        className = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                        ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)),
                                        (HBRUSH)(COLOR_WINDOW + 1), icon);
    }
    // The menu is looked up first because Create fails outright on a menu name it cannot load; a
    // child frame gets none.
    HRSRC menuResource = (style & WS_CHILD) ? nullptr : ::FindResourceA(resources, MAKEINTRESOURCEA(resourceId), (LPCSTR)RT_MENU);
    if (!Create(className, title, style, rectDefault, parent, menuResource ? MAKEINTRESOURCEA(resourceId) : nullptr,
                0, context))
        return FALSE;
    // Loaded only after success: a frame whose creation failed may already have deleted itself, so
    // no member is touched on that path.
    m_hAccelTable = ::LoadAcceleratorsA(resources, MAKEINTRESOURCEA(resourceId));
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    // The panes must exist before RecalcLayout, which finds the main one by control id. Returning
    // -1 makes the window's creation fail.
    if (!OnCreateClient(cs, (CCreateContext*)cs->lpCreateParams)) return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
    // A frame without a context or view class is valid and simply stays without a view.
    if (context && context->m_pNewViewClass) return CreateView(context) != nullptr;
    return TRUE;
}

// Makes the object from its runtime class, then its window as a child of the frame with the given
// id. The empty rectangle is temporary: RecalcLayout sizes the main pane. The first CView made
// becomes active without an OnActivateView call; later ones leave it alone.
CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
    CObject* object = context->m_pNewViewClass->CreateObject();
    CWnd* view = object ? AfxDynamicDownCast<CWnd>(object) : nullptr;
    if (!view) {
        delete object;
        return nullptr;
    }
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, id, context)) {
        // A window that got as far as a handle deleted itself on destruction.
        return nullptr;
    }
    if (view->IsKindOf(RUNTIME_CLASS(CView)) && !m_pViewActive) m_pViewActive = static_cast<CView*>(view);
    return view;
}

void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnDestroy() {
    // WM_DESTROY reaches the parent before its children, so from here on no command is routed to a
    // view that is about to go.
    m_pViewActive = nullptr;
    Default();
}

CRect CFrameWnd::LayoutBars() {
    AFX_SIZEPARENTPARAMS layout{};
    GetClientRect(&layout.rect);
    // The children share one rectangle and are asked in z-order, so a bar asked earlier takes its
    // strip before the later ones.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        AfxSendLocal(child, WM_SIZEPARENT, 0, layout);
    return CRect(layout.rect);
}

void CFrameWnd::RecalcLayout(BOOL) {
    CRect client = LayoutBars();
    HWND status = ::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR);
    if (status && ::IsWindowVisible(status)) {
        // Status bars place themselves at the bottom on WM_SIZE.
        ::SendMessageA(status, WM_SIZE, 0, 0);
        CRect bar;
        ::GetWindowRect(status, &bar);
        // The status bar's strip comes off the bottom: 400 pixels left by the other bars and a
        // status bar of 20 give the pane 380.
        client.bottom -= bar.Height();
    }
    HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (pane) {
        ::SetWindowPos(pane, nullptr, client.left, client.top, client.Width(), client.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        // A splitter laid out before its panes existed has them unplaced.
        CWnd* object = FromHandlePermanent(pane);
        if (object && object->IsKindOf(RUNTIME_CLASS(CSplitterWnd))) static_cast<CSplitterWnd*>(object)->RecalcLayout();
    }
}

void CFrameWnd::OnSize(UINT type, int, int) {
    Default();
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::ActivateFrame(int cmdShow) {
    // SW_SHOW leaves a maximized frame as it is, while SW_SHOWNORMAL would restore it.
    if (cmdShow == -1) cmdShow = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
    ShowWindow(cmdShow);
    BringWindowToTop();
}

// The views get WM_INITIALUPDATE before the frame is shown. If none is active yet, the window with
// the first pane's id is taken when it is a CView. Only a top-level frame takes the document's
// title, and only when that is not empty.
void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    if (!m_pViewActive) {
        CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) SetActiveView(static_cast<CView*>(pane));
    }
    if (doc && !doc->GetTitle().IsEmpty() && !(GetStyle() & WS_CHILD)) SetWindowText(doc->GetTitle());
    if (makeVisible) {
        ActivateFrame();
        if (m_pViewActive) m_pViewActive->SetFocus();
        UpdateWindow();
    }
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
    CView* previous = m_pViewActive;
    if (view == previous) return;
    // Changed before the calls, so a handler that asks for the active view gets the new one; the
    // old view hears first.
    m_pViewActive = view;
    if (notify) {
        if (previous) previous->OnActivateView(FALSE, view, previous);
        if (view) view->OnActivateView(TRUE, view, previous);
    }
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

void CFrameWnd::SetMessageText(LPCSTR text) {
    if (CWnd* bar = GetMessageBar()) bar->SetWindowText(text);
}

void CFrameWnd::SetMessageText(UINT id) {
    CString text;
    text.LoadString(id);
    SetMessageText(text);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    // Accelerators become WM_COMMAND messages to this frame, whose route then finds the handler. A
    // nonzero result tells the caller that the key is used up.
    if (m_hAccelTable && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg);
    return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The route: the active view (and its document), the frame, the
    // application.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
    Default();
    if (sysMenu) return;
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = popup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = popup->GetMenuItemID(state.m_nIndex);
        // Separators (0) and sub-menus (-1) have no command; system
        // commands are the system menu's.
        if (state.m_nID == 0 || state.m_nID == (UINT)-1 || state.m_nID >= 0xF000) continue;
        state.DoUpdate(this, m_bAutoMenuEnable);
        // An update handler may have removed items.
        UINT count = popup->GetMenuItemCount();
        if (count < state.m_nIndexMax) {
            // With 5 items, a handler at index 2 that removes its own item leaves 4: the index
            // steps back to 1 and the loop's increment lands on 2, the item that moved up.
            state.m_nIndex -= state.m_nIndexMax - count;
            state.m_nIndexMax = count;
        }
    }
}

void CFrameWnd::OnSetFocus(CWnd* old) {
    // The focus is passed on to the active view, so typed keys go there.
    if (m_pViewActive && m_pViewActive->m_hWnd) {
        m_pViewActive->SetFocus();
    } else {
        CWnd::OnSetFocus(old);
    }
}

void CFrameWnd::OnHelpIndex() {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(0, HELP_CONTENTS);
}

void CFrameWnd::OnHelpUsing() {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(0, HELP_HELPONHELP);
}

void CFrameWnd::OnClose() {
    // Destroying the window ends in PostNcDestroy, which deletes the frame; nothing may use it
    // afterwards.
    DestroyWindow();
}

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView() {
    // The view was added to its document in OnCreate, so that link has to go before the object
    // does.
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!cs.lpszClass) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                           ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)),
                                           (HBRUSH)(COLOR_WINDOW + 1), nullptr);
    }
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    auto* context = (CCreateContext*)cs->lpCreateParams;
    if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::PostNcDestroy() { delete this; }

void CView::OnDestroy() {
    // A frame must not route commands to a view that is gone.
    CFrameWnd* frame = GetParentFrame();
    // FALSE keeps OnActivateView from being called on a view that is being destroyed.
    if (frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
    Default();
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The view's own handlers come first, then the document's; the frame tries its own only if
    // both decline.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL, CView*, CView*) {}

void CView::OnDraw(CDC*) {}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message) {
    int result = CWnd::OnMouseActivate(topParent, hitTest, message);
    // The base class answers first, then the click makes this view the one that receives commands.
    if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(this);
    return result;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM id, LPARAM) {
    HWND bar = ::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR);
    if (!bar) return 0;
    // Only a string id: any program may send the message.
    CString message;
    // "Open a file\nOpen" shows "Open a file"; id 0 leaves the text empty, which clears the bar.
    if (id) message.LoadString((UINT)id);
    // The status text ends where the tooltip begins.
    const int newline = message.Find('\n');
    if (newline >= 0) message = message.Left(newline);
    ::SendMessageA(bar, WM_SETTEXT, 0, (LPARAM)(LPCSTR)message);
    return 0;
}
