/*
 * Fills, copies and releases the packed DIB a picture owns. Bytes from a BMP file, a resource or
 * memory are first checked into a layout, then FromLayout copies them into a new global block;
 * Attach adopts an existing block instead. Both go through SetHeader, which refreshes the header
 * copy that drawing reads, and end in CreatePalette, which needs that copy to be current. m_hBits
 * decides whether there is a picture: Free does not wipe the header copy, which means nothing
 * while m_hBits is null.
 */
#include "DibData.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "AppPalette.h"
#include "BmpFormat.h"

namespace {

constexpr size_t kHeaderBufferSize = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);

// A decoded GIF is bounded by its image size; the header and colour table
// caps still apply.
constexpr uint64_t kNoTotalCap = ~uint64_t(0);

}  // namespace

// The zeroed buffer lives as long as the object, so m_pHeader and m_pColorTable can point into it
// for good. m_pHeaderBuffer has to stay declared ahead of them, since members are initialised in
// order of declaration.
CDibData::CDibData(int useSharedPalette)
    : m_pHeaderBuffer(new BYTE[kHeaderBufferSize]()),
      m_pHeader(reinterpret_cast<BITMAPINFOHEADER*>(m_pHeaderBuffer)),
      m_pColorTable(reinterpret_cast<RGBQUAD*>(m_pHeaderBuffer + sizeof(BITMAPINFOHEADER))),
      m_bUseSharedPalette(useSharedPalette) {}

CDibData::~CDibData() {
    Free();
    delete[] m_pHeaderBuffer;
}

// The transparent colour, the mirror flags and the error code survive, so they carry over to the
// next picture loaded.
void CDibData::Free() {
    if (m_hBits) {
        GlobalFree(m_hBits);
        m_hBits = nullptr;
    }
    m_pixelOffset = 0;
    if (m_hOwnPalette) {
        DeleteObject(m_hOwnPalette);
        m_hOwnPalette = nullptr;
    }
    m_hPaletteInUse = nullptr;
}

void CDibData::SetHeader(const BYTE* packedDib, const BmpPackedDib& layout) {
    std::memset(m_pHeaderBuffer, 0, kHeaderBufferSize);
    BmpInfoHeader header = layout.header;
    // The drawing calls find the colour table right after this copy, so it
    // always says 40 bytes, whatever header version the picture came with.
    header.size = sizeof(BITMAPINFOHEADER);
    BmpWriteInfoHeader(header, m_pHeaderBuffer);
    // The table is found by the original header size, not the 40 written above: with a 124-byte
    // header and 256 colours it starts at 124 and the rows at 124 + 4 * 256 = 1148. The buffer has
    // room for 256 entries, so clrUsed may not exceed that.
    std::memcpy(m_pColorTable, packedDib + layout.header.size, 4u * layout.header.clrUsed);
    m_pixelOffset = layout.header.size + 4u * layout.header.clrUsed;
}

int CDibData::FromLayout(const BmpPackedDib& layout) {
    // The old picture goes before the new bytes are copied, so layout must not refer to this
    // picture's own block. A failed allocation leaves the picture empty.
    Free();
    HGLOBAL bits = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, layout.totalSize);
    if (!bits) {
        m_nError = kDibErrorNoMemory;
        return 0;
    }
    BYTE* block = static_cast<BYTE*>(GlobalLock(bits));
    if (!block) {
        GlobalFree(bits);
        m_nError = kDibErrorNoMemory;
        return 0;
    }
    // The copy comes first because SetHeader takes the colour table from the block.
    BmpCopyPackedDib(layout, block);
    SetHeader(block, layout);
    GlobalUnlock(bits);
    m_hBits = bits;
    return CreatePalette();
}

int CDibData::FromPackedDib(const BYTE* bytes, size_t size) {
    // The checks run on a copy of the header: a refused picture leaves the
    // previous one, header and bits, as it was.
    BmpPackedDib layout;
    if (!BmpReadPackedDib(bytes, size, layout))
        return 0;
    return FromLayout(layout);
}

int CDibData::FromBmpFile(const BYTE* bytes, size_t size) {
    BmpPackedDib layout;
    int error = 0;
    if (!BmpReadFile(bytes, size, layout, error)) {
        if (error)
            m_nError = error;
        return 0;
    }
    return FromLayout(layout);
}

// Owns bits from the call on: each failure frees the block, so the caller must not.
int CDibData::Attach(HGLOBAL bits) {
    Free();
    const BYTE* block = static_cast<const BYTE*>(GlobalLock(bits));
    if (!block) {
        GlobalFree(bits);
        m_nError = kDibErrorNoMemory;
        return 0;
    }
    BmpPackedDib layout;
    if (!BmpReadPackedDib(block, GlobalSize(bits), layout, kNoTotalCap)) {
        GlobalUnlock(bits);
        GlobalFree(bits);
        return 0;
    }
    SetHeader(block, layout);
    GlobalUnlock(bits);
    m_hBits = bits;
    return CreatePalette();
}

int CDibData::CopyFrom(const CDibData& other) {
    if (&other == this)
        return m_hBits != nullptr;
    Free();
    if (!other.m_hBits)
        return 0;
    const size_t size = GlobalSize(other.m_hBits);
    HGLOBAL bits = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    BYTE* target = bits ? static_cast<BYTE*>(GlobalLock(bits)) : nullptr;
    const BYTE* source = static_cast<const BYTE*>(GlobalLock(other.m_hBits));
    if (!target || !source) {
        if (source)
            GlobalUnlock(other.m_hBits);
        if (bits) {
            if (target)
                GlobalUnlock(bits);
            GlobalFree(bits);
        }
        m_nError = kDibErrorNoMemory;
        return 0;
    }
    std::memcpy(target, source, size);
    GlobalUnlock(other.m_hBits);
    GlobalUnlock(bits);
    // Header, colour table and palette flag must be in place before CreatePalette, which reads
    // them. Only the buffer's contents are copied; the pointers into it stay this object's own.
    std::memcpy(m_pHeaderBuffer, other.m_pHeaderBuffer, kHeaderBufferSize);
    m_hBits = bits;
    m_pixelOffset = other.m_pixelOffset;
    m_bUseSharedPalette = other.m_bUseSharedPalette;
    m_crTransparent = other.m_crTransparent;
    m_bHasTransparent = other.m_bHasTransparent;
    if (!CreatePalette()) {
        Free();
        return 0;
    }
    return 1;
}

// Returns 1 without making a palette when the shared one is used or the pixels hold their colours
// directly (over 8 bits). m_hPaletteInUse then stays null, as Free left it.
int CDibData::CreatePalette() {
    if (m_bUseSharedPalette || m_pHeader->biBitCount > 8)
        return 1;
    const DWORD entries = m_pHeader->biClrUsed;
    BYTE* buffer = new (std::nothrow) BYTE[sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY)];
    if (!buffer) {
        m_nError = kDibErrorNoMemory;
        return 0;
    }
    LOGPALETTE* palette = reinterpret_cast<LOGPALETTE*>(buffer);
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(entries);
    for (DWORD i = 0; i < entries; ++i) {
        palette->palPalEntry[i].peRed = m_pColorTable[i].rgbRed;
        palette->palPalEntry[i].peGreen = m_pColorTable[i].rgbGreen;
        palette->palPalEntry[i].peBlue = m_pColorTable[i].rgbBlue;
        palette->palPalEntry[i].peFlags = 0;
    }
    m_hOwnPalette = ::CreatePalette(palette);
    delete[] buffer;
    if (!m_hOwnPalette) {
        m_nError = kDibErrorNoMemory;
        return 0;
    }
    m_hPaletteInUse = m_hOwnPalette;
    return 1;
}

// The resource memory belongs to the module and is not released here; FromPackedDib copies what it
// needs. A resource that is not found returns 0 and leaves the error code alone.
int CDibData::LoadFromResource(HMODULE module, LPCSTR name) {
    HRSRC resource = FindResourceA(module, name, "DIB");
    const bool wholeFile = resource != nullptr;
    if (!resource)
        resource = FindResourceA(module, name, MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (!resource)
        return 0;
    HGLOBAL loaded = ::LoadResource(module, resource);
    const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    size_t size = SizeofResource(module, resource);
    if (!data)
        return 0;
    if (wholeFile) {
        // A BMP file stored as it is: its file header says nothing we need.
        if (size < kBmpFileHeaderSize)
            return 0;
        data += kBmpFileHeaderSize;
        size -= kBmpFileHeaderSize;
    }
    return FromPackedDib(data, size);
}

void CDibData::SetTransparentColor(int flag, COLORREF colour) {
    m_bHasTransparent = flag;
    m_crTransparent = colour;
}

int CDibData::GetTransparentColor(COLORREF& colour) const {
    if (m_bHasTransparent)
        colour = m_crTransparent;
    return m_bHasTransparent;
}

void CDibData::SetMirror(int horizontal, int vertical) {
    m_bMirrorHorizontal = horizontal;
    m_bMirrorVertical = vertical;
}
