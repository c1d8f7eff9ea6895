#ifndef ZU_TEST_BMP_BYTES_H
#define ZU_TEST_BMP_BYTES_H

// Picture files the dialog tests put on disk.
#include <cstddef>
#include <cstdint>
#include <string>

// An 8-bit BMP of the size, one colour, padded with trailing bytes to
// reach fileSize when that is larger.
inline std::string BmpBytes(int width, int height, std::size_t fileSize = 0) {
    const int stride = (width + 3) & ~3;
    const std::uint32_t pixels = (std::uint32_t)(stride * height);
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    std::string out;
    auto u16 = [&out](unsigned v) { out.append({(char)(v & 0xff), (char)(v >> 8)}); };
    auto u32 = [&out](std::uint32_t v) {
        out.append({(char)(v & 0xff), (char)((v >> 8) & 0xff), (char)((v >> 16) & 0xff), (char)(v >> 24)});
    };
    out += "BM";
    u32(offset + pixels);
    u16(0);
    u16(0);
    u32(offset);
    u32(40);
    u32((std::uint32_t)width);
    u32((std::uint32_t)height);
    u16(1);
    u16(8);
    u32(0);
    u32(pixels);
    u32(2835);
    u32(2835);
    u32(256);
    u32(256);
    for (int i = 0; i < 256; ++i) u32((std::uint32_t)((i * 0x010101) & 0xffffff));
    out.append(pixels, (char)7);
    if (out.size() < fileSize) out.append(fileSize - out.size(), '\0');
    return out;
}

#endif
