#ifndef ZUCHAT_DUE_MESSAGES_H
#define ZUCHAT_DUE_MESSAGES_H

// Messages that another program may cause without end (a DDE peer, an
// out-of-process control), waiting for one window. Two sorts:
// - A report says the state changed; the window's handler reads the state
//   as it stands when it runs, so the latest report of a kind leaves the
//   window where all of them would. Each kind waits once, in the order of
//   its latest arrival, its flags merged with those of the same kind.
// - A barrier is a one-shot action that carries its own data and is judged
//   on the state the messages before it leave: every barrier stands, in
//   order, and nothing that came before it is moved past it (a later
//   report of a kind waiting before it waits anew after it).
// One posted message carries them all: the window posts when Add answers
// true, tells the result with Posted, and in that message calls Take.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "AfxPostGate.h"

template <typename Barrier>
class CDueMessages {
public:
    struct Due {
        unsigned message;
        std::uintptr_t flags;
        Barrier barrier;  // what a barrier carries; empty for a report
        bool isBarrier;
    };
    // Past these many waiting, a new message of that sort is dropped and
    // counted. Each sort has its own bound, so a flood of barriers (links a
    // program hands back) never costs a report (a page shown): reports
    // merge by kind, so only a peer sending barriers between them comes near
    // their bound.
    static constexpr std::size_t kMaxBarriers = 64;
    static constexpr std::size_t kMaxReports = 64;

    // Keeps a report; true when the caller is to post the carrier now.
    bool Add(unsigned message, std::uintptr_t flags) {
        for (std::size_t i = afterBarrier_; i < due_.size(); ++i)
            if (due_[i].message == message) {
                flags |= due_[i].flags;
                due_.erase(due_.begin() + static_cast<std::ptrdiff_t>(i));
                --reports_;
                break;
            }
        Keep(Due{message, flags, Barrier(), false});
        return gate_.Open();
    }
    // Keeps a barrier with what it carries; true when the caller is to
    // post the carrier now.
    bool AddBarrier(unsigned message, Barrier barrier) {
        if (Keep(Due{message, 0, std::move(barrier), true})) afterBarrier_ = due_.size();
        return gate_.Open();
    }
    // The post Add asked for went (or failed: the next Add posts again).
    void Posted(bool ok) { gate_.Posted(ok); }
    // The carrier arrived: every message due, oldest first, taken out; what
    // comes now needs a post of its own.
    std::vector<Due> Take() {
        gate_.Delivered();
        afterBarrier_ = 0;
        barriers_ = reports_ = 0;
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
    bool Keep(Due due) {
        std::size_t& kept = due.isBarrier ? barriers_ : reports_;
        if (kept >= (due.isBarrier ? kMaxBarriers : kMaxReports)) {
            ++dropped_;
            return false;
        }
        ++kept;
        due_.push_back(std::move(due));
        return true;
    }

    std::vector<Due> due_;
    std::size_t barriers_ = 0, reports_ = 0;
    std::size_t afterBarrier_ = 0;  // the first index after the last barrier
    std::size_t dropped_ = 0;
    CAfxPostGate gate_;
};

#endif
