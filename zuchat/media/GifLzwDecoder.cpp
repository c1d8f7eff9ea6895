#include "GifLzwDecoder.h"

#include <memory>
#include <new>
#include <vector>

#include "ByteOrder.h"

namespace {

constexpr int kMaxCodeSize = 12;
constexpr uint32_t kMaxCodes = 1u << kMaxCodeSize;

// The code table: for every code its last pixel, the code of the string it
// extends, its first pixel and its length. Strings are written straight into
// their place in the output from the back, so no expansion stack is needed.
struct CLzwCodes {
    uint16_t prefix[kMaxCodes];
    uint16_t length[kMaxCodes];
    uint8_t suffix[kMaxCodes];
    uint8_t first[kMaxCodes];
};

// Reads variable-length codes, least significant bit first, from the image
// data with its sub-block framing already removed.
class CCodeReader {
public:
    CCodeReader(const uint8_t* data, size_t size) : m_next(data), m_end(data + size) {}

    bool Read(int size, uint32_t& code) {
        if (m_bits < size) {
            if (m_end - m_next >= 4) {
                m_acc |= static_cast<uint64_t>(ZuReadLe32(m_next)) << m_bits;
                m_next += 4;
                m_bits += 32;
            } else {
                while (m_bits < size) {
                    if (m_next == m_end)
                        return false;
                    m_acc |= static_cast<uint64_t>(*m_next++) << m_bits;
                    m_bits += 8;
                }
            }
        }
        code = static_cast<uint32_t>(m_acc) & ((1u << size) - 1);
        m_acc >>= size;
        m_bits -= size;
        return true;
    }

private:
    const uint8_t* m_next;
    const uint8_t* m_end;
    uint64_t m_acc = 0;
    int m_bits = 0;
};

// Joins the data sub-blocks. Stops at the block terminator (terminated set)
// or where the input ends; a sub-block cut short by the end of the input is
// left out, as it could never have been read whole.
bool GatherSubBlocks(const uint8_t* bytes, size_t length, size_t pos,
                     std::vector<uint8_t>& data, bool& terminated) {
    terminated = false;
    data.clear();
    if (pos < length) {
        try {
            data.reserve(length - pos);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    while (pos < length) {
        const size_t blockSize = bytes[pos++];
        if (blockSize == 0) {
            terminated = true;
            break;
        }
        if (blockSize > length - pos)
            break;
        data.insert(data.end(), bytes + pos, bytes + pos + blockSize);
        pos += blockSize;
    }
    return true;
}

}  // namespace

int GifLzwDecode(const uint8_t* bytes, size_t length, size_t pos, int root,
                 uint8_t* pixels, size_t count) {
    std::vector<uint8_t> data;
    bool terminated = false;
    if (!GatherSubBlocks(bytes, length, pos, data, terminated))
        return 4;
    std::unique_ptr<CLzwCodes> codes(new (std::nothrow) CLzwCodes);
    if (!codes)
        return 4;

    const uint32_t clearCode = 1u << root;
    const uint32_t endCode = clearCode + 1;
    for (uint32_t i = 0; i < clearCode; ++i) {
        codes->suffix[i] = static_cast<uint8_t>(i);
        codes->first[i] = static_cast<uint8_t>(i);
        codes->length[i] = 1;
        codes->prefix[i] = 0;
    }

    CCodeReader reader(data.data(), data.size());
    int codeSize = root + 1;
    uint32_t nextFree = clearCode + 2;
    bool havePrevious = false;
    uint32_t previous = 0;
    size_t written = 0;

    while (written < count) {
        uint32_t code;
        if (!reader.Read(codeSize, code))
            return terminated ? 0 : 1;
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
            pixels[written++] = static_cast<uint8_t>(code);
            previous = code;
            havePrevious = true;
            continue;
        }
        if (code > nextFree)
            return 2;
        if (nextFree < kMaxCodes) {
            // code == nextFree is the string that is being defined: the
            // previous one followed by its own first pixel.
            const uint8_t firstPixel = code < nextFree ? codes->first[code] : codes->first[previous];
            codes->prefix[nextFree] = static_cast<uint16_t>(previous);
            codes->suffix[nextFree] = firstPixel;
            codes->first[nextFree] = codes->first[previous];
            codes->length[nextFree] = static_cast<uint16_t>(codes->length[previous] + 1);
            ++nextFree;
            if (nextFree == (1u << codeSize) && codeSize < kMaxCodeSize)
                ++codeSize;
        }

        const size_t stringLength = codes->length[code];
        uint32_t walk = code;
        if (stringLength <= count - written) {
            uint8_t* start = pixels + written;
            uint8_t* out = start + stringLength;
            for (;;) {
                *--out = codes->suffix[walk];
                if (out == start)
                    break;
                walk = codes->prefix[walk];
            }
            written += stringLength;
        } else {
            // The last string reaches past the picture: keep what fits.
            for (size_t i = stringLength; i > 0; --i) {
                if (written + i - 1 < count)
                    pixels[written + i - 1] = codes->suffix[walk];
                walk = codes->prefix[walk];
            }
            written = count;
        }
        previous = code;
    }
    return 0;
}
