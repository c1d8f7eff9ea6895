/*
 * Turns a record's field list into bytes and back. Write first runs Fields in counting mode to
 * size a buffer, then runs it again in writing mode to fill it, while Read runs the same Fields
 * over the caller's bytes. A failure sticks in the field mover, so Fields need not test every step
 * and the outcome is looked at once, at the end.
 */
#include "DdeRecord.h"

#include <cstring>

// Nothing here checks the room left in m_out: the buffer was sized by a counting pass, so Fields
// must produce the same bytes in both passes. The test of n also keeps the possibly null data
// pointer of an empty block out of memcpy.
void CDdeFieldIo::Put(const void* data, std::size_t n) {
    if (m_mode == Write && n) {
        std::memcpy(m_out, data, n);
        m_out += n;
    }
    m_count += n;
}

bool CDdeFieldIo::Take(void* out, std::size_t n) {
    if (m_failed) return false;
    if (n > m_left) {
        m_failed = true;
        return false;
    }
    if (n) std::memcpy(out, m_in, n);
    m_in += n;
    m_left -= n;
    return true;
}

// On a failed read the value keeps what it held before.
void CDdeFieldIo::Long(std::int32_t& value) {
    std::uint8_t b[4];
    if (m_mode == Read) {
        if (Take(b, 4))
            value = (std::int32_t)((std::uint32_t)b[0] | (std::uint32_t)b[1] << 8 | (std::uint32_t)b[2] << 16 |
                                   (std::uint32_t)b[3] << 24);
        return;
    }
    std::uint32_t v = (std::uint32_t)value;
    b[0] = (std::uint8_t)v;
    b[1] = (std::uint8_t)(v >> 8);
    b[2] = (std::uint8_t)(v >> 16);
    b[3] = (std::uint8_t)(v >> 24);
    Put(b, 4);
}

void CDdeFieldIo::Word(std::uint16_t& value) {
    std::uint8_t b[2];
    if (m_mode == Read) {
        if (Take(b, 2)) value = (std::uint16_t)(b[0] | b[1] << 8);
        return;
    }
    b[0] = (std::uint8_t)value;
    b[1] = (std::uint8_t)(value >> 8);
    Put(b, 2);
}

void CDdeFieldIo::Counted16(const std::uint8_t* data, std::size_t n, std::string* text, CDdeBytes* block) {
    if (m_mode != Read) {
        std::uint16_t count = n > MaxCounted ? 0 : (std::uint16_t)n;
        Word(count);
        Put(data, count);
        return;
    }
    std::uint16_t count = 0;
    Word(count);
    if (m_failed) return;
    // The count is checked against the bytes left before anything is assigned, so a count that is
    // too large leaves text and block unchanged. A text "hi" travels as 02 00 68 69.
    if (count > m_left) {
        m_failed = true;
        return;
    }
    if (text) text->assign((const char*)m_in, count);
    if (block) block->assign(m_in, m_in + count);
    m_in += count;
    m_left -= count;
}

void CDdeFieldIo::String(std::string& text) {
    Counted16((const std::uint8_t*)text.data(), text.size(), &text, nullptr);
}

void CDdeFieldIo::Bytes(CDdeBytes& block) { Counted16(block.data(), block.size(), nullptr, &block); }

void CDdeFieldIo::Separator() {
    if (m_mode != Read) {
        Put(",", 1);
        return;
    }
    char c = 0;
    if (Take(&c, 1) && c != ',') m_failed = true;
}

bool CDdeFieldIo::OptionalFollows() const {
    if (m_mode != Read) return true;
    // Only looks at the next byte; the caller still has to consume the comma with Separator.
    return !m_failed && m_left > 0 && *m_in == ',';
}

CDdeRecord::~CDdeRecord() { delete[] m_buffer; }

std::size_t CDdeRecord::EncodedSize() {
    CDdeFieldIo io(CDdeFieldIo::Count, nullptr, nullptr, 0);
    Fields(io, WritesLongForm());
    return io.Counted();
}

std::uint8_t* CDdeRecord::PrepareBuffer(std::size_t* size) {
    ReleaseBuffer();
    *size = EncodedSize();
    // One byte more so that an empty record still has a buffer to point at.
    m_buffer = new std::uint8_t[*size + 1];
    return m_buffer;
}

const std::uint8_t* CDdeRecord::Write(std::size_t* size) {
    std::size_t n = 0;
    std::uint8_t* out = PrepareBuffer(&n);
    CDdeFieldIo io(CDdeFieldIo::Write, out, nullptr, 0);
    Fields(io, WritesLongForm());
    if (size) *size = n;
    return m_buffer;
}

void CDdeRecord::ReleaseBuffer() {
    delete[] m_buffer;
    m_buffer = nullptr;
}

bool CDdeRecord::Read(const void* data, std::size_t size) {
    // Null data counts as no bytes, which still succeeds for a form without fields.
    if (!data) size = 0;
    CDdeFieldIo io(CDdeFieldIo::Read, nullptr, (const std::uint8_t*)data, size);
    Fields(io, !WritesLongForm());
    return !io.Failed();
}
