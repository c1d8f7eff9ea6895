#include "InviteeSelectionDlg.h"

#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "TmyList.h"
#include "TypedData.h"
#include "ZuChatApp.h"
#include "ZuObjectAddress.h"
#include "ZuObjectRecord.h"
#include "ZuResourceIds.h"

namespace {
const std::uint32_t kAuditoriumPlaceSubtype = 0x801;
const std::uint8_t kInvitedCommunity = 2;
const std::uint8_t kTypedCommand = 4, kInviteToStage = 3;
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
    s_dialog = dialog;
    if (!dialog->Create(IDD_INVITEE_SELECTION, nullptr)) {
        s_dialog = nullptr;
        delete dialog;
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
    return FALSE;
}

void CInviteeSelectionDlg::OnNameChanged() {
    const BOOL any = ::GetWindowTextLengthA(::GetDlgItem(m_hWnd, IDC_INVITEES_NAME)) > 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_INVITEES_INVITE), any);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_INVITEES_UNINVITE), any);
}

bool CInviteeSelectionDlg::MayInvite() const {
    CZuChatApp* app = GetZuChatApp();
    CPlace* place = app->GetClientPlace();
    CClientMyself* myself = app->GetMyself();
    if (!place || !myself || !place->GetOpenArea()) return false;
    const std::uint32_t subtype = ZuObject::TypeMask100(myself->GetType());
    return (subtype == 273 || subtype == 274) && ZuObject::TypeMask100(place->GetType()) == kAuditoriumPlaceSubtype;
}

void CInviteeSelectionDlg::OnInvite() {
    CString name;
    GetDlgItemText(IDC_INVITEES_NAME, name);
    m_name = (LPCSTR)name;
    if (MayInvite()) {
        CPlace* place = GetZuChatApp()->GetClientPlace();
        place->RequestAddressed(1, place->GetOpenArea()->GetId(), ZuObjectAddress(m_name, kInvitedCommunity, false));
        m_pending = place->SendNumbered(m_name, false, true, 0);
    }
    s_open = FALSE;
    EndDialog(IDOK);
}

void CInviteeSelectionDlg::OnUninvite() {
    CString name;
    GetDlgItemText(IDC_INVITEES_NAME, name);
    if (MayInvite()) {
        CPlace* place = GetZuChatApp()->GetClientPlace();
        place->RequestAddressed2(1, place->GetOpenArea()->GetId(),
                                 ZuObjectAddress((LPCSTR)name, kInvitedCommunity, false));
    }
    s_open = FALSE;
    EndDialog(IDOK);
}

bool CInviteeSelectionDlg::OnSearchReply(std::uint32_t number, const std::string&, const TmyList& records) {
    if (!m_pending || number != m_pending) return false;
    m_pending = 0;
    CPlace* place = GetZuChatApp()->GetClientPlace();
    TmyListIter it;
    for (records.Begin(&it); it.Current(); it.Next()) {
        const ZuObjectRecord* record = static_cast<const ZuObjectRecord*>(it.Current());
        if (record->GetName() != m_name || record->GetCommunity() != kInvitedCommunity) continue;
        if (place) place->Whisper(record->GetId(), place->GetBodyName(), CTypedData(kTypedCommand, kInviteToStage, 0, nullptr));
        break;
    }
    return true;
}

void CInviteeSelectionDlg::OnCancel() {
    s_open = FALSE;
    EndDialog(IDCANCEL);
}

void CInviteeSelectionDlg::PostNcDestroy() {
    if (s_dialog == this) s_dialog = nullptr;
    s_open = FALSE;
    delete this;
}
