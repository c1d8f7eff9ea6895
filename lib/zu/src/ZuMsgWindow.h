#ifndef ZU_MSG_WINDOW_H
#define ZU_MSG_WINDOW_H

#include <cstdint>

#include "TmyList.h"
#include "TmyOctets.h"

// A sent message kept until the server confirms it: its routing prefix and
// its bytes.
class ZuSentMessage : public TmyObject {
public:
    ZuSentMessage(std::uint32_t prefixLength, const void* prefix, std::uint32_t length, const void* data)
        : prefix_(prefixLength, prefix, 1), message_(length, data, 1) {}

    const TmyOctets& GetPrefix() const { return prefix_; }
    const TmyOctets& GetMessage() const { return message_; }

private:
    TmyOctets prefix_;
    TmyOctets message_;
};

// The acknowledgement window of a link: on once the server gives a resume
// token. Counts what each side received and keeps every counted message
// sent until the server acknowledges it, so a broken connection can resume
// without losing or repeating a message.
class ZuMsgWindow : public TmyObject {
public:
    enum { AckInterval = 1000 };

    ZuMsgWindow() : token_(0), acknowledged_(0), received_(0) {}

    bool IsOn() const { return token_ != 0; }
    std::uint32_t GetToken() const { return token_; }
    // Switches the window on; a token of 0, or a second token, is refused.
    bool SetToken(std::uint32_t token);

    std::uint32_t GetAcknowledged() const { return acknowledged_; }
    std::uint32_t GetReceived() const { return received_; }
    // Counts one received message; returns the new count.
    std::uint32_t CountReceived() { return ++received_; }

    void Keep(std::uint32_t prefixLength, const void* prefix, std::uint32_t length, const void* data);
    const TmyList& GetPending() const { return pending_; }
    // The bytes of the pending messages.
    std::uint64_t GetPendingBytes() const { return pendingBytes_; }
    // Whether more is pending than a window keeps: "ZU_MAX_KEPT_MESSAGES"
    // (default 50,000) messages or "ZU_MAX_KEPT_KB" (default 16,384 KiB),
    // read when the window is switched on.
    bool IsOverBound() const { return pending_.Count() > maxMessages_ || pendingBytes_ > maxBytes_; }

    // The server confirms count messages in all: the pending messages up to
    // that count are dropped. 0 when the count lies beyond what is pending.
    int acknowledged(std::uint32_t count);

private:
    std::uint32_t token_;
    std::uint32_t acknowledged_;
    std::uint32_t received_;
    TmyList pending_;
    std::uint64_t pendingBytes_ = 0;
    std::uint32_t maxMessages_ = 0;
    std::uint64_t maxBytes_ = 0;
};

#endif
