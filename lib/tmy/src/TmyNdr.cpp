/*
 * Writes values into a buffer that grows on demand and reads them back from bytes owned by someone
 * else. Output makes room through Reserve before storing at cursor_, so a Put may move the block
 * and leave an earlier Data() pointer dangling. Strings and octets are built from the integer
 * writers plus PutBytes. Input compares the wanted count with Remaining() before reading and moves
 * cursor_ only afterwards, which keeps the cursor within the bytes and the unsigned subtraction in
 * Remaining() from wrapping.
 */
#include "TmyNdr.h"

#include <cstring>

#include "TmyFatal.h"
#include "TmyNdrPool.h"
#include "TmyOctets.h"

namespace {
// Where the string-length assertion reports itself.
const int kStringAssertLine = 178;
const char kStringAssertModule[] = "TmyNdr.cpp";
}  // namespace

// ---- output -------------------------------------------------------------

TmyNdrOut::TmyNdrOut()
    : begin_(TmyNdrPool::Get(InitialCapacity)), capacity_(InitialCapacity), cursor_(begin_) {}

TmyNdrOut::TmyNdrOut(const TmyNdrOut& other)
    : TmyObject(), begin_(TmyNdrPool::Get(other.capacity_)), capacity_(other.capacity_), cursor_(begin_) {
    // The new block has the source's capacity, so this copy never has to grow it.
    PutBytes(other.Length(), other.begin_);
}

TmyNdrOut& TmyNdrOut::operator=(const TmyNdrOut& other) {
    // Without this test the block would go back to the pool before its own bytes were copied.
    if (this == &other)
        return *this;
    // Given back first, so a 1,024-byte block can be handed straight out again by the Get below.
    TmyNdrPool::Put(begin_, capacity_);
    begin_ = TmyNdrPool::Get(other.capacity_);
    capacity_ = other.capacity_;
    cursor_ = begin_;
    PutBytes(other.Length(), other.begin_);
    return *this;
}

TmyNdrOut::~TmyNdrOut() {
    // capacity_ must be the size the block was obtained with, since the pool decides by it whether
    // to keep or free the block.
    TmyNdrPool::Put(begin_, capacity_);
}

void TmyNdrOut::Reserve(std::uint32_t n) {
    const std::uint32_t used = Length();
    // Compared as room left, so used + n cannot wrap.
    if (capacity_ - used >= n)
        return;
    // Computed in 64 bits: twice the needed size rounded up to 64 KB. A size
    // beyond 32 bits cannot be allocated at all.
    const std::uint64_t wanted =
        (2 * static_cast<std::uint64_t>(used) + 2 * static_cast<std::uint64_t>(n) + 0xffff) &
        ~static_cast<std::uint64_t>(0xffff);
    // With 1,000 bytes used and n = 100, 67,735 is masked down to 65,536. A needed total above
    // 0x7fff8000 rounds past 32 bits and ends here.
    if (wanted > UINT32_MAX)
        TmyOutOfMemory();
    const std::uint32_t newCapacity = static_cast<std::uint32_t>(wanted);
    std::uint8_t* block = TmyNdrPool::Get(newCapacity);
    if (used)
        std::memcpy(block, begin_, used);
    // The old block goes back only after its bytes were copied, and with its old capacity, so
    // capacity_ changes later.
    TmyNdrPool::Put(begin_, capacity_);
    begin_ = block;
    capacity_ = newCapacity;
    cursor_ = begin_ + used;
}

void TmyNdrOut::PutU8(std::uint8_t value) {
    Reserve(1);
    *cursor_++ = value;
}

void TmyNdrOut::PutBool(int value) {
    // GetBool looks at bit 0 alone, so a 2 stored as it is would read back as false.
    PutU8(value ? 1 : 0);
}

void TmyNdrOut::PutU16(std::uint16_t value, int convert) {
    Reserve(2);
    // 0x1234 is stored as 12 34. The other branch uses memcpy because cursor_ may stand at an odd
    // address.
    if (convert) {
        cursor_[0] = static_cast<std::uint8_t>(value >> 8);
        cursor_[1] = static_cast<std::uint8_t>(value);
    } else {
        std::memcpy(cursor_, &value, 2);
    }
    cursor_ += 2;
}

void TmyNdrOut::PutU32(std::uint32_t value, int convert) {
    Reserve(4);
    if (convert) {
        cursor_[0] = static_cast<std::uint8_t>(value >> 24);
        cursor_[1] = static_cast<std::uint8_t>(value >> 16);
        cursor_[2] = static_cast<std::uint8_t>(value >> 8);
        cursor_[3] = static_cast<std::uint8_t>(value);
    } else {
        std::memcpy(cursor_, &value, 4);
    }
    cursor_ += 4;
}

void TmyNdrOut::PutString(const std::string& text) {
    // The limit keeps the cast to 16 bits exact and bit 15 clear, which GetString insists on.
    if (text.size() > TmyNdrMaxString)
        TmyAssertFail(kStringAssertLine, kStringAssertModule);
    PutU16(static_cast<std::uint16_t>(text.size()));
    PutBytes(static_cast<std::uint32_t>(text.size()), text.data());
}

void TmyNdrOut::PutBytes(std::uint32_t n, const void* data) {
    if (n == 0)
        return;
    // This may release the current block, so data must not point into this buffer.
    Reserve(n);
    std::memcpy(cursor_, data, n);
    cursor_ += n;
}

void TmyNdrOut::PutOctets(const TmyOctets& octets) {
    PutU32(octets.Length());
    // An empty sequence is just four zero bytes; its null Data() never reaches memcpy.
    PutBytes(octets.Length(), octets.Data());
}

// ---- input --------------------------------------------------------------

TmyNdrIn::TmyNdrIn(std::uint32_t length, const void* data)
    : begin_(static_cast<const std::uint8_t*>(data)), length_(data ? length : 0), cursor_(begin_) {}

// Every check compares the wanted count with the bytes that remain, never a
// moved pointer with the end, so a huge count cannot wrap past the end.

int TmyNdrIn::GetU8(std::uint8_t* out) {
    if (Remaining() < 1)
        return 0;
    *out = *cursor_++;
    return 1;
}

int TmyNdrIn::GetU8(unsigned* out) {
    // Read into a local first, so the caller's value stays as it was on failure.
    std::uint8_t value = 0;
    if (!GetU8(&value))
        return 0;
    *out = value;
    return 1;
}

int TmyNdrIn::GetBool(bool* out) {
    std::uint8_t value = 0;
    if (!GetU8(&value))
        return 0;
    *out = (value & 1) != 0;
    return 1;
}

int TmyNdrIn::GetU16(std::uint16_t* out, int convert) {
    if (Remaining() < 2)
        return 0;
    if (convert)
        *out = static_cast<std::uint16_t>((cursor_[0] << 8) | cursor_[1]);
    else
        std::memcpy(out, cursor_, 2);
    cursor_ += 2;
    return 1;
}

// Yields 0 to 65,535, never a negative number.
int TmyNdrIn::GetU16(int* out) {
    std::uint16_t value = 0;
    if (!GetU16(&value, 1))
        return 0;
    *out = value;
    return 1;
}

int TmyNdrIn::GetU32(std::uint32_t* out, int convert) {
    if (Remaining() < 4)
        return 0;
    // Each byte is widened to unsigned before the shift, as a top byte of 0x80 or more would not
    // fit a signed int.
    if (convert)
        *out = (static_cast<std::uint32_t>(cursor_[0]) << 24) | (static_cast<std::uint32_t>(cursor_[1]) << 16) |
               (static_cast<std::uint32_t>(cursor_[2]) << 8) | cursor_[3];
    else
        std::memcpy(out, cursor_, 4);
    cursor_ += 4;
    return 1;
}

int TmyNdrIn::GetString(std::string* out) {
    std::uint16_t length = 0;
    if (!GetU16(&length, 1))
        return 0;
    // The cursor already stands behind the length here, so a failed call cannot simply be
    // repeated.
    if ((length & 0x8000) || length > Remaining())
        return 0;
    out->assign(reinterpret_cast<const char*>(cursor_), length);
    cursor_ += length;
    return 1;
}

int TmyNdrIn::GetBytes(std::uint32_t n, void* destination) {
    // Tested first, so an empty read succeeds even with a null destination.
    if (n == 0)
        return 1;
    if (!destination || n > Remaining())
        return 0;
    std::memcpy(destination, cursor_, n);
    cursor_ += n;
    return 1;
}

int TmyNdrIn::Skip(std::uint32_t n) {
    if (n > Remaining())
        return 0;
    cursor_ += n;
    return 1;
}
