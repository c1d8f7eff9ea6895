/*
 * Queues the ids of objects whose pictures are still to be fetched. A deque keeps the order and a
 * set beside it keeps out duplicates, so the two must change together. Wanted is tested on
 * offering and again on requesting, because an object can change or leave in between.
 */
#include "PictureFetchQueue.h"

#include <algorithm>

#include "ZuAttributeSet.h"
#include "ZuObject.h"
#include "ZuPlace.h"

namespace {

bool Wanted(const ZuObject* object) {
    const ZuAttributeSet* body = object->GetBody();
    return body && object->GetId() != 0 && body->HasSharedData() && !body->HasDataHeld() && !body->GetFetchPending();
}

}  // namespace

void CPictureFetchQueue::Clear() {
    order_.clear();
    queued_.clear();
    cleanAt_ = kFirstClean;
}

void CPictureFetchQueue::Offer(const ZuObject* object) {
    if (!object || !Wanted(object)) return;
    if (queued_.insert(object->GetId()).second) order_.push_back(object->GetId());
    if (order_.size() < cleanAt_) return;
    DropGone(object->GetPlace());
    // With 100 ids left after a clean, the next one comes at 200.
    cleanAt_ = std::max(kFirstClean, 2 * order_.size());
}

void CPictureFetchQueue::DropGone(ZuObject* place) {
    std::deque<std::uint32_t> kept;
    for (std::uint32_t id : order_) {
        ZuObject* object = place ? place->FindById(id) : nullptr;
        if (object && Wanted(object))
            kept.push_back(id);
        else
            queued_.erase(id);
    }
    order_.swap(kept);
}

bool CPictureFetchQueue::RequestNext(ZuObject* place) {
    while (!order_.empty()) {
        const std::uint32_t id = order_.front();
        order_.pop_front();
        // The id is released before the request, so the object can be offered again later.
        queued_.erase(id);
        ZuObject* object = place ? place->FindById(id) : nullptr;
        // A nonzero result moves on to the next id, and the skipped one is not put back.
        if (object && Wanted(object) && object->RequestBodyData(1) == 0) return true;
    }
    return false;
}
