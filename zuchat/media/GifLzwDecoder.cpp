#include "GifLzwDecoder.h"

#include <memory>
#include <new>

#include "ByteOrder.h"

namespace {

constexpr int kMaxCodeSize = 12;
constexpr uint32_t kMaxCodes = 1u << kMaxCodeSize;

// The code table: for every code its last pixel, the code of the string it
// extends, its first pixel and its length, and a stack to expand strings that
// cannot be written straight into their row.
struct CLzwCodes {
    uint16_t prefix[kMaxCodes];
    uint16_t length[kMaxCodes];
    uint8_t suffix[kMaxCodes];
    uint8_t first[kMaxCodes];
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

// Where the next pixel goes: rows top to bottom, or in the interlace passes
// (every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from
// 1; a pass whose first row lies beyond the height is empty). A 4-bit row is
// gathered a byte per pixel and packed into nibbles when it is complete.
class CRowCursor {
public:
    CRowCursor(const GifDibRows& out, uint8_t* scratch)
        : m_out(out), m_scratch(out.bitCount == 8 ? nullptr : scratch) {
        m_step = out.interlaced ? 8 : 1;
        SetRow();
    }

    bool Done() const { return m_current == nullptr; }
    int Left() const { return m_out.width - m_x; }

    // Space for n more pixels of this row, n <= Left().
    uint8_t* Take(int n) {
        uint8_t* at = m_current + m_x;
        m_x += n;
        return at;
    }

    // Moves on when the row is full; call after writing what Take gave.
    void Advance() {
        if (m_x == m_out.width)
            NextRow();
    }

    void Put(uint8_t pixel) {
        m_current[m_x++] = pixel;
        Advance();
    }

    // Stores what a row that stays incomplete holds.
    void Finish() {
        if (m_current && m_scratch && m_x > 0)
            PackRow();
    }

private:
    uint8_t* DibRow() const {
        return m_out.rows + static_cast<size_t>(m_out.height - 1 - m_row) * m_out.stride;
    }

    void PackRow() {
        uint8_t* dest = DibRow();
        int x = 0;
        for (; x + 1 < m_x; x += 2)
            dest[x >> 1] = static_cast<uint8_t>((m_scratch[x] << 4) | (m_scratch[x + 1] & 0x0F));
        if (x < m_x)
            dest[x >> 1] = static_cast<uint8_t>(m_scratch[x] << 4);
    }

    void NextRow() {
        if (m_scratch)
            PackRow();
        m_x = 0;
        m_row += m_step;
        while (m_row >= m_out.height && m_out.interlaced && m_pass < 3) {
            static const int kStart[4] = {0, 4, 2, 1};
            static const int kStep[4] = {8, 8, 4, 2};
            ++m_pass;
            m_row = kStart[m_pass];
            m_step = kStep[m_pass];
        }
        SetRow();
    }

    void SetRow() {
        if (m_row >= m_out.height)
            m_current = nullptr;
        else
            m_current = m_scratch ? m_scratch : DibRow();
    }

    const GifDibRows& m_out;
    uint8_t* m_scratch;
    uint8_t* m_current = nullptr;
    int m_x = 0;
    int m_row = 0;
    int m_step;
    int m_pass = 0;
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
    }
    int codeSize = root + 1;
    uint32_t nextFree = clearCode + 2;
    bool havePrevious = false;
    uint32_t previous = 0;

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
            cursor.Put(static_cast<uint8_t>(code));
            previous = code;
            havePrevious = true;
            continue;
        }
        if (code > nextFree)
            return 2;
        if (nextFree < kMaxCodes) {
            // code == nextFree is the string that is being defined: the
            // previous one followed by its own first pixel.
            const uint8_t firstPixel = code < nextFree ? codes.first[code] : codes.first[previous];
            codes.prefix[nextFree] = static_cast<uint16_t>(previous);
            codes.suffix[nextFree] = firstPixel;
            codes.first[nextFree] = codes.first[previous];
            codes.length[nextFree] = static_cast<uint16_t>(codes.length[previous] + 1);
            ++nextFree;
            if (nextFree == (1u << codeSize) && codeSize < kMaxCodeSize)
                ++codeSize;
        }

        const int stringLength = codes.length[code];
        uint32_t walk = code;
        if (stringLength <= cursor.Left()) {
            // Most strings fit in the current row: written there from the back.
            uint8_t* start = cursor.Take(stringLength);
            uint8_t* at = start + stringLength;
            for (;;) {
                *--at = codes.suffix[walk];
                if (at == start)
                    break;
                walk = codes.prefix[walk];
            }
            cursor.Advance();
        } else {
            uint8_t* top = codes.stack + stringLength;
            for (int i = 0; i < stringLength; ++i) {
                *--top = codes.suffix[walk];
                walk = codes.prefix[walk];
            }
            for (int i = 0; i < stringLength && !cursor.Done(); ++i)
                cursor.Put(top[i]);
        }
        previous = code;
    }
    return 0;
}

}  // namespace

int GifLzwDecode(const uint8_t* bytes, size_t length, size_t pos, int root, const GifDibRows& out) {
    std::unique_ptr<CLzwCodes> codes(new (std::nothrow) CLzwCodes);
    if (!codes)
        return 4;

    std::unique_ptr<uint8_t[]> scratch;
    if (out.bitCount != 8) {
        scratch.reset(new (std::nothrow) uint8_t[out.width]);
        if (!scratch)
            return 4;
    }
    CCodeReader reader(bytes, length, pos);
    CRowCursor cursor(out, scratch.get());
    const int result = Expand(reader, cursor, *codes, root);
    cursor.Finish();
    return result;
}

