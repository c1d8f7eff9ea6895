/*
 * Builds BMP files in memory from a small spec and checks what the BMP reader accepts, refuses and
 * fills in. The spec keeps what the header states apart from what is really there, so a test can
 * make the two disagree. Most tests pass the spec through PaddedTo to reach a wanted file length,
 * turn it into bytes with MakeBmp, and hand those to ReadExact, which reads the file and copies
 * the result out. Tests that need the source bytes to outlive the read, or only the picture size,
 * call the reader directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "BmpFormat.h"
#include "ByteOrder.h"
#include "MediaTestSupport.h"

namespace {

// The defaults describe an 8 x 8 picture with 8-bit pixels. Zero in sizeImage and clrUsed leaves
// the reader to work out both values; colours and pixelBytes only decide how many bytes MakeBmp
// appends.
struct BmpSpec {
    int32_t width = 8;
    int32_t height = 8;
    uint16_t bitCount = 8;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;    // written as is
    uint32_t clrUsed = 0;      // written as is
    uint32_t headerSize = 40;
    size_t colours = 256;      // entries actually present
    size_t pixelBytes = 64;    // bytes actually present
};

// A well-formed BMP file image; the tests fill in lies.
Bytes MakeBmp(const BmpSpec& s) {
    // Layout: 14 bytes of file header, the info header, 4 bytes per colour, then pixels. With the
    // defaults the pixels start at 14 + 40 + 1024 = 1078, the value stored at offset 10.
    Bytes file(14 + s.headerSize + 4 * s.colours + s.pixelBytes, 0);
    file[0] = 'B';
    file[1] = 'M';
    ZuWriteLe32(&file[2], uint32_t(file.size()));
    ZuWriteLe32(&file[10], uint32_t(14 + s.headerSize + 4 * s.colours));
    BmpInfoHeader header = {};
    header.size = s.headerSize;
    header.width = s.width;
    header.height = s.height;
    header.planes = 1;
    header.bitCount = s.bitCount;
    header.compression = s.compression;
    header.sizeImage = s.sizeImage;
    header.clrUsed = s.clrUsed;
    // A spec with fewer than 40 header bytes has no room for the full header, so those bytes stay
    // zero.
    if (s.headerSize >= 40)
        BmpWriteInfoHeader(header, &file[14]);
    // Only the first byte of each entry is set; the other three stay zero.
    for (size_t i = 0; i < s.colours; ++i)
        file[14 + s.headerSize + 4 * i] = uint8_t(i);
    // The pattern starts at 1, so the first pixel byte can be told from zeroed memory.
    for (size_t i = 0; i < s.pixelBytes; ++i)
        file[14 + s.headerSize + 4 * s.colours + i] = uint8_t(i * 3 + 1);
    return file;
}

// Reads through an exact-size copy so any overread trips the sanitizer.
bool ReadExact(const Bytes& file, BmpPackedDib& layout, int& error) {
    // Both buffers are gone on return, so callers look only at sizes and header fields in layout,
    // not at picture data.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[file.size()]);
    std::memcpy(exact.get(), file.data(), file.size());
    error = 0;
    if (!BmpReadFile(exact.get(), file.size(), layout, error))
        return false;
    // Exactly totalSize bytes, so a copy that writes more than the layout announced is caught as
    // well.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[layout.totalSize]());
    BmpCopyPackedDib(layout, copy.get());
    return true;
}

// Replaces pixelBytes so that the file comes out at fileSize: 2100 with the defaults gives 2100 -
// 1078 = 1022 bytes. fileSize must cover headers and colour table, or the unsigned subtraction
// wraps.
BmpSpec PaddedTo(size_t fileSize, BmpSpec s) {
    s.pixelBytes = fileSize - 14 - s.headerSize - 4 * s.colours;
    return s;
}

TEST(BmpFormat, FileLengthMinimum) {
    BmpSpec s;  // 8 x 8 x 8 bits: 14 + 40 + 1024 + 64 = 1142 bytes, padded up
    BmpPackedDib layout;
    int error = 0;
    EXPECT_FALSE(ReadExact(MakeBmp(PaddedTo(2099, s)), layout, error));
    EXPECT_EQ(error, kBmpErrorNotImage);
    EXPECT_TRUE(ReadExact(MakeBmp(PaddedTo(2100, s)), layout, error));
    // Long enough to pass the length check, so only the wrong signature can cause this refusal.
    Bytes notBmp = MakeBmp(PaddedTo(2100, s));
    notBmp[0] = 'X';
    EXPECT_FALSE(ReadExact(notBmp, layout, error));
    EXPECT_EQ(error, kBmpErrorNotImage);
}

// Header, colour table and rows may add up to 50,000 bytes, not more.
TEST(BmpFormat, TotalSizeLimit) {
    BmpSpec s;
    s.bitCount = 24;
    s.colours = 0;
    s.width = 4;  // rows of 12 bytes
    s.height = (50000 - 40) / 12;  // 4163 rows: 49,956 bytes of rows
    s.sizeImage = 50000 - 40;      // stated exactly at the limit
    s.pixelBytes = s.sizeImage;
    BmpPackedDib layout;
    int error = 0;
    EXPECT_TRUE(ReadExact(MakeBmp(s), layout, error));
    EXPECT_EQ(layout.totalSize, 50000u);
    // One more byte makes 40 + 49,961 = 50,001. The error stays 0 here, unlike the
    // kBmpErrorNotImage of a short file or a wrong signature.
    s.sizeImage += 1;
    s.pixelBytes += 1;
    EXPECT_FALSE(ReadExact(MakeBmp(s), layout, error));
    EXPECT_EQ(error, 0);
}

TEST(BmpFormat, ZeroImageSizeTakesPaddedRows) {
    BmpSpec s;
    s.width = 5;      // 5 bytes of pixels, 8 with padding
    s.height = 3;
    s.pixelBytes = 24;
    const Bytes file = MakeBmp(PaddedTo(2100, s));
    BmpPackedDib layout;
    int error = 0;
    // Calls BmpReadFile directly because the layout is copied from below, while the file bytes
    // must still exist.
    ASSERT_TRUE(BmpReadFile(file.data(), file.size(), layout, error));
    // Three rows of 8 bytes, although 1022 pixel bytes are present: the surplus is not counted.
    EXPECT_EQ(layout.header.sizeImage, 24u);
    EXPECT_EQ(layout.header.clrUsed, 256u);
    // The copy describes itself: its header carries the filled-in sizes.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[layout.totalSize]);
    BmpCopyPackedDib(layout, copy.get());
    BmpInfoHeader copied;
    BmpParseInfoHeader(copy.get(), copied);
    EXPECT_EQ(copied.sizeImage, 24u);
    EXPECT_EQ(copied.clrUsed, 256u);
    EXPECT_EQ(copy[40 + 1024], 1) << "first pixel byte";
}

TEST(BmpFormat, TwentyFourBitsHasNoColourTable) {
    BmpSpec s;
    s.bitCount = 24;
    s.colours = 0;
    s.clrUsed = 77;  // ignored above 8 bits
    s.pixelBytes = 8 * 24;
    BmpPackedDib layout;
    int error = 0;
    ASSERT_TRUE(ReadExact(MakeBmp(PaddedTo(2100, s)), layout, error));
    EXPECT_EQ(layout.header.clrUsed, 0u);
    // Rows are 8 x 3 = 24 bytes and need no padding. Were the 77 entries counted, the total would
    // be 308 bytes larger.
    EXPECT_EQ(layout.totalSize, 40u + 8 * 24);
}

// Headers that lie about their sizes, compressed rows and huge dimensions
// are refused before anything is copied or allocated.
TEST(BmpFormat, LyingHeadersAreRefused) {
    struct Case {
        const char* what;
        BmpSpec spec;
        size_t fileSize;  // 0: as made
    };
    // Starts from the defaults and applies one change, so each case differs from a readable file
    // only in what it names.
    auto with = [](auto change) {
        BmpSpec s;
        change(s);
        return s;
    };
    // In the wrapping case 2^30 x 16 pixels of 4 bytes make 2^36 bytes, which is 0 in 32 bits; a
    // 32-bit product would pass the size checks.
    const Case cases[] = {
        {"run-length compressed", with([](BmpSpec& s) { s.compression = 1; }), 2100},
        {"header size beyond the data", with([](BmpSpec& s) { s.headerSize = 40; }), 0},
        {"more than 256 colours", with([](BmpSpec& s) { s.clrUsed = 257; }), 2100},
        {"colour table cut short", with([](BmpSpec& s) { s.clrUsed = 256; s.colours = 10; s.pixelBytes = 0; }), 0},
        {"image size below the rows", with([](BmpSpec& s) { s.sizeImage = 10; }), 2100},
        {"rows cut short", with([](BmpSpec& s) { s.width = 40; s.height = 40; s.colours = 16; s.clrUsed = 16; s.pixelBytes = 1500; }), 0},
        {"width times height wraps in 32 bits", with([](BmpSpec& s) { s.width = 0x40000000; s.height = 16; s.bitCount = 32; s.colours = 0; }), 2100},
        {"huge height", with([](BmpSpec& s) { s.height = 0x7FFFFFFF; }), 2100},
        {"negative height", with([](BmpSpec& s) { s.height = -8; }), 2100},
        {"zero width", with([](BmpSpec& s) { s.width = 0; }), 2100},
        {"unknown depth", with([](BmpSpec& s) { s.bitCount = 7; }), 2100},
        {"header size too small", with([](BmpSpec& s) { s.headerSize = 12; s.colours = 0; }), 2100},
        {"image size above 250,000", with([](BmpSpec& s) { s.sizeImage = 250001; }), 2100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = c.fileSize ? MakeBmp(PaddedTo(c.fileSize, c.spec)) : MakeBmp(c.spec);
        // The stated header size of 3000 exceeds the 2086 bytes that follow the file header. It is
        // patched in afterwards because MakeBmp would otherwise make room for it.
        if (std::string(c.what) == "header size beyond the data") {
            file.resize(2100, 0);
            ZuWriteLe32(&file[14], 3000);
        }
        if (file.size() < 2100)
            file.resize(2100, 0);  // past the minimum, but the lie stays
        // Padding would supply the missing bytes, so these two are cut back to their real length
        // and go to the packed reader without the file header. The table has 10 of 256 entries;
        // the rows have 1500 of 1600 bytes.
        if (std::string(c.what) == "colour table cut short" || std::string(c.what) == "rows cut short") {
            BmpSpec s = c.spec;
            file.resize(14 + 40 + 4 * s.colours + s.pixelBytes);
            BmpPackedDib layout;
            EXPECT_FALSE(BmpReadPackedDib(file.data() + 14, file.size() - 14, layout));
            continue;
        }
        BmpPackedDib layout;
        int error = 0;
        EXPECT_FALSE(ReadExact(file, layout, error));
    }
}

TEST(BmpFormat, SizeFromFileReadsOnlyTheHeader) {
    BmpSpec s;
    s.width = 321;
    s.height = 123;
    Bytes file = MakeBmp(s);
    // These 54 bytes are far below the 2100 a full read demands, yet enough to learn the size.
    file.resize(14 + 40);
    int width = 0, height = 0, error = 0;
    EXPECT_TRUE(BmpSizeFromFile(file.data(), file.size(), width, height, error));
    EXPECT_EQ(width, 321);
    EXPECT_EQ(height, 123);
    file[1] = 'X';
    EXPECT_FALSE(BmpSizeFromFile(file.data(), file.size(), width, height, error));
    EXPECT_EQ(error, kBmpErrorNotImage);
    // A failed call clears the width left by the successful one.
    EXPECT_EQ(width, 0);
}

}  // namespace
