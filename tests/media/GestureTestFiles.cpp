/*
 * Builds gesture files in memory for tests, field by field, from a spec whose values may be
 * deliberately wrong. MakeTypicalGesture fills a spec with two generated GIFs and a tiny WAV, and
 * MakeGestureFile turns any spec into bytes. Pictures go through the real encoder, so they depend
 * on CGifCodec working.
 */
#include "GestureTestFiles.h"

#include <cstdlib>
#include <filesystem>

#include "GifCodec.h"

namespace {

void PutBe32(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// Writes a big-endian length, then the whole block. A length of zero or more is written as given,
// so it can disagree with the bytes that follow; a negative one becomes the true size, so 300
// bytes give 00 00 01 2C.
void PutBlock(Bytes& out, const Bytes& block, int64_t length) {
    PutBe32(out, static_cast<uint32_t>(length < 0 ? block.size() : length));
    out.insert(out.end(), block.begin(), block.end());
}

}  // namespace

Bytes MakeGestureFile(const GestureFileSpec& spec) {
    Bytes out = {'Z', 'U', 'A', 'G'};
    out.insert(out.end(), spec.version.begin(), spec.version.end());
    // One byte holds the length, so it matches the name only up to 255 bytes.
    out.push_back(static_cast<uint8_t>(spec.name.size()));
    out.insert(out.end(), spec.name.begin(), spec.name.end());
    out.insert(out.end(), spec.reserved, spec.reserved + 3);
    out.push_back(spec.flags);
    out.push_back(static_cast<uint8_t>(spec.frameWidth >> 8));
    out.push_back(static_cast<uint8_t>(spec.frameWidth));
    out.insert(out.end(), spec.transparent, spec.transparent + 3);
    out.push_back(spec.loopStart);
    out.push_back(spec.soundFrame);
    out.push_back(spec.reservedByte);
    out.insert(out.end(), 28, 0xEE);
    PutBlock(out, spec.thumbnail, spec.thumbnailLength);
    PutBlock(out, spec.animation, spec.animationLength);
    // Without bit 8 not even a zero length is written for the sound.
    if (spec.flags & 8)
        PutBlock(out, spec.sound, spec.soundLength);
    return out;
}

Bytes MakeTestGif(int width, int height, uint32_t seed) {
    ZuDibHandle dib = MakeDib(MakePattern(width, height, 8, seed, 20));
    CGifCodec codec;
    size_t size = 0;
    uint8_t* gif = codec.Encode(dib, size);
    ZuDibFree(dib);
    Bytes bytes;
    if (gif)
        bytes.assign(gif, gif + size);
    // The encoder's buffer is released with free, which accepts the null of a failed encode; the
    // result is then empty.
    std::free(gif);
    return bytes;
}

GestureFileSpec MakeTypicalGesture(const std::string& name, uint32_t seed) {
    GestureFileSpec spec;
    spec.name = name;
    spec.flags = 1 | 4 | 8;
    spec.frameWidth = 16;
    spec.thumbnail = MakeTestGif(20, 20, seed);
    // 48 pixels at a frame width of 16 make three frames.
    spec.animation = MakeTestGif(48, 16, seed + 1);
    // A short but whole WAV file: RIFF header and an empty data chunk.
    const char wav[] = "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data\0\0\0\0";
    // sizeof keeps the embedded zero bytes, and the -1 drops only the literal's terminator,
    // leaving 44 bytes.
    spec.sound.assign(wav, wav + sizeof(wav) - 1);
    return spec;
}

std::string MakeEmptyFolder(const std::string& name) {
    std::filesystem::remove_all(name);
    std::filesystem::create_directories(name);
    return name;
}
