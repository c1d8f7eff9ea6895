/*
 * Implements a set of small dialogs that mostly work the same way: the constructor takes the
 * starting values, OnInitDialog fills the controls, and OnOK copies the answer into a member or
 * through a pointer the caller supplied. Callers therefore read the getters after the dialog has
 * ended with IDOK, and pointers passed in must stay valid until then. Simple edits go through
 * DoDataExchange, while the duration and warning dialogs read their controls by hand. The leaving
 * notice also paints its own background, pictures and text.
 */
#include "SmallDialogs.h"

#include "AfxDdx.h"
#include "AppPalette.h"
#include "Dib.h"
#include "ModerationValue.h"
#include "ResourceColour.h"
#include "ZuResourceIds.h"

namespace {

CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// The program's own text, for a message the resource library lacks.
CString ProgramText(UINT id, LPCSTR fallback) {
    // Texts longer than 255 characters are cut to fit the buffer. A return of 0 means the string
    // is absent, and the fallback is used.
    char buffer[256] = {};
    if (::LoadStringA(::GetModuleHandleA(nullptr), id, buffer, sizeof buffer) > 0) return buffer;
    return fallback;
}

const UINT kPositiveIntegerId = 61719;
const char kBuildNumber[] = "163";
const char kBuildDate[] = "Dec 14 2001";

}  // namespace

// -- About -------------------------------------------------------------------------------------------

CClientAboutDlg::CClientAboutDlg(CWnd* parent) : CDialog(IDD_ABOUT, parent) {
    typedef char*(__cdecl * VersionFn)(char*, int*, int*);
    // Looked up by name at run time, so a resource library without this export still works: the
    // edition stays empty and only the base version text is shown.
    VersionFn version = (VersionFn)(void*)::GetProcAddress(AfxGetResourceHandle(), "GetDllVersion");
    char edition[64] = {};
    int major = 0, minor = 0;
    if (version) version(edition, &major, &minor);
    m_version = Text(IDS_JOVIANT_MIREVALE_CHAT_VERSION_3) + " " + edition;
    m_created = Text(IDS_CREATED_ON) + " " + kBuildDate;
    m_build = CString("Build ") + kBuildNumber + " " + Text(IDS_32_BIT) + ")";
}

// The constructor has already composed the three strings; the base OnInitDialog brings them to the
// controls through this method.
void CClientAboutDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, IDC_ABOUT_VERSION, m_version);
    DDX_Text(dx, IDC_ABOUT_CREATED, m_created);
    DDX_Text(dx, IDC_ABOUT_BUILD, m_build);
}

// -- host warning ------------------------------------------------------------------------------------

CHostWarningDlg::CHostWarningDlg(const std::string& text, BOOL showReceived, std::uint32_t memberId, CWnd* parent)
    : CDialog(IDD_HOST_WARNING, parent), m_text(text), m_showReceived(showReceived), m_memberId(memberId) {}

BOOL CHostWarningDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(Text(IDS_WARNING_FROM_THE_HOST));
    CenterWindow();
    // The template has a control for each mode. One is hidden and the other filled, and OnOK tests
    // the same flag to decide whether there is text to read back.
    if (m_showReceived) {
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_WARNING_TEXT), SW_HIDE);
        SetDlgItemText(IDC_WARNING_RECEIVED, m_text.c_str());
    } else {
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_WARNING_RECEIVED), SW_HIDE);
        SetDlgItemText(IDC_WARNING_TEXT, m_text.c_str());
    }
    return TRUE;
}

// A received warning leaves m_text as it was. When composing, the edit is copied before EndDialog
// so that GetText() works once the window is gone.
void CHostWarningDlg::OnOK() {
    if (!m_showReceived) {
        CString text;
        GetDlgItemText(IDC_WARNING_TEXT, text);
        m_text = (LPCSTR)text;
    }
    EndDialog(IDOK);
}

// -- duration ----------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDurationDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_DURATION_CHOICES, OnChoiceChanged)
END_MESSAGE_MAP()

CDurationDlg::CDurationDlg(int kind, BOOL onlyForever, CWnd* parent)
    : CDialog(IDD_DURATION, parent), m_kind(kind), m_onlyForever(onlyForever) {}

BOOL CDurationDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    static const UINT captions[3] = {428, 429, 430};  // Eject, Gag, Avatar Duration
    // An unknown kind falls back to the first caption instead of reading past the array.
    SetWindowText(Text(captions[m_kind >= 0 && m_kind <= 2 ? m_kind : 0]));
    HWND list = ::GetDlgItem(m_hWnd, IDC_DURATION_CHOICES);
    if (m_onlyForever) {
        ::SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)(LPCSTR)Text(IDS_FOREVER));
    } else {
        ::SendMessageA(list, LB_ADDSTRING, 0, (LPARAM) "60");
        ::SendMessageA(list, LB_ADDSTRING, 0, (LPARAM) "120");
        ::SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)(LPCSTR)Text(IDS_OTHER));
        // Comes last so that it gets index 3. The handlers go by position: 0 is 60, 1 is 120, 2 is
        // the typed value and 3 is forever. Entries must stay in this order, and the list box must
        // not sort, since "120" would then come before "60".
        if (m_kind == KindEject) ::SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)(LPCSTR)Text(IDS_FOREVER));
    }
    ::SendMessageA(list, LB_SETCURSEL, 0, 0);
    m_selection = 0;
    m_duration = 60;
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_DURATION_MINUTES), SW_HIDE);
    // The focus is set by hand, so the method returns FALSE; TRUE would let Windows move it to the
    // first control in tab order.
    GotoDlgCtrl(GetDlgItem(IDC_DURATION_COMMENT));
    return FALSE;
}

// Keeps the minutes edit in step with the list. Choosing "other" empties and shows the edit but
// leaves m_duration at its previous value; OnOK supplies the real one.
void CDurationDlg::OnChoiceChanged() {
    m_selection = (int)SendDlgItemMessage(IDC_DURATION_CHOICES, LB_GETCURSEL);
    HWND minutes = ::GetDlgItem(m_hWnd, IDC_DURATION_MINUTES);
    if (m_selection == 2 && !m_onlyForever) {
        // "other": the user types the minutes.
        ::SetWindowTextA(minutes, "");
        ::ShowWindow(minutes, SW_SHOW);
        ::SetFocus(minutes);
        return;
    }
    // With nothing selected LB_GETCURSEL gives -1, which ends up as 60 here.
    m_duration = m_selection == 1 ? 120 : m_selection == 3 ? kZuForeverMinutes : 60;
    ::ShowWindow(minutes, SW_HIDE);
    SetDlgItemInt(IDC_DURATION_MINUTES, m_duration, FALSE);
}

// Works the duration out again from the list instead of relying on m_duration. If the user picks
// 120, then "other", and types 45, m_duration still holds 120 until the edit is parsed here.
void CDurationDlg::OnOK() {
    GetDlgItemText(IDC_DURATION_COMMENT, m_comment);
    m_selection = (int)SendDlgItemMessage(IDC_DURATION_CHOICES, LB_GETCURSEL);
    if (m_selection == 2 && !m_onlyForever) {
        CString text;
        GetDlgItemText(IDC_DURATION_MINUTES, text);
        std::uint32_t minutes = 0;
        // Text that does not parse keeps the dialog open with the focus back in the edit, and
        // m_duration is not touched.
        if (!ZuParseDurationMinutes(text, &minutes)) {
            MessageBox(ProgramText(kPositiveIntegerId, "Please enter a positive integer."), nullptr,
                       MB_OK | MB_ICONEXCLAMATION);
            ::SetFocus(::GetDlgItem(m_hWnd, IDC_DURATION_MINUTES));
            return;
        }
        m_duration = minutes;
    } else {
        m_duration = m_selection == 1 ? 120 : (m_selection == 3 && !m_onlyForever) ? kZuForeverMinutes : 60;
    }
    EndDialog(IDOK);
}

// -- audio/video program -----------------------------------------------------------------------------

CAvAppDlg::CAvAppDlg(std::string* setting, CWnd* parent)
    : CDialog(IDD_AV_APP, parent), m_setting(setting), m_commandLine(setting ? setting->c_str() : "") {}

// The length check must directly follow the transfer of its own field, because on failure it
// returns the focus to the control last exchanged.
void CAvAppDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, IDC_AV_APP_COMMAND_LINE, m_commandLine);
    DDV_MaxChars(dx, m_commandLine, MaxLength);
}

void CAvAppDlg::OnOK() {
    // UpdateData returns FALSE when the text is over MaxLength; the setting then stays unchanged
    // and the dialog open. Cancel never writes the setting either.
    if (!UpdateData(TRUE)) return;
    if (m_setting) *m_setting = (LPCSTR)m_commandLine;
    EndDialog(IDOK);
}

// -- Open Location -----------------------------------------------------------------------------------

COpenLocationDlg::COpenLocationDlg(CWnd* parent) : CDialog(IDD_OPEN_LOCATION, parent) {}

BOOL COpenLocationDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow(CWnd::GetDesktopWindow());
    GotoDlgCtrl(GetDlgItem(IDC_OPEN_LOCATION_ADDRESS));
    return FALSE;
}

// There is no OnOK override: the base class calls UpdateData(TRUE), which fills m_location through
// this method before the dialog ends.
void COpenLocationDlg::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_OPEN_LOCATION_ADDRESS, m_location); }

// -- Server Inaccessible -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CClientServerInaccessibleDlg, CDialog)
    ON_BN_CLICKED(IDC_INACCESSIBLE_MORE_INFO, OnMoreInfo)
END_MESSAGE_MAP()

CClientServerInaccessibleDlg::CClientServerInaccessibleDlg(CWnd* parent) : CDialog(IDD_SERVER_INACCESSIBLE, parent) {}

BOOL CClientServerInaccessibleDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_INACCESSIBLE_TEXT, Text(IDS_PRESS_CANCEL_TO_TRY_AGAIN));
    return TRUE;
}

// The information's Cancel asks the question again: this dialog stays open
// for that answer. (Ending it with Reconnect and asking anew from the
// information would reconnect twice when the user chose Reconnect again.)
void CClientServerInaccessibleDlg::OnMoreInfo() {
    // With no askAgain function, the information's Cancel just ends it and control returns here.
    CClientServerInaccessibleInfoDlg info(nullptr, this);
    info.DoModal();
    BringWindowToTop();
}

CClientServerInaccessibleInfoDlg::CClientServerInaccessibleInfoDlg(std::function<void()> askAgain, CWnd* parent)
    : CDialog(IDD_SERVER_INACCESSIBLE_INFO, parent), m_askAgain(std::move(askAgain)) {}

BOOL CClientServerInaccessibleInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The three strings are joined with nothing between them, so any spacing has to be in the
    // resources.
    CString text = Text(162) + Text(163) + Text(164);
    SetDlgItemText(IDC_INACCESSIBLE_INFO_TEXT, text);
    return TRUE;
}

// EndDialog only marks the dialog as finished; DoModal returns after this handler does. The
// callback therefore runs while the object still exists, and a dialog it opens is nested inside
// this one. The test is needed because calling an empty std::function throws.
void CClientServerInaccessibleInfoDlg::OnCancel() {
    EndDialog(IDCANCEL);
    if (m_askAgain) m_askAgain();
}

// -- leaving the community ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLeaveCommunityDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CLeaveCommunityDlg::CLeaveCommunityDlg(int* noticeSetting, CDib* background, HBRUSH dialogBrush, CWnd* parent)
    : CDialog(IDD_LEAVE_COMMUNITY, parent), m_noticeSetting(noticeSetting), m_background(background),
      m_brush(dialogBrush) {}

BOOL CLeaveCommunityDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(128));
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    const COLORREF colour = ZuResourceColour(9, ::GetSysColor(COLOR_BTNFACE));
    m_ok.SubclassDlgItem(IDOK, this);
    m_cancel.SubclassDlgItem(IDCANCEL, this);
    m_ok.SetBitmapsAndColors(0, 0, colour, colour);
    m_cancel.SetBitmapsAndColors(0, 0, colour, colour);
    // The box starts ticked, so pressing OK without touching it leaves the notice on.
    CheckDlgButton(IDC_LEAVE_COMMUNITY_SHOW_AGAIN, BST_CHECKED);
    CenterWindow(CWnd::GetDesktopWindow());
    return TRUE;
}

// The order matters: the palette is realized before any drawing, the tiled background goes down
// first, and the pictures and text are laid over it.
void CLeaveCommunityDlg::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    theAppPalette.Realize(dc);
    if (m_background) m_background->DrawTiled(dc, client);
    CDib left(1), right(1);
    // 169 is the width of both pictures with their gap: 81 + 20 + 68. In a client area 400 wide x
    // is 115, so the left picture covers 115 to 196 and the right one 216 to 284.
    const int x = (client.Width() - 169) / 2, y = client.top + 20;
    CRect leftRect(x, y, x + 81, y + 71), rightRect(x + 101, y, x + 101 + 68, y + 71);
    ::MoveWindow(::GetDlgItem(m_hWnd, IDC_LEAVE_COMMUNITY_PICTURE_LEFT), leftRect.left, leftRect.top, 81, 71, FALSE);
    ::MoveWindow(::GetDlgItem(m_hWnd, IDC_LEAVE_COMMUNITY_PICTURE_RIGHT), rightRect.left, rightRect.top, 68, 71,
                 FALSE);
    // The pictures load independently, so one missing bitmap leaves only its own place unpainted.
    if (left.LoadResource(AfxGetResourceHandle(), 477)) left.DrawFramed(dc, leftRect, 0, 0, 1, 0);
    if (right.LoadResource(AfxGetResourceHandle(), 478)) right.DrawFramed(dc, rightRect, 0, 0, 1, 0);
    ::SetBkMode(dc, TRANSPARENT);
    // A paint DC starts with the system font. The dialog's own font is selected before measuring,
    // so that lineHeight matches the text drawn.
    HGDIOBJ oldFont = ::SelectObject(dc, (HGDIOBJ)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    TEXTMETRICA tm{};
    ::GetTextMetricsA(dc, &tm);
    const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    // Room for six lines; DrawText clips whatever wraps beyond that. With a line height of 13 the
    // band is 78 pixels high.
    CRect band(client.left, leftRect.bottom + 10, client.right, leftRect.bottom + 10 + 6 * lineHeight);
    const CString notice = Text(IDS_YOU_ARE_NOW_LEAVING_THE);
    ::DrawTextA(dc, notice, notice.GetLength(), &band, DT_CENTER | DT_WORDBREAK);
    CRect box;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_LEAVE_COMMUNITY_SHOW_AGAIN), &box);
    ScreenToClient(&box);
    // The caption is painted here, beside the check box. Growing the box's height by 5 at both
    // ends keeps the same middle, so DT_VCENTER lines the text up with the box: 200 to 213 becomes
    // 195 to 218.
    CRect label(box.right + 5, box.top - 5, client.right, box.bottom + 5);
    const CString showAgain = Text(336);
    ::DrawTextA(dc, showAgain, showAgain.GetLength(), &label, DT_SINGLELINE | DT_VCENTER);
    if (oldFont) ::SelectObject(dc, oldFont);
    // The font and palette are put back before EndPaint, after which the DC may no longer be used.
    theAppPalette.Restore(dc);
    ::EndPaint(m_hWnd, &ps);
}

HBRUSH CLeaveCommunityDlg::OnCtlColor(CDC* dc, CWnd*, UINT) {
    dc->SetBkMode(TRANSPARENT);
    // The brush passed to the constructor still belongs to the caller, and the system colour brush
    // must not be deleted, so this class frees neither.
    return m_brush ? m_brush : ::GetSysColorBrush(COLOR_BTNFACE);
}

void CLeaveCommunityDlg::OnOK() {
    // The setting is only ever cleared here: a ticked box leaves its value alone, and so does
    // Cancel.
    if (!IsDlgButtonChecked(IDC_LEAVE_COMMUNITY_SHOW_AGAIN) && m_noticeSetting) *m_noticeSetting = 0;
    EndDialog(IDOK);
}
