/*
 * Draws a picture into a device context. DrawMode locks the bits, picks one of three routines and
 * unlocks afterwards, so the pixel pointer it passes is good only during that call. DrawMasked
 * builds on DrawStretched, and both it and DrawTiled compose in memory canvases first. The colours
 * come from the header copy in m_pHeaderBuffer, which lets DrawDisabled change the colour table
 * for two drawings and put it back. A palette selected by BeginPalette has to be undone by
 * EndPalette on the same dc.
 */
#include <cstring>

#include "AppPalette.h"
#include "DibData.h"

namespace {

const BITMAPINFO* AsInfo(const BYTE* headerBuffer) {
    return reinterpret_cast<const BITMAPINFO*>(headerBuffer);
}

bool SameColour(const RGBQUAD& entry, COLORREF colour) {
    return entry.rgbRed == GetRValue(colour) && entry.rgbGreen == GetGValue(colour) &&
           entry.rgbBlue == GetBValue(colour);
}

// A memory DC with a bitmap selected, released together.
class CMemoryCanvas {
public:
    CMemoryCanvas(HDC like, int width, int height, bool monochrome) {
        m_dc = CreateCompatibleDC(like);
        // The colour bitmap is made to match like and not m_dc: a new memory DC holds a one-pixel
        // monochrome bitmap, and a bitmap compatible with that would be monochrome too.
        m_bitmap = monochrome ? CreateBitmap(width, height, 1, 1, nullptr)
                              : CreateCompatibleBitmap(like, width, height);
        if (m_dc && m_bitmap)
            m_previous = SelectObject(m_dc, m_bitmap);
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the previous one goes back
    // first. Handles that were not made are null and skipped.
    ~CMemoryCanvas() {
        if (m_previous)
            SelectObject(m_dc, m_previous);
        if (m_bitmap)
            DeleteObject(m_bitmap);
        if (m_dc)
            DeleteDC(m_dc);
    }
    CMemoryCanvas(const CMemoryCanvas&) = delete;
    CMemoryCanvas& operator=(const CMemoryCanvas&) = delete;

    bool Ok() const { return m_previous != nullptr; }
    HDC Dc() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

}  // namespace

HPALETTE CDibData::BeginPalette(HDC dc) {
    if (m_bUseSharedPalette) {
        theAppPalette.Realize(dc);
        return nullptr;
    }
    if (!m_hPaletteInUse)
        return nullptr;
    HPALETTE previous = SelectPalette(dc, m_hPaletteInUse, TRUE);
    RealizePalette(dc);
    return previous;
}

void CDibData::EndPalette(HDC dc, HPALETTE previous) {
    if (m_bUseSharedPalette)
        theAppPalette.Restore(dc);
    else if (previous)
        SelectPalette(dc, previous, FALSE);
}

int CDibData::DrawMode(HDC dc, const RECT& rect, int mode) {
    if (!m_hBits) {
        m_nError = kDibErrorDrawEmpty;
        return 0;
    }
    BYTE* block = static_cast<BYTE*>(GlobalLock(m_hBits));
    if (!block) {
        m_nError = kDibErrorNoMemory;
        return 0;
    }
    const BYTE* pixels = block + m_pixelOffset;
    int result;
    // The transparent colour outranks mode: such a picture is stretched even when kDibDrawTile is
    // asked for.
    if (m_bHasTransparent)
        result = DrawMasked(dc, rect, pixels);
    else if (mode == kDibDrawTile)
        result = DrawTiled(dc, rect, pixels);
    else
        result = DrawStretched(dc, rect, pixels);
    GlobalUnlock(m_hBits);
    return result;
}

int CDibData::DrawStretched(HDC dc, const RECT& rect, const BYTE* pixels) {
    HPALETTE previous = BeginPalette(dc);
    // COLORONCOLOR drops rows and columns when shrinking instead of blending them, so no mixed
    // colours arise and DrawMasked can still find the transparent one by comparison.
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    int x = rect.left;
    int width = rect.right - rect.left;
    // A negative width makes StretchDIBits draw leftwards from x: for left 10 and right 20 that is
    // x = 19 and width = -10.
    if (m_bMirrorHorizontal) {
        x = rect.right - 1;
        width = -width;
    }
    int y = rect.top;
    int height = rect.bottom - rect.top;
    if (m_bMirrorVertical) {
        y = rect.bottom - 1;
        height = -height;
    }
    const int result = StretchDIBits(dc, x, y, width, height, 0, 0, m_pHeader->biWidth,
                                     m_pHeader->biHeight, pixels, AsInfo(m_pHeaderBuffer),
                                     DIB_RGB_COLORS, SRCCOPY);
    if (oldMode)
        SetStretchBltMode(dc, oldMode);
    EndPalette(dc, previous);
    return result;
}

int CDibData::DrawTiled(HDC dc, const RECT& rect, const BYTE* pixels) {
    const int width = m_pHeader->biWidth;
    const int height = m_pHeader->biHeight;
    // Rendered once at its own size, then copied tile by tile.
    CMemoryCanvas tile(dc, width, height, false);
    if (!tile.Ok())
        return 0;
    HPALETTE previous = BeginPalette(tile.Dc());
    const int rendered = StretchDIBits(tile.Dc(), 0, 0, width, height, 0, 0, width, height, pixels,
                                       AsInfo(m_pHeaderBuffer), DIB_RGB_COLORS, SRCCOPY);
    EndPalette(tile.Dc(), previous);
    if (!rendered)
        return 0;
    int result = 1;
    // Tiles are copied whole: from 0 to 100 with a width of 40 they start at 0, 40 and 80 and the
    // last reaches 120, so a caller that needs a sharp edge has to clip dc.
    for (int y = rect.top; y < rect.bottom; y += height)
        for (int x = rect.left; x < rect.right; x += width)
            if (!BitBlt(dc, x, y, width, height, tile.Dc(), 0, 0, SRCCOPY))
                result = 0;
    return result;
}

int CDibData::DrawMasked(HDC dc, const RECT& rect, const BYTE* pixels) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    CMemoryCanvas image(dc, width, height, false);
    CMemoryCanvas background(dc, width, height, false);
    CMemoryCanvas mask(dc, width, height, true);
    if (!image.Ok() || !background.Ok() || !mask.Ok())
        return 0;

    const RECT local = {0, 0, width, height};
    if (!DrawStretched(image.Dc(), local, pixels))
        return 0;
    BitBlt(background.Dc(), 0, 0, width, height, dc, rect.left, rect.top, SRCCOPY);

    // 1 in the mask where the image has the transparent colour.
    SetBkColor(image.Dc(), m_crTransparent);
    // Copying from colour to monochrome gives 1 where a pixel equals the source DC's background
    // colour and 0 elsewhere, which is why SetBkColor comes first.
    BitBlt(mask.Dc(), 0, 0, width, height, image.Dc(), 0, 0, SRCCOPY);
    // Clear the background under the opaque parts, the image in the
    // transparent ones, and lay one over the other.
    BitBlt(background.Dc(), 0, 0, width, height, mask.Dc(), 0, 0, SRCAND);
    BitBlt(mask.Dc(), 0, 0, width, height, nullptr, 0, 0, DSTINVERT);
    // From monochrome to colour, a 1 becomes the destination's background colour and a 0 its text
    // colour, black by default. After the inversion 1 marks the opaque pixels, and white lets the
    // AND keep them whole; with the transparent colour still set they would lose bits.
    SetBkColor(image.Dc(), RGB(255, 255, 255));
    BitBlt(image.Dc(), 0, 0, width, height, mask.Dc(), 0, 0, SRCAND);
    // One side is now black at each pixel, so the OR gives the image where it is opaque and the
    // background where it is transparent.
    BitBlt(image.Dc(), 0, 0, width, height, background.Dc(), 0, 0, SRCPAINT);
    return BitBlt(dc, rect.left, rect.top, width, height, image.Dc(), 0, 0, SRCCOPY);
}

int CDibData::DrawDisabled(HDC dc, const RECT& rect) {
    if (!m_hBits) {
        m_nError = kDibErrorDrawEmpty;
        return 0;
    }
    BYTE saved[sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)];
    std::memcpy(saved, m_pHeaderBuffer, sizeof saved);
    const DWORD entries = m_pHeader->biBitCount <= 8 ? m_pHeader->biClrUsed : 0;
    auto paint = [&](BYTE level) {
        for (DWORD i = 0; i < entries; ++i) {
            RGBQUAD& entry = m_pColorTable[i];
            // The test uses the saved table because the first pass has already whitened the live
            // one. Entries of the transparent colour are kept so that DrawMasked still recognises
            // them.
            const bool keep = m_bHasTransparent &&
                              SameColour(*reinterpret_cast<const RGBQUAD*>(
                                             saved + sizeof(BITMAPINFOHEADER) + i * sizeof(RGBQUAD)),
                                         m_crTransparent);
            if (!keep)
                entry.rgbRed = entry.rgbGreen = entry.rgbBlue = level;
        }
    };
    paint(255);
    RECT shadow = rect;
    OffsetRect(&shadow, 1, 1);
    DrawMode(dc, shadow, kDibDrawStretch);
    paint(100);
    const int result = DrawMode(dc, rect, kDibDrawStretch);
    std::memcpy(m_pHeaderBuffer, saved, sizeof saved);
    return result;
}

void DrawBevelFrame(HDC dc, const RECT& rect, COLORREF colour, int count, int bevel) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ previous = SelectObject(dc, pen);
    const int first = bevel ? 1 : 0;
    // right and bottom lie just outside the rectangle, hence the - 1: for 0, 0, 10, 10 the outline
    // with i = 0 has its corners at (0,0), (9,0), (9,9) and (0,9).
    for (int i = first; i < first + count; ++i) {
        const POINT outline[5] = {{rect.left + i, rect.top + i},
                                  {rect.right - 1 - i, rect.top + i},
                                  {rect.right - 1 - i, rect.bottom - 1 - i},
                                  {rect.left + i, rect.bottom - 1 - i},
                                  {rect.left + i, rect.top + i}};
        Polyline(dc, outline, 5);
    }
    if (bevel) {
        SelectObject(dc, GetStockObject(WHITE_PEN));
        // LineTo leaves out its end point. White starts at bottom - 2 and stops short of right -
        // 1, leaving those edges to black, and the last black line aims at left - 1 so that it
        // covers left.
        MoveToEx(dc, rect.left, rect.bottom - 2, nullptr);
        LineTo(dc, rect.left, rect.top);
        LineTo(dc, rect.right - 1, rect.top);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        MoveToEx(dc, rect.right - 1, rect.top, nullptr);
        LineTo(dc, rect.right - 1, rect.bottom - 1);
        LineTo(dc, rect.left - 1, rect.bottom - 1);
    }
    SelectObject(dc, previous);
    DeleteObject(pen);
}
