/*
 * Takes an offered file from the first card to a preview, a save or a rejection. Start keeps the
 * offer and works out its kind, which decides the buttons, the card's colour and the save filter.
 * OnPreview and OnSaveAs request the file through the host, set m_busy and start a wait, which
 * ShowPreview or TransferDone ends. One timer serves both that wait and the sliding of the card,
 * and m_slide tells them apart. When the window is gone, PostNcDestroy removes the preview files,
 * reports to the host and gives up the object.
 */
#include "ReceiveFileDlg.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "Dib.h"
#include "FileDialogHost.h"
#include "ResourceColour.h"
#include "TmySafeSave.h"
#include "UiTrace.h"
#include "ZuResourceIds.h"

using namespace FileTransferRules;

namespace {

const UINT kBackgroundBitmap = 465;
// Indexed by m_kind, so the order has to follow the kind constants.
const UINT kWordIds[] = {508, 509, 510};  // "file", "gesture", "avatar"
const char kPreviewStem[] = "~Preview";

CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

bool Exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

// The null pen leaves the shape without an outline. The old objects are selected back before the
// brush is deleted, because GDI does not delete an object that is still selected.
void Polygon(HDC dc, const POINT* points, int count, COLORREF fill) {
    HBRUSH brush = ::CreateSolidBrush(fill);
    HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    ::Polygon(dc, points, count);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(brush);
}

// Draws one connected line: the first point only sets the position, and each further one is drawn
// to. LineTo leaves out the end point itself.
void Line(HDC dc, COLORREF colour, std::initializer_list<POINT> points) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(dc, pen);
    bool first = true;
    for (const POINT& p : points) {
        if (first)
            ::MoveToEx(dc, p.x, p.y, nullptr);
        else
            ::LineTo(dc, p.x, p.y);
        first = false;
    }
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

}  // namespace

BEGIN_MESSAGE_MAP(CReceiveFileDlg, CDialog)
    ON_BN_CLICKED(IdentityId, OnIdentity)
    ON_BN_CLICKED(PreviewId, OnPreview)
    ON_BN_CLICKED(SaveAsId, OnSaveAs)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CReceiveFileDlg::CReceiveFileDlg(CFileDialogHost* host, CWnd* parent)
    : CDialog(IDD_RECEIVE_FILE, parent), m_host(host) {
    // A preview file left from earlier would be taken for this offer's, since OnPreview and
    // OnSaveAs go by whether the file exists.
    DeletePreviewFiles();
}

CReceiveFileDlg::~CReceiveFileDlg() { AfxDeleteLater(m_preview); }

// The extension comes from the offered name, so the path changes if m_file's name does. An offer
// of "wave.zua" is previewed as "~Preview.zua" in the program folder.
std::string CReceiveFileDlg::GetPreviewPath() const {
    return m_host->GetProgramFolder() + kPreviewStem + ExtensionOf(m_file.m_name);
}

void CReceiveFileDlg::DeletePreviewFiles() {
    const std::string stem = m_host->GetProgramFolder() + kPreviewStem;
    // With what a save cut short may have left beside them.
    for (const char* extension : {".gif", ".bmp", ".zua"}) {
        std::remove((stem + extension).c_str());
        TmySafeSaveRemoveLeftoversOf(stem + extension);
    }
}

BOOL CReceiveFileDlg::Start(std::uint32_t sender, const std::string& senderName, const CTransferFile& file) {
    m_sender = sender;
    m_senderName = senderName;
    m_file = file;
    // The kind must be set before Create, which runs OnInitDialog, and that already chooses
    // controls by it.
    m_kind = KindOfName(file.m_name, PictureFits(file.m_size));
    if (!Create(IDD_RECEIVE_FILE, m_pParentWnd)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CReceiveFileDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    HDC screen = ::GetDC(nullptr);
    // A negative height asks for the character height without the internal leading. At 96 dots per
    // inch this is -768 / 68 = -11, at 120 it is -14.
    const int height = -8 * ::GetDeviceCaps(screen, LOGPIXELSY) / 68;
    ::ReleaseDC(nullptr, screen);
    m_normalFont.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    m_boldFont.CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");

    // Centred in the work area, which leaves out the taskbar. In an area of 1920 by 1040 at the
    // origin, the dialog goes to 775, 365.
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    ::SetWindowPos(m_hWnd, nullptr, work.left + (work.right - work.left - Width) / 2,
                   work.top + (work.bottom - work.top - Height) / 2, Width, Height, SWP_NOZORDER);

    // The Identity button's size is used for the whole row in LayoutButtons, and its height also
    // fixes where the card ends.
    RECT identity;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IdentityId), &identity);
    m_buttonSize.cx = identity.right - identity.left;
    m_buttonSize.cy = identity.bottom - identity.top;

    const COLORREF fill = ZuResourceColour(9, RGB(192, 192, 192)), frame = ZuResourceColour(0, RGB(0, 0, 0));
    m_identity.SubclassDlgItem(IdentityId, this);
    m_saveAs.SubclassDlgItem(SaveAsId, this);
    m_reject.SubclassDlgItem(RejectId, this);
    for (CFlatButton* button : {&m_identity, &m_saveAs, &m_reject}) button->SetBitmapsAndColors(0, 0, fill, frame);
    SetDefID(SaveAsId);
    // Only a gesture or an avatar gets a preview window, so m_preview stays null for a plain file.
    if (m_kind != KindFile) {
        m_previewButton.SubclassDlgItem(PreviewId, this);
        m_previewButton.SetBitmapsAndColors(0, 0, ZuResourceColour(10, RGB(192, 192, 192)), frame);
        m_preview = new CFilePreviewWnd(m_host);
        m_preview->Create(0, 0, 48, 64, this);
    } else {
        ::ShowWindow(::GetDlgItem(m_hWnd, PreviewId), SW_HIDE);
    }
    LayoutButtons();
    return TRUE;
}

void CReceiveFileDlg::LayoutButtons() {
    RECT client;
    GetClientRect(&client);
    std::vector<HWND> row;
    for (int id : {IdentityId, PreviewId, SaveAsId, RejectId}) {
        HWND button = ::GetDlgItem(m_hWnd, id);
        if (button && ::IsWindowVisible(button)) row.push_back(button);
    }
    // The slot width divides by the number of buttons, so an empty row must stop here.
    if (row.empty()) return;
    // Each button is centred in an equal slot, then moved 25 to the left. In a client width of
    // 362, four buttons get slots of 78, and with buttons 60 wide the first starts at 50 + 9 - 25
    // = 34, the second at 112.
    const int left = 50, slot = (client.right - left) / (int)row.size();
    const int y = client.bottom - m_buttonSize.cy - 12;
    for (std::size_t i = 0; i < row.size(); ++i)
        ::MoveWindow(row[i], left + (int)i * slot + (slot - m_buttonSize.cx) / 2 - 25, y, m_buttonSize.cx,
                     m_buttonSize.cy, TRUE);
}

// Displays with more than 4 bits per pixel, that is over 16 colours, use colours 15 to 17, the
// others 12 to 14, in the order of the kinds. The fallbacks are indexed the same way.
COLORREF CReceiveFileDlg::KindColour() const {
    HDC screen = ::GetDC(nullptr);
    const bool manyColours = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES) > 4;
    ::ReleaseDC(nullptr, screen);
    const COLORREF fallbacks[] = {RGB(255, 255, 192), RGB(192, 255, 192), RGB(192, 224, 255)};
    return ZuResourceColour((manyColours ? 15 : 12) + m_kind, fallbacks[m_kind]);
}

BOOL CReceiveFileDlg::OnEraseBkgnd(CDC* dc) {
    RECT client;
    GetClientRect(&client);
    CDibFromResource tile(kBackgroundBitmap);
    // If the tile cannot be drawn, the plain button face colour fills the window.
    if (!tile.DrawTiled(dc->GetSafeHdc(), client)) ::FillRect(dc->GetSafeHdc(), &client, (HBRUSH)(COLOR_BTNFACE + 1));
    return TRUE;
}

void CReceiveFileDlg::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT client;
    GetClientRect(&client);
    // fErase is set only when the background still needs erasing. OnEraseBkgnd returns TRUE, so
    // the shapes go on top of the tiles it has just drawn.
    if (!paint.fErase) {
        // The shapes are measured from the lower right corner and stay fixed to it.
        const int b = client.right, c = client.bottom;
        const POINT first[] = {{b, c - 197}, {b - 133, c - 288}, {b - 332, c - 178}, {b - 312, c}, {b, c}};
        Polygon(dc, first, 5, ZuResourceColour(0, RGB(0, 0, 0)));
        const POINT second[] = {{b - 332, c - 178}, {b - 155, c - 85}, {b, c - 169}, {b, c - 180}};
        Polygon(dc, second, 4, RGB(128, 128, 128));
        Line(dc, RGB(255, 255, 255), {{b, c - 7}, {b - 154, c - 87}, {b - 312, c}});
        Line(dc, RGB(128, 128, 128), {{b, c - 6}, {b - 332, c - 177}});
        Line(dc, RGB(128, 128, 128), {{b - 310, c}, {b, c - 169}});
    }
    // The card comes last, because it covers part of the shapes.
    PaintCard(dc, client);
    ::EndPaint(m_hWnd, &paint);
}

void CReceiveFileDlg::PaintCard(HDC dc, const RECT& client) {
    // The card ends 10 pixels above the buttons, which LayoutButtons puts 12 above the client's
    // bottom edge.
    const int left = 20, right = client.right - 20, bottom = client.bottom - m_buttonSize.cy - 22;
    const POINT card[] = {{left, m_cardTop}, {right, m_cardTop}, {right, bottom - 10}, {right - 10, bottom},
                          {left, bottom}};
    const COLORREF colour = KindColour();
    Polygon(dc, card, 5, colour);
    ::SetBkMode(dc, TRANSPARENT);
    const int width = right - left - 10;

    // The name is measured in bold and the rest in the normal font, just as they are drawn, or the
    // sum below would not tell whether both fit.
    HGDIOBJ oldFont = ::SelectObject(dc, m_boldFont.m_hObject);
    SIZE nameSize;
    ::GetTextExtentPoint32A(dc, m_senderName.c_str(), (int)m_senderName.size(), &nameSize);
    CString offering;
    offering.Format(Text(IDS_IS_OFFERING_YOU_THE), (LPCSTR)Text(kWordIds[m_kind]));
    ::SelectObject(dc, m_normalFont.m_hObject);
    SIZE offeringSize;
    ::GetTextExtentPoint32A(dc, offering, offering.GetLength(), &offeringSize);
    int y = m_cardTop + 5;
    ::SelectObject(dc, m_boldFont.m_hObject);
    ::SetTextColor(dc, RGB(255, 0, 0));
    ::TextOutA(dc, left + 5, y, m_senderName.c_str(), (int)m_senderName.size());
    ::SelectObject(dc, m_normalFont.m_hObject);
    ::SetTextColor(dc, RGB(0, 0, 0));
    // In a client width of 362 the text may take 312. A name of 120 and an offer text of 180 share
    // one line, but a name of 150 does not fit with it. The sentence is then taken from two
    // shorter strings, and y moves down a line so that the file name stays below.
    if (nameSize.cx + offeringSize.cx <= width) {
        ::TextOutA(dc, left + 5 + nameSize.cx, y, offering, offering.GetLength());
    } else {
        CString first = Text(IDS_IS_OFFERING_YOU), second;
        second.Format(Text(IDS_THE), (LPCSTR)Text(kWordIds[m_kind]));
        ::TextOutA(dc, left + 5 + nameSize.cx, y, first, first.GetLength());
        y += nameSize.cy;
        ::TextOutA(dc, left + 5, y, second, second.GetLength());
    }
    y += nameSize.cy + 6;
    CString line;
    line.Format("%s (%d K)", m_file.m_name.c_str(), (int)Kilobytes(m_file.m_size));
    RECT lineRect = {left + 5, y, right - 5, y + nameSize.cy};
    ::DrawTextA(dc, line, line.GetLength(), &lineRect, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);

    // The lowest line free for the warning. The waiting text takes the bottom of the card and
    // pushes this up.
    int textBottom = bottom - 4;
    if (m_waiting) {
        CString waiting = Text(IDS_TRANSFERRING_THE_FILE);
        RECT band = {left, bottom - nameSize.cy - 8, right, bottom};
        HBRUSH brush = ::CreateSolidBrush(colour);
        ::FillRect(dc, &band, brush);
        ::DeleteObject(brush);
        ::DrawTextA(dc, waiting, waiting.GetLength(), &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        textBottom = band.top - 2;
    }
    if (m_kind == KindFile) {
        CString warning = Text(IDS_WARNING_FILES_MAY_CONTAIN_VIRUSES);
        // Measured first, because the wrapped warning grows upwards from textBottom: 26 high with
        // textBottom at 200, it starts at 174.
        RECT measure = {left + 10, 0, right - 10, 0};
        ::DrawTextA(dc, warning, warning.GetLength(), &measure, DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
        RECT at = {left + 10, textBottom - (measure.bottom - measure.top), right - 10, textBottom};
        ::SetTextColor(dc, RGB(255, 0, 0));
        ::DrawTextA(dc, warning, warning.GetLength(), &at, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
    ::SelectObject(dc, oldFont);
}

// The answer comes back through OnMemberLookup. A new lookup replaces m_lookup, so the answer to
// an older one no longer matches and is dropped.
void CReceiveFileDlg::OnIdentity() {
    m_lookupFromTimer = FALSE;
    m_lookup = m_host->StartMemberLookup(m_senderName);
}

void CReceiveFileDlg::OnMemberLookup(std::uint32_t request, const std::vector<std::uint32_t>& found) {
    // m_lookup is 0 when nothing is pending, so a request of 0 has to be refused before the
    // comparison.
    if (!request || request != m_lookup) return;
    m_lookup = 0;
    bool present = false;
    // The search goes by name, but what counts is whether the file's owner id is among those
    // found.
    for (std::uint32_t id : found) present = present || id == m_file.m_ownerId;
    // A lookup from the timer is silent while the sender is still there. If the sender has gone,
    // it tells the user and closes the dialog. One from the Identity button opens the card or
    // tells the user, and the dialog stays.
    if (m_lookupFromTimer) {
        m_lookupFromTimer = FALSE;
        if (!present) {
            m_host->ShowMessage(IDS_USER_NOT_FOUND, m_senderName);
            StopWaiting();
            DestroyWindow();
        }
        return;
    }
    if (present)
        m_host->OpenIdentityCard(m_file.m_ownerId, m_senderName);
    else
        m_host->ShowMessage(IDS_USER_NOT_FOUND, m_senderName);
}

// TRUE means go ahead. A file of exactly kAskAboveSize is not asked about.
BOOL CReceiveFileDlg::AskLargeFile() {
    if (m_file.m_size <= kAskAboveSize) return TRUE;
    CString text;
    text.Format(Text(IDS_THE_SIZE_OF_THIS_FILE), (int)Kilobytes(m_file.m_size));
    return m_host->AskPlain((LPCSTR)text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CReceiveFileDlg::OnPreview() {
    if (m_busy || m_kind == KindFile) return;
    // A preview already received is shown again without another transfer.
    if (Exists(GetPreviewPath())) {
        ShowPreviewNow();
        return;
    }
    // Closed while the question was up: nothing is asked of the sender.
    if (!AskLargeFile() || IsClosing()) return;
    // The request works on a copy, so m_file keeps the offer's own name and path.
    CTransferFile copy(m_file);
    copy.SetPath(kPreviewStem);
    copy.m_preview = true;
    // Turns away further clicks on Preview and Save As until ShowPreview clears it.
    m_busy = TRUE;
    m_host->RequestFile(m_file.m_peer, m_senderName, copy);
    StartWaiting();
}

void CReceiveFileDlg::OnSaveAs() {
    if (m_busy) return;
    const std::string preview = GetPreviewPath();
    const bool previewed = m_kind != KindFile && Exists(preview);
    // The question is about the transfer, so it is left out when the preview file already holds
    // the bytes.
    if (!previewed && (!AskLargeFile() || IsClosing())) return;
    std::string filter = m_kind == KindGesture  ? "Gestures Files (*.zua)|*.zua|"
                         : m_kind == KindAvatar ? "Avatars Files (*.gif,*.bmp)|*.gif;*.bmp|"
                                                : "";
    filter += "All Files (*.*)|*.*||";
    std::string folder = m_kind == KindGesture  ? m_host->GetGestureFolder()
                         : m_kind == KindAvatar ? m_host->GetAvatarFolder()
                                                : std::string("\\");
    CFileDialog dialog(FALSE, nullptr, m_file.m_name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_LONGNAMES,
                       filter.c_str(), this);
    // Only a pointer is stored, so folder has to live until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    // The file chooser can change the process's current folder, which is put back afterwards.
    char current[MAX_PATH + 1] = "";
    ::GetCurrentDirectoryA(sizeof current, current);
    m_host->SetModal(TRUE);
    INT_PTR answer = dialog.DoModal();
    m_host->SetModal(FALSE);
    ::SetCurrentDirectoryA(current);
    // Closed while the chooser was up (the connection went): the sender is
    // gone with it.
    if (answer != IDOK || IsClosing()) return;
    // The offer keeps its own name until the save goes ahead: the card, the
    // preview's file and what is cleaned up follow it.
    CTransferFile chosen(m_file);
    chosen.SetPath((LPCSTR)dialog.GetPathName());
    if (previewed) {
        // The preview holds the whole file: no second transfer.
        CDib reader(0);
        std::size_t size = 0;
        // The preview must be read before DestroyWindow, since PostNcDestroy deletes it.
        BYTE* bytes = reader.ReadWholeFile(preview.c_str(), size);
        if (!bytes) {
            // Saving nothing in its place would pass for the file.
            m_host->ShowMessage(IDS_ERROR_WHILE_SAVING_FILE_CHECK, chosen.m_path);
            return;
        }
        m_busy = TRUE;
        CTransferFile saved(chosen);
        saved.m_data.Assign((std::uint32_t)size, bytes);
        // The buffer is released with free, once Assign is done with it.
        std::free(bytes);
        m_host->SaveReceivedFile(saved);
        DestroyWindow();
        return;
    }
    // From here m_file carries the chosen path, and OnReceiveDialogClosed is handed it in that
    // form.
    m_file = chosen;
    m_busy = TRUE;
    m_host->RequestFile(m_file.m_peer, m_senderName, m_file);
    StartWaiting();
}

void CReceiveFileDlg::ShowPreview(const CTransferFile& file) {
    // The wait has to end first: the slide uses the same timer id, and m_waiting must be off.
    // m_busy is cleared even if the write below fails, so the buttons work again.
    StopWaiting();
    m_busy = FALSE;
    // Save As takes a preview file that exists for the whole received file,
    // so the file appears only once all of it is written: never a part.
    const std::string bytes(file.m_data.Data() ? (const char*)file.m_data.Data() : "", file.m_data.Length());
    if (TmySafeSave(GetPreviewPath(), bytes) != kTmySaveOk) {
        m_host->ShowMessage(IDS_ERROR_WHILE_TRYING_TO_CREATE, std::string());
        return;
    }
    // 8 steps of 10 pixels, one every 100 ms, take the card from 90 to 10 in about 0.8 seconds.
    m_slide = SlideSteps;
    SetTimer(WaitTimer, SlideMs);
}

void CReceiveFileDlg::ShowPreviewNow() {
    if (!m_preview) return;
    RECT client;
    GetClientRect(&client);
    const std::string path = GetPreviewPath();
    // A picture is loaded before its window is shown, so a bad one only brings the message. A
    // gesture is played into a window that is already visible.
    if (m_kind == KindAvatar) {
        if (!m_preview->LoadPicture(path)) {
            m_host->ShowMessage(IDS_THE_RECEIVED_FILE_IS_NOT_61250, std::string());
            return;
        }
        m_preview->SetWindowPos(nullptr, client.right / 2, client.bottom / 2 - 52, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_preview->ShowWindow(SW_SHOW);
    } else {
        m_preview->SetWindowPos(nullptr, client.right / 2 + 2, client.bottom / 2 - 27, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_preview->ShowWindow(SW_SHOW);
        if (!m_host->PlayGesture(m_preview, path)) m_host->ShowMessage(IDS_THE_RECEIVED_FILE_IS_NOT, std::string());
    }
}

// Setting a timer under an id in use replaces it, so the minute starts anew, as does the count of
// ticks.
void CReceiveFileDlg::StartWaiting() {
    m_waiting = TRUE;
    m_ticks = 0;
    ZuUiTrace("file Waiting");
    Invalidate();
    SetTimer(WaitTimer, WaitMs);
}

void CReceiveFileDlg::StopWaiting() {
    // The timer is stopped only if it belongs to a wait. Further calls do no harm, and neither
    // does a call without a window.
    if (m_waiting && m_hWnd) KillTimer(WaitTimer);
    m_waiting = FALSE;
    if (m_hWnd) Invalidate();
}

void CReceiveFileDlg::OnTimer(UINT id) {
    if (id != WaitTimer) return;
    // While steps remain, a tick belongs to the slide and never counts towards the wait.
    if (m_slide > 0) {
        // The card slides up, making room for the preview.
        RECT client;
        GetClientRect(&client);
        m_cardTop -= SlideStep;
        // Covers the newly gained strip and the old top edge: moving from 90 to 80 redraws 80 to
        // 100. The whole window is repainted after the last step.
        RECT band = {0, m_cardTop, client.right, m_cardTop + SlideStep * 2};
        InvalidateRect(&band, FALSE);
        if (--m_slide == 0) {
            KillTimer(WaitTimer);
            LayoutButtons();
            Invalidate();
            ShowPreviewNow();
        }
        return;
    }
    // Each tick is told, counted or not: a wait that never asks shows
    // which tick it missed.
    if (!m_waiting) {
        ZuUiTrace("file WaitTickIgnored");
        return;
    }
    // Each counted tick also checks that the sender is still there. OnMemberLookup closes the
    // dialog if not.
    m_lookupFromTimer = TRUE;
    m_lookup = m_host->StartMemberLookup(m_senderName);
    ZuUiTrace("file WaitTick %d", m_ticks + 1);
    // The first two ticks end here, and the third, after about three minutes, goes on to the
    // question.
    if (++m_ticks < TicksBeforeAsking) return;
    // Stopped so that no tick comes in while the question is up.
    KillTimer(WaitTimer);
    CString question = Text(IDS_THE_FILE_WAS_NOT_SENT);
    const int answer = m_host->AskPlain((LPCSTR)question, MB_YESNO | MB_ICONQUESTION);
    // Closed while the question was up: the wait ended with it.
    if (IsClosing()) return;
    if (answer != IDYES) {
        StopWaiting();
        DestroyWindow();
        return;
    }
    // Yes allows another three ticks before the next question. Any other answer has closed the
    // dialog above.
    m_ticks = 0;
    SetTimer(WaitTimer, WaitMs);
}

void CReceiveFileDlg::TransferDone() {
    StopWaiting();
    DestroyWindow();
}

// Reject has the id IDCANCEL and so comes here as well. The dialog is modeless and must be
// destroyed, where the base class would only end a modal one.
void CReceiveFileDlg::OnCancel() {
    StopWaiting();
    DestroyWindow();
}

BOOL CReceiveFileDlg::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // The wait cursor shows while a request runs, and TRUE keeps it from being replaced.
    if (m_busy) {
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        return TRUE;
    }
    return (BOOL)::DefWindowProcA(m_hWnd, WM_SETCURSOR, (WPARAM)(wnd ? wnd->m_hWnd : nullptr),
                                  MAKELPARAM(hitTest, message));
}

void CReceiveFileDlg::PostNcDestroy() {
    if (m_preview) m_preview->m_hWnd = nullptr;  // went with the dialog
    DeletePreviewFiles();
    // The host is told while m_file still exists. Giving up the object comes last, as nothing may
    // use it afterwards.
    m_host->OnReceiveDialogClosed(m_file);
    AfxDeleteLater(this);
}
