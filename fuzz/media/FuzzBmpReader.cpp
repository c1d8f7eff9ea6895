// Arbitrary bytes as a BMP file and as a packed DIB (the resource form):
// whatever passes the checks is copied into a block of exactly the size the
// checks allow, and encoded as GIF when it has 4 or 8 bits (not in the
// tracker's build, which has no encoder).
#include <cstdlib>
#include <memory>

#include "BmpFormat.h"
#include "GifCodec.h"

namespace {

void CopyAndEncode(const BmpPackedDib& layout) {
    if (layout.totalSize > kBmpMaxTotalSize)
        std::abort();
    ZuDibHandle dib = ZuDibAlloc(layout.totalSize);
    BmpCopyPackedDib(layout, static_cast<uint8_t*>(ZuDibLock(dib)));
    ZuDibUnlock(dib);
#if !defined(ZU_TRACKER_PICTURES)
    CGifCodec codec;
    size_t size = 0;
    uint8_t* gif = codec.Encode(dib, size);
    // GIF holds 4 and 8 bits and sizes up to 65535.
    const bool encodable = (layout.header.bitCount == 4 || layout.header.bitCount == 8) &&
                           layout.header.width <= 0xFFFF && layout.header.height <= 0xFFFF;
    if (encodable != (gif != nullptr))
        std::abort();
    std::free(gif);
#endif
    ZuDibFree(dib);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0, height = 0, error = 0;
    BmpSizeFromFile(data, size, width, height, error);

    BmpPackedDib layout;
    if (BmpReadFile(data, size, layout, error))
        CopyAndEncode(layout);
    if (BmpReadPackedDib(data, size, layout))
        CopyAndEncode(layout);
    return 0;
}
