/*
 * Modeless dialog that lets the user pick one of three kinds of thing to send, checks the choice
 * and passes it to the host. Open() stores the recipient and the starting path before the window
 * exists, and OnInitDialog then puts them on screen. Typed or browsed text travels between the
 * edits and the members through UpdateData, and SetKind keeps the radios, edits and browse buttons
 * in step with m_kind. OnOK builds the full path, runs its checks in order, calls the host's
 * OfferFile and destroys the window. PostNcDestroy tells the host and has the object deleted.
 */
#include "SendObjectDlg.h"

#include <sys/stat.h>

#include "AvatarGalleryDlg.h"
#include "DesktopCentre.h"
#include "Dib.h"
#include "FileDialogHost.h"
#include "PenLine.h"
#include "ResourceColour.h"
#include "ZuResourceIds.h"

using namespace FileTransferRules;

namespace {

const UINT kBackgroundBitmap = 183;
const UINT kTitleId = 423;            // "Send File to "
const UINT kSelectFileTitleId = 512;  // "Select File to Send"
const UINT kAvatarTitleId = 511;      // "Avatar Library"
// Indexed directly by m_kind, so the order must follow the kind constants.
const UINT kWordIds[] = {508, 509, 510};  // "file", "gesture", "avatar"

CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// Strips blanks only; tabs stay. Text of nothing but blanks becomes empty, which OnOK treats as no
// entry. For "  a b " first is 2 and the last non-blank is 4, so 3 characters are kept: "a b".
std::string Trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// An empty folder stays empty, so a bare name is not turned into a path at the drive's root.
std::string WithBackslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

// The size of an existing regular file.
bool FileSize(const std::string& path, std::uint32_t* size) {
    struct stat status;
    if (path.empty() || stat(path.c_str(), &status) != 0 || !(status.st_mode & S_IFREG)) return false;
    // Sizes beyond 32 bits are pinned at 0xffffffff instead of wrapping; 4294967297 would
    // otherwise come out as 1 and look like a tiny file.
    const long long bytes = status.st_size;
    *size = bytes > 0xffffffffLL ? 0xffffffffu : (std::uint32_t)bytes;
    return true;
}

// The kind a path stands for in this dialog: a picture must exist and fit.
int KindOfPath(const std::string& path) {
    std::uint32_t size = 0;
    bool fits = FileSize(path, &size) && PictureFits(size);
    return KindOfName(NameOfPath(path), fits);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSendObjectDlg, CDialog)
    ON_BN_CLICKED(FileRadio, OnFileRadio)
    ON_BN_CLICKED(GestureRadio, OnGestureRadio)
    ON_BN_CLICKED(AvatarRadio, OnAvatarRadio)
    ON_BN_CLICKED(BrowseFile, OnBrowseFile)
    ON_BN_CLICKED(BrowseGesture, OnBrowseGesture)
    ON_BN_CLICKED(BrowseAvatar, OnBrowseAvatar)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CSendObjectDlg::CSendObjectDlg(CFileDialogHost* host, CWnd* parent) : CDialog(IDD_SEND_OBJECT, parent), m_host(host) {
    // The host must not be null and must outlive the dialog, since PostNcDestroy still calls it.
    m_avatarFolder = host->GetAvatarFolder();
}

BOOL CSendObjectDlg::Open(const ZuMemberRef& recipient, const std::string& recipientName, const std::string& path) {
    m_recipient = recipient;
    m_recipientName = recipientName;
    m_kind = KindFile;
    if (!path.empty()) {
        m_kind = KindOfPath(path);
        if (m_kind == KindGesture)
            m_gestureFile = path.c_str();
        else if (m_kind == KindAvatar)
            m_avatarFile = path.c_str();
        else
            m_filePath = path.c_str();
    }
    // Create runs OnInitDialog before it returns, so the kind, the name and the path have to be in
    // the members by now.
    if (!Create(IDD_SEND_OBJECT, m_pParentWnd)) return FALSE;
    ZuCentreOnDesktop(m_hWnd);
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CSendObjectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_faceBrush.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    // Must follow the base call, which copies the members into the edits. SetKind first reads the
    // edits back, and from unfilled edits it would wipe the path that Open stored.
    SetKind(m_kind);
    const COLORREF fill = ZuResourceColour(9, RGB(192, 192, 192));
    m_send.SubclassDlgItem(IDOK, this);
    m_cancel.SubclassDlgItem(IDCANCEL, this);
    m_send.SetBitmapsAndColors(0, 0, fill, RGB(255, 255, 255));
    m_cancel.SetBitmapsAndColors(0, 0, fill, RGB(255, 255, 255));
    CString title = Text(kTitleId);
    title += m_recipientName.c_str();
    SetWindowText(title);
    return TRUE;
}

void CSendObjectDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, FileEdit, m_filePath);
    DDX_Text(dx, GestureEdit, m_gestureFile);
    DDX_Text(dx, AvatarEdit, m_avatarFile);
}

// The kind doubles as the index into the arrays below, so it must be 0, 1 or 2 in the order file,
// gesture, avatar. Reading the edits first keeps what the user typed for the chosen kind.
void CSendObjectDlg::SetKind(int kind) {
    if (m_hWnd) UpdateData(TRUE);
    m_kind = kind;
    const int edits[] = {FileEdit, GestureEdit, AvatarEdit};
    const int browses[] = {BrowseFile, BrowseGesture, BrowseAvatar};
    CString* texts[] = {&m_filePath, &m_gestureFile, &m_avatarFile};
    for (int i = 0; i < 3; ++i) {
        // Only the chosen kind keeps its text; switching away from a row discards what it held.
        if (i != kind) texts[i]->Empty();
        ::SendDlgItemMessageA(m_hWnd, edits[i], EM_SETREADONLY, i != kind, 0);
        ::EnableWindow(::GetDlgItem(m_hWnd, browses[i]), i == kind);
    }
    if (kind != KindGesture) m_waitingForGesture = FALSE;
    UpdateData(FALSE);
    const int radios[] = {FileRadio, GestureRadio, AvatarRadio};
    CheckRadioButton(FileRadio, AvatarRadio, radios[kind]);
}

// Completes the request begun by OnBrowseGesture. The edits are read before the name is set
// because UpdateData(FALSE) rewrites all three, and unsaved typing would be lost. Only the name is
// stored; PathOfKind adds the gesture folder again.
void CSendObjectDlg::SetGestureFile(const std::string& path) {
    m_waitingForGesture = FALSE;
    if (!m_hWnd) return;
    UpdateData(TRUE);
    m_gestureFile = NameOfPath(path).c_str();
    UpdateData(FALSE);
}

void CSendObjectDlg::OnBrowseFile() {
    UpdateData(TRUE);
    CFileDialog dialog(TRUE, nullptr, m_filePath, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "All Files (*.*) |*.*||",
                       this);
    CString title = Text(kSelectFileTitleId);
    dialog.m_ofn.lpstrTitle = title;
    // DoModal runs its own message loop, so this dialog can be closed before it returns. The host
    // is told about the modal state on both sides of the call, whatever the answer.
    m_host->SetModal(TRUE);
    INT_PTR answer = dialog.DoModal();
    m_host->SetModal(FALSE);
    // Closed while the chooser was up: nothing is left to fill in.
    if (answer != IDOK || IsClosing()) return;
    m_filePath = dialog.GetPathName();
    UpdateData(FALSE);
}

void CSendObjectDlg::OnBrowseGesture() {
    // No result comes back from the call below; the choice arrives through SetGestureFile. The
    // flag is set first so that an answer given during the call can still clear it.
    m_waitingForGesture = TRUE;
    m_host->BrowseGesture(GetDlgItem(BrowseGesture));
}

void CSendObjectDlg::OnBrowseAvatar() {
    // The avatar gallery, browsing from the avatar folder; the chosen
    // picture's folder is where the next choice starts.
    UpdateData(TRUE);
    const BOOL big = m_host->IsBigFaces();
    CAvatarGalleryDlg gallery((LPCSTR)Text(kAvatarTitleId), m_avatarFolder, TRUE, big ? 150 : 48, big ? 150 : 64,
                              FALSE, this);
    m_host->SetModal(TRUE);
    INT_PTR answer = gallery.DoModal();
    m_host->SetModal(FALSE);
    if (answer != IDOK || IsClosing()) return;
    const std::string path = gallery.GetSelectedPath();
    if (path.empty()) return;
    // The edit receives only the name, so the folder must be remembered with it: PathOfKind joins
    // the two when the user sends.
    m_avatarFolder = gallery.GetSelectedFolder();
    m_avatarFile = NameOfPath(path).c_str();
    UpdateData(FALSE);
}

UINT CSendObjectDlg::KindWordId() const { return kWordIds[m_kind]; }

// An entry without a backslash is taken as a name in the kind's own folder: "wave.x" with gesture
// folder "C:\G" gives "C:\G\wave.x". An entry with a backslash, such as a dropped path, is used as
// it stands. Plain files get no folder.
std::string CSendObjectDlg::PathOfKind() const {
    std::string path;
    if (m_kind == KindGesture) {
        path = (LPCSTR)m_gestureFile;
        if (!Trimmed(path).empty() && path.find('\\') == std::string::npos)
            path = WithBackslash(m_host->GetGestureFolder()) + path;
    } else if (m_kind == KindAvatar) {
        path = (LPCSTR)m_avatarFile;
        if (!Trimmed(path).empty() && path.find('\\') == std::string::npos) path = WithBackslash(m_avatarFolder) + path;
    } else {
        path = (LPCSTR)m_filePath;
    }
    return Trimmed(path);
}

// Each failed check returns with the window still open. The size question comes last, so the user
// is not asked about a file that would be refused anyway.
void CSendObjectDlg::OnOK() {
    UpdateData(TRUE);
    const std::string path = PathOfKind();
    if (path.empty()) {
        m_host->ShowMessage(IDS_PLEASE_SPECIFY_THE_NAME_OF, (LPCSTR)Text(KindWordId()));
        return;
    }
    std::uint32_t size = 0;
    if (!FileSize(path, &size)) {
        m_host->ShowMessage(IDS_FILE_NOT_FOUND, std::string());
        return;
    }
    if (size > kMaxFileSize) {
        CString text;
        text.Format(Text(IDS_FILE_K_CAN_NOT_BE), path.c_str(), KilobytesFraction(size), kMaxFileKilobytes);
        m_host->AskPlain((LPCSTR)(Text(IDS_SEND_FILE) + " : " + text), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A plain file may be of any type, but a gesture or avatar entry must classify as the kind
    // selected, because the user can type any path into the edit.
    if ((m_kind == KindGesture || m_kind == KindAvatar) && KindOfPath(path) != m_kind) {
        m_host->ShowMessage(IDS_FILE_TYPE_DOES_NOT_MATCH, std::string());
        return;
    }
    if (size > kAskAboveSize) {
        CString text;
        text.Format(Text(IDS_THE_SIZE_OF_THIS_FILE), (int)Kilobytes(size));
        const int answer = m_host->AskPlain((LPCSTR)text, MB_YESNO | MB_ICONQUESTION);
        // Closed while the question was up (the connection went, or the
        // member left): the offer is not made.
        if (answer != IDYES || IsClosing()) return;
    }
    m_size = size;
    // The offer is made while the members are still valid; destroying the window starts the
    // object's own deletion, so that comes last.
    m_host->OfferFile(m_recipient, m_recipientName, path, size);
    DestroyWindow();
}

// A modeless dialog has to be destroyed; the EndDialog call in the base version would only hide
// it.
void CSendObjectDlg::OnCancel() { DestroyWindow(); }

void CSendObjectDlg::PostNcDestroy() {
    m_host->OnSendDialogClosed();
    // OnOK and the browse handlers test IsClosing() after a nested message loop ends, so deleting
    // the object right here would leave them reading freed memory.
    AfxDeleteLater(this);
}

BOOL CSendObjectDlg::OnEraseBkgnd(CDC* dc) {
    RECT client;
    GetClientRect(&client);
    CDibFromResource tile(kBackgroundBitmap);
    // If the tile cannot be drawn, the client area is filled with the system button colour.
    // Returning TRUE tells Windows that the erasing is done.
    if (!tile.DrawTiled(dc->GetSafeHdc(), client)) ::FillRect(dc->GetSafeHdc(), &client, (HBRUSH)(COLOR_BTNFACE + 1));
    return TRUE;
}

void CSendObjectDlg::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    HWND frame = ::GetDlgItem(m_hWnd, Frame);
    if (frame) {
        // The controls' panel: button face in a two-pixel 3-D frame.
        RECT r;
        ::GetWindowRect(frame, &r);
        ::MapWindowPoints(nullptr, m_hWnd, (LPPOINT)&r, 2);
        RECT panel = r;
        RECT rows[3];
        for (int i = 0; i < 3; ++i) {
            ::GetWindowRect(::GetDlgItem(m_hWnd, i == 0 ? FileEdit : i == 1 ? GestureEdit : AvatarEdit), &rows[i]);
            ::MapWindowPoints(nullptr, m_hWnd, (LPPOINT)&rows[i], 2);
        }
        // Extends the panel past the avatar row by half the gap between the frame and that row,
        // plus 4. With the frame ending at 100 and the row spanning 110 to 130, the bottom is 130
        // + 5 + 4 = 139.
        panel.bottom = rows[2].bottom + (rows[2].top - r.bottom) / 2 + 4;
        ::FillRect(dc, &panel, (HBRUSH)m_faceBrush.m_hObject);
        auto line = [dc](int x1, int y1, int x2, int y2, COLORREF colour) { ZuPenLine(dc, x1, y1, x2, y2, colour); };
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        // A RECT's right and bottom lie one past its last pixel, hence the - 1.
        const int l = panel.left, t = panel.top, rt = panel.right - 1, b = panel.bottom - 1;
        line(l, b, l, t, face);
        line(l, t, rt, t, face);
        line(l + 1, b - 1, l + 1, t + 1, RGB(255, 255, 255));
        line(l + 1, t + 1, rt - 1, t + 1, RGB(255, 255, 255));
        line(l + 1, b - 1, rt - 1, b - 1, RGB(128, 128, 128));
        line(rt - 1, t + 1, rt - 1, b, RGB(128, 128, 128));
        line(l, b, rt + 1, b, RGB(0, 0, 0));
        line(rt, t, rt, b, RGB(0, 0, 0));
    }
    ::EndPaint(m_hWnd, &paint);
}

HBRUSH CSendObjectDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT type) {
    // The radio buttons stand on the panel.
    if (type == CTLCOLOR_BTN || type == CTLCOLOR_STATIC) {
        ::SetBkColor(dc->GetSafeHdc(), ::GetSysColor(COLOR_BTNFACE));
        // Windows does not free a brush returned here, so the dialog keeps one as a member instead
        // of creating one per message.
        return (HBRUSH)m_faceBrush.m_hObject;
    }
    return CDialog::OnCtlColor(dc, wnd, type);
}
