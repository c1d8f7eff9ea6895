#ifndef ZU_GIF_LZW_DECODER_H
#define ZU_GIF_LZW_DECODER_H

#include <cstddef>
#include <cstdint>

// Expands the LZW image data of one GIF image (the data sub-blocks that
// follow the minimum code size byte, starting at bytes[pos]) into count
// colour indices, one byte each, in the order they are stored.
//
// Returns 0 when every pixel was filled or the data ended properly early (end
// code or block terminator; the pixels left over keep their value), 1 when
// the input ran out first, 2 for a code beyond the table, 4 when the tables
// cannot be allocated. root must lie within 2..8.
int GifLzwDecode(const uint8_t* bytes, size_t length, size_t pos, int root,
                 uint8_t* pixels, size_t count);

#endif
