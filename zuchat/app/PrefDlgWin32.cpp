/*
 * Edits a copy of the preferences on two pages and writes it to the settings in one go on OK. The
 * page constructors load the members from CClientSettings, DoDataExchange moves them to and from
 * the controls, and Apply copies them back. CPrefDlg::OnCommand keeps the order that matters:
 * General's Validate, Folders' Take, then both Apply calls, as Apply stores the members without
 * checking them. Cancelling leaves the settings as they were, since only Apply writes to them.
 */
#include "PrefDlg.h"

#include <string>

#include "AfxDdx.h"
#include "AfxFileDialog.h"
#include "ClientSettings.h"
#include "PreferenceRules.h"
#include "ZuChatApp.h"
#include "ZuResourceIds.h"

namespace {

enum : UINT { kPreferences = 263, kObserverRange = 264, kAwayDefault = 493 };
enum { kMaxTextLength = 200, kApplyButton = 0x3021, kHelpButton = 9 };

std::string Str(const CString& s) { return std::string((LPCSTR)s); }

}  // namespace

// -- General -----------------------------------------------------------------

CPrefGeneralPage::CPrefGeneralPage(CClientSettings& settings) : CPropertyPage(TemplateId), m_settings(settings) {
    m_autoLanding = settings.m_autoLanding ? 1 : 0;
    m_bigHeadGallery = settings.m_bigHeadGallery ? 1 : 0;
    m_wordFiltering = settings.m_wordFiltering ? 1 : 0;
    // Read once here, so that the display and Apply agree for the life of the dialog.
    m_filterForced = GetZuChatApp() && GetZuChatApp()->IsWordFilterForced();
    m_viewBigHeads = settings.m_viewBigHeads ? 1 : 0;
    // The value is the index of the checked radio button, so one outside 0 to 2 falls back to 1: a
    // stored 7 opens as 1, a stored 2 stays 2.
    m_balloonTime = settings.m_balloonTime >= 0 && settings.m_balloonTime <= 2 ? settings.m_balloonTime : 1;
    m_homeUrl = settings.m_homeUrl.c_str();
    m_sounds = settings.m_gestureSounds ? 1 : 0;
    m_homeServer = settings.m_homeServer.c_str();
    m_imagesAutoLoad = settings.m_imagesAutoLoad ? 1 : 0;
    m_imInternal = settings.m_imInternal ? 1 : 0;
    m_maxObservers = settings.m_maxObservers;
    // The edit box is bound to this text, not to the number; m_maxObservers changes only when
    // Validate has parsed the text.
    m_maxObserversText.Format("%d", settings.m_maxObservers);
    m_ignoreAllIMs = settings.m_ignoreAllIMs ? 1 : 0;
    m_awayMsg = settings.m_awayMsg.c_str();
    m_enableSendingFiles = settings.m_enableSendingFiles ? 1 : 0;
}

BOOL CPrefGeneralPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (!m_settings.GetEnvironment().sendFileAllowed)
        if (CWnd* box = GetDlgItem(IDC_GENERAL_SEND_FILES)) box->ShowWindow(SW_HIDE);
    // The sign-on asked for filtering: it stays on, and the user's own
    // choice is kept for later sign-ons.
    if (m_filterForced)
        if (CWnd* box = GetDlgItem(IDC_GENERAL_WORD_FILTER)) {
            // Must follow the base OnInitDialog, whose data exchange sets the box from
            // m_wordFiltering. From here on UpdateData(TRUE) reads the box as 1 into that member.
            CheckDlgButton(IDC_GENERAL_WORD_FILTER, BST_CHECKED);
            box->EnableWindow(FALSE);
        }
    return TRUE;
}

void CPrefGeneralPage::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Check(dx, IDC_GENERAL_AUTO_LANDING, m_autoLanding);
    DDX_Check(dx, IDC_GENERAL_BIG_HEAD_GALLERY, m_bigHeadGallery);
    DDX_Check(dx, IDC_GENERAL_WORD_FILTER, m_wordFiltering);
    DDX_Check(dx, IDC_GENERAL_VIEW_BIG_HEADS, m_viewBigHeads);
    DDX_Radio(dx, IDC_GENERAL_BALLOON_SHORT, m_balloonTime);
    DDX_Text(dx, IDC_GENERAL_HOME_URL, m_homeUrl);
    DDX_Check(dx, IDC_GENERAL_SOUNDS, m_sounds);
    DDX_Text(dx, IDC_GENERAL_HOME_SERVER, m_homeServer);
    DDX_Check(dx, IDC_GENERAL_LOAD_AVATARS, m_imagesAutoLoad);
    DDX_Check(dx, IDC_GENERAL_IM_INTERNAL, m_imInternal);
    DDX_Text(dx, IDC_GENERAL_MAX_OBSERVERS, m_maxObserversText);
    DDX_Check(dx, IDC_GENERAL_IGNORE_ALL_IMS, m_ignoreAllIMs);
    DDX_Text(dx, IDC_GENERAL_AWAY_MESSAGE, m_awayMsg);
    // DDV_MaxChars works on the control of the DDX call just before it, so the two lines must stay
    // together.
    DDV_MaxChars(dx, m_awayMsg, kMaxTextLength);
    DDX_Check(dx, IDC_GENERAL_SEND_FILES, m_enableSendingFiles);
}

BOOL CPrefGeneralPage::Validate() {
    // Fails when a limit in DoDataExchange is exceeded; the members may then be only partly
    // refreshed.
    if (!UpdateData(TRUE)) return FALSE;
    CString defaultAway;
    defaultAway.LoadString(kAwayDefault);
    // Replaces only the member, not the text on screen; a later Validate starts again from the
    // edit box.
    m_awayMsg = ResponseMessageToStore(m_ignoreAllIMs != 0, Str(m_awayMsg), Str(defaultAway)).c_str();
    int count = 0;
    if (!ParseObserverCount(Str(m_maxObserversText), &count)) {
        GetZuChatApp()->ShowMessage(kPreferences, kObserverRange);
        if (CWnd* edit = GetDlgItem(IDC_GENERAL_MAX_OBSERVERS)) {
            edit->SetFocus();
            // Selects the whole entry, so that typing replaces it.
            edit->SendMessage(EM_SETSEL, 0, -1);
            edit->SendMessage(EM_SCROLLCARET, 0, 0);
        }
        return FALSE;
    }
    m_maxObservers = count;
    return TRUE;
}

// The sheet asks this when the user switches pages; FALSE keeps General in front.
BOOL CPrefGeneralPage::OnKillActive() { return Validate(); }

void CPrefGeneralPage::Apply() {
    CClientSettings& s = m_settings;
    s.m_homeServer = Str(m_homeServer);
    s.m_imagesAutoLoad = m_imagesAutoLoad;
    s.m_autoLanding = m_autoLanding;
    s.m_bigHeadGallery = m_bigHeadGallery;
    s.m_viewBigHeads = m_viewBigHeads;
    // With a forced filter m_wordFiltering holds the 1 read from the locked box, not the user's
    // choice, so both settings are left alone.
    if (!m_filterForced) {
        s.m_wordFiltering = m_wordFiltering;
        s.m_wordFilterFlag = m_wordFiltering ? 1 : 0;
    }
    s.m_homeUrl = Str(m_homeUrl);
    // Hands the running application the new URL as well, so it must follow the assignment above.
    if (CZuChatApp* app = GetZuChatApp()) app->SetHomeUrl(s.m_homeUrl);
    s.m_imInternal = m_imInternal;
    s.m_balloonTime = m_balloonTime;
    s.m_gestureSounds = m_sounds;
    s.m_maxObservers = m_maxObservers;
    s.m_ignoreAllIMs = m_ignoreAllIMs;
    s.m_awayMsg = Str(m_awayMsg);
    // Where sending files is not allowed, the hidden box is disregarded and 0 is stored.
    s.m_enableSendingFiles = s.GetEnvironment().sendFileAllowed ? m_enableSendingFiles : 0;
    s.SaveAll(1);
}

// -- Folders -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPrefDirPage, CPropertyPage)
    ON_BN_CLICKED(IDC_FOLDERS_BROWSE_LIST_FILE, OnBrowseListFile)
    ON_BN_CLICKED(IDC_FOLDERS_BROWSE_BROWSER, OnBrowseBrowser)
    ON_BN_CLICKED(IDC_FOLDERS_BROWSE_FAVORITES, OnBrowseFavorites)
END_MESSAGE_MAP()

CPrefDirPage::CPrefDirPage(CClientSettings& settings) : CPropertyPage(TemplateId), m_settings(settings) {
    m_pictures = settings.m_pictures.c_str();
    m_personPict = settings.m_personPict.c_str();
    m_tours = settings.m_tours.c_str();
    m_gestures = settings.m_gestureDirectory.c_str();
    m_listFile = settings.m_listFile.c_str();
    m_favorite = settings.m_favorite.c_str();
    m_browser = settings.m_browser.c_str();
}

void CPrefDirPage::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    const struct {
        int id;
        CString* value;
    } fields[] = {{IDC_FOLDERS_STOCK, &m_pictures},    {IDC_FOLDERS_PERSONAL, &m_personPict},
                  {IDC_FOLDERS_TOURS, &m_tours},       {IDC_FOLDERS_GESTURES, &m_gestures},
                  {IDC_FOLDERS_LIST_FILE, &m_listFile}, {IDC_FOLDERS_FAVORITES, &m_favorite},
                  {IDC_FOLDERS_BROWSER, &m_browser}};
    for (const auto& f : fields) {
        DDX_Text(dx, f.id, *f.value);
        DDV_MaxChars(dx, *f.value, kMaxTextLength);
    }
}

void CPrefDirPage::Apply() {
    CClientSettings& s = m_settings;
    s.m_listFile = Str(m_listFile);
    s.m_pictures = Str(m_pictures);
    s.m_tours = Str(m_tours);
    s.m_browser = Str(m_browser);
    s.m_gestureDirectory = Str(m_gestures);
    s.m_personPict = Str(m_personPict);
    s.m_favorite = Str(m_favorite);
    // Saves again after General's own save, so that the folder fields reach the settings file too.
    s.SaveAll(1);
}

void CPrefDirPage::Browse(int editId, CString* value, const char* filter, DWORD flags, bool ownedByPage) {
    CFileDialog dialog(TRUE, nullptr, nullptr, flags, filter, ownedByPage ? this : nullptr);
    if (dialog.DoModal() != IDOK) return;
    *value = dialog.GetPathName();
    // The box must get the path too, or the next UpdateData(TRUE) would put its old text back into
    // the member.
    SetDlgItemText(editId, *value);
}

void CPrefDirPage::OnBrowseListFile() {
    Browse(IDC_FOLDERS_LIST_FILE, &m_listFile, "Community List Files (*.hst) |*.hst| All files (*.*)||",
           OFN_HIDEREADONLY, true);
}

void CPrefDirPage::OnBrowseBrowser() {
    Browse(IDC_FOLDERS_BROWSER, &m_browser, "Programs (*.exe) |*.exe||", OFN_READONLY, false);
}

void CPrefDirPage::OnBrowseFavorites() {
    Browse(IDC_FOLDERS_FAVORITES, &m_favorite, "Programs (*.txt) |*.txt||", OFN_READONLY, false);
}

// -- the sheet -----------------------------------------------------------------

CPrefDlg::CPrefDlg(CWnd* parent)
    : CPropertySheet("", parent), m_general(GetZuChatApp()->GetSettings()), m_folders(GetZuChatApp()->GetSettings()) {
    // The order fixes the indexes used in OnInitDialog: 0 is General, 1 is Folders.
    AddPage(&m_general);
    AddPage(&m_folders);
    // Asks for a Help button, whose place Cancel takes in OnInitDialog.
    m_psh.dwFlags |= PSH_HASHELP;
}

BOOL CPrefDlg::OnInitDialog() {
    BOOL result = CPropertySheet::OnInitDialog();
    CString caption;
    caption.LoadString(kPreferences);
    SetWindowText(caption);
    // Both page windows exist before OK reads them.
    SetActivePage(1);
    SetActivePage(0);
    // OK and Cancel move to where Apply and Help were.
    const struct {
        int hidden, moved;
    } moves[] = {{kApplyButton, IDOK}, {kHelpButton, IDCANCEL}};
    for (const auto& m : moves) {
        HWND hidden = ::GetDlgItem(m_hWnd, m.hidden), moved = ::GetDlgItem(m_hWnd, m.moved);
        if (!hidden || !moved) continue;
        // SetWindowPos places a child in its parent's client coordinates, so the screen rectangle
        // is converted first.
        RECT r;
        ::GetWindowRect(hidden, &r);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&r, 2);
        ::ShowWindow(hidden, SW_HIDE);
        ::SetWindowPos(moved, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CenterWindow(CWnd::GetDesktopWindow());
    return result;
}

BOOL CPrefDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A high word of 0 is a button click. Returning TRUE without calling the base keeps the
    // sheet's own OK handling from running.
    if (LOWORD(wParam) == IDOK && HIWORD(wParam) == 0) {
        // A refused page is brought to the front; leaving the page in view
        // would check it once more.
        if (!m_general.Validate()) {
            if (GetActivePage() != &m_general) SetActivePage(&m_general);
            return TRUE;
        }
        if (!m_folders.Take()) {
            if (GetActivePage() != &m_folders) SetActivePage(&m_folders);
            return TRUE;
        }
        // Both pages have passed by now; writing any earlier would leave General's changes saved
        // when Folders is refused.
        m_general.Apply();
        m_folders.Apply();
        EndDialog(IDOK);
        return TRUE;
    }
    return CPropertySheet::OnCommand(wParam, lParam);
}
