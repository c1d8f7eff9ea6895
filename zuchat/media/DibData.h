#ifndef ZU_DIB_DATA_H
#define ZU_DIB_DATA_H

#include <windows.h>

#include <cstddef>

struct BmpPackedDib;

// Error codes kept by a picture (0 until something fails; never reset).
enum {
    kDibErrorGifEnded = 1,
    kDibErrorGifBadCode = 2,
    kDibErrorNoMemory = 4,
    kDibErrorGifEmpty = 5,
    kDibErrorNotImage = 6,
    kDibErrorOpenFile = 8,
    kDibErrorReadFile = 9,
    kDibErrorDrawEmpty = 10,
    kDibErrorFileTooLarge = 11,
};

// A picture file read for display is read whole: one larger than this (a
// received file may be any size) is refused rather than held in memory.
enum : unsigned { kMaxPictureFileBytes = 16u * 1024 * 1024 };

// Draw modes of CDib::DrawEx.
enum {
    kDibDrawStretch = 1,
    kDibDrawTile = 3,
};

// The core of a device-independent bitmap: the packed DIB in moveable global
// memory, a copy of its header and colour table that drawing uses (so a
// colour table changed for one drawing never touches the picture), and the
// palette it is drawn through: the application's shared one, or its own.
class CDibData {
public:
    explicit CDibData(int useSharedPalette);
    ~CDibData();
    CDibData(const CDibData&) = delete;
    CDibData& operator=(const CDibData&) = delete;

    // Deep copy of other's picture; 1, or 0 (and empty) when other is empty
    // or memory runs out.
    int CopyFrom(const CDibData& other);
    void Free();

    // A whole BMP file image; error 6 when it is not one.
    int FromBmpFile(const BYTE* bytes, size_t size);
    // A packed DIB (info header, colour table, rows).
    int FromPackedDib(const BYTE* bytes, size_t size);
    // Takes over a packed DIB already in global memory (the GIF decoder's).
    int Attach(HGLOBAL bits);

    // The picture greyed: a white copy one pixel down and right, then grey.
    int DrawDisabled(HDC dc, const RECT& rect);

    void SetTransparentColor(int flag, COLORREF colour);
    int GetTransparentColor(COLORREF& colour) const;
    void SetMirror(int horizontal, int vertical);

    int GetError() const { return m_nError; }
    int IsEmpty() const { return m_hBits == nullptr; }
    int GetWidth() const { return m_hBits ? m_pHeader->biWidth : 0; }
    int GetHeight() const { return m_hBits ? m_pHeader->biHeight : 0; }
    int GetBitCount() const { return m_hBits ? m_pHeader->biBitCount : 0; }
    HGLOBAL GetBits() const { return m_hBits; }
    HPALETTE GetPalette() const { return m_hPaletteInUse; }
    int UsesSharedPalette() const { return m_bUseSharedPalette; }

protected:
    // A bitmap resource: type "DIB" (a whole BMP file) first, then RT_BITMAP.
    int LoadFromResource(HMODULE module, LPCSTR name);
    int DrawMode(HDC dc, const RECT& rect, int mode);

    int m_nError = 0;

private:
    int FromLayout(const BmpPackedDib& layout);
    void SetHeader(const BYTE* packedDib, const BmpPackedDib& layout);
    int CreatePalette();

    // Palette handling around one drawing into dc.
    HPALETTE BeginPalette(HDC dc);
    void EndPalette(HDC dc, HPALETTE previous);

    int DrawStretched(HDC dc, const RECT& rect, const BYTE* pixels);
    int DrawTiled(HDC dc, const RECT& rect, const BYTE* pixels);
    int DrawMasked(HDC dc, const RECT& rect, const BYTE* pixels);

    HGLOBAL m_hBits = nullptr;
    size_t m_pixelOffset = 0;        // rows within the bits block
    BYTE* m_pHeaderBuffer;           // BITMAPINFOHEADER + 256 RGBQUAD
    BITMAPINFOHEADER* m_pHeader;
    RGBQUAD* m_pColorTable;
    HPALETTE m_hOwnPalette = nullptr;
    HPALETTE m_hPaletteInUse = nullptr;
    COLORREF m_crTransparent = 0;
    int m_bHasTransparent = 0;
    int m_bUseSharedPalette;
    int m_bMirrorHorizontal = 0;
    int m_bMirrorVertical = 0;
};

// Draws count nested one-pixel rectangles of colour, the i-th inset by i
// pixels; with bevel the insets start at 1 and the outermost line is white
// along the top and left edges and black along the bottom and right.
void DrawBevelFrame(HDC dc, const RECT& rect, COLORREF colour, int count, int bevel);

#endif
