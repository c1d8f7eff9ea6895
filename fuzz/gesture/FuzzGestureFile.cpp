// Arbitrary bytes as a gesture file, read with every choice of blocks: a
// load either fails or keeps blocks that lie wholly inside the input.
#include <cstdlib>
#include <cstring>

#include "Gesture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (int blocks = 0; blocks < 8; ++blocks) {
        CGesture gesture;
        if (!gesture.LoadMemory(data, size, blocks))
            continue;
        const uint64_t kept = static_cast<uint64_t>(gesture.GetThumbnailLength()) +
                              gesture.GetAnimationLength() + gesture.GetSoundLength();
        if (kept > size || gesture.GetThumbnailLength() > CGesture::kMaxThumbnailLength)
            std::abort();
        if (gesture.HasSound() && blocks && !(blocks & CGesture::kBlockSound) &&
            (blocks & CGesture::kBlockAnimation))
            std::abort();  // a sound not read must not be announced
        if (gesture.GetName().size() > 255)
            std::abort();
    }
    return 0;
}
