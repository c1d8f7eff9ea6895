#ifndef ZUCHAT_DUE_MESSAGES_H
#define ZUCHAT_DUE_MESSAGES_H

// Messages of a few kinds that another program may cause without end (a
// DDE peer, an out-of-process control), waiting for one window. Each kind
// waits once, in the order of its latest arrival, its flags merged with
// those of the same kind before it: the window's handlers read the state as
// it stands when they run, so the latest of a kind leaves the window where
// all of them would. One posted message carries them all: the window posts
// when Add answers true, tells the result with Posted, and in that message
// calls Take.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class CDueMessages {
public:
    using Due = std::pair<unsigned, std::uintptr_t>;
    // Past this many waiting, a new message is dropped and counted: only a
    // peer alternating with barriers can make them more than their kinds.
    static constexpr std::size_t kMaxDue = 64;

    // Keeps the message; true when the caller is to post the carrier now.
    // A barrier is a one-shot action judged on the state the messages
    // before it leave: nothing that came before it is moved past it (a
    // later message of a kind waiting before it waits anew after it), and
    // two barriers of a kind in a row are one.
    bool Add(unsigned message, std::uintptr_t flags, bool barrier = false) {
        if (barrier && !due_.empty() && afterBarrier_ == due_.size() && due_.back().first == message) {
            due_.back().second |= flags;
        } else {
            for (std::size_t i = afterBarrier_; i < due_.size(); ++i)
                if (due_[i].first == message) {
                    flags |= due_[i].second;
                    due_.erase(due_.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            if (due_.size() >= kMaxDue) {
                ++dropped_;
            } else {
                due_.emplace_back(message, flags);
                if (barrier) afterBarrier_ = due_.size();
            }
        }
        if (posted_) return false;
        posted_ = true;
        return true;
    }
    // The post Add asked for went (or failed: the next Add posts again).
    void Posted(bool ok) { posted_ = ok; }
    // The carrier arrived: every message due, oldest first, taken out; what
    // comes now needs a post of its own.
    std::vector<Due> Take() {
        posted_ = false;
        afterBarrier_ = 0;
        std::vector<Due> taken;
        taken.swap(due_);
        return taken;
    }
    std::size_t Size() const { return due_.size(); }
    // Messages dropped at the bound since the last call.
    std::size_t TakeDropped() {
        std::size_t dropped = dropped_;
        dropped_ = 0;
        return dropped;
    }

private:
    std::vector<Due> due_;
    std::size_t afterBarrier_ = 0;  // the first index after the last barrier
    std::size_t dropped_ = 0;
    bool posted_ = false;
};

#endif
