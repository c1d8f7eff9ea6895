#ifndef ZU_BMP_FORMAT_H
#define ZU_BMP_FORMAT_H

#include <cstddef>
#include <cstdint>

// Reading BMP files and packed DIBs without windows.h: the layout of the
// headers, the checks every loader makes before it trusts a size, and the
// copy into a packed DIB of our own. The drawing code wraps the result in
// global memory; the host tests and the fuzzer run exactly this code.

constexpr size_t kBmpFileHeaderSize = 14;  // "BM", file size, reserved, offset
constexpr size_t kBmpInfoHeaderSize = 40;  // the classic info header
constexpr uint32_t kBmpCompressionRgb = 0;  // uncompressed rows

// The chat client's limits on pictures it accepts from outside. The
// tracker's build (ZU_TRACKER_PICTURES) takes BMP files of any length that
// hold their file header, and pictures far larger than the chat client's:
// its banners come whole from the server. One bound of its own still keeps
// a hostile header from asking for more memory than any banner needs. The
// header and colour-table limits hold for both.
constexpr uint32_t kBmpMaxHeaderSize = 50000;
constexpr uint32_t kBmpMaxColours = 256;
#if defined(ZU_TRACKER_PICTURES)
constexpr size_t kBmpMinFileSize = kBmpFileHeaderSize;
constexpr uint32_t kBmpMaxImageSize = 16u << 20;  // 4096 x 4096 at 8 bits
constexpr uint64_t kBmpMaxTotalSize = kBmpMaxHeaderSize + 4ull * kBmpMaxColours + kBmpMaxImageSize;
#else
constexpr size_t kBmpMinFileSize = 2100;
constexpr uint32_t kBmpMaxImageSize = 250000;
constexpr uint64_t kBmpMaxTotalSize = 50000;
#endif

// Error code of a picture that is not a BMP (also a BMP file too short).
constexpr int kBmpErrorNotImage = 6;

// The 40-byte info header, field by field, as stored in the file.
struct BmpInfoHeader {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;
    uint32_t clrImportant;
};

void BmpParseInfoHeader(const uint8_t* bytes, BmpInfoHeader& header);
void BmpWriteInfoHeader(const BmpInfoHeader& header, uint8_t* bytes);

// Bytes of one pixel row at that depth, padded to a multiple of 4.
uint64_t BmpRowStride(uint32_t width, uint32_t bitCount);

// A packed DIB that passed every check: the header with its sizes filled in
// (image size and colour count never 0 where they matter), where the colour
// table and the pixel rows start in the source, and the size of the copy.
struct BmpPackedDib {
    BmpInfoHeader header;
    const uint8_t* colours;  // header.clrUsed RGBQUAD entries
    const uint8_t* pixels;   // header.sizeImage bytes of rows, bottom-up
    size_t pixelBytesPresent;  // of those, the bytes the source holds
    size_t totalSize;        // header, colour table and pixels
};

// Checks a packed DIB (info header, colour table, rows) of size bytes.
// Refuses, among others, headers whose sizes point outside the data, a data
// length shorter than its header, colour table and rows, compressed rows, and
// anything above the chat client's size limits. maxTotalSize caps header,
// colour table and rows together (BMP data has the tighter cap; a decoded
// GIF is bounded by its image size alone). True when layout was filled.
bool BmpReadPackedDib(const uint8_t* data, size_t size, BmpPackedDib& layout,
                      uint64_t maxTotalSize = kBmpMaxTotalSize);

// Checks a whole BMP file (error 6 when it is not "BM" or shorter than the
// minimum) and then its packed DIB; error stays 0 for a bad packed DIB.
bool BmpReadFile(const uint8_t* data, size_t size, BmpPackedDib& layout, int& error);

// Writes the checked picture as one packed DIB of layout.totalSize bytes: its
// header (with the filled-in sizes), colour table and rows. Rows the source
// lacks stay as they are in dest (zero in a fresh block).
void BmpCopyPackedDib(const BmpPackedDib& layout, uint8_t* dest);

// Width and height from a BMP file's info header without checking the rest;
// error 6 and false when it is not a BMP.
bool BmpSizeFromFile(const uint8_t* data, size_t size, int& width, int& height, int& error);

#endif
