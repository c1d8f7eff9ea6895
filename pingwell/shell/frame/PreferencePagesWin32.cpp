// The three pages of the Preferences sheet.
#include "Preference.h"

#include "PreferenceRules.h"
#include "PwMessageBox.h"
#include "PwResourceIds.h"
#include "TmySecret.h"
#include "PwStrings.h"
#include "Settings.h"

namespace {

// Ids with no control on the page are skipped, so one list can be passed without checking the
// template first. Hiding leaves the control's text and check state as they were.
void Show(HWND page, std::initializer_list<int> ids, bool show) {
    for (int id : ids)
        if (HWND control = ::GetDlgItem(page, id)) ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

void Enable(HWND page, std::initializer_list<int> ids, bool enable) {
    for (int id : ids)
        if (HWND control = ::GetDlgItem(page, id)) ::EnableWindow(control, enable ? TRUE : FALSE);
}

// Reads the button as it stands on screen. The page's members lag behind the user's clicks until
// the next UpdateData(TRUE), so the enable and view logic asks here instead.
bool Checked(HWND page, int id) { return ::IsDlgButtonChecked(page, id) == BST_CHECKED; }

}  // namespace

// -- Alerts --------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CAlertsPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CAlertsPage, CPropertyPage)
    ON_BN_CLICKED(IDC_PW_ALERT_MESSAGE_SOUND, OnSoundBox)
    ON_BN_CLICKED(IDC_PW_ALERT_ENTRY_SOUND, OnSoundBox)
    ON_BN_CLICKED(IDC_PW_ALERT_EXIT_SOUND, OnSoundBox)
    ON_BN_CLICKED(IDC_PW_ALERT_MESSAGE_BROWSE, OnBrowseMessage)
    ON_BN_CLICKED(IDC_PW_ALERT_ENTRY_BROWSE, OnBrowseEntry)
    ON_BN_CLICKED(IDC_PW_ALERT_EXIT_BROWSE, OnBrowseExit)
END_MESSAGE_MAP()

CAlertsPage::CAlertsPage() : CPropertyPage(IDD_PW_ALERTS_PAGE) {}

// Runs from the sheet's constructor, before the page has a window, so it may touch only members.
// The data exchange carries them into the controls when the page is created.
void CAlertsPage::ReadFrom(CIniSettings* s) {
    m_blinkMessage = s->GetBlinkOnMessage();
    m_soundMessage = s->GetBeepIM();
    m_messageFile = s->GetMessageAlertFile().c_str();
    m_blinkEntry = s->GetBlinkOnPeopleEntry();
    m_soundEntry = s->GetBeepBuddy();
    m_entryFile = s->GetPeopleEntryAlertFile().c_str();
    m_blinkExit = s->GetBlinkOnPeopleExit();
    m_soundExit = s->GetBeepPeopleExit();
    m_exitFile = s->GetPeopleExitAlertFile().c_str();
}

// One routine serves both directions: members to controls when the dialog starts, controls to
// members on UpdateData(TRUE). A new setting needs its line here as well as in ReadFrom and
// WriteTo, or the user's edit never reaches the settings.
void CAlertsPage::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Check(dx, IDC_PW_ALERT_MESSAGE_BLINK, m_blinkMessage);
    DDX_Check(dx, IDC_PW_ALERT_MESSAGE_SOUND, m_soundMessage);
    DDX_Text(dx, IDC_PW_ALERT_MESSAGE_FILE, m_messageFile);
    DDX_Check(dx, IDC_PW_ALERT_ENTRY_BLINK, m_blinkEntry);
    DDX_Check(dx, IDC_PW_ALERT_ENTRY_SOUND, m_soundEntry);
    DDX_Text(dx, IDC_PW_ALERT_ENTRY_FILE, m_entryFile);
    DDX_Check(dx, IDC_PW_ALERT_EXIT_BLINK, m_blinkExit);
    DDX_Check(dx, IDC_PW_ALERT_EXIT_SOUND, m_soundExit);
    DDX_Text(dx, IDC_PW_ALERT_EXIT_FILE, m_exitFile);
}

BOOL CAlertsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Must follow the base call, which ticks the boxes from the members; before it, the boxes
    // would still read as unticked.
    UpdateSoundControls();
    return TRUE;
}

void CAlertsPage::UpdateSoundControls() {
    bool message = Checked(m_hWnd, IDC_PW_ALERT_MESSAGE_SOUND);
    bool entry = Checked(m_hWnd, IDC_PW_ALERT_ENTRY_SOUND);
    bool exit = Checked(m_hWnd, IDC_PW_ALERT_EXIT_SOUND);
    // Each sound box rules its own pair: with the message box ticked and the entry box clear, the
    // message file and its Browse button are live while the entry pair is grey. A greyed edit
    // keeps its file name for when the box is ticked again.
    Enable(m_hWnd, {IDC_PW_ALERT_MESSAGE_FILE, IDC_PW_ALERT_MESSAGE_BROWSE}, message);
    Enable(m_hWnd, {IDC_PW_ALERT_ENTRY_FILE, IDC_PW_ALERT_ENTRY_BROWSE}, entry);
    Enable(m_hWnd, {IDC_PW_ALERT_EXIT_FILE, IDC_PW_ALERT_EXIT_BROWSE}, exit);
}

void CAlertsPage::OnSoundBox() { UpdateSoundControls(); }
void CAlertsPage::OnBrowseMessage() { Browse(IDC_PW_ALERT_MESSAGE_FILE); }
void CAlertsPage::OnBrowseEntry() { Browse(IDC_PW_ALERT_ENTRY_FILE); }
void CAlertsPage::OnBrowseExit() { Browse(IDC_PW_ALERT_EXIT_FILE); }

void CAlertsPage::Browse(int editId) {
    CFileDialog dialog(TRUE, "wav", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Buddies Files (*.wav)|*.wav|All Files (*.*)|*.*||", this);
    // The chosen path goes only into the edit control; the member takes it at the next
    // UpdateData(TRUE). Cancelling leaves the old path standing.
    if (dialog.DoModal() == IDOK) SetDlgItemText(editId, dialog.GetPathName());
}

// Looks at the controls, not the members, so it needs the page's window to exist. The entry sound
// is tested first: if both files are empty, the user hears about entry now and about message on
// the next OK. An empty file with its box clear is accepted.
BOOL CAlertsPage::Check() {
    if (Checked(m_hWnd, IDC_PW_ALERT_ENTRY_SOUND) &&
        ::GetWindowTextLengthA(::GetDlgItem(m_hWnd, IDC_PW_ALERT_ENTRY_FILE)) == 0) {
        PwMessageBox(PwLoadString(IDS_PW_SELECT_ENTRY_SOUND));
        return FALSE;
    }
    if (Checked(m_hWnd, IDC_PW_ALERT_MESSAGE_SOUND) &&
        ::GetWindowTextLengthA(::GetDlgItem(m_hWnd, IDC_PW_ALERT_MESSAGE_FILE)) == 0) {
        PwMessageBox(PwLoadString(IDS_PW_SELECT_MESSAGE_SOUND));
        return FALSE;
    }
    return TRUE;
}

// Copies members, not controls, so UpdateData(TRUE) has to succeed first; the sheet does this just
// before Check.
void CAlertsPage::WriteTo(CIniSettings* s) {
    s->SetBlinkOnMessage(m_blinkMessage);
    s->SetBlinkOnPeopleEntry(m_blinkEntry);
    s->SetBeepBuddy(m_soundEntry);
    s->SetBeepIM(m_soundMessage);
    s->SetMessageAlertFile(std::string(m_messageFile));
    s->SetPeopleEntryAlertFile(std::string(m_entryFile));
    // The people-exit group is hidden; its values live for this run only.
    s->SetBlinkOnPeopleExit(m_blinkExit);
    s->SetBeepPeopleExit(m_soundExit);
    s->SetPeopleExitAlertFile(std::string(m_exitFile));
}

// -- Messages ------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMessagesPage, CPropertyPage)

CMessagesPage::CMessagesPage() : CPropertyPage(IDD_PW_MESSAGES_PAGE) {}

void CMessagesPage::ReadFrom(CIniSettings* s) {
    m_awayMessage = s->GetAwayMessage().c_str();
    m_showAway = s->GetShowAwayMsg();
    m_awayEmail = s->GetAwayEmail().c_str();
    m_inviteMessage = s->GetInviteMsg().c_str();
    m_nickName = s->GetInviteNickName().c_str();
    m_showInvite = s->GetShowInviteMsg();
}

// Each length limit directly follows the exchange of its own field, because a failed check sends
// the focus back to the control exchanged last. A nickname of 8 characters passes; with 9,
// UpdateData returns FALSE and the sheet stays open without writing this page.
void CMessagesPage::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_PW_MSG_AWAY, m_awayMessage);
    DDV_MaxChars(dx, m_awayMessage, 70);
    DDX_Check(dx, IDC_PW_MSG_SHOW_AWAY, m_showAway);
    DDX_Text(dx, IDC_PW_MSG_AWAY_EMAIL, m_awayEmail);
    DDV_MaxChars(dx, m_awayEmail, 70);
    DDX_Text(dx, IDC_PW_MSG_INVITE, m_inviteMessage);
    DDV_MaxChars(dx, m_inviteMessage, 100);
    DDX_Text(dx, IDC_PW_MSG_NICK, m_nickName);
    DDV_MaxChars(dx, m_nickName, 8);
    DDX_Check(dx, IDC_PW_MSG_SHOW_INVITE, m_showInvite);
}

void CMessagesPage::WriteTo(CIniSettings* s) {
    // An emptied text keeps the one before.
    if (!m_awayMessage.IsEmpty()) s->SetAwayMessage(std::string(m_awayMessage));
    // The two show flags are written whatever the texts hold, so a message can be switched off but
    // not blanked: clearing the away text and its box stores only the 0.
    s->SetShowAwayMsg(m_showAway);
    if (!m_awayEmail.IsEmpty()) s->SetAwayEmail(std::string(m_awayEmail));
    if (!m_nickName.IsEmpty()) s->SetInviteNickName(std::string(m_nickName));
    if (!m_inviteMessage.IsEmpty()) s->SetInviteMsg(std::string(m_inviteMessage));
    s->SetShowInviteMsg(m_showInvite);
}

// -- Connectivity --------------------------------------------------------------

IMPLEMENT_DYNCREATE(CConnectivityPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CConnectivityPage, CPropertyPage)
    ON_BN_CLICKED(IDC_PW_ROUTE_NONE, OnRoute)
    ON_BN_CLICKED(IDC_PW_ROUTE_FTP, OnRoute)
    ON_BN_CLICKED(IDC_PW_ROUTE_HTTPS, OnRoute)
    ON_BN_CLICKED(IDC_PW_ROUTE_SOCKS, OnRoute)
    ON_BN_CLICKED(IDC_PW_SOCKS4, OnSocksChoice)
    ON_BN_CLICKED(IDC_PW_SOCKS5, OnSocksChoice)
    ON_BN_CLICKED(IDC_PW_SOCKS_NAME_PASSWORD, OnSocksChoice)
END_MESSAGE_MAP()

namespace {

// The position in this array is the page's route number, so the order must agree with the radio
// group that fills m_route: 2 is HTTPS and 3 is SOCKS in ShowView and Check.
const int kRouteIds[] = {IDC_PW_ROUTE_NONE, IDC_PW_ROUTE_FTP, IDC_PW_ROUTE_HTTPS, IDC_PW_ROUTE_SOCKS};

}  // namespace

CConnectivityPage::CConnectivityPage() : CPropertyPage(IDD_PW_CONNECTIVITY_PAGE) {}

void CConnectivityPage::ReadFrom(CIniSettings* s) {
    // The settings number the routes differently from the page, so the value is converted here and
    // turned back by StoredRouteFromPage in WriteTo.
    m_route = PageRouteFromStored(s->GetUseSocksProxy());
    m_server = s->GetServer().c_str();
    m_port = std::to_string(s->GetPort()).c_str();
    // Squeezes the stored value into the two radio positions: 0 or a negative number selects
    // SOCKS4, while 1, 5 or any other positive number selects SOCKS5.
    m_protocol = s->GetProtocol() > 0 ? 1 : 0;
    m_userId = s->GetSocks4UserId().c_str();
    m_namePassword = s->GetSocks5NamePassword() ? 1 : 0;
    m_name = s->GetSocks5Name().c_str();
    m_password = s->GetSocks5Password().c_str();
    m_resolution = NameResolutionRadio(s->GetSocks5NameResolution());
    m_httpsServer = s->GetHttpsServer().c_str();
    m_httpsPort = std::to_string(s->GetHttpsPort()).c_str();
    m_community = s->GetCommunity().c_str();
}

void CConnectivityPage::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    // A radio exchange names the group's first button and carries a zero-based index, so the
    // member holds a position and not a control id. For m_protocol, 1 therefore means SOCKS5.
    DDX_Radio(dx, IDC_PW_ROUTE_NONE, m_route);
    DDX_Text(dx, IDC_PW_SOCKS_HOST, m_server);
    DDX_Text(dx, IDC_PW_SOCKS_PORT, m_port);
    DDX_Radio(dx, IDC_PW_SOCKS4, m_protocol);
    DDX_Text(dx, IDC_PW_SOCKS_USER_ID, m_userId);
    DDX_Check(dx, IDC_PW_SOCKS_NAME_PASSWORD, m_namePassword);
    DDX_Text(dx, IDC_PW_SOCKS_NAME, m_name);
    DDX_Text(dx, IDC_PW_SOCKS_PASSWORD, m_password);
    DDX_Radio(dx, IDC_PW_RESOLVE_REMOTE, m_resolution);
    DDX_Text(dx, IDC_PW_HTTPS_HOST, m_httpsServer);
    DDV_MaxChars(dx, m_httpsServer, 50);
    DDX_Text(dx, IDC_PW_HTTPS_PORT, m_httpsPort);
    DDX_Text(dx, IDC_PW_COMMUNITY, m_community);
}

BOOL CConnectivityPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Comes after the base call because the view is chosen from the radio button that call has
    // checked.
    ShowView();
    return TRUE;
}

// Used while the user is clicking, when m_route may still hold the earlier choice. With no button
// checked it falls back to route 0, which gives the community view.
int CConnectivityPage::CheckedRoute() const {
    for (int i = 0; i < 4; ++i)
        if (Checked(m_hWnd, kRouteIds[i])) return i;
    return 0;
}

// All views live on one page, so each case hides what the other routes use before showing its own.
// The proxy frame and its labels are shared by HTTPS and SOCKS; the host and port edits are
// separate, so each route keeps its own values. A control added to one view must be hidden in the
// other cases too.
void CConnectivityPage::ShowView() {
    const std::initializer_list<int> socksOnly = {
        IDC_PW_SOCKS_HOST, IDC_PW_SOCKS_PORT, IDC_PW_SOCKS4, IDC_PW_SOCKS5, IDC_PW_SOCKS_PROTOCOL_GROUP,
        IDC_PW_SOCKS_USER_ID, IDC_PW_SOCKS_USER_ID_LABEL, IDC_PW_SOCKS_NAME_PASSWORD, IDC_PW_SOCKS_NAME,
        IDC_PW_SOCKS_NAME_LABEL, IDC_PW_SOCKS_PASSWORD, IDC_PW_SOCKS_PASSWORD_LABEL, IDC_PW_RESOLVE_REMOTE,
        IDC_PW_RESOLVE_LOCAL, IDC_PW_RESOLVE_BOTH, IDC_PW_RESOLUTION_GROUP};
    const std::initializer_list<int> proxyFrame = {IDC_PW_PROXY_GROUP, IDC_PW_PROXY_HOST_LABEL,
                                                   IDC_PW_PROXY_PORT_LABEL};
    const std::initializer_list<int> https = {IDC_PW_HTTPS_HOST, IDC_PW_HTTPS_PORT};
    const std::initializer_list<int> community = {IDC_PW_COMMUNITY_GROUP, IDC_PW_COMMUNITY_LABEL, IDC_PW_COMMUNITY};
    switch (CheckedRoute()) {
    case 3:
        Show(m_hWnd, https, false);
        Show(m_hWnd, community, false);
        Show(m_hWnd, proxyFrame, true);
        Show(m_hWnd, socksOnly, true);
        // Showing a control does not change whether it is enabled, so the SOCKS fields are set to
        // match the chosen version here.
        UpdateSocksControls();
        break;
    case 2:
        Show(m_hWnd, socksOnly, false);
        Show(m_hWnd, community, false);
        Show(m_hWnd, proxyFrame, true);
        Show(m_hWnd, https, true);
        break;
    // Routes 0 and 1 both land here: neither uses the proxy fields.
    default:
        Show(m_hWnd, socksOnly, false);
        Show(m_hWnd, proxyFrame, false);
        Show(m_hWnd, https, false);
        Show(m_hWnd, community, true);
        break;
    }
}

void CConnectivityPage::UpdateSocksControls() {
    Enable(m_hWnd, {IDC_PW_SOCKS_HOST, IDC_PW_SOCKS_PORT, IDC_PW_SOCKS4, IDC_PW_SOCKS5}, true);
    bool five = Checked(m_hWnd, IDC_PW_SOCKS5);
    Enable(m_hWnd, {IDC_PW_SOCKS_USER_ID}, !five);
    Enable(m_hWnd,
           {IDC_PW_SOCKS_NAME_PASSWORD, IDC_PW_RESOLVE_REMOTE, IDC_PW_RESOLVE_LOCAL, IDC_PW_RESOLVE_BOTH}, five);
    // Needs both conditions: going back to SOCKS4 with the name box still ticked greys the name
    // and password.
    bool withName = five && Checked(m_hWnd, IDC_PW_SOCKS_NAME_PASSWORD);
    Enable(m_hWnd, {IDC_PW_SOCKS_NAME, IDC_PW_SOCKS_PASSWORD}, withName);
}

void CConnectivityPage::OnRoute() { ShowView(); }
void CConnectivityPage::OnSocksChoice() { UpdateSocksControls(); }

BOOL CConnectivityPage::Check() {
    // Brings the members up to date for the tests below and for the WriteTo that follows. A field
    // that fails its own limit has already been reported, so there is no second message.
    if (!UpdateData(TRUE)) return FALSE;
    // Any route but 3 picks the HTTPS pair, which matters only for route 2, since the next test
    // lets the others through.
    CString host = m_route == 3 ? m_server : m_httpsServer;
    CString port = m_route == 3 ? m_port : m_httpsPort;
    if (m_route == 3 || m_route == 2) {
        if (host.IsEmpty() || port.IsEmpty()) {
            PwMessageBox(PwLoadString(IDS_PW_ENTER_PROXY));
            return FALSE;
        }
        // Any port a connection can use, written in digits.
        if (!IsValidPortText(std::string(port))) {
            PwMessageBox(PwLoadString(IDS_PW_BAD_PORT));
            return FALSE;
        }
        // The name and password are demanded only when they would be used: route 3, SOCKS5 and the
        // box ticked. A name with an empty password is then refused, while under SOCKS4 the same
        // fields pass.
        if (m_route == 3 && m_protocol == 1 && m_namePassword && (m_name.IsEmpty() || m_password.IsEmpty())) {
            PwMessageBox(PwLoadString(IDS_PW_ENTER_SOCKS_NAME));
            return FALSE;
        }
    }
    return TRUE;
}

// Writes the fields of every route, not just the chosen one, so switching from SOCKS to HTTPS and
// back later finds the SOCKS server still there.
void CConnectivityPage::WriteTo(CIniSettings* s) {
    s->SetUseSocksProxy(StoredRouteFromPage(m_route));
    s->SetServer(std::string(m_server));
    s->SetCommunity(std::string(m_community));
    s->SetPort(std::atoi(m_port));
    s->SetProtocol(m_protocol);
    s->SetSocks4UserId(std::string(m_userId));
    s->SetSocks5NamePassword(m_namePassword);
    s->SetSocks5Name(std::string(m_name));
    std::string password = (LPCSTR)m_password;
    // The guard needs a named string to refer to, so the password does not go through a temporary
    // like the other texts. Declared after the string, it is destroyed first, while the string
    // still exists.
    TmyWipedOnExit wiped(password);
    s->SetSocks5Password(password);
    s->SetSocks5NameResolution(m_resolution);
    s->SetHttpsPort(std::atoi(m_httpsPort));
    s->SetHttpsServer(std::string(m_httpsServer));
}
