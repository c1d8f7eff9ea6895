/*
 * Lays out the body of each message the library sends. The base constructor has written the type
 * and any header byte before a constructor body here runs, so each Put call appends the next body
 * field. The order and width of those calls are the wire format, and changing either changes what
 * a receiver reads. Parts that can be missing have a length or a bool in front, except the
 * trailing bool of the broadcast.
 */
#include "ZuMessages.h"

#include "TmyOctets.h"

namespace {
// Appends the record's bytes with no length in front, so a receiver has to find the end of the
// record from its own contents before it can read the next field.
void PutRecord(TmyNdrOut& out, const TmyNdrOut& record) {
    out.PutBytes(record.Length(), record.Data());
}
}  // namespace

ZuHelloMessage::ZuHelloMessage(int safeConnection) : ZuMessage(ZuMsgHello) {
    PutU16(VersionMajor);
    PutU16(VersionMinor);
    // The kind tells a receiver what follows: a bool after 1, two u32 values after 5.
    PutU8(KindNew);
    PutBool(safeConnection);
}

ZuHelloMessage::ZuHelloMessage(std::uint32_t resumeToken, std::uint32_t receivedCount) : ZuMessage(ZuMsgHello) {
    PutU16(VersionMajor);
    PutU16(VersionMinor);
    PutU8(KindResume);
    PutU32(resumeToken);
    PutU32(receivedCount);
}

ZuErrorMessage::ZuErrorMessage(std::uint16_t code) : ZuMessage(ZuMsgError) {
    PutU16(code);
}

ZuErrorMessage::ZuErrorMessage(std::uint8_t module, std::uint8_t error, std::uint32_t messageLength,
                               const void* message, std::uint32_t offset)
    : ZuMessage(ZuMsgError) {
    // Both error forms start with the u16 code, so a receiver can read it first and expect the
    // details below only after 222.
    PutU16(ProtocolError);
    PutU8(module);
    PutU8(error);
    // With a null message the length goes out as 0 whatever the caller passed, so it matches the
    // bytes that follow: a messageLength of 40 with no message writes 0, then the offset.
    PutU32(message ? messageLength : 0);
    if (message)
        PutBytes(messageLength, message);
    PutU32(offset);
}

ZuWhisperMessage::ZuWhisperMessage(std::uint32_t sender, const std::string& text, const TmyOctets& data,
                                   std::uint32_t addressee)
    : ZuMessage(ZuMsgWhisper) {
    PutU32(sender);
    PutString(text);
    PutOctets(data);
    PutU32(addressee);
}

ZuBroadcastMessage::ZuBroadcastMessage(std::uint32_t sender, const TmyNdrOut& broadcastRecord)
    : ZuMessage(ZuMsgBroadcast) {
    PutU32(sender);
    PutRecord(*this, broadcastRecord);
}

ZuBroadcastMessage::ZuBroadcastMessage(std::uint32_t sender, const TmyNdrOut& broadcastRecord, bool flag)
    : ZuBroadcastMessage(sender, broadcastRecord) {
    // The delegated constructor has already written the sender and the record, so the bool lands
    // at the end of the body.
    PutBool(flag);
}

ZuQueryMessage::ZuQueryMessage(std::uint32_t sender, std::uint32_t requestNumber, std::uint32_t value,
                               const std::string& text, bool first, bool second)
    : ZuMessage(ZuMsgQuery) {
    PutU32(sender);
    PutU32(requestNumber);
    PutU32(value);
    PutString(text);
    PutBool(first);
    PutBool(second);
}

ZuSignOnMessage::ZuSignOnMessage(std::uint16_t bindingNumber, const TmyNdrOut& addressRecord,
                                 std::uint16_t personType, const TmyOctets& signOnData)
    : ZuMessage(ZuMsgSignOn) {
    // The binding number leads the body here and in types 13 and 14, the same place where an
    // object request keeps its own.
    PutU16(bindingNumber);
    PutRecord(*this, addressRecord);
    PutU16(personType);
    PutOctets(signOnData);
}

ZuSignOnBodyMessage::ZuSignOnBodyMessage(std::uint16_t bindingNumber, const TmyNdrOut& personRecord,
                                         std::uint32_t first, std::uint32_t second)
    : ZuMessage(ZuMsgSignOnBody) {
    PutU16(bindingNumber);
    PutRecord(*this, personRecord);
    PutU32(first);
    PutU32(second);
}

ZuSignOffMessage::ZuSignOffMessage(std::uint16_t bindingNumber, std::uint32_t personId, std::uint16_t value)
    : ZuMessage(ZuMsgSignOff) {
    PutU16(bindingNumber);
    PutU32(personId);
    PutU16(value);
}

ZuMessage19::ZuMessage19(std::uint32_t sender, std::uint32_t objectId, const TmyOctets* data) : ZuMessage(ZuMsg19) {
    PutU32(sender);
    PutU32(objectId);
    // Tells absent data from empty data: a null pointer writes false and ends the message, while
    // an empty TmyOctets writes true and is then written itself.
    PutBool(data != nullptr);
    if (data)
        PutOctets(*data);
}

ZuMessage21::ZuMessage21(std::uint32_t sender, std::uint32_t value, std::uint32_t placeId, std::uint16_t second,
                         std::uint32_t third, std::uint32_t objectId)
    : ZuMessage(ZuMsg21) {
    // Five of the six fields are u32, so swapped arguments still compile and show only on the
    // wire; the u16 comes fourth.
    PutU32(sender);
    PutU32(value);
    PutU32(placeId);
    PutU16(second);
    PutU32(third);
    PutU32(objectId);
}

ZuMessage23::ZuMessage23(std::uint32_t sender, const std::string& first, const std::string& second)
    : ZuMessage(ZuMsg23) {
    PutU32(sender);
    PutString(first);
    PutString(second);
}

ZuMessage24::ZuMessage24(std::uint32_t sender, std::uint32_t value) : ZuMessage(ZuMsg24) {
    PutU32(sender);
    PutU32(value);
}

ZuPlaceListRequest::ZuPlaceListRequest(std::uint32_t sender, std::uint32_t first, std::uint32_t count, bool flag)
    : ZuMessage(ZuMsgPlaceList) {
    // Changes the header byte that the base constructor wrote, from 0 to 1, and appends nothing,
    // so the body still starts with the sender.
    SetIgnoreIfNotUnderstood(1);
    PutU32(sender);
    PutU32(first);
    PutU32(count);
    PutBool(flag);
}

ZuMemberMessage::ZuMemberMessage(std::uint32_t sender, std::uint32_t requestNumber, std::uint16_t kind,
                                 const std::string& text, const TmyOctets& data, std::uint32_t memberId)
    : ZuMessage(ZuMsgToMember) {
    PutU32(sender);
    PutU32(requestNumber);
    PutU16(kind);
    PutString(text);
    PutOctets(data);
    // The addressed member comes last, after the text and data, just as the addressee does in a
    // whisper.
    PutU32(memberId);
}

ZuAckMessage::ZuAckMessage(std::uint32_t receivedCount) : ZuMessage(ZuMsgAck) {
    PutU32(receivedCount);
}
