#ifndef ZUCHAT_PICTURE_FETCH_QUEUE_H
#define ZUCHAT_PICTURE_FETCH_QUEUE_H

// The place's objects waiting for their pictures, in the order they
// arrived. Pictures are fetched one at a time, each reply asking for the
// next: finding the next by walking the place from its start would cost a
// crowd of n pictures n²/2 visits, so each object offering one waits here
// once, by id, and is passed over when its turn comes if it left, or its
// picture arrived or is on its way meanwhile.
#include <cstdint>
#include <deque>
#include <unordered_set>

class ZuObject;

class CPictureFetchQueue {
public:
    // A new place: nobody waits.
    void Clear();
    // The object offers a picture (on arrival): it waits its turn, once.
    // Ids of objects that left meanwhile are dropped whenever the queue has
    // doubled since it was last cleaned, so members coming and going while
    // no answer comes cannot grow it past twice those still waiting.
    void Offer(const ZuObject* object);
    // Asks for the first waiting picture still wanted, of an object in
    // place's tree; false when none is left.
    bool RequestNext(ZuObject* place);
    std::size_t Waiting() const { return order_.size(); }

private:
    // Keeps only the ids whose objects are still in place's tree and want
    // their pictures, in their order.
    void DropGone(ZuObject* place);

    std::deque<std::uint32_t> order_;
    std::unordered_set<std::uint32_t> queued_;
    std::size_t cleanAt_ = kFirstClean;
    static constexpr std::size_t kFirstClean = 64;
};

#endif
