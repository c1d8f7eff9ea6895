/*
 * Supplies the codec tests with pictures, DIBs and hand-made GIF files. IndexedPicture is the
 * common source: MakePattern creates one, MakeDib lays it out as a bottom-up DIB, and IndexedToRgb
 * gives the colours that DibToRgb should read back. PackLzw and MakeGif build files without the
 * codec, so its decoder can be tested apart from its encoder.
 */
#include "MediaTestSupport.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "BmpFormat.h"

// A file that cannot be opened reads as empty, so callers check for that where it matters.
Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Takes 4 or 8 bits and one index per pixel, top row first. The caller owns the returned block and
// frees it with ZuDibFree.
ZuDibHandle MakeDib(const IndexedPicture& picture) {
    // Rows are padded to 4 bytes: 37 pixels at 8 bits take 40.
    const uint32_t stride = static_cast<uint32_t>(BmpRowStride(picture.width, picture.bitCount));
    const size_t colours = picture.colours.size();
    const size_t size = 40 + 4 * colours + size_t(stride) * picture.height;
    ZuDibHandle block = ZuDibAlloc(size);
    uint8_t* p = static_cast<uint8_t*>(ZuDibLock(block));
    BmpInfoHeader header = {};
    header.size = 40;
    header.width = picture.width;
    header.height = picture.height;
    header.planes = 1;
    header.bitCount = static_cast<uint16_t>(picture.bitCount);
    header.sizeImage = stride * picture.height;
    header.clrUsed = static_cast<uint32_t>(colours);
    BmpWriteInfoHeader(header, p);
    for (size_t i = 0; i < colours; ++i) {
        p[40 + 4 * i] = picture.colours[i] & 0xFF;
        p[40 + 4 * i + 1] = (picture.colours[i] >> 8) & 0xFF;
        p[40 + 4 * i + 2] = (picture.colours[i] >> 16) & 0xFF;
    }
    uint8_t* rows = p + 40 + 4 * colours;
    for (int y = 0; y < picture.height; ++y) {
        // The picture's top row goes last in the block.
        uint8_t* row = rows + size_t(picture.height - 1 - y) * stride;
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t index = picture.indices[size_t(y) * picture.width + x];
            if (picture.bitCount == 8)
                row[x] = index;
            else
                row[x / 2] |= (x & 1) ? index : uint8_t(index << 4);
        }
    }
    ZuDibUnlock(block);
    return block;
}

// Expects 4 or 8 bits and a clrUsed that states the real table length, since the rows are located
// from it.
RgbPicture DibToRgb(ZuDibHandle dib) {
    RgbPicture out;
    const uint8_t* p = static_cast<const uint8_t*>(ZuDibLock(dib));
    BmpInfoHeader header;
    BmpParseInfoHeader(p, header);
    out.width = header.width;
    out.height = header.height;
    const uint8_t* quads = p + header.size;
    const uint8_t* rows = quads + 4 * header.clrUsed;
    const size_t stride = static_cast<size_t>(BmpRowStride(header.width, header.bitCount));
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* row = rows + size_t(out.height - 1 - y) * stride;
        for (int x = 0; x < out.width; ++x) {
            // For 0x12 at 4 bits, the even pixel is 1 and the odd one 2.
            uint8_t index = header.bitCount == 8 ? row[x] : ((x & 1) ? row[x / 2] & 0x0F : row[x / 2] >> 4);
            out.rgb.push_back(quads[4 * index + 2]);
            out.rgb.push_back(quads[4 * index + 1]);
            out.rgb.push_back(quads[4 * index]);
        }
    }
    ZuDibUnlock(dib);
    return out;
}

RgbPicture IndexedToRgb(const IndexedPicture& picture) {
    RgbPicture out;
    out.width = picture.width;
    out.height = picture.height;
    for (uint8_t index : picture.indices) {
        const uint32_t c = picture.colours[index];
        out.rgb.push_back((c >> 16) & 0xFF);
        out.rgb.push_back((c >> 8) & 0xFF);
        out.rgb.push_back(c & 0xFF);
    }
    return out;
}

// The same arguments give the same picture, because all randomness comes from the seed.
IndexedPicture MakePattern(int width, int height, int bitCount, uint32_t seed, int noisePercent) {
    IndexedPicture picture{width, height, bitCount, {}, {}};
    const int count = 1 << bitCount;
    // This generator would stay at zero for ever; the + 1 keeps seed 0 away from that state.
    uint32_t state = seed * 2654435761u + 1;
    auto next = [&state]() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int i = 0; i < count; ++i)
        picture.colours.push_back((next() & 0xFFFFFF) ^ uint32_t(i));  // distinct enough: tests look at indices too
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The draw is 0 to 99, so 0 percent is never noisy and 100 always is.
            const bool noisy = int(next() % 100) < noisePercent;
            // Without noise the picture is made of 6 x 4 blocks; x 13, y 5 gives 2 + 1 * 5 = 7.
            picture.indices.push_back(uint8_t(noisy ? next() % count : ((x / 6) + (y / 4) * 5) % count));
        }
    return picture;
}

// Packs codes from the lowest bit up, as GIF requires, and adds the root byte and sub-block
// lengths. Codes 4, 1, 2 of 3 bits give 4 + 8 + 128 = 0x8C, with one bit carried into the next
// byte. Each code must fit its width, or it would spill into the next one.
Bytes PackLzw(int root, const std::vector<std::pair<uint32_t, int>>& codes) {
    Bytes packed;
    uint32_t acc = 0;
    int bits = 0;
    for (const auto& code : codes) {
        acc |= code.first << bits;
        bits += code.second;
        while (bits >= 8) {
            packed.push_back(uint8_t(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    // The last partial byte is filled up with zero bits.
    if (bits)
        packed.push_back(uint8_t(acc));
    Bytes data{uint8_t(root)};
    // A length byte reaches 255 at most, so 300 bytes become blocks of 255 and 45.
    for (size_t i = 0; i < packed.size(); i += 255) {
        const size_t n = std::min<size_t>(255, packed.size() - i);
        data.push_back(uint8_t(n));
        data.insert(data.end(), packed.begin() + i, packed.begin() + i + n);
    }
    data.push_back(0);
    return data;
}

// Nothing is checked against anything else: sizes, flags and tables are written as given, which
// lets tests build files that contradict themselves. A tableBits of 0 leaves out the global table;
// 2 writes 0x81 and four colours.
Bytes MakeGif(int width, int height, int tableBits, const Bytes& imageData, uint8_t imagePacked,
              const Bytes& localTable) {
    Bytes gif{'G', 'I', 'F', '8', '9', 'a', uint8_t(width), uint8_t(width >> 8), uint8_t(height),
              uint8_t(height >> 8), uint8_t(tableBits ? 0x80 | (tableBits - 1) : 0), 0, 0};
    for (int i = 0; tableBits && i < (1 << tableBits); ++i) {
        // Red and green wrap in larger tables, but blue stays different for all 256 entries.
        gif.push_back(uint8_t(i * 16));
        gif.push_back(uint8_t(i * 8));
        gif.push_back(uint8_t(255 - i));
    }
    const Bytes descriptor{0x2C, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height),
                           uint8_t(height >> 8), imagePacked};
    gif.insert(gif.end(), descriptor.begin(), descriptor.end());
    // Written whatever imagePacked announces, so the two may disagree.
    gif.insert(gif.end(), localTable.begin(), localTable.end());
    gif.insert(gif.end(), imageData.begin(), imageData.end());
    gif.push_back(0x3B);
    return gif;
}
