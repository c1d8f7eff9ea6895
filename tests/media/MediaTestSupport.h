#ifndef MEDIA_TEST_SUPPORT_H
#define MEDIA_TEST_SUPPORT_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DibMemory.h"

typedef std::vector<uint8_t> Bytes;

// A picture as colours per pixel, top row first, R G B.
struct RgbPicture {
    int width = 0;
    int height = 0;
    Bytes rgb;
};

// A paletted picture as the tests draw it: indices top row first.
struct IndexedPicture {
    int width;
    int height;
    int bitCount;  // 4 or 8
    std::vector<uint32_t> colours;  // 0xRRGGBB
    std::vector<uint8_t> indices;
};

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);

// A packed DIB block (bottom-up, padded rows) holding the picture.
ZuDibHandle MakeDib(const IndexedPicture& picture);
// The colours of a decoded packed DIB, top row first.
RgbPicture DibToRgb(ZuDibHandle dib);
RgbPicture IndexedToRgb(const IndexedPicture& picture);

// Indices with smooth runs and pseudo-random noise (seeded).
IndexedPicture MakePattern(int width, int height, int bitCount, uint32_t seed, int noisePercent);

// Packs (code, size) pairs least significant bit first into data sub-blocks
// with the terminator, after the minimum code size byte.
Bytes PackLzw(int root, const std::vector<std::pair<uint32_t, int>>& codes);

// A GIF89a file with a global colour table of 2^(tableBits) entries (none
// when tableBits is 0), one image of that size and the given image data.
Bytes MakeGif(int width, int height, int tableBits, const Bytes& imageData,
              uint8_t imagePacked = 0, const Bytes& localTable = Bytes());

#endif
