#include "BmpFormat.h"

#include <cstring>

#include "ByteOrder.h"

void BmpParseInfoHeader(const uint8_t* bytes, BmpInfoHeader& header) {
    header.size = ZuReadLe32(bytes);
    header.width = static_cast<int32_t>(ZuReadLe32(bytes + 4));
    header.height = static_cast<int32_t>(ZuReadLe32(bytes + 8));
    header.planes = ZuReadLe16(bytes + 12);
    header.bitCount = ZuReadLe16(bytes + 14);
    header.compression = ZuReadLe32(bytes + 16);
    header.sizeImage = ZuReadLe32(bytes + 20);
    header.xPelsPerMeter = static_cast<int32_t>(ZuReadLe32(bytes + 24));
    header.yPelsPerMeter = static_cast<int32_t>(ZuReadLe32(bytes + 28));
    header.clrUsed = ZuReadLe32(bytes + 32);
    header.clrImportant = ZuReadLe32(bytes + 36);
}

void BmpWriteInfoHeader(const BmpInfoHeader& header, uint8_t* bytes) {
    ZuWriteLe32(bytes, header.size);
    ZuWriteLe32(bytes + 4, static_cast<uint32_t>(header.width));
    ZuWriteLe32(bytes + 8, static_cast<uint32_t>(header.height));
    ZuWriteLe16(bytes + 12, header.planes);
    ZuWriteLe16(bytes + 14, header.bitCount);
    ZuWriteLe32(bytes + 16, header.compression);
    ZuWriteLe32(bytes + 20, header.sizeImage);
    ZuWriteLe32(bytes + 24, static_cast<uint32_t>(header.xPelsPerMeter));
    ZuWriteLe32(bytes + 28, static_cast<uint32_t>(header.yPelsPerMeter));
    ZuWriteLe32(bytes + 32, header.clrUsed);
    ZuWriteLe32(bytes + 36, header.clrImportant);
}

uint64_t BmpRowStride(uint32_t width, uint32_t bitCount) {
    return ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
}

namespace {

bool IsKnownDepth(uint16_t bitCount) {
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool BmpReadPackedDib(const uint8_t* data, size_t size, BmpPackedDib& layout, uint64_t maxTotalSize) {
    if (!data || size < kBmpInfoHeaderSize)
        return false;
    BmpInfoHeader header;
    BmpParseInfoHeader(data, header);

    // Top-down pictures never occur in our data; like every negative or
    // empty size they are refused rather than guessed at.
    if (header.size < kBmpInfoHeaderSize || header.size > kBmpMaxHeaderSize)
        return false;
    if (header.width <= 0 || header.height <= 0 || !IsKnownDepth(header.bitCount))
        return false;
    if (header.compression != kBmpCompressionRgb)
        return false;

    // Sizes are worked out in 64 bits, so a huge width or height cannot wrap
    // around into a small product that passes the limits.
    const uint64_t rowsSize = BmpRowStride(static_cast<uint32_t>(header.width), header.bitCount) *
                              static_cast<uint64_t>(header.height);
    if (header.sizeImage == 0) {
        if (rowsSize > kBmpMaxImageSize)
            return false;
        header.sizeImage = static_cast<uint32_t>(rowsSize);
    }
    // A stated image size smaller than the rows would let drawing read the
    // rows past the end of the copy.
    if (header.sizeImage > kBmpMaxImageSize || header.sizeImage < rowsSize)
        return false;

    if (header.bitCount > 8) {
        header.clrUsed = 0;
        header.clrImportant = 0;
    } else {
        const uint32_t full = 1u << header.bitCount;
        if (header.clrUsed == 0)
            header.clrUsed = full;
        if (header.clrImportant == 0)
            header.clrImportant = full;
        if (header.clrUsed > kBmpMaxColours)
            return false;
    }

    const uint64_t coloursEnd = static_cast<uint64_t>(header.size) + 4ull * header.clrUsed;
    const uint64_t total = coloursEnd + header.sizeImage;
    if (total > maxTotalSize)
        return false;
    // The data must hold the header, the whole colour table and every row; a
    // few bytes of slack the image size may claim beyond the rows are zero.
    if (coloursEnd + rowsSize > size)
        return false;

    layout.header = header;
    layout.colours = data + header.size;
    layout.pixels = data + coloursEnd;
    const uint64_t available = size - coloursEnd;
    layout.pixelBytesPresent =
        static_cast<size_t>(available < header.sizeImage ? available : header.sizeImage);
    layout.totalSize = static_cast<size_t>(total);
    return true;
}

bool BmpReadFile(const uint8_t* data, size_t size, BmpPackedDib& layout, int& error) {
    if (!data || size < kBmpMinFileSize || data[0] != 'B' || data[1] != 'M') {
        error = kBmpErrorNotImage;
        return false;
    }
    return BmpReadPackedDib(data + kBmpFileHeaderSize, size - kBmpFileHeaderSize, layout);
}

void BmpCopyPackedDib(const BmpPackedDib& layout, uint8_t* dest) {
    const BmpInfoHeader& header = layout.header;
    // The source's header bytes beyond the classic 40 (newer header versions)
    // travel unchanged; the classic part carries the filled-in sizes, so the
    // copy describes itself even when the file left them 0.
    const uint8_t* sourceHeader = layout.colours - header.size;
    std::memcpy(dest, sourceHeader, header.size);
    BmpWriteInfoHeader(header, dest);
    std::memcpy(dest + header.size, layout.colours, 4u * header.clrUsed);
    std::memcpy(dest + header.size + 4u * header.clrUsed, layout.pixels, layout.pixelBytesPresent);
}

bool BmpSizeFromFile(const uint8_t* data, size_t size, int& width, int& height, int& error) {
    width = 0;
    height = 0;
    if (!data || size < 2 || data[0] != 'B' || data[1] != 'M') {
        error = kBmpErrorNotImage;
        return false;
    }
    if (size < kBmpFileHeaderSize + kBmpInfoHeaderSize)
        return false;
    BmpInfoHeader header;
    BmpParseInfoHeader(data + kBmpFileHeaderSize, header);
    width = header.width;
    height = header.height;
    return true;
}
