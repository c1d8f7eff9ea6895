/*
 * Runs the card window and the profile dialog it opens. A card is built from a server record or
 * from avatar data; both constructors end in Init, and OpenCard then registers it in the person
 * table and creates the window. More Info sends a whisper, whose answer enters through
 * PostProfileTexts, waits in a queue and is shown once the posted ProfileMessage reaches
 * OnProfile. The rest of the program is reached through one host pointer, checked for null before
 * use. Cards must be made with new: the end of the window leads to AfxDeleteLater, and the
 * destructor takes a registered card out of the table.
 */
#include "IdentityCardDlg.h"

#include <winsock2.h>

#include <cstring>
#include <memory>

#include "AfxDcTextFit.h"
#include "Dib.h"
#include "IdentityCardRules.h"
#include "TypedData.h"
#include "UiTrace.h"
#include "ZuObject.h"
#include "ZuObjectRecord.h"
#include "ZuResourceIds.h"

// The profile texts of an answer, carried to the card's window.
struct ProfileTexts {
    // In the order gender, hobbies, occupation, quote: OnProfile hands the slots to the
    // CMoreInfoDlg constructor by index.
    std::string texts[4];
};

namespace {

// Borrowed, not deleted here. With no host a card still opens, but it is not registered and its
// buttons reach nobody.
CIdentityCardHost* g_cardHost = nullptr;

const UINT kLoadingBitmap = 486;
const UINT kDefaultBitmap = 481;
// An auditorium place: there members on the stage take no instant messages.
const std::uint32_t kAuditoriumPlace = 2049;
const char kIpCaption[] = "Zu Chat    ";

// Returns by value, so an (LPCSTR) taken from the result is valid only until the end of the full
// expression; the callers use it inside one concatenation.
CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// The caller owns the result. Null means the bitmap could not be loaded, and DrawPicture then
// draws nothing.
CDib* ResourcePicture(UINT id) {
    CDib* dib = new CDib(1);
    if (!dib->LoadResource(ZuMediaResourceModule(), id)) {
        delete dib;
        return nullptr;
    }
    return dib;
}

}  // namespace

void ZuSetIdentityCardHost(CIdentityCardHost* host) { g_cardHost = host; }

CIdentityCardHost* ZuIdentityCardHost() { return g_cardHost; }

void ZuCreateCardFont(CFont* font, int weight) {
    HDC screen = ::GetDC(nullptr);
    // Negative asks CreateFont for the character height without internal leading. At 96 dpi, 8 *
    // 96 / 72 is 10.67, rounded by MulDiv to 11, so the height is -11.
    const int height = -::MulDiv(8, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    font->CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
}

std::string ZuFitHeading(HWND control, const std::string& text) {
    RECT client;
    ::GetClientRect(control, &client);
    HDC dc = ::GetDC(control);
    // The width is measured in the system font, whatever font the control has; neither dialog
    // sends its heading a WM_SETFONT. A change of heading font must be matched here.
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
    CAfxDcTextMeasure measure(dc);
    // The last character goes first, then as many as leave room for "..".
    std::string shown = AfxShortenWithDots(text, client.right - client.left, measure, 1);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return shown;
}

// ---------------------------------------------------------------------------
// More Info

BEGIN_MESSAGE_MAP(CMoreInfoDlg, CDialog)
    ON_WM_CLOSE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CMoreInfoDlg::CMoreInfoDlg(CIdentityCardDlg* card, const std::string& name, std::uint32_t member,
                           const std::string& gender, const std::string& hobbies, const std::string& occupation,
                           const std::string& quote)
    : CDialog(IDD_MORE_INFO, card), m_card(card), m_name(name), m_member(member) {
    // The slot order must match the arrays values and limits in OnInitDialog.
    m_texts[0] = gender;
    m_texts[1] = hobbies;
    m_texts[2] = occupation;
    m_texts[3] = quote;
}

BOOL CMoreInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ::SetWindowTextA(m_hWnd, (m_name + (LPCSTR)Text(IDS_S) + (LPCSTR)Text(IDS_MORE_INFO)).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_MORE_INFO_HEADING,
                      ZuFitHeading(::GetDlgItem(m_hWnd, IDC_MORE_INFO_HEADING), m_name).c_str());
    // The fonts belong to the card, which creates them in its own OnInitDialog, so this dialog
    // must not outlive the card's fonts.
    for (int id : {IDC_MORE_INFO_GENDER_LABEL, IDC_MORE_INFO_HOBBIES_LABEL, IDC_MORE_INFO_OCCUPATION_LABEL,
                   IDC_MORE_INFO_QUOTE_LABEL})
        ::SendDlgItemMessageA(m_hWnd, id, WM_SETFONT, (WPARAM)(HFONT)*m_card->GetBoldFont(), TRUE);
    const int values[4] = {IDC_MORE_INFO_GENDER, IDC_MORE_INFO_HOBBIES, IDC_MORE_INFO_OCCUPATION,
                           IDC_MORE_INFO_QUOTE};
    // Longest text shown per field, in bytes: hobbies of 130 bytes are cut to the first 100, while
    // a shorter text stays whole.
    const std::size_t limits[4] = {20, 100, 60, 200};
    for (int i = 0; i < 4; ++i) {
        ::SendDlgItemMessageA(m_hWnd, values[i], WM_SETFONT, (WPARAM)(HFONT)*m_card->GetNormalFont(), TRUE);
        ::SetDlgItemTextA(m_hWnd, values[i], m_texts[i].substr(0, limits[i]).c_str());
    }
    return TRUE;
}

void CMoreInfoDlg::OnPaint() {
    CPaintDC dc(this);
    // The card supplies the picture, but the frame is looked up in this dialog, so it needs a
    // control with the id IDC_CARD_PICTURE too.
    m_card->DrawPicture(this, dc.m_hDC);
}

// Cancelling takes the same path as closing, so that the card clears its pointer and enables its
// More Info button again.
void CMoreInfoDlg::OnCancel() { OnClose(); }

// The card owns the dialog: it destroys and deletes it.
void CMoreInfoDlg::OnClose() { m_card->OnMoreInfoClosed(); }

// ---------------------------------------------------------------------------
// The card

BEGIN_MESSAGE_MAP(CIdentityCardDlg, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_CARD_SEND_IM, OnSendIm)
    ON_BN_CLICKED(IDC_CARD_IGNORE, OnIgnore)
    ON_BN_CLICKED(IDC_CARD_IP_ADDRESS, OnIpAddress)
    ON_BN_CLICKED(IDC_CARD_MORE_INFO, OnMoreInfo)
    ON_MESSAGE(ProfileMessage, OnProfile)
END_MESSAGE_MAP()

CIdentityCardDlg::CIdentityCardDlg(const ZuObjectRecord& record, int ignored, CDib* picture,
                                   const RECT& placement)
    : CDialog(IDD_IDENTITY_CARD, nullptr),
      m_member(record.GetId()),
      m_address(record.GetAddress()),
      m_ignored(ignored),
      m_nickname(record.GetName()),
      m_fullName(record.GetFullName()),
      m_location(record.GetLocation()),
      m_email(record.GetEmail()) {
    // On an auditorium's stage a member takes no instant messages, unless
    // it stands there with its group.
    if (const ZuLocationRecord* located = dynamic_cast<const ZuLocationRecord*>(&record))
        if (ZuObject::TypeMask800(located->GetPlaceType()) == kAuditoriumPlace && !located->GetGroupFlag())
            m_sendImAllowed = FALSE;
    // The last argument matters only without a picture: a record of type 0 then shows the default
    // bitmap, another type the loading one. The member's data is requested in both cases.
    Init(picture, placement, picture == nullptr, record.GetType() != 0);
}

CIdentityCardDlg::CIdentityCardDlg(const std::string& nickname, const std::string& fullName,
                                   const std::string& location, const std::string& email, std::uint32_t address,
                                   int ignored, CDib* picture, const RECT& placement, std::uint32_t member, int noIm)
    : CDialog(IDD_IDENTITY_CARD, nullptr),
      m_member(member),
      m_address(address),
      m_ignored(ignored),
      m_nickname(nickname),
      m_fullName(fullName),
      m_location(location),
      m_email(email),
      m_sendImAllowed(noIm == 0) {
    // An ignored member's picture is not shown from the avatar window.
    if (ignored) {
        // The card owns the picture from the moment it is passed in, so it is freed here. The null
        // left behind makes Init show the loading bitmap and request the member's data.
        delete picture;
        picture = nullptr;
    }
    Init(picture, placement, picture == nullptr, true);
}

// Needs m_member and m_nickname already set, because the table key m_ref is made from them.
void CIdentityCardDlg::Init(CDib* picture, const RECT& placement, bool askForData, bool placeholderLoading) {
    if (CIdentityCardHost* host = ZuIdentityCardHost()) {
        // CDialog was constructed without a parent; OpenCard passes this one to Create.
        m_pParentWnd = host->GetCardParent();
        m_ref = host->MemberRef(m_member, m_nickname);
    }
    m_picture = picture;
    if (!m_picture) m_picture = ResourcePicture(placeholderLoading ? kLoadingBitmap : kDefaultBitmap);
    if (askForData)
        if (CIdentityCardHost* host = ZuIdentityCardHost()) host->RequestMemberData(m_member);
    m_placement = placement;
    // An empty placement is replaced by one with its corner at 1,1 and the picture's size as right
    // and bottom: a 48 by 64 picture gives 1, 1, 48, 64. This has to follow the choice of picture.
    if (::IsRectEmpty(&m_placement))
        ::SetRect(&m_placement, 1, 1, m_picture ? m_picture->GetWidth() : 1, m_picture ? m_picture->GetHeight() : 1);
}

CIdentityCardDlg::~CIdentityCardDlg() {
    AfxDeleteLater(m_moreInfo);
    delete m_picture;
    // A card closed by the table, or never registered, has nothing to withdraw.
    if (m_registered)
        if (CIdentityCardHost* host = ZuIdentityCardHost())
            if (CPersonTable* table = host->GetPersonTable()) table->ForgetIdentityCard(m_ref, this);
}

CIdentityCardDlg* CIdentityCardDlg::Find(const ZuMemberRef& member) {
    CIdentityCardHost* host = ZuIdentityCardHost();
    CPersonTable* table = host ? host->GetPersonTable() : nullptr;
    // Null covers a missing host, a missing table, no card for the member, and an entry that is
    // not a CIdentityCardDlg.
    return table ? dynamic_cast<CIdentityCardDlg*>(table->GetIdentityCard(member)) : nullptr;
}

// Takes over the card: after FALSE the caller must not use the pointer again.
BOOL CIdentityCardDlg::OpenCard(CIdentityCardDlg* card) {
    CIdentityCardHost* host = ZuIdentityCardHost();
    CPersonTable* table = host ? host->GetPersonTable() : nullptr;
    if (table) {
        // Registration comes before Create, so Find can see the card while its window is being
        // made. If creation fails, the destructor undoes it through m_registered.
        table->SetIdentityCard(card->m_ref, card);
        card->m_registered = TRUE;
    }
    if (!card->Create(IDD_IDENTITY_CARD, card->m_pParentWnd)) {
        // A card that still has a window is left to PostNcDestroy, which deletes it when that
        // window goes.
        if (!card->m_hWnd) AfxDeleteLater(card);
        return FALSE;
    }
    card->ShowWindow(SW_SHOW);
    return TRUE;
}

// An empty full name falls back to the nickname even in real name mode. The window title uses this
// name; the card's heading keeps the nickname.
std::string CIdentityCardDlg::GetDisplayName() const {
    CIdentityCardHost* host = ZuIdentityCardHost();
    if (host && host->IsRealNameMode() && !m_fullName.empty()) return m_fullName;
    return m_nickname;
}

BOOL CIdentityCardDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CIdentityCardHost* host = ZuIdentityCardHost();
    ::SetWindowTextA(m_hWnd, (GetDisplayName() + (LPCSTR)Text(IDS_S) + (LPCSTR)Text(IDS_IDENTITY)).c_str());

    RECT own;
    ::GetWindowRect(m_hWnd, &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    const int desktopWidth = ::GetSystemMetrics(SM_CXSCREEN), desktopHeight = ::GetSystemMetrics(SM_CYSCREEN);
    bool centred = false;
    // PlaceCard either returns a position derived from the placement rectangle or sets centred, in
    // which case the point is ignored. A 300 by 200 card on a 1024 by 768 screen is then centred
    // at 362, 284.
    const IdentityCardRules::Point at = IdentityCardRules::PlaceCard(
        m_placement.left, m_placement.top, m_placement.right, m_placement.bottom, width, height, desktopWidth,
        desktopHeight, host && host->IsPlaceViewMinimised(), &centred);
    if (centred)
        ::SetWindowPos(m_hWnd, nullptr, (desktopWidth - width) / 2, (desktopHeight - height) / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER);
    else
        ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    // WM_SETFONT does not hand the font over to a control, so both fonts are members that live as
    // long as the card, and they must exist before the loops below.
    ZuCreateCardFont(&m_normalFont, FW_NORMAL);
    ZuCreateCardFont(&m_boldFont, FW_BOLD);
    for (int id : {IDC_CARD_NICKNAME_LABEL, IDC_CARD_NAME_LABEL, IDC_CARD_LOCATION_LABEL, IDC_CARD_EMAIL_LABEL})
        ::SendDlgItemMessageA(m_hWnd, id, WM_SETFONT, (WPARAM)(HFONT)m_boldFont, TRUE);
    ::SetDlgItemTextA(m_hWnd, IDC_CARD_HEADING,
                      ZuFitHeading(::GetDlgItem(m_hWnd, IDC_CARD_HEADING), m_nickname).c_str());
    const int values[4] = {IDC_CARD_NICKNAME, IDC_CARD_NAME, IDC_CARD_LOCATION, IDC_CARD_EMAIL};
    const std::string* texts[4] = {&m_nickname, &m_fullName, &m_location, &m_email};
    for (int i = 0; i < 4; ++i) {
        ::SendDlgItemMessageA(m_hWnd, values[i], WM_SETFONT, (WPARAM)(HFONT)m_normalFont, TRUE);
        ::SetDlgItemTextA(m_hWnd, values[i], texts[i]->c_str());
    }
    ::CheckDlgButton(m_hWnd, IDC_CARD_IGNORE, m_ignored ? BST_CHECKED : BST_UNCHECKED);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_CARD_IP_ADDRESS), host && host->IsLocalStaff() ? SW_SHOW : SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_CARD_SEND_IM), m_sendImAllowed ? SW_SHOW : SW_HIDE);
    return TRUE;
}

void CIdentityCardDlg::DrawPicture(CWnd* dialog, HDC dc) {
    if (!m_picture) return;
    HWND frame = ::GetDlgItem(dialog->m_hWnd, IDC_CARD_PICTURE);
    if (!frame) return;
    RECT at;
    ::GetWindowRect(frame, &at);
    ::MapWindowPoints(nullptr, dialog->m_hWnd, (POINT*)&at, 2);
    // Only the frame's top left corner is used, converted from screen to client coordinates; the
    // size is fixed, whatever the control measures.
    RECT rect = {at.left, at.top, at.left + PictureWidth, at.top + PictureHeight};
    m_picture->DrawFramed(dc, rect, 1, 0, 1, 0);
}

void CIdentityCardDlg::OnPaint() {
    CPaintDC dc(this);
    DrawPicture(this, dc.m_hDC);
}

// Ownership passes to the card. The new picture must be a different object from the one held,
// which is deleted first.
void CIdentityCardDlg::SetPicture(CDib* picture) {
    if (!picture) return;
    delete m_picture;
    m_picture = picture;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    // The More Info dialog draws this same picture, so it has to repaint as well.
    if (m_moreInfo && m_moreInfo->m_hWnd) ::InvalidateRect(m_moreInfo->m_hWnd, nullptr, TRUE);
}

void CIdentityCardDlg::SetIgnored(int state) {
    m_ignored = state;
    // CheckDlgButton sends no BN_CLICKED, so OnIgnore does not run and the change is not reported
    // back to the table.
    if (m_hWnd) ::CheckDlgButton(m_hWnd, IDC_CARD_IGNORE, state ? BST_CHECKED : BST_UNCHECKED);
}

void CIdentityCardDlg::OnSendIm() {
    if (CIdentityCardHost* host = ZuIdentityCardHost())
        if (CPersonTable* table = host->GetPersonTable()) table->OpenIm(m_ref, GetDisplayName());
}

void CIdentityCardDlg::OnIgnore() {
    // m_ignored may have been set to another nonzero value; a click narrows it to 1 or 0, which is
    // what SetFlags receives.
    m_ignored = ::IsDlgButtonChecked(m_hWnd, IDC_CARD_IGNORE) == BST_CHECKED ? 1 : 0;
    if (CIdentityCardHost* host = ZuIdentityCardHost())
        if (CPersonTable* table = host->GetPersonTable()) table->SetFlags(m_ref, (unsigned)m_ignored);
}

void CIdentityCardDlg::OnIpAddress() {
    in_addr address;
    // The address is in network byte order: 0x0100007F reads as 127.0.0.1.
    address.s_addr = m_address;
    const char* dotted = ::inet_ntoa(address);
    // inet_ntoa returns a buffer that its next call on this thread overwrites, so the text is
    // copied at once.
    const std::string text = dotted ? dotted : "";
    // The question is built to its length: a long nickname cannot overrun it.
    const std::string question = IdentityCardRules::IpAddressQuestion(m_nickname, text);
    // The message box runs its own message loop, so the card can be closed while the question is
    // up; hence the check before its window is used again.
    if (AfxShowMessageBox(m_hWnd, question.c_str(), kIpCaption, MB_YESNO) != IDYES || IsClosing()) return;
    if (!::OpenClipboard(m_hWnd)) return;
    ::EmptyClipboard();
    // The clipboard wants movable memory, and CF_TEXT a terminating zero, which is the extra byte.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    if (block) {
        if (void* bytes = ::GlobalLock(block)) {
            std::memcpy(bytes, text.c_str(), text.size() + 1);
            ::GlobalUnlock(block);
            // On success the system owns the block and it must not be freed here; only a refused
            // block is still ours.
            if (!::SetClipboardData(CF_TEXT, block)) ::GlobalFree(block);
        } else {
            ::GlobalFree(block);
        }
    }
    ::CloseClipboard();
}

// The button stays disabled while the request is open and while the dialog shows. OnMoreInfoClosed
// enables it again, as does a failed creation in OnProfile.
void CIdentityCardDlg::OnMoreInfo() {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CARD_MORE_INFO), FALSE);
    CTypedData request(CTypedData::KindProfileRequest, 0, 0, nullptr);
    if (CIdentityCardHost* host = ZuIdentityCardHost()) host->Whisper(m_ref, request);
}

// The texts are extracted into strings of their own before anything is queued, so the profile need
// not outlive this call.
void CIdentityCardDlg::PostProfileTexts(const TmyOctets& profile) {
    CTypedData typed;
    typed.Borrow(profile.Length(), profile.Data());
    std::unique_ptr<ProfileTexts> record(new ProfileTexts);
    typed.GetProfile(&record->texts[0], &record->texts[1], &record->texts[2], &record->texts[3]);
    // Without a window the answer is dropped. When Add returns false no message is posted.
    if (!m_hWnd || !m_pendingProfiles.Add(std::move(record))) return;
    m_pendingProfiles.Posted(::PostMessageA(m_hWnd, ProfileMessage, 0, 0) != FALSE);
}

LRESULT CIdentityCardDlg::OnProfile(WPARAM, LPARAM) {
    // The message carries nothing: the answer is the card's own, kept.
    m_pendingProfiles.Delivered();
    if (std::size_t dropped = m_pendingProfiles.TakeDropped())
        ZuUiTrace("card ProfilesDropped %u", unsigned(dropped));
    std::unique_ptr<ProfileTexts> record;
    // An empty queue is accepted: the message then changes nothing.
    if (!m_pendingProfiles.Take(&record)) return 0;
    // A second answer replaces the texts shown.
    if (m_moreInfo) OnMoreInfoClosed();
    // Assigned before Create, so a failure must reset the pointer below. The button is disabled
    // again afterwards because OnMoreInfoClosed may just have enabled it.
    m_moreInfo = new CMoreInfoDlg(this, GetDisplayName(), m_member, record->texts[0], record->texts[1],
                                  record->texts[2], record->texts[3]);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CARD_MORE_INFO), FALSE);
    if (!m_moreInfo->Create(IDD_MORE_INFO, this)) {
        AfxDeleteLater(m_moreInfo);
        m_moreInfo = nullptr;
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CARD_MORE_INFO), TRUE);
        return 0;
    }
    m_moreInfo->ShowWindow(SW_SHOW);
    return 0;
}

void CIdentityCardDlg::OnMoreInfoClosed() {
    // The member is cleared before the window is destroyed, so nothing reached during
    // DestroyWindow finds a dying dialog. AfxDeleteLater is used because the call can come from
    // the dialog's own OnClose, which is still running.
    CMoreInfoDlg* dialog = m_moreInfo;
    m_moreInfo = nullptr;
    if (dialog) {
        dialog->DestroyWindow();
        AfxDeleteLater(dialog);
    }
    if (m_hWnd) ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CARD_MORE_INFO), TRUE);
}

// The card is modeless, so it is destroyed rather than ended; PostNcDestroy then deletes the
// object.
void CIdentityCardDlg::OnCancel() { DestroyWindow(); }

void CIdentityCardDlg::PostNcDestroy() {
    // The dialog's window, owned by the card's, is already gone with it; only the object is left.
    // Clearing the pointer keeps the destructor from handing it over a second time.
    if (m_moreInfo) {
        AfxDeleteLater(m_moreInfo);
        m_moreInfo = nullptr;
    }
    AfxDeleteLater(this);
}

void CIdentityCardDlg::CloseFromTable() {
    // The table has let go already.
    m_registered = FALSE;
    // With a window, PostNcDestroy does the deleting; without one it would never be called, so the
    // card is deleted directly.
    if (m_hWnd)
        DestroyWindow();
    else
        AfxDeleteLater(this);
}

void CIdentityCardDlg::BringToTop() {
    if (!m_hWnd) return;
    // Raising a minimised card would leave it an icon, so it is restored first.
    if (::IsIconic(m_hWnd)) ::ShowWindow(m_hWnd, SW_RESTORE);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetForegroundWindow(m_hWnd);
}
