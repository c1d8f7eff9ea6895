/*
 * Checks CGifCodec's decoding and size query against fixture files with known pixels and against
 * small GIFs built code by code. The hand-built ones come from PackLzw, which packs LZW codes, and
 * MakeGif, which wraps them in a file, so a test controls each code and header byte. Results are
 * compared either as RGB through DibToRgb or as raw DIB bytes at fixed offsets. Refusals are told
 * apart by GetError, where 0 accompanies a null result for size limits and for a missing global
 * colour table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "BmpFormat.h"
#include "GifCodec.h"
#include "MediaTestSupport.h"

namespace {

struct DibDeleter {
    void operator()(void* block) const { ZuDibFree(block); }
};
// Owns a decoded block; the deleter is not run for the null that a refused decode returns.
typedef std::unique_ptr<void, DibDeleter> DibPtr;

struct FixtureCase {
    std::string name;
    int width;
    int height;
};

// Reads whitespace-separated name, width and height triples and stops at the first incomplete one.
// A missing manifest gives an empty list, which the caller must catch or its loop would pass
// without testing anything.
std::vector<FixtureCase> ReadManifest() {
    std::vector<FixtureCase> cases;
    std::ifstream in(std::string(MEDIA_FIXTURE_DIR) + "/manifest.txt");
    FixtureCase c;
    while (in >> c.name >> c.width >> c.height)
        cases.push_back(c);
    return cases;
}

// The header is parsed into a copy while the block is locked, so the result stays valid after the
// unlock.
BmpInfoHeader HeaderOf(ZuDibHandle dib) {
    BmpInfoHeader header;
    BmpParseInfoHeader(static_cast<const uint8_t*>(ZuDibLock(dib)), header);
    ZuDibUnlock(dib);
    return header;
}

// Pictures written by Pillow and ImageMagick decode to exactly the colours
// they were drawn with: interlaced and not, 2 to 256 colours, odd widths,
// heights 1 to 5 under interlacing, table resets, several frames.
TEST(GifDecode, IndependentEncodersDecodePixelExact) {
    const std::vector<FixtureCase> cases = ReadManifest();
    ASSERT_GE(cases.size(), 15u) << "fixture step did not run";
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes gif = ReadFileBytes(std::string(MEDIA_FIXTURE_DIR) + "/" + c.name + ".gif");
        const Bytes expected = ReadFileBytes(std::string(MEDIA_FIXTURE_DIR) + "/" + c.name + ".rgb");
        CGifCodec codec;
        DibPtr dib(codec.Decode(gif.data(), gif.size()));
        ASSERT_TRUE(dib) << "error " << codec.GetError();
        const BmpInfoHeader header = HeaderOf(dib.get());
        EXPECT_EQ(header.size, 40u);
        EXPECT_EQ(header.sizeImage, BmpRowStride(c.width, header.bitCount) * c.height);
        // The table is expected at full length for the depth, whatever the GIF held, so an 8-bit
        // DIB has 40 + 4 * 256 = 1,064 bytes ahead of its rows.
        EXPECT_EQ(header.clrUsed, 1u << header.bitCount);
        EXPECT_EQ(ZuDibSize(dib.get()), 40 + 4 * header.clrUsed + header.sizeImage);
        const RgbPicture picture = DibToRgb(dib.get());
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_TRUE(picture.rgb == expected);

        int width = 0, height = 0;
        // A separate codec answers the size query, so it cannot lean on what Decode left behind.
        CGifCodec sizer;
        EXPECT_TRUE(sizer.GetImageSize(gif.data(), gif.size(), width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

// Root sizes up to 4 give a 4-bit DIB with the first pixel in the high
// nibble; larger roots give 8 bits.
TEST(GifDecode, DepthFollowsRootSize) {
    // root 2, 3 pixels: clear, 1, 2, 3, end.
    const Bytes small = MakeGif(3, 1, 2, PackLzw(2, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {5, 3}}));
    CGifCodec codec;
    DibPtr dib(codec.Decode(small.data(), small.size()));
    ASSERT_TRUE(dib);
    EXPECT_EQ(HeaderOf(dib.get()).bitCount, 4);
    const uint8_t* p = static_cast<const uint8_t*>(ZuDibLock(dib.get()));
    // The rows start after the 40-byte header and 16 colours of 4 bytes. Pixels 1, 2, 3 pack as
    // 0x12 and 0x30, the last low nibble being unused.
    EXPECT_EQ(p[40 + 64], 0x12);
    EXPECT_EQ(p[40 + 64 + 1], 0x30);
    ZuDibUnlock(dib.get());

    Bytes table(3 * 32, 7);
    // 0x84 announces a local table of 2^(4+1) = 32 entries, which matches the table passed in,
    // while tableBits 0 leaves out the global one. Root 5 makes 32 the clear code, 33 the end code
    // and every code 6 bits wide.
    const Bytes deep = MakeGif(1, 1, 0, PackLzw(5, {{32, 6}, {17, 6}, {33, 6}}), 0x84, table);
    Bytes withGlobal = MakeGif(1, 1, 1, PackLzw(5, {{32, 6}, {17, 6}, {33, 6}}));
    CGifCodec codec8;
    // The global table has only two entries although the pixel is 17: the depth must follow the
    // LZW root, not the table's length.
    DibPtr dib8(codec8.Decode(withGlobal.data(), withGlobal.size()));
    ASSERT_TRUE(dib8);
    EXPECT_EQ(HeaderOf(dib8.get()).bitCount, 8);
    CGifCodec localOnly;
    EXPECT_FALSE(localOnly.Decode(deep.data(), deep.size())) << "no global colour table";
    // This refusal is expected to leave the error at 0, so callers must test the returned handle
    // and not the error alone.
    EXPECT_EQ(localOnly.GetError(), 0);
}

// Bytes 3 to 5 hold the version and may be anything, here "12z"; a change to byte 0 breaks the
// signature and must be refused. A fresh codec is used so the error cannot stem from the first
// call.
TEST(GifDecode, VersionIsNotCheckedButSignatureIs) {
    Bytes gif = MakeGif(2, 1, 1, PackLzw(2, {{4, 3}, {1, 3}, {0, 3}, {5, 3}}));
    gif[3] = '1';
    gif[4] = '2';
    gif[5] = 'z';
    CGifCodec codec;
    DibPtr dib(codec.Decode(gif.data(), gif.size()));
    EXPECT_TRUE(dib);
    gif[0] = 'J';
    CGifCodec refused;
    EXPECT_FALSE(refused.Decode(gif.data(), gif.size()));
    EXPECT_EQ(refused.GetError(), kGifErrorNotGif);
}

// A plain LZW coder that never clears: once the table holds 4,096 entries
// it keeps coding with the entries it has, 12 bits a code, as some encoders
// do. Written here from the format's rules, apart from our encoder.
std::vector<std::pair<uint32_t, int>> LzwWithoutClear(const std::vector<uint8_t>& pixels, int root) {
    const uint32_t clearCode = 1u << root;
    std::map<std::pair<uint32_t, uint8_t>, uint32_t> table;
    // The end code takes clearCode + 1, so with root 2 the codes are 4 for clear, 5 for end and 6
    // for the first string.
    uint32_t next = clearCode + 2;
    int size = root + 1;
    std::vector<std::pair<uint32_t, int>> codes{{clearCode, size}};
    // Widens after the code is recorded and before the caller adds its entry, because a decoder's
    // table runs one entry behind. With root 2 the third code after the clear is still 3 bits;
    // next is then 8, so the fourth takes 4. Widening a code earlier or later would put the
    // decoder out of step.
    auto emit = [&](uint32_t code) {
        codes.push_back({code, size});
        if (next >= (1u << size) && size < 12)
            ++size;
    };
    uint32_t current = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const auto key = std::make_pair(current, pixels[i]);
        const auto found = table.find(key);
        if (found != table.end()) {
            // The string is already known, so it grows by this pixel and nothing is written yet.
            current = found->second;
            continue;
        }
        emit(current);
        // Once full, the table takes no more entries, but lookups go on using those it has.
        if (next < 4096)
            table[key] = next++;
        current = pixels[i];
    }
    emit(current);
    emit(clearCode + 1);
    return codes;
}

TEST(GifDecode, FullTableWithoutClearKeepsDecoding) {
    const int width = 300, height = 100;
    std::vector<uint8_t> pixels;
    uint32_t state = 7;
    for (int i = 0; i < width * height; ++i) {
        state = state * 1103515245 + 12345;
        // Takes bits from the upper half, since the low bits of such a generator repeat after a
        // short period.
        pixels.push_back(uint8_t((state >> 16) % 4));
    }
    const auto codes = LzwWithoutClear(pixels, 2);
    // Each code adds at most one entry and 4,090 are free (6 to 4,095), so more than 5,000 codes
    // prove that coding went on with a full table.
    ASSERT_GT(codes.size(), 5000u) << "the table must fill";
    const Bytes gif = MakeGif(width, height, 2, PackLzw(2, codes));
    CGifCodec codec;
    DibPtr dib(codec.Decode(gif.data(), gif.size()));
    ASSERT_TRUE(dib) << codec.GetError();
    const RgbPicture picture = DibToRgb(dib.get());
    for (int i = 0; i < width * height; ++i) {
        const uint8_t index = pixels[i];
        // MakeGif's table gives entry i red i * 16 and blue 255 - i, so either channel identifies
        // the four indices used here.
        ASSERT_EQ(picture.rgb[3 * i], uint8_t(index * 16)) << "pixel " << i;
        ASSERT_EQ(picture.rgb[3 * i + 2], uint8_t(255 - index)) << "pixel " << i;
    }
}

// Interlaced rows arrive in four passes (every 8th from 0, every 8th from
// 4, every 4th from 2, every 2nd from 1); short pictures skip empty passes.
TEST(GifDecode, InterlacedShortPictures) {
    for (int height : {1, 2, 3, 5, 9}) {
        SCOPED_TRACE(height);
        // Lists rows in the order the file stores them; height 5 gives 0, 4, 2, 1, 3.
        std::vector<int> order;
        for (int start : {0, 4, 2, 1})
            for (int row = start; row < height; row += (start == 0 || start == 4) ? 8 : start == 2 ? 4 : 2)
                order.push_back(row);
        // Two pixels a row, value 1 + row % 3, each pixel after a clear code
        // so every code stays 3 bits wide.
        std::vector<std::pair<uint32_t, int>> codes;
        for (int row : order)
            for (int x = 0; x < 2; ++x) {
                // The clear empties the table before each pixel, so no string entry is ever made.
                codes.push_back({4, 3});
                codes.push_back({uint32_t(1 + row % 3), 3});
            }
        codes.push_back({5, 3});
        const Bytes gif = MakeGif(2, height, 2, PackLzw(2, codes), 0x40);
        CGifCodec codec;
        DibPtr dib(codec.Decode(gif.data(), gif.size()));
        ASSERT_TRUE(dib) << codec.GetError();
        // Two 4-bit pixels fill one byte, padded to a row of 4.
        ASSERT_EQ(ZuDibSize(dib.get()), size_t(40 + 64 + 4 * height));
        const uint8_t* rows = static_cast<const uint8_t*>(ZuDibLock(dib.get())) + 40 + 64;
        for (int row = 0; row < height; ++row) {
            const uint8_t value = uint8_t(1 + row % 3);
            // DIB rows run bottom up, so picture row 0 is the last one stored. Both nibbles hold
            // the row's value: row 1 has value 2 and reads 0x22.
            EXPECT_EQ(rows[4 * (height - 1 - row)], uint8_t(value << 4 | value)) << "row " << row;
            EXPECT_EQ(rows[4 * (height - 1 - row) + 1], 0) << "padding";
        }
        ZuDibUnlock(dib.get());
    }
}

// The data ends properly before the last pixel: the rest stays index 0.
TEST(GifDecode, EarlyEndLeavesRestAtZero) {
    for (bool withEndCode : {true, false}) {
        // A clear code and two pixels of index 3 for a picture of eight. Without the end code
        // these 9 bits fill two bytes, and the spare zero bits can themselves read as codes for
        // index 0, which leaves the same picture.
        std::vector<std::pair<uint32_t, int>> codes{{4, 3}, {3, 3}, {3, 3}};
        if (withEndCode)
            codes.push_back({5, 3});
        const Bytes gif = MakeGif(4, 2, 2, PackLzw(2, codes));
        CGifCodec codec;
        DibPtr dib(codec.Decode(gif.data(), gif.size()));
        ASSERT_TRUE(dib) << codec.GetError();
        const uint8_t* p = static_cast<const uint8_t*>(ZuDibLock(dib.get()));
        const uint8_t* rows = p + 40 + 64;
        EXPECT_EQ(rows[4], 0x33) << "top row is stored last";
        EXPECT_EQ(rows[5], 0x00);
        EXPECT_EQ(rows[0], 0x00);
        ZuDibUnlock(dib.get());
    }
}

// Every refusal names its reason and reads nothing outside the input (the
// host runs this under AddressSanitizer).
TEST(GifDecode, BadInputIsRefusedWithItsCode) {
    const Bytes good = MakeGif(3, 1, 2, PackLzw(2, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {5, 3}}));
    struct Case {
        const char* what;
        Bytes gif;
        int error;
    };
    Bytes lyingTable = good;
    lyingTable[10] = 0x87;  // announces 256 entries, holds 4
    // Each entry breaks one rule. After a clear, code 6 has no string behind it yet; after clear
    // and 1, code 6 would be the next entry, so 7 lies beyond the table. Roots 0, 1, 9 and 12 fall
    // outside the accepted 2 to 8. A full header followed by a trailer counts as data that ended
    // early, while an unknown block byte counts as no GIF.
    const std::vector<Case> cases = {
        {"not a GIF", Bytes{'P', 'N', 'G', '1', '2', '3'}, kGifErrorNotGif},
        {"signature only", Bytes{'G', 'I', 'F'}, kGifErrorEndOfData},
        {"zero width", MakeGif(0, 5, 2, PackLzw(2, {{4, 3}, {5, 3}})), kGifErrorEmptyImage},
        {"zero height", MakeGif(5, 0, 2, PackLzw(2, {{4, 3}, {5, 3}})), kGifErrorEmptyImage},
        {"root 0", MakeGif(2, 1, 2, PackLzw(0, {{1, 1}, {0, 1}})), kGifErrorBadCode},
        {"root 1", MakeGif(2, 1, 2, PackLzw(1, {{2, 2}, {1, 2}})), kGifErrorBadCode},
        {"root 9", MakeGif(2, 1, 2, PackLzw(9, {{512, 10}, {1, 10}})), kGifErrorBadCode},
        {"root 12", MakeGif(2, 1, 2, PackLzw(12, {{4096, 13}})), kGifErrorBadCode},
        {"first code beyond roots", MakeGif(3, 1, 2, PackLzw(2, {{4, 3}, {6, 3}})), kGifErrorBadCode},
        {"code beyond table", MakeGif(9, 1, 2, PackLzw(2, {{4, 3}, {1, 3}, {7, 3}})), kGifErrorBadCode},
        {"short global colour table", lyingTable, kGifErrorEndOfData},
        {"short local colour table", MakeGif(2, 1, 2, Bytes{2, 0}, 0x87, Bytes(30, 1)), kGifErrorEndOfData},
        {"unknown block", Bytes{'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0x80, 0, 0, 1, 2, 3, 4, 5, 6, 0x99},
         kGifErrorNotGif},
        {"trailer before image", Bytes{'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0x80, 0, 0, 1, 2, 3, 4, 5, 6, 0x3B},
         kGifErrorEndOfData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A heap copy of exactly the input's size lets AddressSanitizer catch a read even one byte
        // past the end, which a vector's spare capacity could hide.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[c.gif.size()]);
        std::copy(c.gif.begin(), c.gif.end(), exact.get());
        CGifCodec codec;
        EXPECT_FALSE(codec.Decode(exact.get(), c.gif.size()));
        EXPECT_EQ(codec.GetError(), c.error);
    }
}

// Cut anywhere, a file is refused as ended early or decoded with the rest of
// its pixels at 0 (the cut fell after the last code); never read past.
TEST(GifDecode, TruncatedAtEveryLength) {
    const Bytes gif = ReadFileBytes(std::string(MEDIA_FIXTURE_DIR) + "/pil_avatar_interlaced.gif");
    ASSERT_FALSE(gif.empty());
    for (size_t length = 0; length < gif.size(); ++length) {
        std::unique_ptr<uint8_t[]> exact(new uint8_t[length + 1]);
        std::copy(gif.begin(), gif.begin() + length, exact.get());
        CGifCodec codec;
        DibPtr dib(codec.Decode(exact.get(), length));
        // Both outcomes are allowed, but a null result must carry one of these two errors. The
        // pixels of a decoded picture are not compared here.
        if (!dib)
            EXPECT_TRUE(codec.GetError() == kGifErrorEndOfData || codec.GetError() == kGifErrorNotGif)
                << "length " << length << " error " << codec.GetError();
        // The answer is ignored, since a cut may fall before or after the image's size; w and h
        // must not be read.
        int w, h;
        CGifCodec sizer;
        sizer.GetImageSize(exact.get(), length, w, h);
    }
}

// The pixel and DIB limits are applied before decoding, in 64 bits.
TEST(GifDecode, SizeLimits) {
    struct Case {
        int width;
        int height;
        int root;
        bool decodes;
    };
    // The limit covers header, colours and rows together: 500 x 500 needs 250,000 + 1,064 bytes.
    // At 4 bits, 990 pixels take 495 bytes, padded to 496, and 500 such rows plus 104 bytes still
    // fit.
    const Case cases[] = {
        {496, 496, 8, true},      // 246,016 + 1,064 bytes
        {500, 500, 8, false},     // DIB above 250,000 bytes
        {65535, 65535, 8, false}, // 4 GB of pixels: refused before allocating
        {65535, 3, 8, true},      // wide but small
        {65535, 65535, 2, false},
        {990, 500, 4, true},      // 4 bits: 248,000 bytes of rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " root " << c.root);
        const uint32_t clear = 1u << c.root;
        // The stream holds only a clear and an end code, so even the huge sizes make a tiny file
        // and the outcome depends on the announced size alone.
        const Bytes gif = MakeGif(c.width, c.height, 8, PackLzw(c.root, {{clear, c.root + 1}, {clear + 1, c.root + 1}}));
        CGifCodec codec;
        DibPtr dib(codec.Decode(gif.data(), gif.size()));
        EXPECT_EQ(bool(dib), c.decodes);
        if (!c.decodes)
            EXPECT_EQ(codec.GetError(), 0);
    }
}

TEST(GifDecode, SizeQueryStopsAtFirstImage) {
    // The image data is just a code size and the terminator: no pixels are needed to learn the
    // size.
    Bytes gif = MakeGif(300, 7, 1, Bytes{2, 0});
    // An extension ahead of the image is skipped.
    const Bytes extension{0x21, 0xF9, 4, 1, 2, 3, 4, 0, 0x00};
    // 13 header bytes and two colours of 3 bytes come first, so the extension lands right before
    // the image descriptor.
    gif.insert(gif.begin() + 13 + 6, extension.begin(), extension.end());
    int width = 0, height = 0;
    CGifCodec codec;
    EXPECT_TRUE(codec.GetImageSize(gif.data(), gif.size(), width, height));
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 7);
    Bytes empty = MakeGif(0, 7, 1, Bytes{2, 0});
    CGifCodec emptyCodec;
    EXPECT_FALSE(emptyCodec.GetImageSize(empty.data(), empty.size(), width, height));
    EXPECT_EQ(emptyCodec.GetError(), kGifErrorEmptyImage);
    // Width held 300 from the first query, so this shows that the refused query still writes its
    // outputs.
    EXPECT_EQ(width, 0);
}

}  // namespace
