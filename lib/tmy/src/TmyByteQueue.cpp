/*
 * Buffers outgoing bytes in linked rings: appending fills the last ring before chaining another,
 * and consuming hands emptied rings back to a process-wide pool. Since a ring is chained only when
 * the one before is full, only the last can be empty, and Consume and Move rely on that.
 */
#include "TmyByteQueue.h"

#include <cstring>

// ---- ring block ------------------------------------------------------------

std::uint32_t CRingBlock::Write(const void* bytes, std::uint32_t n) {
    const std::uint8_t* source = static_cast<const std::uint8_t*>(bytes);
    std::uint32_t left = n;
    // The first free offset, not yet wrapped. With start 8000 and length 100 it is 8100: writing
    // 200 bytes puts 92 there and 108 at offset 0.
    std::uint32_t position = static_cast<std::uint32_t>(start_) + length_;
    if (position < Size) {
        std::uint32_t count = Size - position;
        if (count > left)
            count = left;
        std::memcpy(data_ + position, source, count);
        length_ = static_cast<std::uint16_t>(length_ + count);
        source += count;
        left -= count;
        position += count;
    }
    if (position >= Size)
        position -= Size;
    if (left == 0)
        return 0;
    if (start_ == 0)
        return left;  // full: the data runs from 0 to the end
    // The free gap ends at start_. In a full block that has wrapped, position equals start_, so
    // nothing is copied and all of left is returned.
    std::uint32_t count = start_ - position;
    if (count > left)
        count = left;
    std::memcpy(data_ + position, source, count);
    length_ = static_cast<std::uint16_t>(length_ + count);
    return left - count;
}

std::uint32_t CRingBlock::Consume(std::uint32_t n) {
    // Dropping exactly the used length goes to the lower path, which rewinds start_ to 0, so the
    // next write has the whole area in one piece.
    if (n < length_) {
        std::uint32_t start = start_ + n;
        if (start >= Size)
            start -= Size;
        start_ = static_cast<std::uint16_t>(start);
        length_ = static_cast<std::uint16_t>(length_ - n);
        return 0;
    }
    const std::uint32_t rest = n - length_;
    length_ = 0;
    start_ = 0;
    return rest;
}

void CRingBlock::Reset() {
    length_ = 0;
    start_ = 0;
    next_ = nullptr;
}

std::uint32_t CRingBlock::HeadLength() const {
    // With start 8000 and length 300 the run is 192; the other 108 bytes become the head run once
    // those are consumed.
    const std::uint32_t toEnd = Size - start_;
    return length_ < toEnd ? length_ : toEnd;
}

// ---- pool ------------------------------------------------------------------

namespace {

CRingBlock** g_slots = nullptr;  // constant-initialised, see the closer
bool g_closed = false;

// Frees the pooled blocks at exit; blocks returned later are deleted.
struct RingPoolCloser {
    ~RingPoolCloser() {
        if (g_slots) {
            for (int i = 0; i < CRingBlockPool::Slots; ++i)
                delete g_slots[i];
            TmyDelete(g_slots);
            g_slots = nullptr;
        }
        g_closed = true;
    }
} g_closer;

CRingBlock** SlotArray() {
    // After the closer has run this returns null, so Get allocates and Put deletes instead of
    // building a new array.
    if (!g_slots && !g_closed) {
        g_slots = static_cast<CRingBlock**>(TmyNew(sizeof(CRingBlock*) * CRingBlockPool::Slots));
        for (int i = 0; i < CRingBlockPool::Slots; ++i)
            g_slots[i] = nullptr;
    }
    return g_slots;
}

}  // namespace

namespace CRingBlockPool {

CRingBlock* Get() {
    if (CRingBlock** slots = SlotArray()) {
        for (int i = 0; i < Slots; ++i) {
            if (slots[i]) {
                CRingBlock* block = slots[i];
                slots[i] = nullptr;
                return block;
            }
        }
    }
    return new CRingBlock;
}

void Put(CRingBlock* block) {
    if (!block)
        return;
    // This clears the link too, so callers must read Next() before handing a block over.
    block->Reset();
    if (CRingBlock** slots = SlotArray()) {
        for (int i = 0; i < Slots; ++i) {
            if (!slots[i]) {
                slots[i] = block;
                return;
            }
        }
    }
    delete block;
}

int FreeCount() {
    int count = 0;
    if (g_slots)
        for (int i = 0; i < Slots; ++i)
            count += g_slots[i] != nullptr;
    return count;
}

}  // namespace CRingBlockPool

// ---- byte queue ------------------------------------------------------------

CByteQueue::~CByteQueue() {
    while (first_) {
        CRingBlock* next = first_->Next();
        CRingBlockPool::Put(first_);
        first_ = next;
    }
}

void CByteQueue::Append(const void* bytes, std::uint32_t length) {
    const std::uint8_t* source = static_cast<const std::uint8_t*>(bytes);
    std::uint32_t left = length;
    if (last_)
        left = last_->Write(source, left);
    while (left) {
        CRingBlock* block = CRingBlockPool::Get();
        // Appending 10000 bytes to an empty queue stores 8192 in the first block and 1808 in a
        // second. An empty block takes at least one byte, so the loop ends.
        const std::uint32_t rest = block->Write(source + (length - left), left);
        if (last_)
            last_->SetNext(block);
        else
            first_ = block;
        last_ = block;
        left = rest;
    }
}

// A length beyond what is queued empties the queue, and the excess is ignored.
void CByteQueue::Consume(std::uint32_t length) {
    while (first_) {
        length = first_->Consume(length);
        if (first_->Length() != 0 || !first_->Next())
            return;  // bytes remain here, or this is the last block
        CRingBlock* emptied = first_;
        first_ = first_->Next();
        CRingBlockPool::Put(emptied);
        if (!length)
            return;
    }
}

std::uint32_t CByteQueue::Length() const {
    std::uint32_t total = 0;
    for (const CRingBlock* block = first_; block; block = block->Next())
        total += block->Length();
    return total;
}

void CByteQueue::Move(CByteQueue& other) {
    // Onto itself, each round would append as much as it consumes and never finish.
    if (&other == this)
        return;
    // An empty first block means an empty queue. Each run is copied before it is consumed, as its
    // block may then return to the pool.
    while (other.first_ && other.first_->Length()) {
        const std::uint32_t run = other.first_->HeadLength();
        Append(other.first_->HeadData(), run);
        other.Consume(run);
    }
}
