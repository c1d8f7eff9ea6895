/*
 * Shows one tip at a time in a modeless dialog and remembers, per type, the last row shown and
 * whether more are wanted. Show picks the row, creates or reuses the dialog, fills it through
 * SetTip and saves the state. The dialog's buttons first hand the check box to SetWanted, which
 * applies it to the type shown last; then ShowNext refills the same window, or the window is
 * destroyed. The dialog object outlives its window until the next Show or the manager's
 * destructor.
 */
#include "TipManager.h"

#include "ClientSettings.h"
#include "ZuResourceIds.h"

// -- the dialog --------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTipDlg, CDialog)
    ON_BN_CLICKED(IDC_TIP_NEXT, OnNextTip)
END_MESSAGE_MAP()

CTipDlg::CTipDlg(CTipManager* manager) : m_manager(manager) {}

BOOL CTipDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Runs inside Create, before Show calls SetTip, so m_tip still holds zeros here and the real
    // tip follows.
    m_area.SubclassDlgItem(IDC_TIP_AREA, this);
    m_area.SetTip(m_tip.textId, m_tip.pictureId);
    CheckDlgButton(IDC_TIP_WANTED, BST_UNCHECKED);
    CenterWindow();
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CTipDlg::SetTip(const TipRow& row, BOOL wanted) {
    m_tip = row;
    CString caption, label;
    caption.LoadString(row.captionId);
    label.LoadString(row.labelId);
    SetWindowText(caption);
    SetDlgItemText(IDC_TIP_WANTED, label);
    m_area.SetTip(row.textId, row.pictureId);
    m_area.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CheckDlgButton(IDC_TIP_WANTED, wanted ? BST_CHECKED : BST_UNCHECKED);
    if (m_manager) m_manager->SetStartUpFlag(wanted);
}

void CTipDlg::StoreWanted() {
    if (m_manager) m_manager->SetWanted(IsDlgButtonChecked(IDC_TIP_WANTED) == BST_CHECKED);
}

void CTipDlg::OnNextTip() {
    StoreWanted();
    if (m_manager) m_manager->ShowNext();
}

void CTipDlg::OnOK() {
    // The box has to be read while its window still exists.
    StoreWanted();
    DestroyWindow();
}

// Closing from the title bar or with Escape keeps the box's state too.
void CTipDlg::OnCancel() { OnOK(); }

// -- the manager -------------------------------------------------------------------------------------

CTipManager::~CTipManager() {
    if (m_dialog) {
        if (m_dialog->m_hWnd) m_dialog->DestroyWindow();
        AfxDeleteLater(m_dialog);
    }
}

TipStateEntry* CTipManager::Find(int type) {
    for (TipStateEntry& entry : m_entries)
        if (entry.type == type) return &entry;
    return nullptr;
}

void CTipManager::SetStartUpFlag(BOOL on) {
    if (m_settings) m_settings->m_startUpTip = on ? 1 : 0;
}

void CTipManager::SaveState() {
    if (!m_settings) return;
    m_settings->m_lastTipNew = ZuFormatTipState(m_entries);
    // Kept at once: the choice survives a run that never ends normally.
    m_settings->WriteString("Tips", "LastTipNew", m_settings->m_lastTipNew);
}

void CTipManager::Show(int type, int forced) {
    if (type == Startup && !forced && !(m_settings && m_settings->m_startUpTip)) return;
    // Read before Find, or a type switched off in an earlier run would look new.
    if (m_entries.empty() && m_settings) m_entries = ZuParseTipState(m_settings->m_lastTipNew);
    if (type < 0 || type > kTipTypeMax) return;
    TipStateEntry* entry = Find(type);
    if (entry && !entry->wanted && !forced) return;
    // A type without tips shows nothing and gets no entry: an entry that
    // never had a tip would be written with index -1, which ends the
    // reading of the saved text and loses the entries behind it.
    const int row = ZuNextTipRow(type, entry ? entry->last : -1);
    if (row < 0) return;
    if (!entry) {
        // Start-up and auditorium tips need a forced first showing and then start as not wanted;
        // the other types appear unasked and start as wanted.
        const bool askFirst = type == Startup || type == Auditorium;
        if (askFirst && !forced) return;
        m_entries.push_back({type, !askFirst, -1});
        // Taken after push_back, which may move the entries.
        entry = &m_entries.back();
    }
    m_type = type;
    // ShowNext is called from the dialog's own button handler, so it keeps the window that handler
    // is running in.
    if (!m_nextTip || !m_dialog || !m_dialog->m_hWnd) {
        if (m_dialog) {
            if (m_dialog->m_hWnd) m_dialog->DestroyWindow();
            AfxDeleteLater(m_dialog);
        }
        m_dialog = new CTipDlg(this);
        if (!m_dialog->Create(IDD_TIP, nullptr)) {
            AfxDeleteLater(m_dialog);
            m_dialog = nullptr;
            return;
        }
    }
    m_dialog->SetTip(ZuTipRow(row), entry->wanted);
    entry->last = row;
    SaveState();
}

void CTipManager::SetWanted(BOOL wanted) {
    TipStateEntry* entry = Find(m_type);
    if (!entry) return;
    entry->wanted = wanted != FALSE;
    SaveState();
}

void CTipManager::ShowNext() {
    m_nextTip = TRUE;
    // Forced, since the user may just have cleared the box and still asks for this tip.
    Show(m_type, 1);
    m_nextTip = FALSE;
}
