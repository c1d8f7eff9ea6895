#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "BmpFormat.h"
#include "ByteOrder.h"
#include "GifCodec.h"

namespace {

constexpr int kMaxCodeSize = 12;
constexpr uint32_t kLastCode = 4095;  // never assigned: a clear comes first
constexpr size_t kMaxSubBlock = 254;
constexpr uint32_t kTableSlots = 8192;
constexpr uint32_t kFreeSlot = 0xFFFFF000;

// The encoder's string table: an open-addressing hash of (prefix, pixel)
// keys, each slot holding (key << 12) | code; all ones marks a free slot.
class CLzwTable {
public:
    void Reset() { std::memset(m_slots, 0xFF, sizeof m_slots); }

    // The slot where key is or would be stored; found tells which.
    uint32_t Find(uint32_t key, bool& found) const {
        uint32_t slot = ((key >> 12) ^ key) & (kTableSlots - 1);
        for (;;) {
            const uint32_t value = m_slots[slot];
            if (value >= kFreeSlot) {
                found = false;
                return slot;
            }
            if ((value >> 12) == key) {
                found = true;
                return slot;
            }
            slot = (slot + 1) & (kTableSlots - 1);
        }
    }

    uint32_t CodeAt(uint32_t slot) const { return m_slots[slot] & 0xFFF; }
    void Store(uint32_t slot, uint32_t key, uint32_t code) { m_slots[slot] = (key << 12) | code; }

private:
    uint32_t m_slots[kTableSlots];
};

// Packs codes least significant bit first into data sub-blocks of at most
// 254 bytes, within a fixed output area.
class CCodeWriter {
public:
    CCodeWriter(uint8_t* out, size_t capacity) : m_out(out), m_capacity(capacity) {}

    void PutCode(uint32_t code, int size) {
        m_acc |= code << m_bits;
        m_bits += size;
        while (m_bits >= 8) {
            PutByte(static_cast<uint8_t>(m_acc));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }

    // Flushes the last bits and sub-block and writes the block terminator.
    void Finish() {
        if (m_bits > 0)
            PutByte(static_cast<uint8_t>(m_acc));
        m_acc = 0;
        m_bits = 0;
        if (m_blockLength > 0)
            FlushBlock();
        PutRaw(0);
    }

    void PutRaw(uint8_t byte) {
        if (m_used >= m_capacity) {
            m_overflow = true;
            return;
        }
        m_out[m_used++] = byte;
    }

    bool Overflowed() const { return m_overflow; }
    size_t Used() const { return m_used; }

private:
    void PutByte(uint8_t byte) {
        if (m_blockLength == kMaxSubBlock)
            FlushBlock();
        m_block[m_blockLength++] = byte;
    }

    void FlushBlock() {
        if (m_capacity - m_used < m_blockLength + 1) {
            m_overflow = true;
        } else {
            m_out[m_used++] = static_cast<uint8_t>(m_blockLength);
            std::memcpy(m_out + m_used, m_block, m_blockLength);
            m_used += m_blockLength;
        }
        m_blockLength = 0;
    }

    uint8_t* m_out;
    size_t m_capacity;
    size_t m_used = 0;
    uint8_t m_block[kMaxSubBlock];
    size_t m_blockLength = 0;
    uint32_t m_acc = 0;
    int m_bits = 0;
    bool m_overflow = false;
};

// Where the pixels of a checked 4- or 8-bit DIB are.
struct DibPixels {
    int width;
    int height;
    int bitCount;
    const uint8_t* colours;  // RGBQUAD entries
    uint32_t colourCount;
    const uint8_t* rows;     // bottom-up
    size_t rowBytes;
};

// The DIB's own sizes must describe the block: a 1- or 24-bit picture, a
// compressed one or one whose rows reach past the block is refused rather
// than encoded as garbage.
bool CheckDib(const uint8_t* dib, size_t dibSize, DibPixels& pixels) {
    if (dibSize < kBmpInfoHeaderSize)
        return false;
    BmpInfoHeader header;
    BmpParseInfoHeader(dib, header);
    if (header.size < kBmpInfoHeaderSize || header.size > dibSize)
        return false;
    if (header.bitCount != 4 && header.bitCount != 8)
        return false;
    if (header.compression != kBmpCompressionRgb)
        return false;
    if (header.width <= 0 || header.height <= 0 || header.width > 0xFFFF || header.height > 0xFFFF)
        return false;
    const uint32_t colourCount = header.clrUsed ? header.clrUsed : 1u << header.bitCount;
    if (colourCount > 256)
        return false;
    const uint64_t coloursEnd = uint64_t(header.size) + 4ull * colourCount;
    // A DIB that leaves its image size 0 has rows of the padded width.
    const uint64_t imageSize = header.sizeImage
        ? header.sizeImage
        : BmpRowStride(static_cast<uint32_t>(header.width), header.bitCount) * header.height;
    const uint64_t rowBytes = imageSize / static_cast<uint64_t>(header.height);
    if (rowBytes * (8 / header.bitCount) < static_cast<uint64_t>(header.width))
        return false;
    if (coloursEnd + rowBytes * header.height > dibSize)
        return false;
    pixels.width = header.width;
    pixels.height = header.height;
    pixels.bitCount = header.bitCount;
    pixels.colours = dib + header.size;
    pixels.colourCount = colourCount;
    pixels.rows = dib + coloursEnd;
    pixels.rowBytes = static_cast<size_t>(rowBytes);
    return true;
}

// Screen descriptor, global colour table and image descriptor. The table
// holds as many entries as the descriptor announces (256 or 16), so that
// every decoder finds the image right after it.
size_t WriteHeader(const DibPixels& pixels, uint8_t* out) {
    const int bits = pixels.bitCount;
    const size_t entries = size_t(1) << bits;
    uint8_t* p = out;
    std::memcpy(p, "GIF89a", 6);
    ZuWriteLe16(p + 6, static_cast<uint32_t>(pixels.width));
    ZuWriteLe16(p + 8, static_cast<uint32_t>(pixels.height));
    p[10] = static_cast<uint8_t>(0x80 | ((bits - 1) << 4) | (bits - 1));
    p[11] = 0;  // background colour index
    p[12] = 0;  // no aspect ratio
    p += 13;
    std::memset(p, 0, 3 * entries);
    const size_t copied = pixels.colourCount < entries ? pixels.colourCount : entries;
    for (size_t i = 0; i < copied; ++i) {
        p[3 * i] = pixels.colours[4 * i + 2];
        p[3 * i + 1] = pixels.colours[4 * i + 1];
        p[3 * i + 2] = pixels.colours[4 * i];
    }
    p += 3 * entries;
    p[0] = 0x2C;
    ZuWriteLe16(p + 1, 0);
    ZuWriteLe16(p + 3, 0);
    ZuWriteLe16(p + 5, static_cast<uint32_t>(pixels.width));
    ZuWriteLe16(p + 7, static_cast<uint32_t>(pixels.height));
    p[9] = static_cast<uint8_t>(bits - 1);
    p += 10;
    return static_cast<size_t>(p - out);
}

void CompressPixels(const DibPixels& pixels, CLzwTable& table, CCodeWriter& writer) {
    const int root = pixels.bitCount;
    const uint32_t clearCode = 1u << root;
    const uint32_t endCode = clearCode + 1;
    uint32_t nextFree = clearCode + 2;
    int codeSize = root + 1;

    auto writeCode = [&](uint32_t code) {
        writer.PutCode(code, codeSize);
        if (nextFree >= (1u << codeSize) && codeSize < kMaxCodeSize)
            ++codeSize;
    };

    writer.PutRaw(static_cast<uint8_t>(root));
    table.Reset();
    writeCode(clearCode);

    bool started = false;
    uint32_t current = 0;
    for (int y = 0; y < pixels.height; ++y) {
        // The top of the picture is the last stored row.
        const uint8_t* row = pixels.rows + static_cast<size_t>(pixels.height - 1 - y) * pixels.rowBytes;
        for (int x = 0; x < pixels.width; ++x) {
            uint32_t pixel;
            if (root == 8)
                pixel = row[x];
            else
                pixel = (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
            if (!started) {
                current = pixel;
                started = true;
                continue;
            }
            const uint32_t key = (current << 8) | pixel;
            bool found;
            const uint32_t slot = table.Find(key, found);
            if (found) {
                current = table.CodeAt(slot);
                continue;
            }
            writeCode(current);
            current = pixel;
            if (nextFree >= kLastCode) {
                writeCode(clearCode);
                nextFree = clearCode + 2;
                codeSize = root + 1;
                table.Reset();
            } else {
                table.Store(slot, key, nextFree++);
            }
        }
    }
    writeCode(current);
    writeCode(endCode);
    writer.Finish();
}

}  // namespace

uint8_t* CGifCodec::Encode(ZuDibHandle dib, size_t& size) {
    size = 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(ZuDibLock(dib));
    if (!bytes) {
        m_error = kGifErrorNoMemory;
        return nullptr;
    }
    uint8_t* result = EncodePixels(bytes, ZuDibSize(dib), size);
    ZuDibUnlock(dib);
    return result;
}

uint8_t* CGifCodec::EncodePixels(const uint8_t* dib, size_t dibSize, size_t& size) {
    DibPixels pixels;
    if (!CheckDib(dib, dibSize, pixels)) {
        m_error = kGifErrorNotGif;
        return nullptr;
    }
    const size_t headerSize = 13 + 3 * (size_t(1) << pixels.bitCount) + 10;
    // Twice the pixel count holds any picture of some size; the small
    // constant covers the fixed bytes of tiny ones (a 1 x 1 picture needs
    // more than its 2 bytes).
    const size_t dataCapacity = 2 * static_cast<size_t>(pixels.width) * pixels.height + 64;
    std::unique_ptr<CLzwTable> table(new (std::nothrow) CLzwTable);
    uint8_t* out = static_cast<uint8_t*>(std::malloc(headerSize + dataCapacity + 1));
    if (!table || !out) {
        std::free(out);
        m_error = kGifErrorNoMemory;
        return nullptr;
    }
    WriteHeader(pixels, out);
    CCodeWriter writer(out + headerSize, dataCapacity);
    CompressPixels(pixels, *table, writer);
    if (writer.Overflowed()) {
        std::free(out);
        m_error = kGifErrorEndOfData;
        return nullptr;
    }
    size_t total = headerSize + writer.Used();
    out[total++] = 0x3B;
    if (uint8_t* shrunk = static_cast<uint8_t*>(std::realloc(out, total)))
        out = shrunk;
    size = total;
    return out;
}
