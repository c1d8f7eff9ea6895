#ifndef ZU_DIB_H
#define ZU_DIB_H

#include "DibData.h"

// A picture the program shows: loaded from a BMP or GIF file, bytes in
// memory or a bitmap resource, and drawn stretched, tiled, masked by a
// transparent colour, greyed or framed.
class CDib : public CDibData {
public:
    explicit CDib(int useSharedPalette);
    CDib(const CDib& other);
    CDib& operator=(const CDib& other);

    // A new copy; null when memory runs out.
    CDib* Clone() const;
    void Clear() { Free(); }

    int LoadResource(HMODULE module, UINT id);
    int LoadResourceByName(HMODULE module, LPCSTR name);
    int LoadFile(const char* path);
    // A BMP file image ("BM") or a GIF file; 0 for anything else.
    int LoadMemory(const void* data, size_t size);

    // The whole file in memory the caller releases with free(); null with
    // error 8 (cannot open), 4 (no memory) or 9 (short read).
    BYTE* ReadWholeFile(const char* path, size_t& size);
    // Width and height of a BMP or GIF file without loading it; 0 x 0 for
    // other files or when it cannot be read.
    SIZE SizeFromFile(const char* path);

    int Draw(HDC dc, const RECT& rect);
    int DrawTiled(HDC dc, const RECT& rect);
    int DrawEx(HDC dc, const RECT& rect, int mode);
    int DrawFramed(HDC dc, const RECT& rect, int withFrame, COLORREF colour, int count, int bevel);

#if !defined(ZU_TRACKER_PICTURES)
    // The picture as a GIF89a file the caller releases with free(); null
    // when empty or when the picture cannot be encoded (not 4 or 8 bits).
    BYTE* EncodeGif(size_t& size);
    // GIF bytes of an image file: a GIF as read, a BMP encoded; null and
    // size 0 for anything else. Released with free().
    BYTE* ReadImageAsGif(const char* path, size_t& size);
#endif
};

// An own-palette picture loaded at once from a bitmap resource of the
// resource module; empty when the load fails.
class CDibFromResource : public CDib {
public:
    explicit CDibFromResource(UINT id);
};

// The module resources come from: the resource library once the program
// installs it, the program itself before.
HMODULE ZuMediaResourceModule();
void ZuMediaSetResourceModule(HMODULE module);
// Colour 0 of the resource library is the colour its pictures (and gesture
// thumbnails) leave transparent: the picture takes it. Nothing when the
// resources come from a module without the export.
void ZuTakeResourceTransparentColour(CDib& picture);

#endif
