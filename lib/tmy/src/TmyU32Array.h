#ifndef TMY_U32_ARRAY_H
#define TMY_U32_ARRAY_H

#include <cstdint>

#include "TmyObject.h"

class TmyNdrOut;

// A growing array of 32-bit values (capacity at least 10).
class TmyU32Array : public TmyObject {
public:
    explicit TmyU32Array(std::uint32_t capacity = 10);
    ~TmyU32Array() override;
    TmyU32Array(const TmyU32Array&) = delete;
    TmyU32Array& operator=(const TmyU32Array&) = delete;

    // Appends value and returns 1; with unique set, a value already present
    // is not added again and 0 is returned. A full array doubles.
    int Add(std::uint32_t value, int unique);
    // Index of the first equal value, or -1.
    int Find(std::uint32_t value) const;
    // u32 count, then the values, big-endian.
    void Write(TmyNdrOut& out) const;

    std::uint32_t Count() const { return count_; }
    void Empty() { count_ = 0; }
    std::uint32_t At(std::uint32_t index) const { return values_[index]; }
    std::uint32_t Capacity() const { return capacity_; }

private:
    std::uint32_t count_;
    std::uint32_t capacity_;
    std::uint32_t* values_;
};

#endif
