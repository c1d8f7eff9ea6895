/*
 * Shows an event's welcome as a modeless dialog with a text box and a painted picture area. Open
 * destroys any earlier instance and shows a new one, and OnInitDialog arranges the controls from
 * the constructor's arguments. SetPicture may follow later and repaints only the picture area.
 * Paint chooses between picture, crossed box and nothing from m_picture and m_pictureExpected,
 * while WindowProc routes erasing and painting here and leaves other messages to CDialog.
 */
#include "AuditoriumWelcomeDlg.h"

#include "AppPalette.h"
#include "AppWindowList.h"
#include "AuditoriumTexts.h"
#include "DesktopCentre.h"
#include "Dib.h"
#include "RoomHost.h"
#include "ZuResourceIds.h"

namespace {

// In pixels. OnInitDialog forces the frame control to this size, and PictureRect reads it back
// from the control.
const int kPictureSide = 100;

}  // namespace

CAuditoriumWelcomeDlg::CAuditoriumWelcomeDlg(const std::string& text, bool pictureExpected)
    : CSingleModelessDlg(IDD_AUDITORIUM_WELCOME, nullptr),
      m_text(WelcomeDisplayText(text)),
      m_pictureExpected(pictureExpected) {}

void CAuditoriumWelcomeDlg::PostNcDestroy() {
    ZuRemoveAppWindow(this);
    CSingleModelessDlg::PostNcDestroy();
}

CAuditoriumWelcomeDlg* CAuditoriumWelcomeDlg::Open(const std::string& eventName, const std::string& text,
                                                   bool pictureExpected) {
    // The old dialog must go first, because only one instance may be open.
    DestroyInstance();
    CAuditoriumWelcomeDlg* dialog = new CAuditoriumWelcomeDlg(text, pictureExpected);
    // Callers must expect null here; a dialog that failed to show is never entered in the window
    // list.
    if (!ShowAsInstance(dialog, IDD_AUDITORIUM_WELCOME)) return nullptr;
    ZuAddAppWindow(dialog);
    return dialog;
}

BOOL CAuditoriumWelcomeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ZuCentreOnDesktop(m_hWnd);
    HWND frame = ::GetDlgItem(m_hWnd, IDC_WELCOME_PICTURE);
    // The template decides only the frame's position. SetWindowPos wants a child's place in parent
    // client coordinates, so the screen rectangle is mapped first.
    RECT r;
    ::GetWindowRect(frame, &r);
    ::MapWindowPoints(nullptr, m_hWnd, (LPPOINT)&r, 2);
    ::SetWindowPos(frame, nullptr, r.left, r.top, kPictureSide, kPictureSide, SWP_NOZORDER | SWP_NOACTIVATE);
    // Nothing ever offers the transcript here: its button stays hidden.
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_WELCOME_TRANSCRIPT), SW_HIDE);
    HWND textBox = ::GetDlgItem(m_hWnd, IDC_WELCOME_TEXT);
    ::SetWindowTextA(textBox, m_text.c_str());
    if (!m_picture && !m_pictureExpected) {
        // Without a picture the text takes its place, with the same margin
        // on both sides.
        RECT client, box;
        ::GetClientRect(m_hWnd, &client);
        ::GetWindowRect(textBox, &box);
        ::MapWindowPoints(nullptr, m_hWnd, (LPPOINT)&box, 2);
        // With a client width of 300 and the box ending at 290, the margin is 10, so the box moves
        // to x 10 and becomes 280 wide.
        int margin = client.right - box.right;
        ::SetWindowPos(textBox, nullptr, margin, box.top, client.right - 2 * margin, box.bottom - box.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

RECT CAuditoriumWelcomeDlg::PictureRect() const {
    RECT r = {};
    HWND frame = ::GetDlgItem(m_hWnd, IDC_WELCOME_PICTURE);
    if (!frame) return r;
    ::GetWindowRect(frame, &r);
    ::MapWindowPoints(nullptr, m_hWnd, (LPPOINT)&r, 2);
    return r;
}

void CAuditoriumWelcomeDlg::SetPicture(CDib* picture) {
    m_picture.reset(picture);
    m_pictureExpected = false;
    // Before the window exists the fields are enough, since the first paint reads them.
    if (!m_hWnd) return;
    // Erasing is requested so that the background tile wipes out the crossed box before the
    // picture is drawn.
    RECT r = PictureRect();
    ::InvalidateRect(m_hWnd, &r, TRUE);
    ::UpdateWindow(m_hWnd);
}

void CAuditoriumWelcomeDlg::PaintBackground(HDC dc) {
    // Loaded at the first erase and then shared by later dialogs.
    static CDibFromResource tile(IDB_BACKGROUND);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    theAppPalette.Realize(dc);
    if (!tile.DrawEx(dc, client, kDibDrawTile)) ::FillRect(dc, &client, (HBRUSH)::GetStockObject(LTGRAY_BRUSH));
    theAppPalette.Restore(dc);
}

void CAuditoriumWelcomeDlg::Paint(HDC dc) {
    RECT r = PictureRect();
    theAppPalette.Realize(dc);
    if (m_picture) {
        m_picture->DrawFramed(dc, r, 1, RGB(0, 0, 0), 1, 0);
    } else if (m_pictureExpected) {
        HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
        ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
        ::MoveToEx(dc, r.left + 8, r.top + 8, nullptr);
        ::LineTo(dc, r.right - 8, r.bottom - 8);
        ::MoveToEx(dc, r.right - 8, r.top + 8, nullptr);
        ::LineTo(dc, r.left + 8, r.bottom - 8);
        ::SelectObject(dc, oldBrush);
        ::SelectObject(dc, oldPen);
    }
    theAppPalette.Restore(dc);
}

LRESULT CAuditoriumWelcomeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        PaintBackground((HDC)wParam);
        return TRUE;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without it Windows would keep sending
        // WM_PAINT.
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        Paint(dc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CAuditoriumWelcomeDlg::DownloadTranscript() {
    if (CRoomHost* host = ZuRoomHost()) host->RequestEventTranscript();
}

BOOL CAuditoriumWelcomeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_WELCOME_TRANSCRIPT && HIWORD(wParam) == BN_CLICKED) {
        DownloadTranscript();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// CDialog's own OnCancel calls EndDialog, which would only hide a modeless dialog. Destroying the
// window leads to PostNcDestroy, which takes it off the window list.
void CAuditoriumWelcomeDlg::OnCancel() { DestroyWindow(); }
