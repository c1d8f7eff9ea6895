#ifndef TMY_SENDER_WINDOWS_H
#define TMY_SENDER_WINDOWS_H

// The message windows that messages from other members open, one per
// sender. A server or a crowd of peers can send from ever new senders, so
// such windows are bounded in all: a sender whose window is open always
// reaches it; a new sender gets one only while fewer than the bound are
// open, else his message is refused and the program records it. Windows
// the user opened himself are not counted here.
#include <cstddef>
#include <cstdint>
#include <vector>

class TmySenderWindows {
public:
    // Message windows outside input may have open at once, in each program.
    static constexpr std::size_t kMaxOpen = 16;

    explicit TmySenderWindows(std::size_t bound = kMaxOpen) : bound_(bound) {}

    bool Has(std::uint32_t sender) const;
    // Whether a window for this new sender may open now.
    bool MayOpen() const { return senders_.size() < bound_; }
    // A window really opened for this sender (ask MayOpen before making
    // it, and count it only once it exists); false (nothing counted) past
    // the bound.
    bool Opened(std::uint32_t sender);
    // Its window went (or was never one of these): nothing happens.
    void Closed(std::uint32_t sender);
    void Clear() { senders_.clear(); }

private:
    std::size_t bound_;
    std::vector<std::uint32_t> senders_;
};

#endif
