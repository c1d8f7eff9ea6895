/*
 * Draws an owner-drawn button from two pictures it keeps: the current face, which SetGesture
 * replaces, and a greyed face loaded once by the constructor. SetGesture takes the thumbnail
 * through a short-lived CGesture and falls back to the default face on failure, so painting never
 * opens the gesture file. The setters may run before the window exists, as they ask for a repaint
 * only when there is one.
 */
#include "GestureButton.h"

#include "AppPalette.h"
#include "AppWindowList.h"
#include "Gesture.h"

namespace {

const UINT kDefaultFaceId = 282;   // a yellow face: no gesture chosen
const UINT kDisabledFaceId = 286;  // the same face greyed
const int kMaxPicture = 20;

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    ::SetBkColor(dc, colour);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// Right and bottom are exclusive, so a one-pixel line needs them one past left or top.
void Line(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    const RECT r = {left, top, right, bottom};
    FillSolid(dc, r, colour);
}

void Outline(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FrameRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

}  // namespace

BEGIN_MESSAGE_MAP(CGestureButton, CButton)
END_MESSAGE_MAP()

CGestureButton::CGestureButton() : m_back(::GetSysColor(COLOR_BTNFACE)), m_picture(0), m_disabled(0) {
    m_disabled.LoadResource(ZuMediaResourceModule(), kDisabledFaceId);
    ZuTakeResourceTransparentColour(m_disabled);
    ShowDefaultPicture();
    ZuTakeResourceTransparentColour(m_picture);
    // The list is given this pointer, so the destructor has to take it out again.
    ZuAddAppWindow(this);
}

CGestureButton::~CGestureButton() { ZuRemoveAppWindow(this); }

// Clearing the name makes HasGesture false. The transparent colour is left to the caller, which
// sets it after either kind of picture.
void CGestureButton::ShowDefaultPicture() {
    m_name.clear();
    m_picture.Clear();
    m_picture.LoadResource(ZuMediaResourceModule(), kDefaultFaceId);
}

void CGestureButton::SetGesture(const char* name, const char* fileName, const char* folder) {
    // The caller's name is kept, not the one inside the file; a failed load clears it again
    // through ShowDefaultPicture.
    m_name = name ? name : "";
    if (!m_name.empty()) {
        CGesture gesture;
        // A thumbnail that does not decode counts as a file that failed.
        if (!gesture.Load(folder ? folder : "", fileName ? fileName : "", CGesture::kBlockThumbnail) ||
            !m_picture.LoadMemory(gesture.GetThumbnail(), gesture.GetThumbnailLength()))
            ShowDefaultPicture();
    } else {
        ShowDefaultPicture();
    }
    ZuTakeResourceTransparentColour(m_picture);
    if (m_hWnd) Invalidate();
}

void CGestureButton::SetBackColor(COLORREF colour) {
    m_back = colour;
    if (m_hWnd) Invalidate();
}

void CGestureButton::DrawItem(LPDRAWITEMSTRUCT item) {
    HDC dc = item->hDC;
    const RECT& r = item->rcItem;
    theAppPalette.Realize(dc);
    // A change of focus alone skips the face, so below it just redraws the outline and toggles the
    // focus mark.
    if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))
        DrawFace(dc, r, (item->itemState & ODS_SELECTED) != 0, (item->itemState & ODS_DISABLED) != 0);
    const RECT focus = {r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
    if (item->itemState & ODS_FOCUS) {
        Outline(dc, r, RGB(0, 0, 0));
        ::DrawFocusRect(dc, &focus);
    } else {
        // Painting the outline in the background colour removes the black one left from having the
        // focus.
        Outline(dc, r, m_back);
        // The focus mark is drawn inverted: a change of focus alone takes it
        // off the same way, where a whole drawing has painted it over.
        if (item->itemAction == ODA_FOCUS) ::DrawFocusRect(dc, &focus);
    }
    theAppPalette.Restore(dc);
}

void CGestureButton::DrawFace(HDC dc, const RECT& r, BOOL pressed, BOOL disabled) {
    FillSolid(dc, r, m_back);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    // The outermost pixel ring is left to DrawItem's outline.
    const RECT in = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (pressed) {
        Line(dc, in.left, in.top, in.right, in.top + 1, shadow);
        Line(dc, in.left, in.top, in.left + 1, in.bottom, shadow);
    } else {
        const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
        // The highlights stop one pixel short, leaving the two shared corners to the black lines.
        Line(dc, in.left, in.top, in.right - 1, in.top + 1, highlight);
        Line(dc, in.left, in.top, in.left + 1, in.bottom - 1, highlight);
        Line(dc, in.left + 1, in.bottom - 2, in.right - 1, in.bottom - 1, shadow);
        Line(dc, in.right - 2, in.top + 1, in.right - 1, in.bottom - 1, shadow);
        Line(dc, in.left, in.bottom - 1, in.right, in.bottom, RGB(0, 0, 0));
        Line(dc, in.right - 1, in.top, in.right, in.bottom, RGB(0, 0, 0));
    }
    CDib& picture = disabled ? m_disabled : m_picture;
    if (picture.IsEmpty()) return;
    // The width serves for both sides, so the target is square. In a button 26 wide, a picture of
    // width 16 starts at 2 + (22 - 16) / 2 = 5.
    int size = picture.GetWidth();
    if (size > kMaxPicture) size = kMaxPicture;
    const RECT area = {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    int x = area.left + (area.right - area.left - size) / 2;
    int y = area.top + (area.bottom - area.top - size) / 2;
    if (pressed) {
        ++x;
        ++y;
    }
    const RECT target = {x, y, x + size, y + size};
    picture.Draw(dc, target);
}
