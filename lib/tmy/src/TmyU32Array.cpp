/*
 * Keeps 32-bit values in one owned heap block that doubles when full, and writes them out behind
 * their count.
 */
#include "TmyU32Array.h"

#include <cstring>

#include "TmyFatal.h"
#include "TmyNdr.h"

namespace {
const std::uint32_t kMinimumCapacity = 10;

std::uint32_t* NewValues(std::uint32_t capacity) {
    // The byte count must fit a 32-bit size.
    if (capacity > UINT32_MAX / sizeof(std::uint32_t))
        TmyOutOfMemory();
    return static_cast<std::uint32_t*>(TmyNew(capacity * sizeof(std::uint32_t)));
}
}  // namespace

// The members are declared in this order, so capacity_ already holds the raised minimum when
// values_ is sized from it: asking for 3 allocates 10.
TmyU32Array::TmyU32Array(std::uint32_t capacity)
    : count_(0),
      capacity_(capacity > kMinimumCapacity ? capacity : kMinimumCapacity),
      values_(NewValues(capacity_)) {}

TmyU32Array::~TmyU32Array() {
    TmyDelete(values_);
}

// The duplicate search runs before the growth, so a refused value never reallocates.
int TmyU32Array::Add(std::uint32_t value, int unique) {
    if (unique && Find(value) >= 0)
        return 0;
    if (count_ == capacity_) {
        const std::uint32_t capacity = capacity_ * 2;
        // The old block is freed only after its values are copied; 10 grows to 20, then 40.
        std::uint32_t* values = NewValues(capacity);
        std::memcpy(values, values_, count_ * sizeof(std::uint32_t));
        TmyDelete(values_);
        values_ = values;
        capacity_ = capacity;
    }
    values_[count_++] = value;
    return 1;
}

int TmyU32Array::Find(std::uint32_t value) const {
    for (std::uint32_t i = 0; i < count_; ++i)
        if (values_[i] == value)
            return static_cast<int>(i);
    return -1;
}

void TmyU32Array::Write(TmyNdrOut& out) const {
    out.PutU32(count_);
    for (std::uint32_t i = 0; i < count_; ++i)
        out.PutU32(values_[i]);
}
