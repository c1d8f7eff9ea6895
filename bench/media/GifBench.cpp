// Our GIF decoder and giflib side by side on the same files, and our encoder,
// for avatars, gesture strips, broadcast pictures and the largest picture the
// client keeps.
#include <benchmark/benchmark.h>

#include <gif_lib.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BmpFormat.h"
#include "GifCodec.h"

namespace {

struct Picture {
    const char* name;
    int width;
    int height;
    // Must be 4 or 8: MakePicture stores a whole byte per pixel at 8 and packs two pixels into a
    // byte at anything else.
    int bitCount;
    int noisePercent;
};

const Picture kPictures[] = {
    {"avatar_48x64", 48, 64, 8, 10},
    {"avatar_48x64_16colours", 48, 64, 4, 10},
    {"gesture_strip_640x32", 640, 32, 8, 10},
    {"broadcast_400x100", 400, 100, 8, 5},
    {"large_496x496", 496, 496, 8, 10},
};

// A paletted DIB with smooth areas and some noise, like a drawn picture.
ZuDibHandle MakePicture(const Picture& p) {
    const uint32_t stride = static_cast<uint32_t>(BmpRowStride(p.width, p.bitCount));
    const uint32_t colours = 1u << p.bitCount;
    // Header, four bytes per palette entry, then the rows. The 48x64 avatar at 8 bits takes 40 +
    // 1024 + 3072 = 4136 bytes.
    ZuDibHandle block = ZuDibAlloc(40 + 4 * colours + size_t(stride) * p.height);
    uint8_t* dib = static_cast<uint8_t*>(ZuDibLock(block));
    BmpInfoHeader header = {};
    header.size = 40;
    header.width = p.width;
    header.height = p.height;
    header.planes = 1;
    header.bitCount = static_cast<uint16_t>(p.bitCount);
    header.sizeImage = stride * p.height;
    header.clrUsed = colours;
    BmpWriteInfoHeader(header, dib);
    // The fixed seed gives the same palette and pixels on every run, so timings of separate runs
    // compare the same pictures.
    uint32_t state = 12345;
    for (uint32_t i = 0; i < 4 * colours; ++i) {
        state = state * 1103515245 + 12345;
        dib[40 + i] = uint8_t(state >> 16);
    }
    uint8_t* rows = dib + 40 + 4 * colours;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            state = state * 1103515245 + 12345;
            const bool noisy = int((state >> 16) % 100) < p.noisePercent;
            // Smooth pixels form flat blocks 7 wide and 5 high: x = 20, y = 12 gives 2 + 2 * 3 =
            // 8. The modulo keeps both kinds of pixel inside the palette.
            const uint32_t index = (noisy ? (state >> 8) : uint32_t((x / 7) + (y / 5) * 3)) % colours;
            uint8_t* row = rows + size_t(y) * stride;
            // At 4 bits the even pixel takes the high half of the byte and the odd one the low
            // half, so x = 5 lands in the low half of byte 2. The halves are ORed in, so the row
            // must start out zeroed.
            if (p.bitCount == 8)
                row[x] = uint8_t(index);
            else
                row[x / 2] |= (x & 1) ? uint8_t(index) : uint8_t(index << 4);
        }
    ZuDibUnlock(block);
    return block;
}

std::vector<uint8_t> EncodeOnce(ZuDibHandle dib) {
    CGifCodec codec;
    size_t size = 0;
    uint8_t* gif = codec.Encode(dib, size);
    std::vector<uint8_t> bytes(gif, gif + size);
    // The encoder hands over a buffer that the caller releases with free, hence the copy into the
    // vector first.
    std::free(gif);
    return bytes;
}

void OurDecode(benchmark::State& state, std::vector<uint8_t> gif) {
    for (auto _ : state) {
        // A new codec for each round, so its setup and teardown are part of the measured time, as
        // is freeing the DIB.
        CGifCodec codec;
        ZuDibHandle dib = codec.Decode(gif.data(), gif.size());
        if (!dib) {
            state.SkipWithError("decode failed");
            return;
        }
        benchmark::DoNotOptimize(dib);
        ZuDibFree(dib);
    }
    // Counts compressed bytes, as GiflibDecode does, so the two rates for one picture compare
    // directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gif.size()));
}

struct MemorySource {
    const std::vector<uint8_t>* bytes;
    size_t pos;
};

// Read callback for giflib: copies from the cursor in UserData and advances it. With 10 bytes left
// and 256 asked for, it returns 10, and after that 0.
int ReadFromMemory(GifFileType* file, GifByteType* out, int length) {
    MemorySource* source = static_cast<MemorySource*>(file->UserData);
    const size_t left = source->bytes->size() - source->pos;
    const size_t n = size_t(length) < left ? size_t(length) : left;
    std::memcpy(out, source->bytes->data() + source->pos, n);
    source->pos += n;
    return int(n);
}

void GiflibDecode(benchmark::State& state, std::vector<uint8_t> gif) {
    for (auto _ : state) {
        // Each round needs a new cursor at 0, since the previous decode has moved its own through
        // the data.
        MemorySource source{&gif, 0};
        int error = 0;
        GifFileType* file = DGifOpen(&source, ReadFromMemory, &error);
        if (!file || DGifSlurp(file) != GIF_OK) {
            state.SkipWithError("giflib failed");
            return;
        }
        benchmark::DoNotOptimize(file->SavedImages[0].RasterBits);
        DGifCloseFile(file, &error);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gif.size()));
}

// The DIB is borrowed and encoded again in every round; main keeps ownership.
void OurEncode(benchmark::State& state, ZuDibHandle dib) {
    for (auto _ : state) {
        CGifCodec codec;
        size_t size = 0;
        uint8_t* gif = codec.Encode(dib, size);
        benchmark::DoNotOptimize(gif);
        std::free(gif);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<ZuDibHandle> dibs;
    for (const Picture& p : kPictures) {
        ZuDibHandle dib = MakePicture(p);
        dibs.push_back(dib);
        const std::vector<uint8_t> gif = EncodeOnce(dib);
        // The decoders get their own copy of the GIF bytes, but the encoder gets only the handle,
        // so the DIBs must live until all benchmarks have run.
        benchmark::RegisterBenchmark((std::string("decode/ours/") + p.name).c_str(), OurDecode, gif);
        benchmark::RegisterBenchmark((std::string("decode/giflib/") + p.name).c_str(), GiflibDecode, gif);
        benchmark::RegisterBenchmark((std::string("encode/ours/") + p.name).c_str(), OurEncode, dib);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (ZuDibHandle dib : dibs)
        ZuDibFree(dib);
    return 0;
}
