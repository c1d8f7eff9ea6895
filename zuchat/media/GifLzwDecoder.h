#ifndef ZU_GIF_LZW_DECODER_H
#define ZU_GIF_LZW_DECODER_H

#include <cstddef>
#include <cstdint>

// The pixel rows of the packed DIB being filled: bottom-up, stride bytes
// apart, zero-filled beforehand, 4 bits (first pixel in the high nibble) or
// 8 bits per pixel.
struct GifDibRows {
    uint8_t* rows;
    size_t stride;
    int width;
    int height;
    int bitCount;
    bool interlaced;  // rows arrive in the four interlace passes
};

// Expands the LZW image data of one GIF image (the data sub-blocks that
// follow the minimum code size byte, starting at bytes[pos]) straight into
// the DIB rows.
//
// Returns 0 when every pixel was filled or the data ended properly early (end
// code or block terminator; the pixels left over stay 0), 1 when the input
// ran out first, 2 for a code beyond the table, 4 when the code table cannot
// be allocated. root must lie within 2..8.
int GifLzwDecode(const uint8_t* bytes, size_t length, size_t pos, int root, const GifDibRows& out);

#endif
