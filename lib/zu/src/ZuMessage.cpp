/*
 * Builds outgoing messages as a type, an optional header byte and a body, and patches the fields
 * that are known only later. The base constructor writes the header first, so whatever a subclass
 * appends lands in the body. Patching overwrites bytes in place and the routing prefix goes to a
 * separate buffer, so neither changes the message's length.
 */
#include "ZuMessage.h"

#include "ZuMessageReader.h"

ZuMessage::ZuMessage(std::uint16_t type)
    : type_(type), headerLength_(ZuTypeHasHeaderByte(type) ? 3 : 2), targetSession_(0) {
    PutU16(type);
    if (ZuTypeHasHeaderByte(type))
        PutU8(0);
}

ZuMessage::ZuMessage(const ZuMessageReader& received)
    : type_(received.Type()), headerLength_(received.HeaderLength()), targetSession_(0) {
    // The copied bytes already include the header, so none is written here; a received header may
    // be longer than 3 bytes.
    PutBytes(received.Length(), received.Begin());
}

void ZuMessage::SetIgnoreIfNotUnderstood(int flag) {
    if (headerLength_ < 3)
        return;
    std::uint8_t& headerByte = MutableData()[2];
    headerByte = static_cast<std::uint8_t>(flag ? (headerByte | 1) : (headerByte & ~1));
}

int ZuMessage::WritePrefix(std::uint8_t prefix[PrefixLength]) const {
    if (!targetSession_)
        return 0;
    prefix[0] = 0;
    prefix[1] = ZuMsgRouted;
    // Most significant byte first: session 0x01020304 gives 00 02 01 02 03 04.
    prefix[2] = static_cast<std::uint8_t>(targetSession_ >> 24);
    prefix[3] = static_cast<std::uint8_t>(targetSession_ >> 16);
    prefix[4] = static_cast<std::uint8_t>(targetSession_ >> 8);
    prefix[5] = static_cast<std::uint8_t>(targetSession_);
    return PrefixLength;
}

ZuObjectRequest::ZuObjectRequest(std::uint32_t targetId, std::uint16_t code)
    : ZuMessage(ZuMsgObjectRequest), reply_(0) {
    PutU16(0);
    PutU32(targetId);
    PutU16(code);
}

ZuObjectRequest::ZuObjectRequest(const ZuMessageReader& received) : ZuMessage(received), reply_(0) {}

void ZuObjectRequest::PatchLeadingU16(std::uint16_t value) {
    // A received copy too short to hold the number is left as it is.
    if (Length() < HeaderLength() + 2)
        return;
    std::uint8_t* field = MutableData() + HeaderLength();
    field[0] = static_cast<std::uint8_t>(value >> 8);
    field[1] = static_cast<std::uint8_t>(value);
}

void ZuObjectRequest::SetBindingNumber(std::uint16_t number) {
    PatchLeadingU16(number);
}

void ZuObjectRequest::Answer(std::uint16_t code) {
    PatchLeadingU16(code);
    reply_ = 1;
}
