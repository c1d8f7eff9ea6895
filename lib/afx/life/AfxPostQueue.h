#ifndef AFX_POST_QUEUE_H
#define AFX_POST_QUEUE_H

#include <cstddef>
#include <deque>
#include <utility>

#include "AfxPostGate.h"

// Work that outside input (another program, a peer, the server) hands to a
// window, kept by the window until its own turn. However many items come,
// one posted message at a time is on its way to carry them: the program's
// own posts never wait behind a flood, and nothing is lost in the system's
// queue when the window goes, since the items are the window's members.
//
// Past the bound the newest item is dropped, or in latest-wins mode it
// replaces the last one kept (only the newest matters, as a preview or a
// profile shown); either way it is counted, for the window to report.
//
// The window posts its drain message when Add answers true, tells the
// result with Posted, and in the drain message calls Delivered and then
// Take, once (posting again while items are left and none is on its way)
// or until it answers false. An item whose work opens a modal loop lets
// the loop carry what arrives meanwhile: a new Add posts again, and the
// next Take in that loop takes the oldest item, so order holds.
//
// The bound and the mode are the type's, so that a window can hold a queue
// of a type its header only declares.
template <typename T, std::size_t Bound, bool LatestWins = false>
class CAfxPostQueue {
    static_assert(Bound > 0, "a queue keeps at least one item");

public:
    CAfxPostQueue() = default;
    CAfxPostQueue(const CAfxPostQueue&) = delete;
    CAfxPostQueue& operator=(const CAfxPostQueue&) = delete;

    // Keeps the item; true when the caller is to post the drain message
    // now (none is on its way).
    bool Add(T item) {
        if (items_.size() >= Bound) {
            ++dropped_;
            if (!LatestWins) return false;
            items_.back() = std::move(item);
        } else {
            items_.push_back(std::move(item));
        }
        return gate_.Open();
    }
    // The post Add asked for went (or failed: the next Add posts again).
    void Posted(bool ok) { gate_.Posted(ok); }
    // The drain message arrived: what comes now needs a post of its own.
    void Delivered() { gate_.Delivered(); }
    // The oldest item kept, taken out; false when none is left.
    bool Take(T* item) {
        if (items_.empty()) return false;
        *item = std::move(items_.front());
        items_.pop_front();
        return true;
    }
    // The items dropped since the last call.
    std::size_t TakeDropped() {
        std::size_t dropped = dropped_;
        dropped_ = 0;
        return dropped;
    }
    void Clear() { items_.clear(); }
    std::size_t Size() const { return items_.size(); }
    // The next Add would drop its item (or, latest-wins, replace the last).
    bool IsFull() const { return items_.size() >= Bound; }
    bool IsPosted() const { return gate_.IsPosted(); }

private:
    std::deque<T> items_;
    CAfxPostGate gate_;
    std::size_t dropped_ = 0;
};

#endif
