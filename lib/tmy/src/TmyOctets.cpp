/*
 * Keeps a byte sequence whose owned_ flag alone decides whether Release frees data_. Assign, Adopt
 * and Borrow drop the old contents through Release and then set all three fields anew. Copying
 * goes through Assign, so a copy does not depend on how long a borrowed buffer lives. Read takes
 * the layout that TmyNdrOut::PutOctets writes.
 */
#include "TmyOctets.h"

#include <cstring>

#include "TmyFatal.h"
#include "TmyNdr.h"

TmyOctets::TmyOctets() : owned_(0), length_(0), data_(nullptr) {}

TmyOctets::TmyOctets(std::uint32_t length, const void* data, int copy)
    : owned_(0), length_(0), data_(nullptr) {
    // Both calls run Release, which reads owned_, so the fields are initialised before them.
    if (copy)
        Assign(length, data);
    else
        Borrow(length, data);
}

TmyOctets::TmyOctets(std::uint8_t first, std::uint8_t second, std::uint32_t length, const void* data)
    : owned_(1), length_(0), data_(nullptr) {
    if (!data)
        length = 0;
    // The two-byte head must not wrap the 32-bit length.
    if (length > UINT32_MAX - 2)
        TmyOutOfMemory();
    length_ = length + 2;
    data_ = static_cast<std::uint8_t*>(TmyNew(length_));
    data_[0] = first;
    data_[1] = second;
    if (length)
        std::memcpy(data_ + 2, data, length);
}

TmyOctets::TmyOctets(const TmyOctets& other) : TmyObject(), owned_(0), length_(0), data_(nullptr) {
    Assign(other.length_, other.data_);
}

TmyOctets& TmyOctets::operator=(const TmyOctets& other) {
    // Assigning a borrowed view to itself leaves it borrowed; Assign would turn it into an owned
    // copy.
    if (this != &other)
        Assign(other.length_, other.data_);
    return *this;
}

TmyOctets::~TmyOctets() {
    Release();
}

void TmyOctets::Release() {
    if (owned_)
        TmyDelete(data_);
    owned_ = 0;
    length_ = 0;
    data_ = nullptr;
}

std::uint32_t TmyOctets::Assign(std::uint32_t length, const void* data) {
    // Copy before releasing: the source may be our own bytes.
    std::uint8_t* copy = nullptr;
    if (length && data) {
        copy = static_cast<std::uint8_t*>(TmyNew(length));
        std::memcpy(copy, data, length);
    } else {
        // A null source with length 5 ends up empty: owned_ is 1, data_ null, which TmyDelete
        // accepts.
        length = 0;
    }
    Release();
    owned_ = 1;
    length_ = length;
    data_ = copy;
    return length;
}

void TmyOctets::Adopt(std::uint32_t length, void* buffer) {
    // Frees the bytes owned so far, so buffer must not be the block already held.
    Release();
    owned_ = 1;
    length_ = buffer ? length : 0;
    data_ = static_cast<std::uint8_t*>(buffer);
}

void TmyOctets::Borrow(std::uint32_t length, const void* data) {
    Release();
    owned_ = 0;
    length_ = data ? length : 0;
    // The const is cast away only to share the field; borrowed bytes are never written through it.
    data_ = length_ ? static_cast<std::uint8_t*>(const_cast<void*>(data)) : nullptr;
}

const std::uint8_t* TmyOctets::Split(std::uint8_t* first, std::uint8_t* second,
                                     std::uint32_t* restLength) const {
    *first = length_ >= 1 ? data_[0] : 0;
    *second = length_ >= 2 ? data_[1] : 0;
    // The bytes 07 08 09 give 7, 8 and a rest of length 1; 07 alone gives 7, 0 and null.
    if (length_ <= 2) {
        *restLength = 0;
        return nullptr;
    }
    *restLength = length_ - 2;
    return data_ + 2;
}

int TmyOctets::Read(TmyNdrIn& in, int copy) {
    // Reading moves a copy of the reader, and in takes over its position only on success.
    TmyNdrIn probe(in);
    std::uint32_t length = 0;
    if (!probe.GetU32(&length, 1) || length > probe.Remaining())
        return 0;
    const std::uint8_t* bytes = probe.Cursor();
    probe.Skip(length);
    if (copy)
        Assign(length, bytes);
    else
        Borrow(length, bytes);
    in = probe;
    return 1;
}
