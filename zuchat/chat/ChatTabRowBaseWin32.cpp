/*
 * Keeps one heap entry per tab, tying a command id from the id pool to a pane and to the window
 * that pane had when added. Tab events arrive with an id, which becomes an index and then a pane,
 * and reach the derived row through the hooks. Indexes shift when an entry is removed, so only ids
 * and pane pointers stay good across removals. Failed lookups give -1 or null, which the other
 * methods accept and ignore.
 */
#include "ChatTabRowBase.h"

#include "DetachedChatDlg.h"
#include "ZuResourceIds.h"

CChatTabRowBase::~CChatTabRowBase() {
    // Every pane goes with its entry; the row's items go with the bar.
    for (Entry* entry : m_entries) {
        if (IsAlive(*entry)) DestroyPane(entry->pane);
        delete entry;
    }
    m_entries.clear();
}

// Compares pointers only and never reads the pane: a destroyed window is gone from the permanent
// handle map, so a freed pane fails the test.
BOOL CChatTabRowBase::IsAlive(const Entry& entry) const {
    return entry.pane && entry.hwnd && CWnd::FromHandlePermanent(entry.hwnd) == entry.pane;
}

const CChatTabRowBase::Entry* CChatTabRowBase::GetEntry(int index) const {
    return index >= 0 && index < (int)m_entries.size() ? m_entries[index] : nullptr;
}

CDetachedChatDlg* CChatTabRowBase::GetPaneAt(int index) const {
    const Entry* entry = GetEntry(index);
    return entry && IsAlive(*entry) ? entry->pane : nullptr;
}

int CChatTabRowBase::GetIdAt(int index) const {
    const Entry* entry = GetEntry(index);
    return entry ? (int)entry->id : -1;
}

int CChatTabRowBase::IndexOfId(UINT id) const {
    for (int i = 0; i < (int)m_entries.size(); ++i)
        if (m_entries[i]->id == id) return i;
    return -1;
}

// Finds a dead pane's entry too, as only addresses are compared.
int CChatTabRowBase::IndexOfPane(const CDetachedChatDlg* pane) const {
    if (!pane) return -1;
    for (int i = 0; i < (int)m_entries.size(); ++i)
        if (m_entries[i]->pane == pane) return i;
    return -1;
}

CDetachedChatDlg* CChatTabRowBase::GetPaneOfId(UINT id) const { return GetPaneAt(IndexOfId(id)); }

int CChatTabRowBase::AddEntry(CDetachedChatDlg* pane, LPCSTR tooltip) {
    // The pane's window must exist by now; added without one, the pane never counts as alive.
    Entry* entry = new Entry{m_ids.Take(), pane, pane ? pane->m_hWnd : nullptr};
    m_entries.push_back(entry);
    const std::string caption = ZuTabCaption(pane ? (LPCSTR)pane->GetTitle() : "");
    AddTab(entry->id, caption.c_str(), IDB_TAB_MARK);
    SetTabTooltip(2, entry->id, tooltip);
    if (m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
    return (int)m_entries.size() - 1;
}

void CChatTabRowBase::RemoveEntryAt(int index) {
    Entry* entry = const_cast<Entry*>(GetEntry(index));
    if (!entry) return;
    RemoveTab(entry->id);
    m_entries.erase(m_entries.begin() + index);
    // The entry is already off the list, so code run by the pane's destruction can't find it
    // again.
    if (IsAlive(*entry)) DestroyPane(entry->pane);
    m_ids.Free(entry->id);
    delete entry;
}

void CChatTabRowBase::UpdateEntry(int index, LPCSTR caption, LPCSTR tooltip, BOOL redraw) {
    const Entry* entry = GetEntry(index);
    if (!entry) return;
    SetTabText(entry->id, ZuTabCaption(caption ? caption : "").c_str(), redraw);
    SetTabTooltip(2, entry->id, tooltip);
}

void CChatTabRowBase::SelectIndex(int index) {
    if (const Entry* entry = GetEntry(index)) SelectTab(entry->id);
}

int CChatTabRowBase::GetCurrentIndex() const {
    CTabRowItem* current = GetCurrentTab();
    return current ? IndexOfId(current->m_id) : -1;
}

BOOL CChatTabRowBase::SetLockedAt(int index, BOOL flag) {
    const Entry* entry = GetEntry(index);
    return entry && SetTabLocked(2, entry->id, flag);
}

BOOL CChatTabRowBase::SetMarkAt(int index, BOOL flag) {
    const Entry* entry = GetEntry(index);
    return entry && SetTabMark(2, entry->id, flag);
}

BOOL CChatTabRowBase::OnTabCommand(UINT id) {
    // A click on a dead pane's tab does nothing but still counts as handled.
    if (CDetachedChatDlg* pane = GetPaneOfId(id)) ActivateTab(pane);
    return TRUE;
}

void CChatTabRowBase::OnItemDoubleClick(CBarItem* item) {
    if (item) ToggleDetach(IndexOfId(item->m_id));
}

void CChatTabRowBase::OnItemRButtonDown(CBarItem* item) {
    if (item) ShowTabMenu(IndexOfId(item->m_id));
}
