/*
 * Carries out the edit commands of a chat input line, whether chosen from its right-click menu or
 * passed to DoEditCommand, and watches its keys and focus. Both routes end in the same handlers,
 * and those that can change the text then notify the parent through NotifyChange. Losing the focus
 * ends the typing state and, unless ZU_TRACKER_CHAT is defined, tells the pane.
 */
#include "ChatEdit.h"

#include "ChatTranscript.h"
#include "ZuResourceIds.h"
#ifndef ZU_TRACKER_CHAT
#include "ChatHost.h"
#include "ChatPane.h"
#endif

namespace {
const UINT kInputId = 1105;
}

BEGIN_MESSAGE_MAP(CChatEdit, CEdit)
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_KILLFOCUS()
    ON_COMMAND(ID_EDIT_UNDO, OnUndo)
    ON_COMMAND(ID_EDIT_CUT, OnCut)
    ON_COMMAND(ID_EDIT_COPY, OnCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnPaste)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
    ON_COMMAND(ID_EDIT_CLEAR_ALL, OnClearAll)
END_MESSAGE_MAP()

void CChatEdit::NotifyChange() {
    // Sent rather than posted, so the parent has dealt with the change before the edit command
    // returns. The parameters are packed as in an edit control's own notification: id in the low
    // word, code in the high word.
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, MAKEWPARAM(kInputId, EN_CHANGE), (LPARAM)m_hWnd);
}

void CChatEdit::Run(UINT message, BOOL changes) {
    SendMessage(message, 0, 0);
    // The notice goes out even if the message altered nothing, such as an undo with nothing to
    // undo.
    if (changes) NotifyChange();
}

void CChatEdit::OnSelectAll() {
    SetSel(0, -1);
}

void CChatEdit::OnClearAll() {
    SetSel(0, -1);
    // WM_CLEAR deletes only the selection, hence the SetSel before it, and unlike WM_CUT it leaves
    // the clipboard alone.
    SendMessage(WM_CLEAR, 0, 0);
    NotifyChange();
}

BOOL CChatEdit::HasSelection() const {
    int start = 0, end = 0;
    GetSel(start, end);
    return start != end;
}

void CChatEdit::DoEditCommand(UINT id) {
    switch (id) {
    case ID_EDIT_CLEAR_ALL: OnClearAll(); break;
    case ID_EDIT_COPY: OnCopy(); break;
    case ID_EDIT_CUT: OnCut(); break;
    case ID_EDIT_PASTE: OnPaste(); break;
    case ID_EDIT_UNDO: OnUndo(); break;
    default: break;
    }
}

BOOL CChatEdit::CanDoEditCommand(UINT id) {
    switch (id) {
    case ID_EDIT_CLEAR_ALL: return GetWindowTextLength() > 0;
    case ID_EDIT_COPY:
    case ID_EDIT_CUT: return HasSelection();
    case ID_EDIT_PASTE: return TRUE;
    case ID_EDIT_UNDO: return CanUndo();
    default: return FALSE;
    }
}

void CChatEdit::OnRButtonDown(UINT flags, CPoint point) {
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_INPUT_MENU));
    HMENU popup = menu ? ::GetSubMenu(menu, 0) : nullptr;
    // The popup belongs to the loaded menu, so destroying that menu frees both.
    if (!popup) {
        if (menu) ::DestroyMenu(menu);
        return;
    }
    m_menu = menu;
    auto enable = [&](UINT id, BOOL on) { ::EnableMenuItem(popup, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    enable(ID_EDIT_UNDO, CanUndo());
    enable(ID_EDIT_CUT, HasSelection());
    enable(ID_EDIT_COPY, HasSelection());
    enable(ID_EDIT_PASTE, TRUE);
    enable(ID_EDIT_CLEAR_ALL, GetWindowTextLength() > 0);
    POINT screen = point;
    ClientToScreen(&screen);
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed. The
    // command is sent once the menu is destroyed and reaches the handlers through the message map.
    const UINT chosen = (UINT)AfxTrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x,
                                               screen.y, m_hWnd, nullptr);
    ::DestroyMenu(menu);
    m_menu = nullptr;
    if (chosen) SendMessage(WM_COMMAND, chosen, 0);
}

void CChatEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    m_ctrlDown = ::GetKeyState(VK_CONTROL) < 0;
    if (key == VK_CONTROL) m_ctrlDown = TRUE;
    // The key is a virtual key code, so this matches with or without Shift.
    if (m_ctrlDown && key == 'I') {
#ifndef ZU_TRACKER_CHAT
        if (CChatHost* host = ZuChatHost()) host->OpenEmptyIm();
#endif
        // The I itself is not typed.
        ZuDropQueuedChar(m_hWnd);
        // The Ctrl key-up may go to another window that has the focus by then, so the flag is not
        // left set.
        m_ctrlDown = FALSE;
        return;
    }
    Default();
}

void CChatEdit::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    if (key == VK_CONTROL) m_ctrlDown = FALSE;
    Default();
}

void CChatEdit::OnKillFocus(CWnd* next) {
    m_ctrlDown = FALSE;
    if (m_typing) {
        // Cleared before the pane is told, so IsTyping already answers FALSE during that call.
        m_typing = FALSE;
#ifndef ZU_TRACKER_CHAT
        if (m_pane) m_pane->SetTyping(FALSE);
#endif
    }
    Default();
}
