#ifndef TESTS_SOCKETS_CONNECTION_PROBE_H
#define TESTS_SOCKETS_CONNECTION_PROBE_H

// A server connection that records its two notifications, and the smallest
// client dispatcher that completes the hello: it reads the server's version,
// hands the rest of the reply to the connection and marks the session
// established.
#include <vector>

#include "TmyNdr.h"
#include "ZuLink.h"
#include "ZuLinkDispatcher.h"
#include "ZuMessage.h"
#include "ZuMessageReader.h"
#include "ZuServerConnection.h"
#include "ZuSession.h"

class ConnectionProbe : public ZuServerConnection {
public:
    explicit ConnectionProbe(int deliveryMode = 1) : ZuServerConnection(deliveryMode) {}
    int established = 0;
    std::vector<int> closed;

protected:
    void OnEstablished() override { ++established; }
    void OnClosed(int reason) override { closed.push_back(reason); }
};

class HelloDispatcher : public ZuLinkDispatcher {
public:
    bool HandleMessage(ZuSession& session, ZuMessageReader& message, int* module, int* code) override {
        if (message.Type() != 0) return true;
        std::uint16_t major = 0, minor = 0;
        ZuServerConnection* connection =
            static_cast<ZuServerConnection*>(session.GetLink()->GetConnection());
        if (!message.GetU16(&major, 1) || !message.GetU16(&minor, 1) || !connection ||
            !connection->OnHelloReply(message)) {
            *module = 1;
            *code = 12;
            return false;
        }
        session.MarkEstablished();
        return true;
    }
};

// A message of a type the server echoes and the client ignores.
class TestMessage : public ZuMessage {
public:
    explicit TestMessage(std::uint32_t n) : ZuMessage(0x7f00) {
        SetIgnoreIfNotUnderstood(1);
        PutU32(n, 1);
    }
};

#endif
