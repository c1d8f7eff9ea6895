// Arbitrary bytes as a broadcast record of the tracker's protocol library:
// the banner fields taken from it, the id block read, and the picture read
// by the tracker's picture code as the banner window would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "BmpFormat.h"
#include "GifCodec.h"
#include "PromoRules.h"
#include "TmyNdr.h"
#include "ZuBroadcast.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TmyNdrIn in(std::uint32_t(size), data);
    bool ok = false;
    ZuBroadcast broadcast(in, &ok);
    if (!ok) return 0;
    std::uint16_t numbers[9];
    for (int i = 0; i < 9; ++i) numbers[i] = broadcast.GetNumber(i + 1);
    const TmyOctets& picture = broadcast.GetFirstOctets();
    const TmyOctets& id = broadcast.GetThirdOctets();
    PromoBroadcast b = PromoFromBroadcast(broadcast.GetText(3).c_str(), picture.Data(), picture.Length(),
                                          id.Data(), id.Length(), numbers);
    if (id.Length() < 4 && b.id != 0) std::abort();
    if (!IsBannerKind(b.kind) || !b.picture) return 0;
    BmpPackedDib layout;
    int error = 0;
    if (BmpReadFile(b.picture, b.pictureLength, layout, error) && layout.totalSize > kBmpMaxTotalSize) std::abort();
    CGifCodec codec;
    ZuDibHandle dib = codec.Decode(b.picture, b.pictureLength);
    if (dib) {
        if (ZuDibSize(dib) > kGifMaxDibSize) std::abort();
        ZuDibFree(dib);
    }
    return 0;
}
