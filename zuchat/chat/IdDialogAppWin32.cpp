/*
 * Edits the user's identity in copies: the panel and pages take their values from the settings or
 * the user's own object when built, and nothing is written back until OK. OK is really the sheet's
 * Apply button under another caption, so it arrives in the Basic Info page's OnApply, which calls
 * ApplyAll. That sends the changed texts while signed on, stores both pages, applies the picture
 * and ends the sheet. The order matters, since changes are found by comparing with the settings
 * that storing overwrites.
 */
#include "IdDialog.h"

#include <cstring>
#include <memory>

#include "AppMessages.h"
#include "AvatarGalleryDlg.h"
#include "ClientSettings.h"
#include "CommunityConfig.h"
#include "Dib.h"
#include "DialogPlacement.h"
#include "ImageBlob.h"
#include "PeopleHost.h"
#include "ZuAttributeSet.h"
#include "ZuObject.h"
#include "ZuResourceIds.h"

namespace {

const UINT kApplyButton = 12321;
const UINT kHelpButton = 9;
const UINT kDefaultPicture = 481;
// Name, location and e-mail are cut to this many characters.
const int kLongestIdentityText = 30;

CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// Returns an empty string for a missing control as well as for an empty one.
std::string ControlText(HWND dialog, int id) {
    HWND control = ::GetDlgItem(dialog, id);
    if (!control) return std::string();
    const int length = ::GetWindowTextLengthA(control);
    // One character more than the text, for the terminator GetWindowTextA writes.
    std::string text(length + 1, '\0');
    ::GetWindowTextA(control, &text[0], length + 1);
    // The reported length can be larger than the text really copied, so the string is cut at the
    // terminator.
    text.resize(length > 0 ? std::strlen(text.c_str()) : 0);
    return text;
}

// Loads the whole picture just to test it, so a file that exists but can't be read as a picture
// counts as absent too.
bool Loadable(const std::string& path) {
    if (path.empty()) return false;
    CDib picture(1);
    return picture.LoadFile(path.c_str()) != 0;
}

}  // namespace

std::string ZuMoodVariant(const std::string& normal, char letter) {
    if (normal.size() < 5) return std::string();
    std::string variant = normal;
    // Counts on a dot and a three-letter extension: "facea.gif" has 9 characters, so index 4, the
    // last letter before the dot, is replaced. The shortest accepted path, such as "a.gif",
    // changes at index 0.
    variant[variant.size() - 5] = letter;
    return variant;
}

// ---------------------------------------------------------------------------
// The picture panel

BEGIN_MESSAGE_MAP(CMyAvatarPage, CDialog)
    ON_BN_CLICKED(IDC_MY_AVATAR_CHANGE, OnChange)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CMyAvatarPage::CMyAvatarPage(CIdDialog* sheet) : CDialog(IDD_MY_AVATAR, nullptr), m_sheet(sheet) {
    // Only the picture on show is taken from the settings. The other strings stay empty until
    // OnChange fills them, and Apply doesn't use them before that.
    m_shown = ZuPeopleHost()->GetSettings().m_normal;
}

// The panel is a child of the sheet and not one of its pages, so the sheet's window must exist
// first.
BOOL CMyAvatarPage::CreatePanel() { return Create(IDD_MY_AVATAR, m_sheet); }

// The stock library is preselected at each opening, whatever picture is stored.
BOOL CMyAvatarPage::OnInitDialog() {
    CDialog::OnInitDialog();
    ::CheckRadioButton(m_hWnd, IDC_MY_AVATAR_STOCK, IDC_MY_AVATAR_PERSONAL, IDC_MY_AVATAR_STOCK);
    return TRUE;
}

// Esc inside the panel closes the whole sheet, as Cancel does.
void CMyAvatarPage::OnCancel() {
    // Posted, so that this handler is finished before the sheet closes.
    if (m_sheet && m_sheet->m_hWnd) ::PostMessageA(m_sheet->m_hWnd, WM_CLOSE, 0, 0);
}

void CMyAvatarPage::OnChange() {
    CClientSettings& settings = ZuPeopleHost()->GetSettings();
    const bool stock = ::IsDlgButtonChecked(m_hWnd, IDC_MY_AVATAR_STOCK) == BST_CHECKED;
    const bool big = settings.m_bigHeadGallery == 1;
    CAvatarGalleryDlg gallery((LPCSTR)Text(stock ? IDS_STOCK_AVATAR_GALLERY : IDS_PERSONAL_AVATAR_LIBRARY),
                              stock ? settings.m_pictures : settings.m_personPict, !stock, big ? 150 : 48,
                              big ? 150 : 64, FALSE, nullptr);
    // Cancelling the gallery leaves an earlier choice and the changed flag as they were.
    if (gallery.DoModal() != IDOK) return;
    const std::string normal = gallery.GetSelectedPath();
    // A stock choice keeps the saved personal folder; only the personal library replaces it.
    std::string happy, angry, sad, folder = settings.m_personPict;
    if (stock) {
        // For "facea.gif" this tries faceb.gif as happy, facec.gif as angry and faced.gif as sad.
        // A variant that doesn't load leaves its mood empty, and a personal picture has no
        // variants at all.
        const std::string b = ZuMoodVariant(normal, 'b'), c = ZuMoodVariant(normal, 'c'), d = ZuMoodVariant(normal, 'd');
        if (Loadable(b)) happy = b;
        if (Loadable(c)) angry = c;
        if (Loadable(d)) sad = d;
    } else {
        folder = gallery.GetSelectedFolder();
    }
    // The choice is kept in the panel only, so Cancel can still drop it; Apply writes it to the
    // settings.
    m_normal = normal;
    m_happy = happy;
    m_angry = angry;
    m_sad = sad;
    m_folder = folder;
    m_shown = normal;
    m_changed = TRUE;
    Invalidate(TRUE);
}

void CMyAvatarPage::OnPaint() {
    CPaintDC dc(this);
    CDib picture(1);
    // With no path, or a file that doesn't load, the built-in picture is drawn.
    if (m_shown.empty() || !picture.LoadFile(m_shown.c_str()))
        picture.LoadResource(ZuMediaResourceModule(), kDefaultPicture);
    HWND frame = ::GetDlgItem(m_hWnd, IDC_MY_AVATAR_PICTURE);
    RECT at = {0, 0, 0, 0};
    if (frame) {
        ::GetWindowRect(frame, &at);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&at, 2);
    }
    // The frame control gives only the top left corner; the size is fixed. A control at (10, 12)
    // gives the rectangle 10, 12, 58, 76.
    RECT rect = {at.left, at.top, at.left + 48, at.top + 64};
    picture.DrawFramed(dc.m_hDC, rect, 1, 0, 1, 0);
}

// Does nothing unless a picture was chosen. Signed off, the paths are stored without loading the
// file.
void CMyAvatarPage::Apply() {
    if (!m_changed) return;
    CPeopleHost* app = ZuPeopleHost();
    CClientSettings& settings = app->GetSettings();
    if (CIdDialog::IsSignedOn()) {
        std::unique_ptr<CImageBlob> blob = LoadImageBlob(m_normal.c_str());
        if (!blob) {
            ZuShowMessage(IDS_BLANK, IDS_UNABLE_TO_CHANGE_THE_AVATAR, m_normal.c_str());
            // Leaves before the settings are touched, so the old pictures remain stored.
            return;
        }
        blob->Decode();
        // Ownership of the picture passes to the host, and blob is empty from here on.
        app->SetMyPicture(std::move(blob));
    }
    settings.ClearMoodPictures();
    settings.m_normal = m_normal;
    settings.m_happy = m_happy;
    settings.m_angry = m_angry;
    settings.m_sad = m_sad;
    settings.m_personPict = m_folder;
    settings.SaveAll(1);
}

// ---------------------------------------------------------------------------
// Basic Info

BEGIN_MESSAGE_MAP(CBasicInfo, CPropertyPage)
    ON_EN_CHANGE(IDC_BASIC_INFO_NAME, OnNameChanged)
    ON_EN_CHANGE(IDC_BASIC_INFO_LOCATION, OnLocationChanged)
    ON_EN_CHANGE(IDC_BASIC_INFO_EMAIL, OnEmailChanged)
END_MESSAGE_MAP()

CBasicInfo::CBasicInfo(CIdDialog* sheet) : CPropertyPage(IDD_BASIC_INFO), m_sheet(sheet) {
    CPeopleHost* app = ZuPeopleHost();
    CClientSettings& settings = app->GetSettings();
    m_location = settings.m_address;
    m_email = settings.m_email;
    ZuObject* myself = app->GetMyselfObject();
    const ZuPersonAttributeSet* body = myself ? dynamic_cast<const ZuPersonAttributeSet*>(myself->GetBody()) : nullptr;
    // The condition is realNameMode and body together: without a person object the name comes from
    // the settings even in real-name mode.
    m_fullName = app->GetCommunityConfig().realNameMode && body ? body->GetFullName() : settings.m_name;
    m_nickname = CIdDialog::IsSignedOn() ? myself->GetBodyName() : settings.m_nickName;
}

BOOL CBasicInfo::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ::SetDlgItemTextA(m_hWnd, IDC_BASIC_INFO_NICKNAME, m_nickname.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_BASIC_INFO_NAME, m_fullName.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_BASIC_INFO_LOCATION, m_location.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_BASIC_INFO_EMAIL, m_email.c_str());
    // The nickname is fixed once signed on; a real name comes from the
    // community.
    if (CIdDialog::IsSignedOn()) ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BASIC_INFO_NICKNAME), FALSE);
    if (ZuPeopleHost()->GetCommunityConfig().realNameMode)
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BASIC_INFO_NAME), FALSE);
    return TRUE;
}

BOOL CBasicInfo::OnSetActive() {
    // Here right and bottom hold the width and height, not edges. They are zero until the sheet
    // has worked out its layout, and then the page is put back in its place at each activation.
    if (m_rect.right > 0 || m_rect.bottom > 0)
        ::SetWindowPos(m_hWnd, nullptr, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    return CPropertyPage::OnSetActive();
}

void CBasicInfo::OnTextChanged(int id) {
    HWND edit = ::GetDlgItem(m_hWnd, id);
    std::string text = ControlText(m_hWnd, id);
    // A pasted text of 35 characters is cut to 30 and the caret put at the end. Setting the text
    // may raise the change notice again, but 30 characters are no longer cut, so it ends there.
    if ((int)text.size() > kLongestIdentityText) {
        text.resize(kLongestIdentityText);
        ::SetWindowTextA(edit, text.c_str());
        ::SendMessageA(edit, EM_SETSEL, kLongestIdentityText, kLongestIdentityText);
        ::SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    }
    ReadControls();
}

void CBasicInfo::ReadControls() {
    // Without a window the members keep the values from the constructor.
    if (!m_hWnd) return;
    m_nickname = ControlText(m_hWnd, IDC_BASIC_INFO_NICKNAME);
    m_fullName = ControlText(m_hWnd, IDC_BASIC_INFO_NAME);
    m_location = ControlText(m_hWnd, IDC_BASIC_INFO_LOCATION);
    m_email = ControlText(m_hWnd, IDC_BASIC_INFO_EMAIL);
}

// Does the work for the whole sheet. The About Me page's OnApply just returns TRUE, so nothing is
// stored twice.
BOOL CBasicInfo::OnApply() {
    m_sheet->ApplyAll();
    return TRUE;
}

void CBasicInfo::SendChanges() {
    CPeopleHost* app = ZuPeopleHost();
    CClientSettings& settings = app->GetSettings();
    ReadControls();
    // The settings still hold the old texts here, so this must run before Store. The nickname
    // isn't compared, as its field is disabled while signed on.
    const bool name = settings.m_name != m_fullName, location = settings.m_address != m_location,
               email = settings.m_email != m_email;
    if (!name && !location && !email) return;
    // Null stands for a text that didn't change; an emptied field is passed as an empty string.
    app->SetMyTexts(name ? m_fullName.c_str() : nullptr, location ? m_location.c_str() : nullptr,
                    email ? m_email.c_str() : nullptr);
    if (settings.m_tourNameIsDefault) settings.m_tourName = settings.GetDefaultTourName();
    app->NotifyMyIdentityChanged();
}

// Runs whether signed on or not, and writes the nickname too, which SendChanges leaves out.
void CBasicInfo::Store() {
    ReadControls();
    CClientSettings& settings = ZuPeopleHost()->GetSettings();
    settings.m_nickName = m_nickname;
    settings.m_name = m_fullName;
    settings.m_address = m_location;
    settings.m_email = m_email;
    settings.SaveAll(1);
}

// ---------------------------------------------------------------------------
// About Me

CAboutMe::CAboutMe(CIdDialog* sheet) : CPropertyPage(IDD_ABOUT_ME), m_sheet(sheet) {
    CClientSettings& settings = ZuPeopleHost()->GetSettings();
    m_gender = settings.m_gender;
    m_hobbies = settings.m_hobbies;
    m_occupation = settings.m_occupation;
    m_quote = settings.m_personalQuote;
}

BOOL CAboutMe::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Each row ties a control to its length limit and its text, so a new field needs one row here
    // as well as its lines in the constructor and Store.
    const struct {
        int id;
        int limit;
        const std::string* text;
    } fields[] = {{IDC_ABOUT_ME_GENDER, 20, &m_gender},
                  {IDC_ABOUT_ME_HOBBIES, 100, &m_hobbies},
                  {IDC_ABOUT_ME_OCCUPATION, 60, &m_occupation},
                  {IDC_ABOUT_ME_QUOTE, 200, &m_quote}};
    // EM_LIMITTEXT restrains only what the user enters, not text set by the program, so the stored
    // text is cut to the same limit: a quote of 250 characters shows its first 200.
    for (const auto& field : fields) {
        ::SendDlgItemMessageA(m_hWnd, field.id, EM_LIMITTEXT, field.limit, 0);
        ::SetDlgItemTextA(m_hWnd, field.id, field.text->substr(0, field.limit).c_str());
    }
    return TRUE;
}

BOOL CAboutMe::OnSetActive() {
    // As on the other page, right and bottom are the width and height.
    if (m_rect.right > 0 || m_rect.bottom > 0)
        ::SetWindowPos(m_hWnd, nullptr, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    return CPropertyPage::OnSetActive();
}

void CAboutMe::Store() {
    // A page without a window writes back what the constructor read, instead of blanks.
    if (m_hWnd) {
        m_gender = ControlText(m_hWnd, IDC_ABOUT_ME_GENDER);
        m_hobbies = ControlText(m_hWnd, IDC_ABOUT_ME_HOBBIES);
        m_occupation = ControlText(m_hWnd, IDC_ABOUT_ME_OCCUPATION);
        m_quote = ControlText(m_hWnd, IDC_ABOUT_ME_QUOTE);
    }
    CClientSettings& settings = ZuPeopleHost()->GetSettings();
    settings.m_gender = m_gender;
    settings.m_hobbies = m_hobbies;
    settings.m_occupation = m_occupation;
    settings.m_personalQuote = m_quote;
    settings.SaveAll(1);
}

// ---------------------------------------------------------------------------
// The sheet

CIdDialog::CIdDialog(CWnd* parent) : CPropertySheet("", parent), m_panel(this), m_basicInfo(this), m_aboutMe(this) {
    // The order gives the page numbers used in OnInitDialog: Basic Info is 0, About Me is 1. Pages
    // and panel are members, so they live as long as the sheet.
    AddPage(&m_basicInfo);
    AddPage(&m_aboutMe);
}

BOOL CIdDialog::IsSignedOn() {
    CPeopleHost* app = ZuPeopleHost();
    // Without a host the user counts as signed off.
    return app && app->IsMyselfConnected();
}

BOOL CIdDialog::OnInitDialog() {
    BOOL result = CPropertySheet::OnInitDialog();
    ::SetWindowTextA(m_hWnd, Text(IDS_MY_IDENTITY));
    // Both page windows exist from the start: OK reads them both.
    SetActivePage(1);
    // Ends on Basic Info, the page the user sees first.
    SetActivePage(0);
    // Apply takes the part of OK, and the real OK button is hidden below.
    HWND apply = ::GetDlgItem(m_hWnd, kApplyButton);
    ::SetWindowTextA(apply, Text(IDS_OK));

    m_panel.CreatePanel();
    if (m_panel.m_hWnd) {
        // The panel's own border goes, so that it looks like part of the sheet.
        m_panel.ModifyStyle(WS_BORDER | DS_MODALFRAME, 0);
        ::SendMessageA(m_panel.m_hWnd, WM_SETFONT, ::SendMessageA(m_hWnd, WM_GETFONT, 0, 0), TRUE);
        m_panel.ShowWindow(SW_SHOW);
    }

    // The panel left of the tabs, the tabs beside it, the buttons below.
    HWND tab = (HWND)::SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0);
    RECT tabRect = {0, 0, 0, 0}, panelRect = {0, 0, 0, 0};
    ::GetWindowRect(tab, &tabRect);
    ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&tabRect, 2);
    // The tab control's original left offset serves as the margin throughout the layout.
    const int m = tabRect.left;
    if (m_panel.m_hWnd) ::GetWindowRect(m_panel.m_hWnd, &panelRect);
    // If the panel couldn't be created, both stay 0.
    const int panelWidth = panelRect.right - panelRect.left, panelHeight = panelRect.bottom - panelRect.top;
    const int tabWidth = tabRect.right - tabRect.left;
    if (m_panel.m_hWnd) ::SetWindowPos(m_panel.m_hWnd, nullptr, m, m, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // With a margin of 7 and a panel 120 wide, the tabs start at 134.
    const int tabLeft = m + panelWidth + m;
    ::SetWindowPos(tab, nullptr, tabLeft, m, tabWidth, panelHeight, SWP_NOZORDER);
    RECT rowRect = {0, 0, 0, 0};
    TabCtrl_GetItemRect(tab, 0, &rowRect);
    const int rowHeight = rowRect.bottom + 2;
    // Position, then width and height, as SetPageRect expects. With tabLeft 134, margin 7, tabs
    // 250 wide, a panel 230 high and a tab row of 22, this is 136, 29, 244, 204.
    RECT page = {tabLeft + 2, m + rowHeight, tabWidth - 6, panelHeight - rowHeight - 4};
    m_basicInfo.SetPageRect(page);
    m_aboutMe.SetPageRect(page);
    // The stored rectangle takes effect only at the next activation, so windows that already exist
    // are moved at once.
    for (CPropertyPage* each : {(CPropertyPage*)&m_basicInfo, (CPropertyPage*)&m_aboutMe})
        if (each->m_hWnd)
            ::SetWindowPos(each->m_hWnd, nullptr, page.left, page.top, page.right, page.bottom,
                           SWP_NOZORDER | SWP_NOACTIVATE);

    RECT cancel = {0, 0, 0, 0};
    HWND cancelButton = ::GetDlgItem(m_hWnd, IDCANCEL);
    ::GetWindowRect(cancelButton, &cancel);
    const int buttonWidth = cancel.right - cancel.left, buttonHeight = cancel.bottom - cancel.top;
    // Three margins: left of the panel, between panel and tabs, and right of the tabs. The numbers
    // above give 21 + 120 + 250 = 391.
    const int clientWidth = 3 * m + panelWidth + tabWidth;
    const int clientHeight = 3 * m + panelHeight + buttonHeight;
    ZuSizeAndCentreForClient(m_hWnd, clientWidth, clientHeight);
    // Buttons keep half a margin from the edges. For a height of 274 and buttons of 75 by 23, the
    // top is 274 - 3 - 23 = 248, Cancel starts at 391 - 3 - 75 = 313 and the other button at 231.
    const int buttonTop = clientHeight - m / 2 - buttonHeight;
    const int cancelLeft = clientWidth - m / 2 - buttonWidth;
    ::SetWindowPos(cancelButton, nullptr, cancelLeft, buttonTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::SetWindowPos(apply, nullptr, cancelLeft - m - buttonWidth, buttonTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDOK), SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, kHelpButton), SW_HIDE);
    // Apply is enabled only for a modified page, so without this the button shown as OK would stay
    // grey until an edit.
    m_basicInfo.SetModified(TRUE);
    ::SetFocus(::GetDlgItem(m_basicInfo.m_hWnd, IDC_BASIC_INFO_NICKNAME));
    return result;
}

void CIdDialog::ApplyAll() {
    // Has to precede Store, which would make the settings equal to the fields and hide every
    // change.
    if (IsSignedOn()) m_basicInfo.SendChanges();
    m_basicInfo.Store();
    m_aboutMe.Store();
    // The texts are already stored by now, so a picture that can't be loaded costs only the
    // picture, and the sheet still closes.
    m_panel.Apply();
    EndDialog(IDOK);
}
