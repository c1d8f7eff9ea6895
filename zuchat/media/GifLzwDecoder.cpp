#include "GifLzwDecoder.h"

#include <cstring>
#include <memory>
#include <new>

#include "ByteOrder.h"

namespace {

constexpr int kMaxCodeSize = 12;
constexpr uint32_t kMaxCodes = 1u << kMaxCodeSize;

// The code table: for every code its last pixel, the code of the string it
// extends, its first pixel and its length; where the string already stands
// whole in the output, so it can be copied instead of walked back through
// its prefixes; and a stack to expand strings that span rows.
struct CLzwCodes {
    uint16_t prefix[kMaxCodes];
    uint16_t length[kMaxCodes];
    uint8_t suffix[kMaxCodes];
    uint8_t first[kMaxCodes];
    const uint8_t* where[kMaxCodes];
    uint8_t stack[kMaxCodes];
};

// Reads variable-length codes, least significant bit first, from the data
// sub-blocks. Tells apart data that ended properly (block terminator) from
// input that ran out; a sub-block cut short by the end of the input is never
// read, as it could not have been read whole.
class CCodeReader {
public:
    CCodeReader(const uint8_t* bytes, size_t length, size_t pos)
        : m_next(bytes + pos), m_end(bytes + length) {}

    bool Read(int size, uint32_t& code) {
        while (m_bits < size) {
            if (m_blockLeft == 0 && !NextBlock())
                return false;
            if (m_blockLeft >= 4 && m_bits <= 32) {
                m_acc |= static_cast<uint64_t>(ZuReadLe32(m_next)) << m_bits;
                m_next += 4;
                m_blockLeft -= 4;
                m_bits += 32;
            } else {
                m_acc |= static_cast<uint64_t>(*m_next++) << m_bits;
                --m_blockLeft;
                m_bits += 8;
            }
        }
        code = static_cast<uint32_t>(m_acc) & ((1u << size) - 1);
        m_acc >>= size;
        m_bits -= size;
        return true;
    }

    bool Terminated() const { return m_terminated; }

private:
    bool NextBlock() {
        if (m_terminated || m_next >= m_end)
            return false;
        const size_t blockSize = *m_next++;
        if (blockSize == 0) {
            m_terminated = true;
            return false;
        }
        if (blockSize > static_cast<size_t>(m_end - m_next)) {
            m_next = m_end;
            return false;
        }
        m_blockLeft = blockSize;
        return true;
    }

    const uint8_t* m_next;
    const uint8_t* m_end;
    size_t m_blockLeft = 0;
    uint64_t m_acc = 0;
    int m_bits = 0;
    bool m_terminated = false;
};

// The stored order of rows: top to bottom, or the interlace passes (every
// 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1; a
// pass whose first row lies beyond the height is empty).
class CRowOrder {
public:
    CRowOrder(int height, bool interlaced)
        : m_height(height), m_interlaced(interlaced), m_step(interlaced ? 8 : 1) {}

    int Row() const { return m_row; }
    bool Done() const { return m_row >= m_height; }

    void Next() {
        m_row += m_step;
        while (m_row >= m_height && m_interlaced && m_pass < 3) {
            static const int kStart[4] = {0, 4, 2, 1};
            static const int kStep[4] = {8, 8, 4, 2};
            ++m_pass;
            m_row = kStart[m_pass];
            m_step = kStep[m_pass];
        }
    }

private:
    int m_height;
    bool m_interlaced;
    int m_row = 0;
    int m_step;
    int m_pass = 0;
};

// Where the next pixel of an 8-bit output goes. Every position is written
// once, so a string written in one piece stays there to be copied.
class CRowCursor {
public:
    explicit CRowCursor(const GifDibRows& out) : m_out(out), m_order(out.height, out.interlaced) {
        SetRow();
    }

    bool Done() const { return m_current == nullptr; }
    int Left() const { return m_out.width - m_x; }
    uint8_t* Here() const { return m_current ? m_current + m_x : nullptr; }
    // Pixels stored so far in the current row.
    int Column() const { return m_x; }

    // Space for n more pixels of this row, n <= Left(); Advance after.
    uint8_t* Take(int n) {
        uint8_t* at = m_current + m_x;
        m_x += n;
        return at;
    }

    void Advance() {
        if (m_x == m_out.width) {
            m_x = 0;
            m_order.Next();
            SetRow();
        }
    }

    void Put(uint8_t pixel) {
        m_current[m_x++] = pixel;
        Advance();
    }

private:
    void SetRow() {
        m_current = m_order.Done()
            ? nullptr
            : m_out.rows + static_cast<size_t>(m_out.height - 1 - m_order.Row()) * m_out.stride;
    }

    const GifDibRows& m_out;
    CRowOrder m_order;
    uint8_t* m_current = nullptr;
    int m_x = 0;
};

// The LZW rules proper: codes grow from root + 1 bits up to 12 as the table
// fills; once 4,096 entries exist no more are added until a clear code.
int Expand(CCodeReader& reader, CRowCursor& cursor, CLzwCodes& codes, int root) {
    const uint32_t clearCode = 1u << root;
    const uint32_t endCode = clearCode + 1;
    for (uint32_t i = 0; i < clearCode; ++i) {
        codes.suffix[i] = static_cast<uint8_t>(i);
        codes.first[i] = static_cast<uint8_t>(i);
        codes.length[i] = 1;
        codes.prefix[i] = 0;
        codes.where[i] = nullptr;
    }
    int codeSize = root + 1;
    uint32_t nextFree = clearCode + 2;
    bool havePrevious = false;
    uint32_t previous = 0;
    // Where the previous string was written in one piece, or null.
    const uint8_t* previousStart = nullptr;

    while (!cursor.Done()) {
        uint32_t code;
        if (!reader.Read(codeSize, code))
            return reader.Terminated() ? 0 : 1;
        if (code == clearCode) {
            codeSize = root + 1;
            nextFree = clearCode + 2;
            havePrevious = false;
            continue;
        }
        if (code == endCode)
            return 0;
        if (!havePrevious) {
            // The first code after a clear stands for itself.
            if (code > clearCode)
                return 2;
            previousStart = cursor.Here();
            cursor.Put(static_cast<uint8_t>(code));
            previous = code;
            havePrevious = true;
            continue;
        }
        if (code > nextFree)
            return 2;
        uint8_t* here = cursor.Here();
        if (nextFree < kMaxCodes) {
            // code == nextFree is the string that is being defined: the
            // previous one followed by its own first pixel. The new string
            // stands whole in the output where the previous one began when
            // this one follows it directly.
            const uint8_t firstPixel = code < nextFree ? codes.first[code] : codes.first[previous];
            codes.prefix[nextFree] = static_cast<uint16_t>(previous);
            codes.suffix[nextFree] = firstPixel;
            codes.first[nextFree] = codes.first[previous];
            codes.length[nextFree] = static_cast<uint16_t>(codes.length[previous] + 1);
            codes.where[nextFree] =
                previousStart && previousStart + codes.length[previous] == here ? previousStart : nullptr;
            ++nextFree;
            if (nextFree == (1u << codeSize) && codeSize < kMaxCodeSize)
                ++codeSize;
        }

        const int stringLength = codes.length[code];
        if (stringLength <= cursor.Left()) {
            uint8_t* start = cursor.Take(stringLength);
            const uint8_t* source = codes.where[code];
            if (stringLength == 1) {
                *start = codes.suffix[code];
            } else if (source) {
                if (start - source >= stringLength) {
                    std::memcpy(start, source, static_cast<size_t>(stringLength));
                } else {
                    // The string being defined overlaps its own source by
                    // one pixel: copied forward, that pixel is the first.
                    for (int i = 0; i < stringLength; ++i)
                        start[i] = source[i];
                }
            } else {
                uint8_t* at = start + stringLength;
                uint32_t walk = code;
                for (;;) {
                    *--at = codes.suffix[walk];
                    if (at == start)
                        break;
                    walk = codes.prefix[walk];
                }
            }
            cursor.Advance();
            previousStart = start;
        } else {
            uint8_t* top = codes.stack + stringLength;
            uint32_t walk = code;
            for (int i = 0; i < stringLength; ++i) {
                *--top = codes.suffix[walk];
                walk = codes.prefix[walk];
            }
            for (int i = 0; i < stringLength && !cursor.Done(); ++i)
                cursor.Put(top[i]);
            previousStart = nullptr;
        }
        previous = code;
    }
    return 0;
}

// Packs the 8-bit indices, stored row after row in the file's order, into
// the 4-bit rows, first pixel in the high nibble.
void PackNibbles(const uint8_t* indices, const GifDibRows& out) {
    CRowOrder order(out.height, out.interlaced);
    for (; !order.Done(); order.Next(), indices += out.width) {
        uint8_t* dest = out.rows + static_cast<size_t>(out.height - 1 - order.Row()) * out.stride;
        int x = 0;
        for (; x + 1 < out.width; x += 2)
            dest[x >> 1] = static_cast<uint8_t>((indices[x] << 4) | (indices[x + 1] & 0x0F));
        if (x < out.width)
            dest[x >> 1] = static_cast<uint8_t>(indices[x] << 4);
    }
}

}  // namespace

int GifLzwDecode(const uint8_t* bytes, size_t length, size_t pos, int root, const GifDibRows& out) {
    std::unique_ptr<CLzwCodes> codes(new (std::nothrow) CLzwCodes);
    if (!codes)
        return 4;
    CCodeReader reader(bytes, length, pos);
    if (out.bitCount == 8) {
        CRowCursor cursor(out);
        return Expand(reader, cursor, *codes, root);
    }

    // 4-bit pictures are expanded a byte per pixel, as one long row, and
    // packed afterwards.
    const size_t count = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    std::unique_ptr<uint8_t[]> indices(new (std::nothrow) uint8_t[count]);
    if (!indices)
        return 4;
    const GifDibRows line = {indices.get(), count, static_cast<int>(count), 1, 8, false};
    CRowCursor cursor(line);
    const int result = Expand(reader, cursor, *codes, root);
    if (result == 0) {
        // What the data left out stays colour 0.
        const size_t filled = cursor.Done() ? count : static_cast<size_t>(cursor.Column());
        std::memset(indices.get() + filled, 0, count - filled);
        PackNibbles(indices.get(), out);
    }
    return result;
}
