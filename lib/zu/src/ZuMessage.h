#ifndef ZU_MESSAGE_H
#define ZU_MESSAGE_H

#include <cstdint>

#include "TmyNdr.h"

class ZuMessageReader;

// Message types of the protocol.
enum ZuMessageType {
    ZuMsgHello = 0,
    ZuMsgRouted = 2,  // u32 session id, then an inner message
    ZuMsgError = 3,
    ZuMsgNoHeader4 = 4,
    ZuMsgWhisper = 5,
    ZuMsgBroadcast = 7,
    ZuMsgQuery = 10,
    ZuMsgSignOn = 11,
    ZuMsgSignOnBody = 13,
    ZuMsgSignOff = 14,
    ZuMsgObjectRequest = 15,
    ZuMsg19 = 19,
    ZuMsg21 = 21,
    ZuMsg23 = 23,
    ZuMsg24 = 24,
    ZuMsgPlaceList = 25,
    ZuMsgToMember = 28,
    ZuMsgAck = 33
};

// Types 2 and 4 carry no header byte after the type.
inline int ZuTypeHasHeaderByte(std::uint16_t type) {
    return type != ZuMsgRouted && type != ZuMsgNoHeader4;
}

// An outgoing message: the u16 type, one header byte (none for types 2 and
// 4), then the body its subclass writes. Sent through a session, which sets
// the target session for routed delivery.
class ZuMessage : public TmyNdrOut {
public:
    enum { PrefixLength = 6 };

    explicit ZuMessage(std::uint16_t type);

    // Bit 0 of the header byte: a receiver that does not know the type may
    // drop the message instead of failing.
    void SetIgnoreIfNotUnderstood(int flag);

    // For a message to a session other than the main one (id 0): writes the
    // routing prefix, u16 2 and the u32 session id, and returns 6; else 0.
    int WritePrefix(std::uint8_t prefix[PrefixLength]) const;

    std::uint16_t Type() const { return type_; }
    std::uint32_t HeaderLength() const { return headerLength_; }
    std::uint32_t TargetSession() const { return targetSession_; }
    void SetTargetSession(std::uint32_t sessionId) { targetSession_ = sessionId; }

protected:
    // A copy of a received message's bytes (header included).
    explicit ZuMessage(const ZuMessageReader& received);

private:
    std::uint16_t type_;
    std::uint32_t headerLength_;
    std::uint32_t targetSession_;
};

// Object request (type 15): u16 binding number (0 when built), u32 target
// object id, u16 request code, then the code's arguments, written by the
// caller through the TmyNdrOut operations.
class ZuObjectRequest : public ZuMessage {
public:
    ZuObjectRequest(std::uint32_t targetId, std::uint16_t code);
    // A received request, copied so it can be answered in place.
    explicit ZuObjectRequest(const ZuMessageReader& received);

    // Writes the binding number into the u16 at the start of the body.
    void SetBindingNumber(std::uint16_t number);
    // Overwrites that u16 with the answer code and marks the message a reply.
    void Answer(std::uint16_t code);
    int IsReply() const { return reply_; }

private:
    void PatchLeadingU16(std::uint16_t value);

    int reply_;
};

#endif
