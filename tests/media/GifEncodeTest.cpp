/*
 * Checks CGifCodec's encoder on generated pictures, by inspecting the file's bytes and by decoding
 * them with our decoder, Pillow and ImageMagick. MakePattern and MakeDib supply the input, Encode
 * gives the file as a vector, and the colours are compared with IndexedToRgb of the source
 * picture. The outside decoders run as shell commands that exchange files in MEDIA_WORK_DIR. A
 * further test feeds DIBs with inconsistent headers and expects an error.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "BmpFormat.h"
#include "GifCodec.h"
#include "MediaTestSupport.h"

namespace {

struct DibDeleter {
    void operator()(void* block) const { ZuDibFree(block); }
};
typedef std::unique_ptr<void, DibDeleter> DibPtr;

// Copies the encoder's buffer into a vector and frees it, so callers own nothing raw. A refusal
// gives an empty vector, with the reason in error when the caller passes one.
Bytes Encode(ZuDibHandle dib, int* error = nullptr) {
    CGifCodec codec;
    size_t size = 0;
    uint8_t* gif = codec.Encode(dib, size);
    if (error)
        *error = codec.GetError();
    Bytes bytes;
    if (gif)
        bytes.assign(gif, gif + size);
    std::free(gif);
    return bytes;
}

// Decodes with an independent decoder: Pillow or ImageMagick.
RgbPicture DecodeElsewhere(const Bytes& gif, const std::string& name, bool magick) {
    const std::string dir = MEDIA_WORK_DIR;
    // The result is ignored because the folder usually exists already.
    mkdir(dir.c_str(), 0777);
    const std::string gifPath = dir + "/" + name + ".gif";
    const std::string rgbPath = dir + "/" + name + (magick ? ".magick.rgb" : ".pil.rgb");
    WriteFileBytes(gifPath, gif);
    // Without this, output left by an earlier run could pass for this one's.
    std::remove(rgbPath.c_str());
    // "[0]" picks the first frame, and the depth of 8 gives one byte per channel, the layout of
    // RgbPicture.
    std::string command = magick
        ? "convert '" + gifPath + "[0]' -depth 8 rgb:'" + rgbPath + "'"
        : std::string("/usr/bin/python3 ") + MEDIA_FIXTURE_SCRIPT + " decode '" + gifPath + "' '" + rgbPath +
              "' >/dev/null";
    RgbPicture picture;
    if (std::system(command.c_str()) != 0)
        return picture;
    picture.rgb = ReadFileBytes(rgbPath);
    return picture;
}

// Walks the data sub-blocks of one of our files; false when they do not
// end exactly before the trailer.
bool SubBlocksAtMost254(const Bytes& gif, size_t dataStart) {
    size_t pos = dataStart + 1;  // after the minimum code size
    while (pos < gif.size()) {
        const size_t n = gif[pos++];
        if (n == 0)
            return pos == gif.size() - 1 && gif[pos] == 0x3B;
        if (n > 254)
            return false;
        pos += n;
    }
    return false;
}

struct EncodeCase {
    const char* name;
    int width;
    int height;
    int bitCount;
    int noisePercent;
};

// Full noise on 90,000 pixels gives few repeated strings, so the 4,096-entry table fills again and
// again, while no noise gives long strings. The odd width 47 leaves a spare nibble in each 4-bit
// row.
const EncodeCase kEncodeCases[] = {
    {"one_pixel_8", 1, 1, 8, 0},
    {"one_pixel_4", 1, 1, 4, 0},
    {"avatar_8", 48, 64, 8, 10},
    {"avatar_4_odd", 47, 63, 4, 10},
    {"strip", 640, 32, 8, 5},
    {"broadcast", 400, 100, 8, 2},
    {"noise_table_resets", 300, 300, 8, 100},
    {"noise_4_resets", 401, 203, 4, 100},
    {"flat_long_strings", 496, 496, 8, 0},
};

// Our files decode to the same colours with Pillow, ImageMagick and our own
// decoder; sub-blocks stay within 254 bytes and the colour table is as long
// as the screen descriptor announces.
TEST(GifEncode, IndependentDecodersReadOurFiles) {
    for (const EncodeCase& c : kEncodeCases) {
        SCOPED_TRACE(c.name);
        // The seed comes from the size, so a failing case builds the same picture on the next run.
        const IndexedPicture picture = MakePattern(c.width, c.height, c.bitCount, c.width * 7 + c.height, c.noisePercent);
        DibPtr dib(MakeDib(picture));
        const Bytes gif = Encode(dib.get());
        ASSERT_FALSE(gif.empty());
        const RgbPicture expected = IndexedToRgb(picture);

        // Three bytes for each of 2^bitCount colours: 768 or 48.
        const size_t tableSize = 3u << c.bitCount;
        ASSERT_GT(gif.size(), 13 + tableSize + 10);
        EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
        // The high bit announces a global table and the low three bits its size: 7 in 0xF7 means
        // 2^8 entries, 3 in 0xB3 means 2^4.
        EXPECT_EQ(gif[10], c.bitCount == 8 ? 0xF7 : 0xB3);
        EXPECT_EQ(gif[13 + tableSize], 0x2C);
        // After the 13 header bytes, the table and a 10-byte image descriptor comes the code size,
        // at offset 791 for 8 bits.
        EXPECT_EQ(gif[13 + tableSize + 10], c.bitCount) << "minimum code size";
        EXPECT_TRUE(SubBlocksAtMost254(gif, 13 + tableSize + 10));

        CGifCodec ours;
        DibPtr decoded(ours.Decode(gif.data(), gif.size()));
        ASSERT_TRUE(decoded) << ours.GetError();
        EXPECT_TRUE(DibToRgb(decoded.get()).rgb == expected.rgb) << "our decoder";

        EXPECT_TRUE(DecodeElsewhere(gif, c.name, false).rgb == expected.rgb) << "Pillow";
        EXPECT_TRUE(DecodeElsewhere(gif, c.name, true).rgb == expected.rgb) << "ImageMagick";
    }
}

// Round trip keeps indices and the colour table, not only the colours.
TEST(GifEncode, RoundTripKeepsIndicesAndColours) {
    for (int bitCount : {4, 8}) {
        IndexedPicture picture = MakePattern(37, 11, bitCount, 99, 30);
        picture.colours.resize(bitCount == 4 ? 16 : 200);  // fewer colours than the depth allows
        // Brings each index back inside the shortened table; index 230 becomes 30 with 200
        // colours.
        for (uint8_t& index : picture.indices)
            index = uint8_t(index % picture.colours.size());
        DibPtr dib(MakeDib(picture));
        const Bytes gif = Encode(dib.get());
        CGifCodec codec;
        DibPtr decoded(codec.Decode(gif.data(), gif.size()));
        ASSERT_TRUE(decoded);
        const uint8_t* p = static_cast<const uint8_t*>(ZuDibLock(decoded.get()));
        BmpInfoHeader header;
        BmpParseInfoHeader(p, header);
        EXPECT_EQ(header.bitCount, bitCount);
        for (size_t i = 0; i < picture.colours.size(); ++i) {
            const uint32_t c = picture.colours[i];
            // Colours are kept as 0xRRGGBB, while the DIB stores blue, green, red. Only the
            // picture's own entries are compared, not those that fill up the table.
            EXPECT_EQ(p[40 + 4 * i + 2], (c >> 16) & 0xFF);
            EXPECT_EQ(p[40 + 4 * i + 1], (c >> 8) & 0xFF);
            EXPECT_EQ(p[40 + 4 * i], c & 0xFF);
        }
        ZuDibUnlock(decoded.get());
        EXPECT_TRUE(DibToRgb(decoded.get()).rgb == IndexedToRgb(picture).rgb);
    }
}

// Depths the encoder cannot write and DIBs whose sizes lie are refused.
TEST(GifEncode, RefusesWhatItCannotEncode) {
    // Builds a DIB whose header says what the caller likes, whatever the block really holds. The
    // colours and rows are not filled in.
    auto dibWith = [](int bitCount, uint32_t sizeImage, uint32_t clrUsed, int width, int height, size_t blockSize) {
        ZuDibHandle block = ZuDibAlloc(blockSize);
        // Such a block cannot hold the 40-byte header, so none is written.
        if (blockSize < 40)
            return DibPtr(block);
        uint8_t* p = static_cast<uint8_t*>(ZuDibLock(block));
        BmpInfoHeader header = {};
        header.size = 40;
        header.width = width;
        header.height = height;
        header.planes = 1;
        header.bitCount = uint16_t(bitCount);
        header.sizeImage = sizeImage;
        header.clrUsed = clrUsed;
        BmpWriteInfoHeader(header, p);
        ZuDibUnlock(block);
        return DibPtr(block);
    };
    struct Case {
        const char* what;
        DibPtr dib;
    };
    // The claims differ from the block in one respect at a time. Rows 16 pixels wide need 16 * 10
    // = 160 bytes, but one case claims 40 and another has room for only 100. The 300-colour block
    // is large enough, so only the count is wrong.
    Case cases[] = {
        {"1 bit", dibWith(1, 4 * 8, 2, 8, 8, 40 + 8 + 32)},
        {"24 bits", dibWith(24, 12 * 4, 0, 4, 4, 40 + 48)},
        {"rows shorter than the width", dibWith(8, 4 * 10, 256, 16, 10, 40 + 1024 + 40)},
        {"rows beyond the block", dibWith(8, 16 * 10, 256, 16, 10, 40 + 1024 + 100)},
        {"colour table beyond the block", dibWith(8, 16, 256, 16, 1, 40 + 100)},
        {"too many colours", dibWith(8, 16, 300, 16, 1, 40 + 1200 + 16)},
        {"header only", dibWith(8, 0, 0, 1, 1, 20)},
        {"zero height", dibWith(8, 0, 0, 4, 0, 40 + 1024 + 16)},
    };
    // By reference, because a Case owns its DIB and cannot be copied.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        int error = 0;
        EXPECT_TRUE(Encode(c.dib.get(), &error).empty());
        EXPECT_EQ(error, kGifErrorNotGif);
    }
}

}  // namespace
