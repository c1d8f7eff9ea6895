#ifndef TMY_BIT_SET_H
#define TMY_BIT_SET_H

#include <cstdint>

#include "TmyObject.h"

// A set of count bits numbered first to first + count - 1; numbers outside
// that range are refused.
class CBitSet : public TmyObject {
public:
    CBitSet(std::uint16_t count, std::uint16_t first);
    ~CBitSet() override;
    CBitSet(const CBitSet&) = delete;
    CBitSet& operator=(const CBitSet&) = delete;

    int Set(int i);    // 1, or 0 without effect outside the range
    int Clear(int i);  // likewise
    int Test(int i) const;  // the bit, 0 outside the range
    // New size; the bits both sizes cover are kept, the rest are clear.
    void Resize(std::uint16_t count);

    std::uint16_t Count() const { return count_; }
    std::uint16_t First() const { return first_; }

private:
    int InRange(int i) const { return i >= first_ && i < first_ + count_; }

    std::uint16_t count_;
    std::uint16_t first_;
    std::uint32_t* words_;
};

#endif
