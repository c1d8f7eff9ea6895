/*
 * Runs one modeless dialog that starts an invitation by name and finishes it when the search
 * answers. OnInvite stores the name and the search number, the dialog hides, and OnSearchReply
 * later matches the number and whispers to the member found. s_dialog tells that the object
 * exists, s_open that it is on show, so a hidden dialog can still take its answer. Destroying the
 * window ends in PostNcDestroy, which clears both and gives up the object.
 */
#include "InviteeSelectionDlg.h"

#include "PeopleHost.h"
#include "PersonTable.h"
#include "TmyList.h"
#include "ZuObjectRecord.h"
#include "ZuResourceIds.h"

namespace {
const std::uint8_t kInvitedCommunity = 2;
}  // namespace

CInviteeSelectionDlg* CInviteeSelectionDlg::s_dialog = nullptr;
BOOL CInviteeSelectionDlg::s_open = FALSE;

BEGIN_MESSAGE_MAP(CInviteeSelectionDlg, CDialog)
    ON_BN_CLICKED(IDC_INVITEES_INVITE, OnInvite)
    ON_BN_CLICKED(IDC_INVITEES_UNINVITE, OnUninvite)
    ON_EN_CHANGE(IDC_INVITEES_NAME, OnNameChanged)
END_MESSAGE_MAP()

void CInviteeSelectionDlg::OpenOrShow() {
    if (s_dialog && s_dialog->m_hWnd) {
        s_open = TRUE;
        s_dialog->ShowWindow(SW_SHOW);
        s_dialog->BringWindowToTop();
        return;
    }
    CInviteeSelectionDlg* dialog = new CInviteeSelectionDlg;
    // Set before Create, so that GetOpen already finds the dialog while OnInitDialog runs.
    s_dialog = dialog;
    if (!dialog->Create(IDD_INVITEE_SELECTION, nullptr)) {
        s_dialog = nullptr;
        AfxDeleteLater(dialog);
        return;
    }
    dialog->ShowWindow(SW_SHOW);
}

CInviteeSelectionDlg::~CInviteeSelectionDlg() {
    if (s_dialog == this) s_dialog = nullptr;
}

BOOL CInviteeSelectionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow(CWnd::GetDesktopWindow());
    SendDlgItemMessage(IDC_INVITEES_NAME, EM_LIMITTEXT, MaxNameLength);
    GotoDlgCtrl(GetDlgItem(IDC_INVITEES_NAME));
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_INVITEES_INVITE), FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_INVITEES_UNINVITE), FALSE);
    m_pending = 0;
    s_open = TRUE;
    // FALSE tells Windows to leave the focus on the name field, where it was just put.
    return FALSE;
}

void CInviteeSelectionDlg::OnNameChanged() {
    const BOOL any = ::GetWindowTextLengthA(::GetDlgItem(m_hWnd, IDC_INVITEES_NAME)) > 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_INVITEES_INVITE), any);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_INVITEES_UNINVITE), any);
}

bool CInviteeSelectionDlg::MayInvite() const {
    return ZuPeopleHost()->MayInviteToStage();
}

void CInviteeSelectionDlg::OnInvite() {
    CString name;
    GetDlgItemText(IDC_INVITEES_NAME, name);
    // Kept in the object because the field may hold something else by the time the answer comes.
    m_name = (LPCSTR)name;
    if (MayInvite()) {
        // A new search number replaces the one before, so a late answer to an earlier search is no
        // longer taken.
        m_pending = ZuPeopleHost()->InviteToStage(m_name);
    }
    s_open = FALSE;
    // The dialog is modeless, so EndDialog only hides it; the window and m_pending live on for the
    // answer.
    EndDialog(IDOK);
}

void CInviteeSelectionDlg::OnUninvite() {
    CString name;
    GetDlgItemText(IDC_INVITEES_NAME, name);
    // Taking back needs no search: the host gets the name directly and m_pending stays as it was.
    if (MayInvite()) {
        ZuPeopleHost()->UninviteFromStage((LPCSTR)name);
    }
    s_open = FALSE;
    EndDialog(IDOK);
}

bool CInviteeSelectionDlg::OnSearchReply(std::uint32_t number, const std::string&, const TmyList& records) {
    if (!m_pending || number != m_pending) return false;
    // Cleared before the records are walked, so that one search leads to one invitation at most.
    m_pending = 0;
    TmyListIter it;
    for (records.Begin(&it); it.Current(); it.Next()) {
        const ZuObjectRecord* record = static_cast<const ZuObjectRecord*>(it.Current());
        // The answer may hold other records, so both name and community must fit; the first that
        // does is invited and ends the walk.
        if (record->GetName() != m_name || record->GetCommunity() != kInvitedCommunity) continue;
        CPeopleHost* host = ZuPeopleHost();
        host->WhisperStageInvitation(host->GetPersonTable().Member(record->GetId(), record->GetName()));
        break;
    }
    return true;
}

void CInviteeSelectionDlg::CloseOpen() {
    if (s_dialog && s_dialog->m_hWnd) s_dialog->DestroyWindow();
}

void CInviteeSelectionDlg::OnCancel() {
    s_open = FALSE;
    EndDialog(IDCANCEL);
}

void CInviteeSelectionDlg::PostNcDestroy() {
    if (s_dialog == this) s_dialog = nullptr;
    s_open = FALSE;
    // The object gives itself up here, so whoever closes the dialog must not delete it as well.
    AfxDeleteLater(this);
}
