#ifndef TESTS_SOCKETS_SOCKET_PROBE_H
#define TESTS_SOCKETS_SOCKET_PROBE_H

// A stream socket that records what it is told, and the loop that drives
// the socket task on the host.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TmyIpAddress.h"
#include "TmySocketTask.h"
#include "TmySocketTaskHost.h"
#include "TmyStreamSocket.h"

struct ProbeEvents {
    std::vector<std::uint32_t> resolved;
    int resolveFailed = -1;
    int established = 0;
    int connectFailed = -1;
    int broken = -1;
    std::vector<std::string> messages;
    bool Ended() const { return resolveFailed >= 0 || connectFailed >= 0 || broken >= 0; }
};

// Registered with the socket task, which owns it; the events outlive it.
class ProbeSocket : public TmyStreamSocket {
public:
    static ProbeSocket* Create(std::shared_ptr<ProbeEvents> events, int options = Sequence | KeepAlive,
                               int readMode = 1) {
        int error = 0;
        ProbeSocket* s = new ProbeSocket(events, &error, options, readMode);
        if (error || TmySocketTask::Instance().Register(s) != 0) {
            delete s;
            return nullptr;
        }
        return s;
    }
    std::function<void(ProbeSocket*, const std::string&)> onMessage;

protected:
    void OnResolved(TmyList& addresses) override {
        TmyListIter it;
        for (addresses.Begin(&it); CIpAddress* a = static_cast<CIpAddress*>(it.Current()); it.Next())
            events_->resolved.push_back(a->Get());
    }
    void OnResolveFailed(int error) override { events_->resolveFailed = error; }
    void OnEstablished() override { events_->established = 1; }
    void OnConnectFailed(int error) override { events_->connectFailed = error; }
    void OnBroken(int error) override { events_->broken = error; }
    void OnMessage(std::uint32_t length, const unsigned char* data) override {
        std::string m(reinterpret_cast<const char*>(data), length);
        events_->messages.push_back(m);
        if (onMessage) onMessage(this, m);
    }

private:
    ProbeSocket(std::shared_ptr<ProbeEvents> events, int* error, int options, int readMode)
        : TmyStreamSocket(0, error, options, readMode), events_(events) {}
    std::shared_ptr<ProbeEvents> events_;
};

// Runs the host's socket events until done() or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 8000) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (done()) return true;
        TmyRunSocketEvents(10);
    }
    return done();
}

inline std::uint32_t Loopback() { return TmySockParseDotted("127.0.0.1"); }
inline std::uint16_t NetPort(int port) { return TmySockHostToNet16(static_cast<std::uint16_t>(port)); }

// The client's hello of a new connection, version 3.1, no safe-connection flag.
inline std::string HelloPayload() { return std::string("\0\0\0\0\3\0\1\1\0", 9); }

#endif
