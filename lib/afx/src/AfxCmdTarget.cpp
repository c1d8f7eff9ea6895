/*
 * Finds the message-map entry that answers a command, calls or reports it, and applies a handler's
 * answers to a menu item or control. CCmdUI::DoUpdate sends itself through OnCmdMsg, which looks
 * up the handler with FindEntry and calls it through the entry's cracker; the handler can then
 * call back into Enable, SetCheck, SetRadio or SetText. m_bEnableChanged and m_bContinueRouting
 * carry the outcome back out of that call.
 */
#include "AfxCmdTarget.h"

#include "AfxMenu.h"
#include "AfxWnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The null cracker in this entry is what stops FindEntry's inner loop, so every table must end
    // with one.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const {
    // A derived map is searched before its base, so the first match overrides the same entry
    // further down.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->cracker; ++e) {
            // Registered messages get their number at run time, so the entry holds a pointer to it
            // instead of a constant.
            UINT entryMessage = e->nMessage == AFX_REGISTERED_MESSAGE ? *e->pRegistered : e->nMessage;
            if (entryMessage != message || e->nCode != code) continue;
            if (message == WM_COMMAND || message == WM_NOTIFY) {
                // The range includes both ends: nID 100 with nLastID 105 takes 105 but not 106.
                if (id < e->nID || id > e->nLastID) continue;
            }
            return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    const AFX_MSGMAP_ENTRY* e = FindEntry(WM_COMMAND, (UINT)nCode, nID);
    if (!e) return FALSE;
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pmf = e->handler;
        return TRUE;
    }
    if ((UINT)nCode == CN_UPDATE_COMMAND_UI) {
        CCmdUI* ui = static_cast<CCmdUI*>(pExtra);
        // Cleared before each handler, because an earlier target on the route may have left it
        // set.
        ui->m_bContinueRouting = FALSE;
        e->cracker(this, e->handler, nID, (LPARAM)ui);
        // A handler that asks to continue lets the next target answer.
        return !ui->m_bContinueRouting;
    }
    e->cracker(this, e->handler, nID, 0);
    return TRUE;
}

void CCmdUI::Enable(BOOL on) {
    if (m_pMenu) {
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        // Disabling the focused control would leave the keyboard nowhere.
        if (!on && ::GetFocus() == m_pOther->m_hWnd) {
            HWND parent = ::GetParent(m_pOther->m_hWnd);
            if (parent) ::SendMessageA(parent, WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(on);
    }
    // Tells DoUpdate that the handler decided the state itself, even when it asked to continue
    // routing.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) {
    if (m_pMenu) {
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther && (::SendMessageA(m_pOther->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) {
        ::SendMessageA(m_pOther->m_hWnd, BM_SETCHECK, check, 0);
    }
}

void CCmdUI::SetRadio(BOOL on) {
    if (m_pMenu) {
        if (on) {
            // First, last and checked are the same position, so neighbouring items keep their
            // marks.
            m_pMenu->CheckMenuRadioItem(m_nIndex, m_nIndex, m_nIndex, MF_BYPOSITION);
        } else {
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | MF_UNCHECKED);
        }
    } else {
        SetCheck(on ? 1 : 0);
    }
}

void CCmdUI::SetText(LPCSTR text) {
    if (m_pMenu) {
        // Keep the item's state and id; only its label changes.
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        // For a submenu the high byte is an item count rather than flags, so it must not reach
        // ModifyMenu.
        state &= ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP | 0xFF00);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
    } else if (m_pOther) {
        m_pOther->SetWindowText(text);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    m_bEnableChanged = FALSE;
    BOOL updated = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!updated && disableIfNoHandler && !m_bEnableChanged) {
        // Passing info makes OnCmdMsg only look for a CN_COMMAND handler; the command itself does
        // not run here.
        AFX_CMDHANDLERINFO info{};
        if (!target->OnCmdMsg(m_nID, CN_COMMAND, this, &info)) Enable(FALSE);
    }
    return updated;
}
