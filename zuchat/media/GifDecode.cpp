#include <cstring>

#include "BmpFormat.h"
#include "ByteOrder.h"
#include "GifCodec.h"
#include "GifLzwDecoder.h"

namespace {

constexpr size_t kScreenDescriptorEnd = 13;  // signature, version, screen descriptor
constexpr size_t kImageDescriptorSize = 9;   // left, top, width, height, packed
constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;

size_t ColourTableEntries(uint8_t packed) {
    return size_t(2) << (packed & 7);
}

}  // namespace

struct CGifCodec::ImageStart {
    size_t descriptor;       // offset of the image descriptor after its separator
    const uint8_t* globalTable;  // null when the file has none
    size_t globalEntries;
    int width;
    int height;
};

bool CGifCodec::FindFirstImage(const uint8_t* bytes, size_t length, ImageStart& image) {
    if (!bytes || length < 3 || std::memcmp(bytes, "GIF", 3) != 0) {
        m_error = kGifErrorNotGif;
        return false;
    }
    if (length < kScreenDescriptorEnd) {
        m_error = kGifErrorEndOfData;
        return false;
    }
    size_t pos = kScreenDescriptorEnd;
    const uint8_t screenPacked = bytes[10];
    image.globalTable = nullptr;
    image.globalEntries = 0;
    if (screenPacked & 0x80) {
        image.globalEntries = ColourTableEntries(screenPacked);
        if (3 * image.globalEntries > length - pos) {
            m_error = kGifErrorEndOfData;
            return false;
        }
        image.globalTable = bytes + pos;
        pos += 3 * image.globalEntries;
    }

    for (;;) {
        if (pos >= length) {
            m_error = kGifErrorEndOfData;
            return false;
        }
        const uint8_t introducer = bytes[pos++];
        if (introducer == 0)
            continue;
        if (introducer == kExtensionIntroducer) {
            // Label, then sub-blocks up to the terminator. No extension
            // changes the picture: transparency, delays and further frames
            // are not shown.
            if (pos >= length) {
                m_error = kGifErrorEndOfData;
                return false;
            }
            ++pos;
            for (;;) {
                if (pos >= length) {
                    m_error = kGifErrorEndOfData;
                    return false;
                }
                const size_t blockSize = bytes[pos++];
                if (blockSize == 0)
                    break;
                if (blockSize > length - pos) {
                    m_error = kGifErrorEndOfData;
                    return false;
                }
                pos += blockSize;
            }
            continue;
        }
        if (introducer == kImageSeparator) {
            if (length - pos < kImageDescriptorSize) {
                m_error = kGifErrorEndOfData;
                return false;
            }
            image.descriptor = pos;
            image.width = ZuReadLe16(bytes + pos + 4);
            image.height = ZuReadLe16(bytes + pos + 6);
            if (image.width == 0 || image.height == 0) {
                m_error = kGifErrorEmptyImage;
                return false;
            }
            return true;
        }
        // The trailer before any image means the picture is missing; any
        // other byte is not a GIF block.
        m_error = introducer == kTrailer ? kGifErrorEndOfData : kGifErrorNotGif;
        return false;
    }
}

bool CGifCodec::GetImageSize(const uint8_t* bytes, size_t length, int& width, int& height) {
    width = 0;
    height = 0;
    ImageStart image;
    if (!FindFirstImage(bytes, length, image))
        return false;
    width = image.width;
    height = image.height;
    return true;
}

ZuDibHandle CGifCodec::Decode(const uint8_t* bytes, size_t length) {
    ImageStart image;
    if (!FindFirstImage(bytes, length, image))
        return nullptr;
    // The chat client shows no picture without a global colour table; the
    // tracker also takes one whose image brings a local table.
#if defined(ZU_TRACKER_PICTURES)
    const bool hasLocalTable = (bytes[image.descriptor + kImageDescriptorSize - 1] & 0x80) != 0;
    if (!image.globalTable && !hasLocalTable)
        return nullptr;
#else
    if (!image.globalTable)
        return nullptr;
#endif
    ZuDibHandle result = nullptr;
    if (!DecodeImage(bytes, length, image, result))
        return nullptr;
    return result;
}

bool CGifCodec::DecodeImage(const uint8_t* bytes, size_t length, const ImageStart& image,
                            ZuDibHandle& result) {
    size_t pos = image.descriptor + kImageDescriptorSize;
    const uint8_t imagePacked = bytes[pos - 1];
    const uint8_t* colourTable = image.globalTable;
    size_t colourEntries = image.globalEntries;
    if (imagePacked & 0x80) {
        colourEntries = ColourTableEntries(imagePacked);
        if (3 * colourEntries > length - pos) {
            m_error = kGifErrorEndOfData;
            return false;
        }
        colourTable = bytes + pos;
        pos += 3 * colourEntries;
    }
    if (pos >= length) {
        m_error = kGifErrorEndOfData;
        return false;
    }
    // Roots outside 2..8 are not GIF and would give pixel values that do
    // not fit a byte or a colour table.
    const int root = bytes[pos++];
    if (root < 2 || root > 8) {
        m_error = kGifErrorBadCode;
        return false;
    }

    const int width = image.width;
    const int height = image.height;
    const uint32_t bitCount = root <= 4 ? 4 : 8;
    const uint32_t colours = 1u << bitCount;
    const uint64_t stride = BmpRowStride(static_cast<uint32_t>(width), bitCount);
    const uint64_t pixelBytes = stride * static_cast<uint64_t>(height);
    const uint64_t dibSize = kBmpInfoHeaderSize + 4ull * colours + pixelBytes;
    // Both limits are known before a single code is read, so a picture that
    // could never be kept is refused before anything large is allocated.
    if (pixelBytes > kGifMaxPixelBuffer || dibSize > kGifMaxDibSize)
        return false;

    ZuDibHandle block = ZuDibAlloc(static_cast<size_t>(dibSize));
    if (!block) {
        m_error = kGifErrorNoMemory;
        return false;
    }
    uint8_t* dib = static_cast<uint8_t*>(ZuDibLock(block));
    if (!dib) {
        ZuDibFree(block);
        m_error = kGifErrorNoMemory;
        return false;
    }

    BmpInfoHeader header = {};
    header.size = kBmpInfoHeaderSize;
    header.width = width;
    header.height = height;
    header.planes = 1;
    header.bitCount = static_cast<uint16_t>(bitCount);
    header.compression = kBmpCompressionRgb;
    header.sizeImage = static_cast<uint32_t>(pixelBytes);
    header.clrUsed = colours;
    header.clrImportant = colours;
    BmpWriteInfoHeader(header, dib);

    uint8_t* quads = dib + kBmpInfoHeaderSize;
    const size_t copied = colourEntries < colours ? colourEntries : colours;
    for (size_t i = 0; i < copied; ++i) {
        quads[4 * i] = colourTable[3 * i + 2];
        quads[4 * i + 1] = colourTable[3 * i + 1];
        quads[4 * i + 2] = colourTable[3 * i];
    }

    // Pixels go straight into the zero-filled rows, so what the data leaves
    // out and the padding past the width stay 0.
    const GifDibRows rows = {quads + 4 * colours, static_cast<size_t>(stride), width, height,
                             static_cast<int>(bitCount), (imagePacked & 0x40) != 0};
    const int lzwResult = GifLzwDecode(bytes, length, pos, root, rows);
    if (lzwResult != 0) {
        ZuDibUnlock(block);
        ZuDibFree(block);
        m_error = lzwResult;
        return false;
    }

    ZuDibUnlock(block);
    result = block;
    return true;
}
