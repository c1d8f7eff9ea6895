// Arbitrary bytes as a GIF file: decoded, sized, and what decodes is encoded
// again and the result decoded, so both directions meet hostile pictures.
// The tracker's build has no encoder: there the decoder alone is tried.
#include <cstdlib>
#include <cstring>

#include "BmpFormat.h"
#include "GifCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0, height = 0;
    CGifCodec sizer;
    sizer.GetImageSize(data, size, width, height);

    CGifCodec decoder;
    ZuDibHandle dib = decoder.Decode(data, size);
    if (!dib)
        return 0;
    const size_t dibSize = ZuDibSize(dib);
    if (dibSize > kGifMaxDibSize)
        std::abort();
#if defined(ZU_TRACKER_PICTURES)
    ZuDibFree(dib);
#else
    CGifCodec encoder;
    size_t gifSize = 0;
    uint8_t* gif = encoder.Encode(dib, gifSize);
    if (!gif)
        std::abort();  // everything the decoder makes is 4 or 8 bits
    CGifCodec again;
    ZuDibHandle copy = again.Decode(gif, gifSize);
    if (!copy || ZuDibSize(copy) != dibSize)
        std::abort();
    // Same header and pixels; the colour table may differ only where the
    // source table was shorter than the DIB's.
    const uint8_t* a = static_cast<const uint8_t*>(ZuDibLock(dib));
    const uint8_t* b = static_cast<const uint8_t*>(ZuDibLock(copy));
    BmpInfoHeader header;
    BmpParseInfoHeader(a, header);
    const size_t pixels = 40 + 4 * header.clrUsed;
    if (std::memcmp(a, b, 40) != 0 || std::memcmp(a + pixels, b + pixels, dibSize - pixels) != 0)
        std::abort();
    ZuDibUnlock(copy);
    ZuDibUnlock(dib);
    ZuDibFree(copy);
    ZuDibFree(dib);
    std::free(gif);
#endif
    return 0;
}
