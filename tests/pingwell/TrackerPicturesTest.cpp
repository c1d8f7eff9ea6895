// The tracker's build of the picture code: BMP images shorter than the chat
// client's minimum and larger than its limits are read, as are GIF images
// that bring only a local colour table; what is cut short or would need
// more memory than any banner is still refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "BmpFormat.h"
#include "GifCodec.h"
#include "MediaTestSupport.h"

namespace {

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A 2 x 2 picture, 8 bits a pixel, two colours: 14 + 40 + 8 + 8 bytes.
std::vector<uint8_t> SmallBmp() {
    std::vector<uint8_t> b(14 + 40 + 8 + 8, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, 14 + 40 + 8);
    Put32(b, 14, 40);
    Put32(b, 18, 2);
    Put32(b, 22, 2);
    b[26] = 1;
    b[28] = 8;
    Put32(b, 34, 8);
    Put32(b, 46, 2);
    b[54 + 4] = 255;  // colour 1: blue
    b[62] = 1;
    return b;
}

TEST(TrackerPictures, ShortBmpIsRead) {
    std::vector<uint8_t> bmp = SmallBmp();
    ASSERT_LT(bmp.size(), 2100u);
    BmpPackedDib layout;
    int error = 0;
    ASSERT_TRUE(BmpReadFile(bmp.data(), bmp.size(), layout, error));
    EXPECT_EQ(2, layout.header.width);
    EXPECT_EQ(2u, layout.header.clrUsed);
    EXPECT_EQ(255, layout.colours[4]);
}

TEST(TrackerPictures, CutShortOrTooLargeIsRefused) {
    std::vector<uint8_t> bmp = SmallBmp();
    BmpPackedDib layout;
    int error = 0;
    for (size_t size : {size_t(0), size_t(2), size_t(13), size_t(14), size_t(40)}) {
        error = 0;
        EXPECT_FALSE(BmpReadFile(bmp.data(), size, layout, error)) << size;
    }
    // The size limits stay: a picture claiming 100000 x 100000 pixels.
    Put32(bmp, 18, 100000);
    Put32(bmp, 22, 100000);
    Put32(bmp, 34, 0);
    EXPECT_FALSE(BmpReadFile(bmp.data(), bmp.size(), layout, error));
}

// An 8-bit picture of width x height with two colours, every pixel 1.
std::vector<uint8_t> LargeBmp(uint32_t width, uint32_t height) {
    const uint32_t stride = uint32_t(BmpRowStride(width, 8));
    std::vector<uint8_t> b(14 + 40 + 8 + size_t(stride) * height, 1);
    std::fill(b.begin(), b.begin() + 14 + 40 + 8, uint8_t(0));
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, 14 + 40 + 8);
    Put32(b, 14, 40);
    Put32(b, 18, width);
    Put32(b, 22, height);
    b[26] = 1;
    b[28] = 8;
    Put32(b, 46, 2);
    b[54 + 4] = 255;
    return b;
}

TEST(TrackerPictures, BmpAboveTheChatClientsLimitsIsRead) {
    // 600 x 600 at 8 bits: 360,000 bytes of rows, far above the chat
    // client's 250,000-byte image and 50,000-byte total.
    std::vector<uint8_t> bmp = LargeBmp(600, 600);
    BmpPackedDib layout;
    int error = 0;
    ASSERT_TRUE(BmpReadFile(bmp.data(), bmp.size(), layout, error));
    EXPECT_EQ(360000u, layout.header.sizeImage);
    EXPECT_EQ(40u + 8u + 360000u, layout.totalSize);
    EXPECT_EQ(360000u, layout.pixelBytesPresent);
}

TEST(TrackerPictures, BmpAskingForTooMuchMemoryIsRefused) {
    BmpPackedDib layout;
    int error = 0;
    // An image size far beyond the rows the file holds: the copy would be
    // that large.
    std::vector<uint8_t> bmp = SmallBmp();
    Put32(bmp, 34, 0xFFFFFFF0u);
    EXPECT_FALSE(BmpReadFile(bmp.data(), bmp.size(), layout, error));
    Put32(bmp, 34, kBmpMaxImageSize + 1);
    EXPECT_FALSE(BmpReadFile(bmp.data(), bmp.size(), layout, error));
    // Rows above the bound, all of them present, are refused as well.
    std::vector<uint8_t> huge = LargeBmp(4100, 4100);
    EXPECT_FALSE(BmpReadFile(huge.data(), huge.size(), layout, error));
}

struct DibDeleter {
    void operator()(void* block) const { ZuDibFree(block); }
};
typedef std::unique_ptr<void, DibDeleter> DibPtr;

TEST(TrackerPictures, GifWithOnlyALocalColourTableIsDecoded) {
    // Three pixels 1, 2, 3 from a local table of four colours, no global one.
    const Bytes local{0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF};
    const Bytes gif = MakeGif(3, 1, 0, PackLzw(2, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {5, 3}}), 0x81, local);
    CGifCodec codec;
    DibPtr dib(codec.Decode(gif.data(), gif.size()));
    ASSERT_TRUE(dib) << "error " << codec.GetError();
    const RgbPicture picture = DibToRgb(dib.get());
    EXPECT_EQ(3, picture.width);
    EXPECT_EQ(1, picture.height);
    EXPECT_TRUE(picture.rgb == (Bytes{0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF}));

    // With neither table there is nothing to colour the pixels with.
    const Bytes bare = MakeGif(3, 1, 0, PackLzw(2, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {5, 3}}));
    CGifCodec refused;
    EXPECT_FALSE(refused.Decode(bare.data(), bare.size()));
}

TEST(TrackerPictures, GifSizeBounds) {
    struct Case {
        int width;
        int height;
        bool decodes;
    };
    const Case cases[] = {
        {1000, 1000, true},     // 1,000,000 bytes: above the chat client's limits
        {4096, 4096, true},     // the bound itself
        {4097, 4096, false},    // just above it: refused before allocating
        {65535, 65535, false},  // 4 GB of pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const Bytes gif = MakeGif(c.width, c.height, 8, PackLzw(8, {{256, 9}, {257, 9}}));
        CGifCodec codec;
        DibPtr dib(codec.Decode(gif.data(), gif.size()));
        EXPECT_EQ(bool(dib), c.decodes);
        if (!c.decodes) {
            EXPECT_EQ(codec.GetError(), 0);
        }
    }
}

}  // namespace
