/*
 * Keeps one notification-area icon in step with the shell through a single record, m_data. SetIcon
 * loads the string and the icon for an identifier and hands over to Update, which adds, changes or
 * deletes depending on whether an icon is shown. SetNotificationWnd only fills the record, so it
 * takes effect with the next Update that shows an icon; mouse messages then come back through
 * OnNotify.
 */
#include "TrayIcon.h"

#include <cstring>

#include "FrameRules.h"

namespace {
// The record's size as the shell of the time knows it: the tip field holds
// 64 characters.
const DWORD kRecordSize = 88;
PwShellNotifyFn g_notify = ::Shell_NotifyIconA;
}  // namespace

IMPLEMENT_DYNCREATE(CTrayIcon, CCmdTarget)

PwShellNotifyFn CTrayIcon::SetShellNotify(PwShellNotifyFn fn) {
    // Handing back the old function lets a caller restore it; null selects the real shell call.
    PwShellNotifyFn old = g_notify;
    g_notify = fn ? fn : ::Shell_NotifyIconA;
    return old;
}

CTrayIcon::CTrayIcon(UINT id) : m_nId(id) {
    std::memset(&m_data, 0, sizeof m_data);
    m_data.cbSize = kRecordSize;
    m_data.uID = id;
    CString tip;
    if (id && tip.LoadString(id)) {
        std::string cut = CutTrayTip((LPCSTR)tip);
        std::memcpy(m_data.szTip, cut.c_str(), cut.size() + 1);
    }
}

CTrayIcon::~CTrayIcon() { SetIcon(0); }

void CTrayIcon::SetNotificationWnd(CWnd* wnd, UINT message) {
    m_data.hWnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    m_data.uCallbackMessage = message;
}

BOOL CTrayIcon::SetIcon(UINT iconId, LPCSTR tip) {
    if (!iconId) return Update(nullptr, nullptr);
    CString text;
    text.LoadString(iconId);
    std::string cut = CutTrayTip((LPCSTR)text);
    // The resource string goes in first, so a null tip leaves it standing and a given one
    // overwrites it in Update.
    std::memcpy(m_data.szTip, cut.c_str(), cut.size() + 1);
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(iconId));
    return Update(icon, tip);
}

BOOL CTrayIcon::Update(HICON icon, LPCSTR tip) {
    DWORD message;
    m_data.uFlags = 0;
    if (icon) {
        message = m_shown ? NIM_MODIFY : NIM_ADD;
        m_data.hIcon = icon;
        m_data.uFlags |= NIF_ICON;
    } else {
        // Nothing to remove counts as success, so the destructor can ask for removal without
        // checking.
        if (!m_shown) return TRUE;
        message = NIM_DELETE;
    }
    if (tip) {
        // The tip field ends with its NUL: at most 63 characters.
        std::string cut = CutTrayTip(tip);
        std::memcpy(m_data.szTip, cut.c_str(), cut.size() + 1);
    }
    if (m_data.szTip[0]) m_data.uFlags |= NIF_TIP;
    if (m_data.uCallbackMessage && m_data.hWnd) m_data.uFlags |= NIF_MESSAGE;
    BOOL result = g_notify(message, &m_data);
    // A refused add or change also clears the flag, so the next icon goes out as NIM_ADD.
    m_shown = message != NIM_DELETE && result;
    return result;
}

LRESULT CTrayIcon::OnNotify(WPARAM iconId, LPARAM mouseMessage) {
    // The constructor's identifier names both the icon in the shell's messages and the menu
    // resource, whatever picture SetIcon chose later.
    if (iconId != m_nId) return 0;
    if (mouseMessage != WM_RBUTTONUP && mouseMessage != WM_LBUTTONDBLCLK) return 0;
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nId));
    if (!menu) return 0;
    HMENU popup = ::GetSubMenu(menu, 0);
    if (popup) {
        if (mouseMessage == WM_RBUTTONUP) {
            ::SetMenuDefaultItem(popup, 0, TRUE);
            POINT at;
            ::GetCursorPos(&at);
            // The owner must be foreground or the menu does not close when
            // the user clicks elsewhere.
            ::SetForegroundWindow(m_data.hWnd);
            AfxTrackPopupMenu(popup, TPM_LEFTBUTTON, at.x, at.y, m_data.hWnd, nullptr);
            ::PostMessageA(m_data.hWnd, WM_NULL, 0, 0);
        } else {
            ::SendMessageA(m_data.hWnd, WM_COMMAND, ::GetMenuItemID(popup, 0), 0);
        }
    }
    ::DestroyMenu(menu);
    return 1;
}
