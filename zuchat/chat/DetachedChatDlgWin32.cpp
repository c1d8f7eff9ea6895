/*
 * Moves a chat pane between two homes, the tab host's parent and the client area of its own
 * floating frame, and serves its tab menu. SetDetached is the switch: it sets m_detached and then
 * has the frame object open or close its window, while the frame reparents the pane and sizes it
 * through MoveToRect. The flag, the title and m_floatRect stay in the pane, so they survive each
 * closing of the frame window. CreateIn has to run first, since the other calls work on the window
 * and the tab host it sets up.
 */
#include "DetachedChatDlg.h"

#include "AfxLocalMessage.h"
#include "AppPalette.h"
#include "AppWindowList.h"
#include "ChatHost.h"
#include "FloatingPaneFrame.h"
#include "ResourceColour.h"
#include "ZuResourceIds.h"

namespace {
// Asks the pane for its tab menu at a screen point lent with the send: the
// menu's loop then runs inside a handler of the pane, which the pane's
// closing waits for.
const UINT kShowTabMenuMessage = WM_USER + 270;
}  // namespace

BEGIN_MESSAGE_MAP(CDetachedChatDlg, CDialog)
    ON_WM_ERASEBKGND()
    ON_COMMAND(ID_CHAT_EXPLODE, OnExplode)
    ON_COMMAND(ID_CHAT_ENTER_LEAVE_ROOM, OnEnterLeaveRoom)
    ON_LOCAL_MESSAGE(kShowTabMenuMessage, POINT, OnShowTabMenu)
END_MESSAGE_MAP()

CDetachedChatDlg::CDetachedChatDlg(int kind, UINT templateId, LPCSTR title)
    : m_kind(kind), m_templateId(templateId), m_title(title ? title : ""), m_frame(new CFloatingPaneFrame(this)) {}

CDetachedChatDlg::~CDetachedChatDlg() {
    if (m_frame && m_frame->m_hWnd) m_frame->DestroyWindow();
    AfxDeleteLater(m_frame);
    m_frame = nullptr;
    // Still set only when the pane is deleted before OnShowTabMenu has reached its end.
    if (m_menu) ::DestroyMenu(m_menu);
    m_deleting = TRUE;
    if (m_hWnd) DestroyWindow();
    ZuRemoveAppWindow(this);
}

void CDetachedChatDlg::PostNcDestroy() {
    // Panes are heap objects owned by their window, unless the window goes
    // because the object is being deleted.
    if (!m_deleting) AfxDeleteLater(this);
}

// Returns FALSE when the dialog template can't be created; the pane then has no window and isn't
// in the application's window list.
BOOL CDetachedChatDlg::CreateIn(CWnd* parent, std::uint32_t owner, const RECT& rect, BOOL startDetached,
                                CPaneTabHost* tabs) {
    m_owner = owner;
    // Set before Create, so that handlers running during the creation already see the mode the
    // pane will have.
    m_detached = startDetached;
    m_tabs = tabs;
    if (!Create(m_templateId, parent)) return FALSE;
    ZuAddAppWindow(this);
    // The title is the window text: unseen on a captionless child, it names
    // the pane to anyone who looks at the windows from outside.
    SetWindowText(m_title);
    // A pane that starts detached takes its first size from m_floatRect, 335 by 240 by default,
    // until the frame's Open fits it to the frame's client area.
    const RECT& at = startDetached ? m_floatRect : rect;
    SetWindowPos(nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (startDetached) {
        // Back to FALSE so that SetDetached makes a real change from attached to detached, and
        // opens the frame.
        m_detached = FALSE;
        SetDetached(TRUE);
    }
    return TRUE;
}

// Null counts as an empty title. Before the windows exist only the string is kept: CreateIn and
// the frame's Open read it later.
void CDetachedChatDlg::SetTitle(LPCSTR text) {
    m_title = text ? text : "";
    if (m_hWnd) SetWindowText(m_title);
    if (m_frame && m_frame->m_hWnd) m_frame->SetWindowText(m_title);
}

void CDetachedChatDlg::MoveToRect(const RECT& rect) {
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// An attached pane is in view when it and its parents are visible. A floating one must have the
// active frame: being merely visible on the screen isn't enough, so it can still be marked.
BOOL CDetachedChatDlg::IsInView() const {
    if (!m_hWnd) return FALSE;
    if (!m_detached) return IsWindowVisible();
    return m_frame->m_hWnd && ::GetActiveWindow() == m_frame->m_hWnd;
}

void CDetachedChatDlg::SetState(BOOL flag) {
    // A pane the user is looking at needs no mark.
    if (flag && IsInView()) return;
    // Compares truth values, not numbers, so 1 and 2 count as the same state and the tab host
    // hears of real changes only.
    if ((flag != 0) == (m_attention != 0)) return;
    m_attention = flag;
    if (m_tabs) m_tabs->OnAttentionChanged(this);
}

void CDetachedChatDlg::SetDetached(BOOL flag) {
    if (flag) {
        // Both tests are needed: the flag can be set while the frame has no window, as after a
        // failed Open, and a second call then tries again.
        if (m_detached && m_frame->m_hWnd) return;
        m_detached = TRUE;
        m_frame->Open();
        CWnd* main = AfxGetMainWnd();
        // Open has just shown the frame. While the main window is minimised it is hidden again,
        // and ShowFloatingFrame can bring it back.
        if (main && main->m_hWnd && main->IsIconic()) m_frame->ShowWindow(SW_HIDE);
        return;
    }
    if (!m_detached) return;
    // Cleared before the frame closes, because Close ends by handing the pane to the tab host,
    // which must find it attached.
    m_detached = FALSE;
    if (m_frame->m_hWnd) {
        // A minimised or maximised rectangle isn't kept, so the next detaching opens at the last
        // normal position and size.
        if (!m_frame->IsIconic() && !m_frame->IsZoomed()) m_frame->GetWindowRect(&m_floatRect);
        m_frame->Close();
    }
}

void CDetachedChatDlg::ShowFloatingFrame() {
    // SW_SHOWNA shows the frame without activating it, so the user's current window keeps the
    // focus.
    if (m_detached && m_frame->m_hWnd) m_frame->ShowWindow(SW_SHOWNA);
}

void CDetachedChatDlg::BringFrameToTop() {
    if (m_frame->m_hWnd) ::SetWindowPos(m_frame->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL CDetachedChatDlg::GetFrameRect(RECT* rect) const {
    // The caller's rectangle is left untouched when there is no frame window.
    if (!m_frame->m_hWnd) return FALSE;
    m_frame->GetWindowRect(rect);
    return TRUE;
}

BOOL CDetachedChatDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
        CWnd* main = AfxGetMainWnd();
        // The test against this keeps the pane from calling itself without end should it be the
        // main window.
        if (main && main != this && main->m_hWnd && main->PreTranslateMessage(msg)) return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CDetachedChatDlg::PrepareTabMenu(HMENU popup) {
    // The host may be null: the room item then offers entering, and both leave items are greyed.
    CChatHost* host = ZuChatHost();
    ::EnableMenuItem(popup, ID_CHAT_CLOSE_IM, MF_BYCOMMAND | (m_kind == KindIm ? MF_ENABLED : MF_GRAYED));
    CString room;
    room.LoadString(host && host->IsInChatRoom() ? IDS_LEAVE_ROOM : IDS_ENTER_ROOM);
    ::ModifyMenuA(popup, ID_CHAT_ENTER_LEAVE_ROOM, MF_BYCOMMAND | MF_STRING, ID_CHAT_ENTER_LEAVE_ROOM, room);
    const BOOL leaveTour = m_kind == KindGroup && host && host->CanLeaveTour(m_owner);
    const BOOL leaveGame = m_kind == KindGame && host && host->CanLeaveGame(m_owner);
    ::EnableMenuItem(popup, ID_CHAT_LEAVE_TOUR, MF_BYCOMMAND | (leaveTour ? MF_ENABLED : MF_GRAYED));
    ::EnableMenuItem(popup, ID_CHAT_LEAVE_GAME, MF_BYCOMMAND | (leaveGame ? MF_ENABLED : MF_GRAYED));
    ::CheckMenuItem(popup, ID_CHAT_EXPLODE, MF_BYCOMMAND | (m_detached ? MF_CHECKED : MF_UNCHECKED));
    ::EnableMenuItem(popup, ID_CHAT_SAVE_AS, MF_BYCOMMAND | (HasTranscriptLines() ? MF_ENABLED : MF_GRAYED));
}

void CDetachedChatDlg::ShowTabMenu(int x, int y) {
    if (!m_hWnd) return;
    POINT at = {x, y};
    AfxSendLocal(m_hWnd, kShowTabMenuMessage, 0, at);
}

LRESULT CDetachedChatDlg::OnShowTabMenu(WPARAM, POINT& at) {
    const int x = at.x, y = at.y;
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_CHAT_TAB_MENU));
    if (!menu) return 0;
    // Kept in the member while the menu is open, so that the destructor can free it.
    m_menu = menu;
    HMENU popup = ::GetSubMenu(menu, 0);
    if (popup) {
        PrepareTabMenu(popup);
        // The pane's window owns the popup, so a chosen item reaches the pane as a command,
        // ID_CHAT_EXPLODE for instance in OnExplode.
        AfxTrackPopupMenu(popup, TPM_RIGHTBUTTON, x, y, m_hWnd, nullptr);
    }
    ::DestroyMenu(menu);
    m_menu = nullptr;
    return 0;
}

// Toggles the pane. Detaching goes through the tab host; attaching needs no such call, as the
// frame's Close reports to the host itself.
void CDetachedChatDlg::OnExplode() {
    if (m_detached)
        SetDetached(FALSE);
    else if (m_tabs)
        m_tabs->DetachPane(this);
}

void CDetachedChatDlg::OnEnterLeaveRoom() {
    if (CChatHost* host = ZuChatHost()) host->RunCommand(ID_GO_ENTER_LEAVE_ROOM);
}

BOOL CDetachedChatDlg::OnEraseBkgnd(CDC* dc) {
    // Only an attached pane gets the coloured background and the edge line; a floating one is
    // erased the standard way.
    if (m_detached) return (BOOL)Default();
    HDC hdc = dc->m_hDC;
    theAppPalette.Realize(hdc);
    CRect client;
    GetClientRect(&client);
    HBRUSH brush = ::CreateSolidBrush(ZuResourceColour(9, ::GetSysColor(COLOR_BTNFACE)));
    ::FillRect(hdc, &client, brush);
    ::DeleteObject(brush);
    // A black line down the right-most column.
    HGDIOBJ old = ::SelectObject(hdc, ::GetStockObject(BLACK_PEN));
    ::MoveToEx(hdc, client.right - 1, client.top, nullptr);
    ::LineTo(hdc, client.right - 1, client.bottom);
    ::SelectObject(hdc, old);
    theAppPalette.Restore(hdc);
    return TRUE;
}
