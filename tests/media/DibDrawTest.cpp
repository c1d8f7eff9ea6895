// Pictures drawn with real GDI into a 32-bit memory bitmap and read back
// pixel by pixel.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "AppPalette.h"
#include "BmpFormat.h"
#include "Dib.h"
#include "ImageBlob.h"
#include "MediaTestSupport.h"

namespace {

// A top-down 32-bit canvas whose pixels the test reads directly.
class CCanvas {
public:
    // Sets up a memory DC with a DIB section selected into it, so GDI draws into memory that At
    // can read. Fill comes last because it needs the finished DC.
    CCanvas(int width, int height, COLORREF fill) : m_width(width), m_height(height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height puts the top row first. Rows of 32-bit pixels need no padding, so
        // pixel x, y is simply at y * width + x.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<uint32_t*>(bits);
        // The DC's first bitmap is kept because it has to be selected back before ours can be
        // deleted.
        m_previous = SelectObject(m_dc, m_bitmap);
        Fill(fill);
    }
    // The order matters: GDI does not delete a bitmap that is still selected into a DC.
    ~CCanvas() {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }

    void Fill(COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all = {0, 0, m_width, m_height};
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }

    HDC Dc() const { return m_dc; }

    // As a COLORREF (0x00BBGGRR).
    COLORREF At(int x, int y) const {
        // GDI may batch drawing calls, so they must be finished before the memory is read
        // directly.
        GdiFlush();
        const uint32_t p = m_bits[y * m_width + x];
        // Memory holds 0x00RRGGBB, the reverse of a COLORREF. RGB(10, 20, 200) is stored as
        // 0x000A14C8, so red comes from the top bits.
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

private:
    int m_width;
    int m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous;
    // Points into the memory of m_bitmap and is valid only as long as that exists; it is not freed
    // separately.
    uint32_t* m_bits;
};

// The test picture of the resources: pixel x, y has (40x + 10, 60y + 20, 200).
COLORREF PictureColour(int x, int y) {
    // With x up to 3 and y up to 2 the largest value is RGB(130, 140, 200), so nothing overflows a
    // byte. All twelve pixels differ, which makes any shift, swap or mirroring visible.
    return RGB(40 * x + 10, 60 * y + 20, 200);
}

// Builds the same picture in memory, with one colour table entry for each pixel, so the index y *
// 4 + x names the entry pushed in the same step.
IndexedPicture ResourceLikePicture() {
    IndexedPicture picture{4, 3, 8, {}, {}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // Red goes into the high byte here, unlike in a COLORREF: pixel 1, 1 is 0x3250C8 at
            // index 5.
            picture.colours.push_back((uint32_t(40 * x + 10) << 16) | (uint32_t(60 * y + 20) << 8) | 200);
            picture.indices.push_back(uint8_t(y * 4 + x));
        }
    return picture;
}

std::string TempPath(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    // GetTempPathA returns the directory with a trailing backslash, so the name can follow
    // directly.
    return std::string(dir) + name;
}

// Checks the whole picture drawn at left, top with each pixel enlarged scale times. The ASSERT
// leaves only this function at the first wrong pixel; the calling test goes on.
void ExpectPicture(const CCanvas& canvas, int left, int top, int scale, bool mirrorX, bool mirrorY) {
    for (int y = 0; y < 3 * scale; ++y)
        for (int x = 0; x < 4 * scale; ++x) {
            // Dividing by scale maps back to the picture column. At scale 2, x = 5 is column 2, or
            // column 1 when mirrored.
            const int px = mirrorX ? 3 - x / scale : x / scale;
            const int py = mirrorY ? 2 - y / scale : y / scale;
            ASSERT_EQ(canvas.At(left + x, top + y), PictureColour(px, py)) << x << "," << y;
        }
}

// Puts a 14-byte file header in front of a packed DIB. Only the signature is filled in; the file
// size and pixel offset stay zero, and the loads below succeed without them.
Bytes BmpFileOf(const IndexedPicture& picture) {
    ZuDibHandle dib = MakeDib(picture);
    // The pointer is good only until ZuDibUnlock, so the bytes are copied into the file before
    // that.
    const uint8_t* p = static_cast<const uint8_t*>(ZuDibLock(dib));
    Bytes file(14, 0);
    file[0] = 'B';
    file[1] = 'M';
    file.insert(file.end(), p, p + ZuDibSize(dib));
    ZuDibUnlock(dib);
    ZuDibFree(dib);
    // Files shorter than 2,100 bytes are refused; bytes after the rows are
    // allowed and ignored.
    if (file.size() < kBmpMinFileSize)
        file.resize(kBmpMinFileSize, 0);
    return file;
}

TEST(Dib, LoadsFromResourcesOfBothTypes) {
    HMODULE module = GetModuleHandleA(nullptr);
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        // The constructor argument chooses the palette: 0 lets the picture build its own, 1 makes
        // it use the shared one and GetPalette stays null.
        CDib dib(0);
        const int loaded = how == 0   ? dib.LoadResource(module, 455)
                           : how == 1 ? dib.LoadResource(module, 456)
                                      : dib.LoadResourceByName(module, "TESTPICTURE");
        ASSERT_TRUE(loaded);
        EXPECT_EQ(dib.GetWidth(), 4);
        EXPECT_EQ(dib.GetHeight(), 3);
        EXPECT_TRUE(dib.GetPalette() != nullptr) << "own palette built";
        CCanvas canvas(8, 8, RGB(0, 0, 0));
        // Exactly 4 x 3, the picture's own size, so it is drawn unscaled. The offset shows that
        // left and top are honoured.
        RECT rect = {2, 1, 6, 4};
        EXPECT_TRUE(dib.Draw(canvas.Dc(), rect));
        ExpectPicture(canvas, 2, 1, 1, false, false);
    }
    // An absent resource makes the load fail and return 0.
    CDib missing(0);
    EXPECT_FALSE(missing.LoadResource(module, 999));
    CDibFromResource shared(455);
    EXPECT_FALSE(shared.IsEmpty());
}

TEST(Dib, StretchedMirroredAndTiled) {
    CDib dib(0);
    ASSERT_TRUE(dib.LoadResource(GetModuleHandleA(nullptr), 455));
    CCanvas canvas(24, 20, RGB(1, 2, 3));
    // 8 x 6, twice the picture in both directions, so each picture pixel covers a 2 x 2 block.
    const RECT doubled = {1, 1, 9, 7};
    ASSERT_TRUE(dib.Draw(canvas.Dc(), doubled));
    ExpectPicture(canvas, 1, 1, 2, false, false);

    struct Case {
        int h, v;
    };
    for (Case c : {Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "mirror " << c.h << c.v);
        // The canvas still shows the last drawing, which would hide pixels that this one missed or
        // put outside the rectangle.
        canvas.Fill(RGB(1, 2, 3));
        dib.SetMirror(c.h, c.v);
        const RECT rect = {5, 4, 9, 7};
        ASSERT_TRUE(dib.Draw(canvas.Dc(), rect));
        ExpectPicture(canvas, 5, 4, 1, c.h, c.v);
        // The columns just left and right of the rectangle must stay untouched: a mirrored blit
        // that is off by one would spill into one of them.
        EXPECT_EQ(canvas.At(4, 4), RGB(1, 2, 3));
        EXPECT_EQ(canvas.At(9, 6), RGB(1, 2, 3));
    }
    dib.SetMirror(0, 0);

    // Tiles start at every origin inside the rectangle and are not clipped
    // to it; mirroring does not apply to tiles.
    canvas.Fill(RGB(1, 2, 3));
    // Origins fall at x = 2, 6, 10 and y = 2, 5, 8. The last tile runs past the area to x = 13 and
    // y = 10, which is why the loops end at 14 and 11.
    const RECT area = {2, 2, 12, 9};
    ASSERT_TRUE(dib.DrawTiled(canvas.Dc(), area));
    for (int y = 2; y < 11; ++y)
        for (int x = 2; x < 14; ++x)
            ASSERT_EQ(canvas.At(x, y), PictureColour((x - 2) % 4, (y - 2) % 3)) << x << "," << y;
    // The next origins, x = 14 and y = 11, lie outside the area, so no tile starts there.
    EXPECT_EQ(canvas.At(14, 2), RGB(1, 2, 3));
    EXPECT_EQ(canvas.At(2, 11), RGB(1, 2, 3));
}

// Where the picture has the transparent colour the background shows, in
// every draw mode and mirrored.
TEST(Dib, TransparentColourShowsBackground) {
    CDib dib(0);
    ASSERT_TRUE(dib.LoadResource(GetModuleHandleA(nullptr), 455));
    // RGB(50, 80, 200) occurs at one pixel only, so exactly one hole is expected.
    const COLORREF hole = PictureColour(1, 1);
    dib.SetTransparentColor(1, hole);
    COLORREF read = 0;
    // The return value is the on/off flag; the colour itself comes back through the argument.
    EXPECT_EQ(dib.GetTransparentColor(read), 1);
    EXPECT_EQ(read, hole);
    for (int mirror = 0; mirror < 2; ++mirror) {
        for (int mode : {kDibDrawStretch, kDibDrawTile}) {
            SCOPED_TRACE(testing::Message() << "mirror " << mirror << " mode " << mode);
            CCanvas canvas(10, 10, RGB(0, 255, 0));
            dib.SetMirror(mirror, mirror);
            // The rectangle has the picture's size, so tiling places a single tile and both modes
            // must give the same pixels. With a transparent colour the mirrored result is expected
            // in tile mode too.
            const RECT rect = {3, 3, 7, 6};
            ASSERT_TRUE(dib.DrawEx(canvas.Dc(), rect, mode));
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 4; ++x) {
                    // The hole moves with the picture: at 1, 1 unmirrored and at 2, 1 when
                    // mirrored both ways. Green is no picture colour, so it can only be
                    // background.
                    const int px = mirror ? 3 - x : x, py = mirror ? 2 - y : y;
                    const COLORREF expected = (px == 1 && py == 1) ? RGB(0, 255, 0) : PictureColour(px, py);
                    EXPECT_EQ(canvas.At(3 + x, 3 + y), expected) << x << "," << y;
                }
            EXPECT_EQ(canvas.At(2, 2), RGB(0, 255, 0));
        }
    }
}

TEST(Dib, GreyedAndFramed) {
    CDib dib(0);
    ASSERT_TRUE(dib.LoadResource(GetModuleHandleA(nullptr), 455));
    CCanvas canvas(12, 12, RGB(0, 0, 80));
    const RECT rect = {2, 2, 6, 5};
    // Each picture pixel turns the same grey, whatever its colour, over a white copy shifted by
    // one pixel. At 6, 5 lies the shadow's far corner, outside the rectangle and not covered by
    // grey.
    ASSERT_TRUE(dib.DrawDisabled(canvas.Dc(), rect));
    for (int y = 2; y < 5; ++y)
        for (int x = 2; x < 6; ++x)
            EXPECT_EQ(canvas.At(x, y), RGB(100, 100, 100));
    EXPECT_EQ(canvas.At(6, 5), RGB(255, 255, 255)) << "shadow one pixel right and down";
    EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 80));
    // The colour table is the picture's own again.
    ASSERT_TRUE(dib.Draw(canvas.Dc(), rect));
    ExpectPicture(canvas, 2, 2, 1, false, false);

    CCanvas framed(12, 12, RGB(0, 0, 80));
    const RECT big = {0, 0, 12, 12};
    // The expected frame is one pixel of edge, white at top and left and black at bottom and
    // right, then two pixels of red. The picture shows from pixel 3 on.
    ASSERT_TRUE(dib.DrawFramed(framed.Dc(), big, 1, RGB(255, 0, 0), 2, 1));
    EXPECT_EQ(framed.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(framed.At(5, 0), RGB(255, 255, 255));
    EXPECT_EQ(framed.At(0, 5), RGB(255, 255, 255));
    EXPECT_EQ(framed.At(11, 5), RGB(0, 0, 0));
    EXPECT_EQ(framed.At(5, 11), RGB(0, 0, 0));
    EXPECT_EQ(framed.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(framed.At(2, 6), RGB(255, 0, 0));
    EXPECT_EQ(framed.At(10, 6), RGB(255, 0, 0));
    // The picture is stretched over the full 12 x 12 and the frame covers its border. Each picture
    // pixel is 3 wide and 4 high, so 3, 3 falls in column 1, row 0, not in the picture's corner.
    EXPECT_EQ(framed.At(3, 3), PictureColour(1, 0)) << "picture inside the frame";

    CCanvas plain(12, 12, RGB(0, 0, 80));
    // With the third argument 0 no frame is drawn, and the picture reaches the corner.
    ASSERT_TRUE(dib.DrawFramed(plain.Dc(), big, 0, RGB(255, 0, 0), 2, 1));
    EXPECT_EQ(plain.At(0, 0), PictureColour(0, 0));
}

TEST(Dib, EmptyPictureDrawsNothing) {
    CDib dib(0);
    CCanvas canvas(4, 4, RGB(9, 9, 9));
    const RECT rect = {0, 0, 4, 4};
    // Drawing without a picture returns 0, sets an error code and leaves the canvas as it was.
    EXPECT_EQ(dib.Draw(canvas.Dc(), rect), 0);
    EXPECT_EQ(dib.GetError(), kDibErrorDrawEmpty);
    EXPECT_EQ(dib.DrawDisabled(canvas.Dc(), rect), 0);
    EXPECT_EQ(canvas.At(0, 0), RGB(9, 9, 9));
}

// Files and memory: BMP and GIF, the minimum BMP length, non-images, and
// the error codes of files that cannot be read.
TEST(Dib, LoadsFilesAndMemory) {
    IndexedPicture picture = ResourceLikePicture();
    Bytes bmp = BmpFileOf(picture);
    ASSERT_GE(bmp.size(), kBmpMinFileSize);
    const std::string bmpPath = TempPath("zumedia_test.bmp");
    WriteFileBytes(bmpPath, bmp);

    CDib fromFile(1);
    ASSERT_TRUE(fromFile.LoadFile(bmpPath.c_str()));
    EXPECT_TRUE(fromFile.GetPalette() == nullptr) << "shared-palette pictures build none";
    const SIZE size = fromFile.SizeFromFile(bmpPath.c_str());
    EXPECT_EQ(size.cx, 4);
    EXPECT_EQ(size.cy, 3);

    size_t gifSize = 0;
    // The caller owns the returned buffer and releases it with free, not delete.
    BYTE* gif = fromFile.EncodeGif(gifSize);
    ASSERT_TRUE(gif);
    const std::string gifPath = TempPath("zumedia_test.gif");
    WriteFileBytes(gifPath, Bytes(gif, gif + gifSize));
    CDib fromGif(0);
    ASSERT_TRUE(fromGif.LoadMemory(gif, gifSize));
    // Freed before the picture is drawn, which proves that LoadMemory does not depend on the
    // caller's bytes afterwards.
    std::free(gif);
    EXPECT_EQ(fromGif.GetBitCount(), 8);
    CCanvas canvas(8, 8, RGB(0, 0, 0));
    const RECT rect = {0, 0, 4, 3};
    ASSERT_TRUE(fromGif.Draw(canvas.Dc(), rect));
    ExpectPicture(canvas, 0, 0, 1, false, false);
    EXPECT_EQ(fromGif.SizeFromFile(gifPath.c_str()).cx, 4);

    CDib shortBmp(0);
    // One byte below the minimum with the BM signature intact, so the length alone is refused.
    Bytes cut(bmp.begin(), bmp.begin() + 2099);
    EXPECT_FALSE(shortBmp.LoadMemory(cut.data(), cut.size()));
    EXPECT_EQ(shortBmp.GetError(), kDibErrorNotImage);

    CDib garbage(0);
    const char text[] = "hello, not a picture";
    EXPECT_FALSE(garbage.LoadMemory(text, sizeof text));
    // Data of no known type fails with error 0, so callers must test the return value; GetError
    // alone does not reveal the failure.
    EXPECT_EQ(garbage.GetError(), 0);

    CDib badGif(0);
    // The signature and a width of 4, then the data stops before the height.
    const BYTE truncated[] = {'G', 'I', 'F', '8', '9', 'a', 4, 0};
    EXPECT_FALSE(badGif.LoadMemory(truncated, sizeof truncated));
    EXPECT_EQ(badGif.GetError(), kDibErrorGifEnded);

    CDib missing(0);
    EXPECT_FALSE(missing.LoadFile(TempPath("zumedia_no_such_file.gif").c_str()));
    EXPECT_EQ(missing.GetError(), kDibErrorOpenFile);
    EXPECT_EQ(missing.SizeFromFile(TempPath("zumedia_no_such_file.gif").c_str()).cx, 0);

    // A file larger than a picture may be is not read: a sparse one of
    // 16 MiB + 1 byte costs no disk.
    const std::string hugePath = TempPath("zumedia_huge.bmp");
    HANDLE huge = CreateFileA(hugePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(huge, INVALID_HANDLE_VALUE);
    // Moving the file pointer past the limit and setting the end of file there gives the length
    // without writing any data.
    SetFilePointer(huge, (LONG)kMaxPictureFileBytes + 1, nullptr, FILE_BEGIN);
    SetEndOfFile(huge);
    // The handle was opened without sharing. Left open, it would make LoadFile fail to open the
    // file instead of finding it too large.
    CloseHandle(huge);
    CDib tooLarge(0);
    EXPECT_FALSE(tooLarge.LoadFile(hugePath.c_str()));
    EXPECT_EQ(tooLarge.GetError(), kDibErrorFileTooLarge);
    DeleteFileA(hugePath.c_str());

    // A refused load keeps the picture that was there.
    EXPECT_FALSE(fromGif.LoadMemory(cut.data(), cut.size()));
    ASSERT_TRUE(fromGif.Draw(canvas.Dc(), rect));
    ExpectPicture(canvas, 0, 0, 1, false, false);
    DeleteFileA(bmpPath.c_str());
    DeleteFileA(gifPath.c_str());
}

TEST(Dib, TwentyFourBitPictureDrawsButDoesNotEncode) {
    // The size also carries the file past the minimum: 54 + 24 x 92 = 2262 bytes.
    const int width = 30, height = 24;  // 90-byte rows, padded to 92
    Bytes file(14 + 40, 0);
    file[0] = 'B';
    file[1] = 'M';
    BmpInfoHeader header = {};
    header.size = 40;
    header.width = width;
    header.height = height;
    header.planes = 1;
    header.bitCount = 24;
    BmpWriteInfoHeader(header, &file[14]);
    for (int row = 0; row < height; ++row) {  // bottom-up
        // The first row in the file is the bottom one: row 0 holds y = 23.
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            file.push_back(uint8_t(7 * y));   // blue
            file.push_back(uint8_t(5 * x));   // green
            file.push_back(uint8_t(100));     // red
        }
        // Two bytes bring each 90-byte row to the multiple of 4 that BMP rows need.
        file.push_back(0);
        file.push_back(0);
    }
    CDib dib(1);
    ASSERT_TRUE(dib.LoadMemory(file.data(), file.size()));
    EXPECT_TRUE(dib.GetPalette() == nullptr);
    CCanvas canvas(width, height, RGB(0, 0, 0));
    const RECT rect = {0, 0, width, height};
    ASSERT_TRUE(dib.Draw(canvas.Dc(), rect));
    EXPECT_EQ(canvas.At(0, 0), RGB(100, 0, 0));
    // The opposite corner gives RGB(100, 145, 161); swapped channels or an upside-down picture
    // would show in one of the two checks.
    EXPECT_EQ(canvas.At(29, 23), RGB(100, 5 * 29, 7 * 23));
    // Starts at 123 so that the reset to 0 on failure can be seen.
    size_t size = 123;
    EXPECT_TRUE(dib.EncodeGif(size) == nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(Dib, CopiesAreDeep) {
    CDib original(0);
    ASSERT_TRUE(original.LoadResource(GetModuleHandleA(nullptr), 455));
    original.SetTransparentColor(1, PictureColour(0, 0));
    CDib copy(original);
    std::unique_ptr<CDib> clone(original.Clone());
    CDib assigned(1);
    assigned = original;
    // Assigning a picture to itself must not release it before copying; the loop below draws it to
    // make sure.
    assigned = assigned;
    // The source is cleared before the copies are used, so a copy that shared its memory would
    // fail to draw.
    original.Clear();
    EXPECT_TRUE(original.IsEmpty());
    for (CDib* dib : {&copy, clone.get(), &assigned}) {
        ASSERT_FALSE(dib->IsEmpty());
        EXPECT_NE(dib->GetBits(), original.GetBits());
        COLORREF colour = 0;
        EXPECT_TRUE(dib->GetTransparentColor(colour));
        // The transparent setting was copied too. It is switched off here because otherwise pixel
        // 0, 0 would show the black canvas and not the picture.
        dib->SetTransparentColor(0, 0);
        CCanvas canvas(4, 3, RGB(0, 0, 0));
        const RECT rect = {0, 0, 4, 3};
        ASSERT_TRUE(dib->Draw(canvas.Dc(), rect));
        ExpectPicture(canvas, 0, 0, 1, false, false);
    }
    CDib empty(0);
    // The source was cleared above, and copying from an empty picture returns 0.
    EXPECT_EQ(empty.CopyFrom(original), 0);
}

TEST(AppPalette, RealizeAndRestorePair) {
    CCanvas canvas(4, 4, RGB(0, 0, 0));
    // The palette selected at the start is what every Restore has to bring back.
    HPALETTE before = static_cast<HPALETTE>(GetCurrentObject(canvas.Dc(), OBJ_PAL));
    // Nothing set yet: nothing happens.
    EXPECT_EQ(theAppPalette.Realize(canvas.Dc()), 0);
    theAppPalette.Restore(canvas.Dc());
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PAL), before);

    // The palette object is global, so the checks without a palette have to come before this.
    // SetResource is given the number and Load follows, after which GetPalette is no longer null.
    theAppPalette.SetResource(454);
    ASSERT_TRUE(theAppPalette.Load());
    ASSERT_TRUE(theAppPalette.GetPalette() != nullptr);
    // Called without a buffer, GetPaletteEntries returns the number of entries.
    EXPECT_EQ(GetPaletteEntries(theAppPalette.GetPalette(), 0, 0, nullptr), 256u);
    // Zero is accepted because a 32-bit canvas may have no entries to map. The palette stays
    // selected in the DC until Restore.
    EXPECT_GE(theAppPalette.Realize(canvas.Dc()), 0);
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PAL), theAppPalette.GetPalette());
    // A picture drawn through the shared palette inside the paint leaves the
    // paint's pairing intact.
    CDib shared(1);
    ASSERT_TRUE(shared.LoadResource(GetModuleHandleA(nullptr), 455));
    const RECT rect = {0, 0, 4, 3};
    ASSERT_TRUE(shared.Draw(canvas.Dc(), rect));
    ExpectPicture(canvas, 0, 0, 1, false, false);
    theAppPalette.Restore(canvas.Dc());
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PAL), before);
    // RealizeForeground is paired with Restore in the same way, and the pair works again after an
    // earlier one has ended.
    EXPECT_GE(theAppPalette.RealizeForeground(canvas.Dc()), 0);
    theAppPalette.Restore(canvas.Dc());
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PAL), before);
}

TEST(ImageBlob, DecodesOnDemand) {
    CDib source(0);
    ASSERT_TRUE(source.LoadResource(GetModuleHandleA(nullptr), 455));
    // The blob keeps the picture as GIF bytes, and the caller owns it. GetDib stays null until
    // Decode has run, so Decode must come first.
    std::unique_ptr<CImageBlob> blob(ImageBlobFromDib(source));
    ASSERT_TRUE(blob);
    EXPECT_EQ(std::memcmp(blob->Data(), "GIF89a", 6), 0);
    EXPECT_TRUE(blob->GetDib() == nullptr);
    blob->Decode();
    ASSERT_TRUE(blob->GetDib() != nullptr);
    CCanvas canvas(4, 3, RGB(0, 0, 0));
    const RECT rect = {0, 0, 4, 3};
    ASSERT_TRUE(blob->GetDib()->Draw(canvas.Dc(), rect));
    ExpectPicture(canvas, 0, 0, 1, false, false);

    const char text[] = "not an image";
    CImageBlob notImage(sizeof text, text);
    // Decoding something that is no image, or nothing at all, reports no error; callers see it by
    // GetDib staying null.
    notImage.Decode();
    EXPECT_TRUE(notImage.GetDib() == nullptr);
    CImageBlob empty(0, nullptr);
    empty.Decode();
    EXPECT_TRUE(empty.GetDib() == nullptr);

    // BMP files travel as GIF.
    IndexedPicture picture = ResourceLikePicture();
    const std::string bmpPath = TempPath("zumedia_blob.bmp");
    WriteFileBytes(bmpPath, BmpFileOf(picture));
    // The BMP is re-encoded while loading, so Data starts with the GIF signature although the file
    // on disk does not.
    std::unique_ptr<CImageBlob> fromFile(LoadImageBlob(bmpPath.c_str()));
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(std::memcmp(fromFile->Data(), "GIF89a", 6), 0);
    fromFile->Decode();
    ASSERT_TRUE(fromFile->GetDib() != nullptr);
    ASSERT_TRUE(fromFile->GetDib()->Draw(canvas.Dc(), rect));
    ExpectPicture(canvas, 0, 0, 1, false, false);
    DeleteFileA(bmpPath.c_str());
    const std::string textPath = TempPath("zumedia_blob.txt");
    WriteFileBytes(textPath, Bytes(text, text + sizeof text));
    // A file that is no picture yields no blob at all, whereas a CImageBlob built directly from
    // such bytes exists but does not decode.
    EXPECT_TRUE(LoadImageBlob(textPath.c_str()) == nullptr);
    DeleteFileA(textPath.c_str());
}

}  // namespace
