#ifndef TMY_BYTE_QUEUE_H
#define TMY_BYTE_QUEUE_H

#include <cstdint>

#include "TmyObject.h"

// 8 KB of data that wraps around: the used bytes start at Start() and run
// for Length() bytes, continuing at offset 0 past the end.
class CRingBlock : public TmyObject {
public:
    enum { Size = 8192 };

    CRingBlock() : length_(0), start_(0), next_(nullptr) {}

    // Stores up to n bytes after the used ones and returns the count that
    // did not fit.
    std::uint32_t Write(const void* bytes, std::uint32_t n);
    // Drops up to n bytes from the start and returns the count not consumed.
    std::uint32_t Consume(std::uint32_t n);
    void Reset();

    std::uint16_t Length() const { return length_; }
    std::uint16_t Start() const { return start_; }
    // The bytes from the start up to the end of the data area, at most the
    // used length: what can be sent in one piece.
    const std::uint8_t* HeadData() const { return data_ + start_; }
    std::uint32_t HeadLength() const;

    CRingBlock* Next() const { return next_; }
    void SetNext(CRingBlock* next) { next_ = next; }

private:
    std::uint8_t data_[Size];
    std::uint16_t length_;
    std::uint16_t start_;
    CRingBlock* next_;
};

// Process-wide store of free ring blocks (up to 1,024), so a busy output
// queue does not allocate for each message. Freed at exit.
namespace CRingBlockPool {
enum { Slots = 1024 };
CRingBlock* Get();
void Put(CRingBlock* block);  // resets the block first
int FreeCount();              // blocks held now, for tests
}  // namespace CRingBlockPool

// A queue of bytes in a chain of ring blocks from the pool. The last block
// stays even when empty; the head run is read directly by the sender.
class CByteQueue : public TmyObject {
public:
    CByteQueue() : first_(nullptr), last_(nullptr) {}
    ~CByteQueue() override;
    CByteQueue(const CByteQueue&) = delete;
    CByteQueue& operator=(const CByteQueue&) = delete;

    void Append(const void* bytes, std::uint32_t length);
    void Consume(std::uint32_t length);
    std::uint32_t Length() const;
    // Appends all bytes of other here and consumes them there.
    void Move(CByteQueue& other);

    // The first block's head run (null and 0 when the queue has no block).
    const std::uint8_t* HeadData() const { return first_ ? first_->HeadData() : nullptr; }
    std::uint32_t HeadLength() const { return first_ ? first_->HeadLength() : 0; }

    const CRingBlock* FirstBlock() const { return first_; }

private:
    CRingBlock* first_;
    CRingBlock* last_;
};

#endif
