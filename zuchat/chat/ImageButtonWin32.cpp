/*
 * Shows one picture out of four and turns a press and release inside the window into a posted
 * WM_COMMAND. SetBitmaps and ShowBitmaps both fill m_pictures through LoadPictures, and OnPaint
 * uses m_state as the index into that array. The mouse handlers share m_buttonDown and m_captured
 * and change the look through SetState, which repaints before it returns. Create has to come
 * first, since LoadPictures does nothing without a window.
 */
#include "ImageButton.h"

#include "Dib.h"
#ifndef ZU_TRACKER_CHAT
#include "AppPalette.h"
#include "AppWindowList.h"
#include "ResourceColour.h"
#endif

// The tracker's build: pictures of the program's own module with a fixed
// transparent colour, no palette and no window list, commands to the
// parent only.

BEGIN_MESSAGE_MAP(CImageButton, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

#ifdef ZU_TRACKER_CHAT
CImageButton::CImageButton() {}

CImageButton::~CImageButton() { FreePictures(); }
#else
// Joins the list before any window exists, so code that walks the list can meet a button whose
// m_hWnd is still null.
CImageButton::CImageButton() { ZuAddAppWindow(this); }

CImageButton::~CImageButton() {
    ZuRemoveAppWindow(this);
    FreePictures();
}
#endif

BOOL CImageButton::Create(CWnd* parent, int left, int top, int right, int bottom, UINT id, BOOL transparentWindow,
                          BOOL transparentPictures) {
    m_id = id;
    m_transparentPictures = transparentPictures;
    const RECT rect = {left, top, right, bottom};
    LPCSTR className = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    return CreateEx(transparentWindow ? WS_EX_TRANSPARENT : 0, className, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CImageButton::FreePictures() {
    for (CDib*& picture : m_pictures) {
        delete picture;
        picture = nullptr;
    }
}

// Fills the slots in the order of the names and returns 1 when each given name has loaded. One
// failed load empties all four slots, even of pictures from an earlier call; without a window, or
// with four null names, nothing changes.
int CImageButton::LoadPictures(LPCSTR names[4], BOOL keepMissing) {
    if (!m_hWnd) return 0;
    if (!names[0] && !names[1] && !names[2] && !names[3]) return 0;
    for (int i = 0; i < 4; ++i) {
        if (!names[i]) {
            // SetBitmaps passes FALSE, so a null name empties its slot; ShowBitmaps passes TRUE,
            // and the slot keeps the picture it had.
            if (!keepMissing) {
                delete m_pictures[i];
                m_pictures[i] = nullptr;
            }
            continue;
        }
        CDib* picture = new CDib(1);
        if (!picture->LoadResourceByName(AfxGetResourceHandle(), names[i])) {
            delete picture;
            FreePictures();
            return 0;
        }
#ifdef ZU_TRACKER_CHAT
        picture->SetTransparentColor(m_transparentPictures, RGB(192, 192, 192));
#else
        picture->SetTransparentColor(m_transparentPictures, ZuResourceColour(0, RGB(255, 0, 255)));
#endif
        delete m_pictures[i];
        m_pictures[i] = picture;
    }
    return 1;
}

int CImageButton::SetBitmaps(LPCSTR up, LPCSTR pressed, LPCSTR alternate, LPCSTR disabled) {
    LPCSTR names[4] = {up, pressed, alternate, disabled};
    if (!LoadPictures(names, FALSE)) return 0;
    if (IsWindowVisible()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 1;
}

int CImageButton::SetBitmapIds(UINT up, UINT pressed, UINT alternate, UINT disabled) {
    // The id travels in the pointer value itself, so a name reaching LoadPictures is not always a
    // readable string. Id 0 becomes a null name and empties its slot.
    return SetBitmaps(up ? MAKEINTRESOURCEA(up) : nullptr, pressed ? MAKEINTRESOURCEA(pressed) : nullptr,
                      alternate ? MAKEINTRESOURCEA(alternate) : nullptr, disabled ? MAKEINTRESOURCEA(disabled) : nullptr);
}

int CImageButton::ShowBitmaps(LPCSTR up, LPCSTR pressed, LPCSTR alternate, LPCSTR disabled) {
    LPCSTR names[4] = {up, pressed, alternate, disabled};
    if (!LoadPictures(names, TRUE)) return 0;
    if (!IsWindowVisible()) ShowWindow(SW_SHOW);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 1;
}

// Returns 1 only for a real change. An equal state ends early, so OnMouseMove can call this on
// each move without a repaint.
int CImageButton::SetState(int state) {
    if (state == m_state) return 0;
    m_state = state;
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 1;
}

void CImageButton::Enable(BOOL enable) {
    if (enable && m_state == StateDisabled)
        SetState(StateUp);
    else if (!enable && m_state != StateDisabled)
        SetState(StateDisabled);
}

void CImageButton::OnClick() {
#ifndef ZU_TRACKER_CHAT
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, m_id, 0);
#endif
    // Posted rather than sent, so the command is handled after OnLButtonUp has finished with the
    // button.
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, m_id, (LPARAM)m_hWnd);
}

void CImageButton::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
#ifndef ZU_TRACKER_CHAT
    theAppPalette.Realize(dc);
#endif
    if (m_state >= 0 && m_state < 4 && m_pictures[m_state]) {
        CRect client;
        GetClientRect(&client);
        m_pictures[m_state]->Draw(dc, client);
    }
#ifdef ZU_TRACKER_CHAT
    else {
        // A state without a picture shows the dialog's face, not old pixels.
        CRect client;
        GetClientRect(&client);
        ::FillRect(dc, &client, (HBRUSH)(COLOR_BTNFACE + 1));
    }
#endif
#ifndef ZU_TRACKER_CHAT
    theAppPalette.Restore(dc);
#endif
    ::EndPaint(m_hWnd, &ps);
}

BOOL CImageButton::PointerInside(CPoint point) const {
    CRect client;
    GetClientRect(&client);
    // The right and bottom edges count as outside: with a client area 20 wide, x 19 is in and x 20
    // is out.
    return client.PtInRect(point);
}

void CImageButton::OnLButtonDown(UINT flags, CPoint point) {
    if (m_state != StateDisabled) {
        m_buttonDown = TRUE;
        SetState(StatePressed);
    }
    Default();
}

void CImageButton::OnMouseMove(UINT flags, CPoint point) {
    if (!m_buttonDown) return;
    // Capture is taken once, on the first move after the press, so that later moves and the
    // release still arrive when the pointer has left the window.
    if (!m_captured) {
        SetCapture();
        m_captured = TRUE;
    }
    SetState(PointerInside(point) ? StatePressed : StateUp);
}

void CImageButton::OnLButtonUp(UINT flags, CPoint point) {
    if (!m_buttonDown) return;
    m_buttonDown = FALSE;
    if (m_captured) {
        m_captured = FALSE;
        ::ReleaseCapture();
    }
    // Letting go outside cancels the click; sliding back in before the release still counts as
    // one.
    if (PointerInside(point)) OnClick();
    SetState(StateUp);
}
