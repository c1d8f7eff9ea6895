// The tracker's build of the picture code: BMP images shorter than the chat
// client's minimum are read; what is cut short or too large is still
// refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "BmpFormat.h"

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

}  // namespace
