#ifndef ZU_GIF_CODEC_H
#define ZU_GIF_CODEC_H

#include <cstddef>
#include <cstdint>

#include "BmpFormat.h"
#include "DibMemory.h"

// Error codes of a codec call (0 when a refusal carries no code).
enum {
    kGifErrorEndOfData = 1,    // input ended early, or the output buffer is full
    kGifErrorBadCode = 2,      // LZW code out of range, or a root size outside 2..8
    kGifErrorEndOfImage = 3,
    kGifErrorNoMemory = 4,
    kGifErrorEmptyImage = 5,   // width or height zero
    kGifErrorNotGif = 6,       // not a GIF; for the encoder, a DIB it cannot take
};

// The limits on a decoded picture: the chat client's, or in the tracker's
// build the bound it puts on every picture (see BmpFormat.h).
#if defined(ZU_TRACKER_PICTURES)
constexpr uint64_t kGifMaxPixelBuffer = kBmpMaxImageSize;
constexpr uint64_t kGifMaxDibSize = kBmpInfoHeaderSize + 4ull * kBmpMaxColours + kBmpMaxImageSize;
#else
constexpr uint64_t kGifMaxPixelBuffer = 1000000;
constexpr uint64_t kGifMaxDibSize = 250000;
#endif

// Turns GIF files (87a and 89a) into packed DIBs and 4- or 8-bit packed DIBs
// into GIF89a files. One codec object serves one call.
class CGifCodec {
public:
    CGifCodec() = default;
    CGifCodec(const CGifCodec&) = delete;
    CGifCodec& operator=(const CGifCodec&) = delete;

    // The first image as a new packed DIB (40-byte header, 16 or 256 colours,
    // bottom-up rows) that the caller owns, or null with GetError set.
    ZuDibHandle Decode(const uint8_t* bytes, size_t length);

    // Width and height of the first image without decoding it; false and
    // 0 x 0 when there is none.
    bool GetImageSize(const uint8_t* bytes, size_t length, int& width, int& height);

#if !defined(ZU_TRACKER_PICTURES)
    // The 4- or 8-bit packed DIB in dib as a GIF89a file in memory that the
    // caller releases with free(); its length in size. Null on failure.
    // The tracker only shows pictures: its build has no encoder.
    uint8_t* Encode(ZuDibHandle dib, size_t& size);
#endif

    int GetError() const { return m_error; }

private:
    struct ImageStart;
    bool FindFirstImage(const uint8_t* bytes, size_t length, ImageStart& image);
    bool DecodeImage(const uint8_t* bytes, size_t length, const ImageStart& image,
                     ZuDibHandle& result);
#if !defined(ZU_TRACKER_PICTURES)
    uint8_t* EncodePixels(const uint8_t* dib, size_t dibSize, size_t& size);
#endif

    int m_error = 0;
};

#endif
