#ifndef ZU_TEST_LINK_PEER_H
#define ZU_TEST_LINK_PEER_H

// An in-process byte peer for a multiplexer link: a socket that records the
// frames the link writes, a connection that records what the link tells it,
// and a dispatcher that completes the hello and records what reaches it.
#include <cstdint>
#include <string>
#include <vector>

#include "TmyNdr.h"
#include "ZuBytes.h"
#include "ZuLink.h"
#include "ZuLinkDispatcher.h"
#include "ZuMessageReader.h"
#include "ZuSession.h"

using Frame = std::vector<std::uint8_t>;

class RecordingSocket : public ZuLinkSocket {
public:
    void SendFrame(std::uint32_t length1, const void* data1, std::uint32_t length2, const void* data2) override {
        Frame frame(static_cast<const std::uint8_t*>(data1), static_cast<const std::uint8_t*>(data1) + length1);
        frame.insert(frame.end(), static_cast<const std::uint8_t*>(data2),
                     static_cast<const std::uint8_t*>(data2) + length2);
        frames.push_back(frame);
    }
    void CloseFromLink() override { ++closed; }
    void BreakForResume() override { ++breaks; }

    std::vector<Frame> frames;
    int closed = 0;
    int breaks = 0;  // the link asked the connection to end as broken
};

class RecordingConnection : public ZuLinkConnection {
public:
    void ReconnectLink() override {
        ++reconnects;
        reconnecting = true;
    }
    void LinkClosed(int reason) override { closedReasons.push_back(reason); }
    bool IsReconnecting() const override { return reconnecting; }
    void LinkEstablished() override {
        ++established;
        reconnecting = false;
    }
    int LinkBrokeReason(int error) const override { return 1000 + error; }

    int reconnects = 0;
    int established = 0;
    bool reconnecting = false;
    std::vector<int> closedReasons;
};

// Hello replies in these tests: u16 3, u16 1, then u32 token for a new
// connection or u32 received count for a resumed one.
class RecordingDispatcher : public ZuLinkDispatcher {
public:
    bool HandleMessage(ZuSession& session, ZuMessageReader& message, int* module, int* code) override {
        types.push_back(message.Type());
        sessions.push_back(session.GetId());
        if (message.Type() == 0) {
            std::uint16_t major = 0, minor = 0;
            std::uint32_t value = 0;
            ZuMultiplexerLink* link = session.GetLink();
            bool resumed = session.GetState() == ZuSession::Established;
            if (!message.GetU16(&major, 1) || !message.GetU16(&minor, 1) || !message.GetU32(&value, 1) ||
                !(resumed ? link->ResumeAcknowledged(value) : link->SetResumeToken(value))) {
                *module = 1;
                *code = 12;
                return false;
            }
            session.SetPeerVersion(major, minor);
            session.MarkEstablished();
        }
        if (failNext) {
            failNext = false;
            *module = 9;
            *code = 14;
            return false;
        }
        return true;
    }
    void OnSessionOffered(ZuSession& mainSession, ZuSession& newSession) override {
        offered.push_back(newSession.GetId());
    }
    void OnSessionOfferedByName(ZuSession&, std::uint32_t id, std::uint32_t value, const std::string& name,
                                ZuMessageReader&) override {
        offeredByName.push_back(name + ":" + std::to_string(id) + ":" + std::to_string(value));
    }
    void OnLinkRemoved(int value) override { removed.push_back(value); }

    std::vector<std::uint16_t> types;
    std::vector<std::uint32_t> sessions;
    std::vector<std::uint32_t> offered;
    std::vector<std::string> offeredByName;
    std::vector<int> removed;
    bool failNext = false;
};

inline Bytes HelloReply(std::uint32_t value) { return Bytes().u16(0).u8(0).u16(3).u16(1).u32(value); }

#endif
