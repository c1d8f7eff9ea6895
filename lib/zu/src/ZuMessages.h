#ifndef ZU_MESSAGES_H
#define ZU_MESSAGES_H

#include <cstdint>
#include <string>

#include "ZuMessage.h"

class TmyOctets;

// The messages the library sends, one class per type; each writes its whole
// body in its constructor. Records that other classes marshal (broadcast,
// object address, the local person's body) are passed already written, as a
// TmyNdrOut, and copied in as they are. "sender" is the local person's id.

// Type 0. The hello of a new connection (kind 1) or of a resumed one (kind 5).
class ZuHelloMessage : public ZuMessage {
public:
    enum { VersionMajor = 3, VersionMinor = 1, KindNew = 1, KindResume = 5 };
    explicit ZuHelloMessage(int safeConnection);
    ZuHelloMessage(std::uint32_t resumeToken, std::uint32_t receivedCount);
};

// Type 3. A plain error code, or a protocol-error report (code 222) carrying
// the offending message and where reading stopped in it.
class ZuErrorMessage : public ZuMessage {
public:
    enum { ProtocolError = 222 };
    explicit ZuErrorMessage(std::uint16_t code);
    ZuErrorMessage(std::uint8_t module, std::uint8_t error, std::uint32_t messageLength, const void* message,
                   std::uint32_t offset);
};

// Type 5.
class ZuWhisperMessage : public ZuMessage {
public:
    ZuWhisperMessage(std::uint32_t sender, const std::string& text, const TmyOctets& data, std::uint32_t addressee);
};

// Type 7: the broadcast record, and a trailing bool when the caller gives one.
class ZuBroadcastMessage : public ZuMessage {
public:
    ZuBroadcastMessage(std::uint32_t sender, const TmyNdrOut& broadcastRecord);
    ZuBroadcastMessage(std::uint32_t sender, const TmyNdrOut& broadcastRecord, bool flag);
};

// Type 10: a numbered query (request number, text and the caller's values).
class ZuQueryMessage : public ZuMessage {
public:
    ZuQueryMessage(std::uint32_t sender, std::uint32_t requestNumber, std::uint32_t value, const std::string& text,
                   bool first, bool second);
};

// Type 11: sign-on of a binding with the member's address, its person type
// and the sign-on data.
class ZuSignOnMessage : public ZuMessage {
public:
    ZuSignOnMessage(std::uint16_t bindingNumber, const TmyNdrOut& addressRecord, std::uint16_t personType,
                    const TmyOctets& signOnData);
};

// Type 13: the local person's body after the sign-on reply.
class ZuSignOnBodyMessage : public ZuMessage {
public:
    ZuSignOnBodyMessage(std::uint16_t bindingNumber, const TmyNdrOut& personRecord, std::uint32_t first,
                        std::uint32_t second);
};

// Type 14.
class ZuSignOffMessage : public ZuMessage {
public:
    ZuSignOffMessage(std::uint16_t bindingNumber, std::uint32_t personId, std::uint16_t value);
};

// Type 19: the object id, and the data when present (null: absent).
class ZuMessage19 : public ZuMessage {
public:
    ZuMessage19(std::uint32_t sender, std::uint32_t objectId, const TmyOctets* data);
};

// Type 21.
class ZuMessage21 : public ZuMessage {
public:
    ZuMessage21(std::uint32_t sender, std::uint32_t value, std::uint32_t placeId, std::uint16_t second,
                std::uint32_t third, std::uint32_t objectId);
};

// Type 23: the page the user is on, as its address and title.
class ZuMessage23 : public ZuMessage {
public:
    ZuMessage23(std::uint32_t sender, const std::string& first, const std::string& second);
};

// Type 24.
class ZuMessage24 : public ZuMessage {
public:
    ZuMessage24(std::uint32_t sender, std::uint32_t value);
};

// Type 25: a page of the server's place list; sent with the ignore bit, so a
// server without the list drops it.
class ZuPlaceListRequest : public ZuMessage {
public:
    ZuPlaceListRequest(std::uint32_t sender, std::uint32_t first, std::uint32_t count, bool flag);
};

// Type 28: a message to an announced server object.
class ZuMemberMessage : public ZuMessage {
public:
    ZuMemberMessage(std::uint32_t sender, std::uint32_t requestNumber, std::uint16_t kind, const std::string& text,
                    const TmyOctets& data, std::uint32_t memberId);
};

// Type 33: how many messages have been received.
class ZuAckMessage : public ZuMessage {
public:
    explicit ZuAckMessage(std::uint32_t receivedCount);
};

#endif
