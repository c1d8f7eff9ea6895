/*
 * Runs the two modeless dialogs around entering a place, on one base that opens, raises and ends
 * them. Close destroys the window, after which PostNcDestroy tells the host and gives the object
 * up for deletion. The button handlers copy the host, and the typed room name, into locals, call
 * Close and only then ask the host for the chosen action, so they use no member of the dialog once
 * it has ended.
 */
#include "PlaceDialogs.h"

#include "ZuResourceIds.h"

namespace {
CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}
}  // namespace

// -- common ------------------------------------------------------------------------------------------

CPlaceDialog::CPlaceDialog(UINT templateId, CPlaceDialogHost* host) : m_host(host) {
    m_lpszTemplateName = MAKEINTRESOURCEA(templateId);
}

CPlaceDialog::~CPlaceDialog() = default;

BOOL CPlaceDialog::Open(CWnd* parent) {
    if (!Create(m_lpszTemplateName, parent)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CPlaceDialog::BringToTop() {
    if (!m_hWnd) return;
    ShowWindow(SW_SHOW);
    BringWindowToTop();
}

// DestroyWindow leads to PostNcDestroy and so to the host; m_closing makes a second call during
// that time do nothing.
void CPlaceDialog::Close() {
    if (m_closing) return;
    m_closing = TRUE;
    DestroyWindow();
}

void CPlaceDialog::OnCancel() {
    if (m_host) m_host->ActivateMainWindow();
    Close();
}

// The host is told first, while the object is still whole, and can compare the pointer with the
// one it keeps.
void CPlaceDialog::PostNcDestroy() {
    if (m_host) m_host->OnPlaceDialogGone(this);
    AfxDeleteLater(this);
}

// -- Room is Full ------------------------------------------------------------------------------------

BOOL CRoomFullDlg::s_open = FALSE;

BEGIN_MESSAGE_MAP(CRoomFullDlg, CDialog)
    ON_BN_CLICKED(IDC_ROOM_FULL_PLACES, OnPlaces)
END_MESSAGE_MAP()

CRoomFullDlg::CRoomFullDlg(CPlaceDialogHost* host) : CPlaceDialog(IDD_ROOM_FULL, host) {}

BOOL CRoomFullDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    s_open = TRUE;
    UINT text = IDS_THE_REQUESTED_CHAT_ROOM_IS_586;
    BOOL goTo = FALSE;
    if (m_host && m_host->OffersSimilarRoom()) {
        text = IDS_THE_REQUESTED_CHAT_ROOM_IS;
        goTo = TRUE;
    }
    // Tested last, so it wins: when both answers are yes, the text is the tour's and Go To is
    // withdrawn.
    if (m_host && m_host->TourTooBig()) {
        text = IDS_THERE_IS_NOT_ENOUGH_ROOM;
        goTo = FALSE;
    }
    if (!goTo) {
        // Disabled as well as hidden, because IDOK can also come from the Enter key; OnOK tests
        // the enabled state.
        HWND button = ::GetDlgItem(m_hWnd, IDOK);
        ::ShowWindow(button, SW_HIDE);
        ::EnableWindow(button, FALSE);
    }
    SetDlgItemText(IDC_ROOM_FULL_TEXT, Text(text));
    CenterWindow();
    return TRUE;
}

void CRoomFullDlg::PostNcDestroy() {
    s_open = FALSE;
    CPlaceDialog::PostNcDestroy();
}

// Go To and Places end the dialog as Observe does: a dialog only hidden
// would keep the place's pointer and hide every later room-full.
void CRoomFullDlg::OnOK() {
    if (!::IsWindowEnabled(::GetDlgItem(m_hWnd, IDOK))) return;
    s_open = FALSE;
    CPlaceDialogHost* host = m_host;
    Close();
    if (host) host->GoToSimilarRoom();
}

void CRoomFullDlg::OnPlaces() {
    s_open = FALSE;
    CPlaceDialogHost* host = m_host;
    Close();
    if (host) host->OpenPlacesDirectory();
}

void CRoomFullDlg::OnCancel() {
    CPlaceDialogHost* host = m_host;
    if (host) host->ActivateMainWindow();
    Close();
    if (host) host->ShowObservingTip();
}

// -- Private Room ------------------------------------------------------------------------------------

BOOL CPrivateRoomDlg::s_open = FALSE;

BEGIN_MESSAGE_MAP(CPrivateRoomDlg, CDialog)
    ON_EN_CHANGE(IDC_PRIVATE_ROOM_NAME, OnNameChanged)
END_MESSAGE_MAP()

CPrivateRoomDlg::CPrivateRoomDlg(CPlaceDialogHost* host) : CPlaceDialog(IDD_PRIVATE_ROOM, host) {}

BOOL CPrivateRoomDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    s_open = TRUE;
    SetDlgItemText(IDC_PRIVATE_ROOM_TEXT, Text(IDS_TO_CREATE_OR_ENTER_A));
    CenterWindow();
    ShowWindow(SW_SHOW);
    GotoDlgCtrl(GetDlgItem(IDC_PRIVATE_ROOM_NAME));
    // FALSE keeps the focus just set on the name; TRUE would let the dialog manager move it.
    return FALSE;
}

void CPrivateRoomDlg::OnNameChanged() {
    HWND edit = ::GetDlgItem(m_hWnd, IDC_PRIVATE_ROOM_NAME);
    if (::GetWindowTextLengthA(edit) <= MaxNameLength) return;
    // Cuts the name to 100 characters: of 101 typed, the buffer takes 100 and the final null.
    // Setting the text can raise EN_CHANGE again, and that call stops at the length test above.
    char name[MaxNameLength + 1] = {};
    ::GetWindowTextA(edit, name, sizeof name);
    ::SetWindowTextA(edit, name);
    ::SendMessageA(edit, EM_SETSEL, MaxNameLength, MaxNameLength);
}

void CPrivateRoomDlg::PostNcDestroy() {
    s_open = FALSE;
    CPlaceDialog::PostNcDestroy();
}

void CPrivateRoomDlg::OnOK() {
    CString name;
    // Read before Close, since the edit control goes with the window.
    GetDlgItemText(IDC_PRIVATE_ROOM_NAME, name);
    s_open = FALSE;
    CPlaceDialogHost* host = m_host;
    const std::string room = (LPCSTR)name;
    Close();
    if (host) host->EnterPrivateRoom(room);
}
