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

    // Keeps the message; true when the caller is to post the carrier now.
    bool Add(unsigned message, std::uintptr_t flags) {
        for (std::size_t i = 0; i < due_.size(); ++i)
            if (due_[i].first == message) {
                flags |= due_[i].second;
                due_.erase(due_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        due_.emplace_back(message, flags);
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
        std::vector<Due> taken;
        taken.swap(due_);
        return taken;
    }
    std::size_t Size() const { return due_.size(); }

private:
    std::vector<Due> due_;
    bool posted_ = false;
};

#endif
