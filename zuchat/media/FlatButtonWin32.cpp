/*
 * Paints a push button by hand. The setters store bitmap ids and colours and ask for a repaint;
 * Windows then calls DrawItem, which draws the face when needed and the frame or focus marks over
 * it, between realizing and restoring the palette. The button is in the application's window list
 * for as long as the object lives.
 */
#include "FlatButton.h"

#include <algorithm>
#include <string>

#include "AppPalette.h"
#include "AppWindowList.h"
#include "Dib.h"
#include "ResourceColour.h"

namespace {

const int kBitmapGap = 4;

// Fills the rectangle through an opaque text call with no text, so no brush has to be made or
// freed. Right and bottom are exclusive, and the background colour of the dc stays changed.
void Line(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    const RECT r = {left, top, right, bottom};
    ::SetBkColor(dc, colour);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// An empty part measures 0 by 0 and so takes no room in the layout.
SIZE Measure(HDC dc, const std::string& text) {
    SIZE size = {0, 0};
    if (!text.empty()) ::GetTextExtentPoint32A(dc, text.data(), (int)text.size(), &size);
    return size;
}

}  // namespace

CFlatButton::CFlatButton() { ZuAddAppWindow(this); }

CFlatButton::~CFlatButton() { ZuRemoveAppWindow(this); }

// The setters may run before the control is attached, when there is nothing to repaint. Erasing is
// skipped because DrawFace fills the whole item.
void CFlatButton::Repaint() {
    if (m_hWnd) Invalidate(FALSE);
}

// Does not switch the bitmap on: it shows only after EnableBitmap(TRUE) as well.
void CFlatButton::SetBitmapsAndColors(UINT bitmapId, UINT disabledId, COLORREF fill, COLORREF frame) {
    m_bitmapId = bitmapId;
    m_disabledId = disabledId ? disabledId : bitmapId;
    m_fill = fill;
    m_frame = frame;
    Repaint();
}

void CFlatButton::EnableBitmap(BOOL enable) {
    m_drawBitmap = enable;
    Repaint();
}

void CFlatButton::SetFillColor(COLORREF colour) {
    m_fill = colour;
    Repaint();
}

void CFlatButton::SetFrameColor(COLORREF colour) {
    m_frame = colour;
    Repaint();
}

void CFlatButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    HDC dc = dis->hDC;
    theAppPalette.Realize(dc);
    // The face comes first, as its fill covers the frame. A change of focus alone skips it and
    // redraws just the border.
    if (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) DrawFace(dc, dis->rcItem, dis->itemState);
    if (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS)) {
        const RECT& item = dis->rcItem;
        if (dis->itemState & ODS_FOCUS) {
            HBRUSH black = (HBRUSH)::GetStockObject(BLACK_BRUSH);
            ::FrameRect(dc, &item, black);
            // Three pixels in lies just inside the one-pixel frame and the two-pixel edge.
            RECT focus = item;
            ::InflateRect(&focus, -3, -3);
            ::DrawFocusRect(dc, &focus);
        } else {
            HBRUSH frame = ::CreateSolidBrush(m_frame);
            ::FrameRect(dc, &item, frame);
            ::DeleteObject(frame);
        }
    }
    theAppPalette.Restore(dc);
}

void CFlatButton::DrawFace(HDC dc, const RECT& item, UINT state) {
    const BOOL disabled = (state & ODS_DISABLED) != 0;
    const BOOL pressed = (state & ODS_SELECTED) != 0;
    const int width = item.right - item.left, height = item.bottom - item.top;

    CDib bitmap(1);
    int bitmapWidth = 0, bitmapHeight = 0, gap = 0;
    // When the resource cannot be loaded, width and gap stay 0 and the caption is laid out as if
    // there were no bitmap.
    if (m_drawBitmap && m_bitmapId &&
        bitmap.LoadResource(AfxGetResourceHandle(), disabled ? m_disabledId : m_bitmapId)) {
        bitmapWidth = bitmap.GetWidth();
        bitmapHeight = bitmap.GetHeight();
        gap = kBitmapGap;
    }

    HBRUSH fill = ::CreateSolidBrush(m_fill);
    ::FillRect(dc, &item, fill);
    ::DeleteObject(fill);
    ::SetBkMode(dc, TRANSPARENT);

    // The caption splits at its first "@": the bitmap sits between the parts.
    CString caption;
    GetWindowText(caption);
    std::string whole = (LPCSTR)caption, left = whole, right;
    const size_t at = whole.find('@');
    // "Send@now" gives "Send" and "now"; without an "@" the whole caption is the left part.
    if (at != std::string::npos) {
        left = whole.substr(0, at);
        right = whole.substr(at + 1);
    }
    const SIZE leftSize = Measure(dc, left), rightSize = Measure(dc, right);
    // Width 100, texts of 20 and 24, a bitmap of 16 and gaps of 4 leave 32, so x0 is 16. The left
    // text then spans 16 to 36, the bitmap 40 to 56 and the right text 60 to 84.
    const int x0 = (width - 2 * gap - bitmapWidth - rightSize.cx - leftSize.cx) / 2;
    const int y = (height - std::max(leftSize.cy, rightSize.cy)) / 2;
    const int shift = pressed ? 1 : 0;

    // Pressed text moves one pixel right and down and returns early, so it is not embossed.
    // Disabled text is drawn twice, white one pixel lower right and then shadow grey on top, which
    // gives the embossed look.
    auto drawText = [&](const std::string& text, int x) {
        if (text.empty()) return;
        RECT r = {item.left + x, item.top + y, item.right - 3, item.bottom - 3};
        if (pressed) {
            ::OffsetRect(&r, 1, 1);
            ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
            ::DrawTextA(dc, text.data(), (int)text.size(), &r, 0);
            return;
        }
        if (disabled) {
            RECT white = r;
            ::OffsetRect(&white, 1, 1);
            ::SetTextColor(dc, RGB(255, 255, 255));
            ::DrawTextA(dc, text.data(), (int)text.size(), &white, DT_BOTTOM);
            ::SetTextColor(dc, ::GetSysColor(COLOR_BTNSHADOW));
        } else {
            ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        }
        ::DrawTextA(dc, text.data(), (int)text.size(), &r, DT_BOTTOM);
    };
    drawText(left, x0);
    drawText(right, width - x0 - rightSize.cx);

    if (bitmapWidth) {
        int x;
        if (!left.empty())
            x = x0 + leftSize.cx + gap;
        else if (!right.empty())
            x = (width - x0 - rightSize.cx) - gap - bitmapWidth;
        else
            x = (width - bitmapWidth) / 2;
        const int top = (height - bitmapHeight) / 2;
        bitmap.SetTransparentColor(1, ZuResourceColour(0, RGB(255, 0, 255)));
        // The shift moves the bitmap along with the pressed caption.
        RECT r = {item.left + x + shift, item.top + top + shift, item.left + x + shift + bitmapWidth,
                  item.top + top + shift + bitmapHeight};
        bitmap.Draw(dc, r);
    }

    // The edge, one pixel inside the item.
    const int l = item.left + 1, t = item.top + 1, r = item.right - 1, b = item.bottom - 1;
    // Drawn last so that text and bitmap cannot cover the edge. The black lines follow the light
    // ones and therefore take the two corners they share.
    if (!pressed) {
        const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
        Line(dc, l, t, r, t + 1, light);
        Line(dc, l, t, l + 1, b, light);
        Line(dc, l, b - 1, r, b, RGB(0, 0, 0));
        Line(dc, r - 1, t, r, b, RGB(0, 0, 0));
        Line(dc, l + 1, b - 2, r - 1, b - 1, shadow);
        Line(dc, r - 2, t + 1, r - 1, b - 1, shadow);
    } else {
        // The light is reversed for the sunken look: dark at the top and left, white at the bottom
        // and right, with the inner black line at the top left.
        const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
        Line(dc, l, t, r, t + 1, shadow);
        Line(dc, l, t, l + 1, b, shadow);
        Line(dc, l, b - 1, r, b, RGB(255, 255, 255));
        Line(dc, r - 1, t, r, b, RGB(255, 255, 255));
        Line(dc, l + 1, t + 1, r - 1, t + 2, RGB(0, 0, 0));
        Line(dc, l + 1, t + 1, l + 2, b - 1, RGB(0, 0, 0));
    }
}
