#ifndef TMY_PROXY_NEGOTIATION_H
#define TMY_PROXY_NEGOTIATION_H

#include <cstdint>
#include <string>

#include "TmyByteQueue.h"
#include "TmyObject.h"
#include "TmyProxySettings.h"

// The handshake state of a stream socket, from its connect until the proxy
// let it through.
class TmyProxyNegotiation : public TmyObject {
public:
    enum Kind {
        TcpPending = 0,
        ConnectReply = 1,   // SOCKS4 reply, or SOCKS5 connect reply
        MethodReply = 2,    // SOCKS5 method choice
        AuthReply = 3,      // SOCKS5 user/password verdict
        HttpConnectReply = 4,
        HttpPostReply = 5
    };
    TmyProxyNegotiation(std::uint32_t serverAddress, std::uint16_t serverPort)
        : kind(TcpPending), serverAddress(serverAddress), serverPort(serverPort) {}
    int kind;
    std::uint32_t serverAddress;  // network order; TmyNoAddress: connect by name
    std::uint16_t serverPort;     // network order
};

// Whether the SOCKS5 handshake offers user/password authentication: the
// settings ask for it and name a user. Its request has no way to carry an
// empty name (a length of 1 to 255), so without a name only "no
// authentication" is offered, and a proxy that insists refuses the connect
// as it refuses wrong credentials.
int TmyProxyOffersUserPassword(const TmyProxySettings& settings);

// Checks made before anything is sent: SOCKS5 fields fit their length
// bytes, and a name that goes into a request is one printable word.
// Returns 0, or 1 with *why naming the fault.
int TmyProxyCheckRequest(const TmyProxySettings& settings, const std::string& peerName,
                         std::uint32_t serverAddress, const char** why);

// Request writers: append the request to out.
void TmyProxyWriteSocks4(std::uint32_t serverAddress, std::uint16_t serverPort, const std::string& user,
                         CByteQueue* out);
void TmyProxyWriteSocks5Methods(int authenticate, CByteQueue* out);
void TmyProxyWriteSocks5Auth(const std::string& user, const std::string& password, CByteQueue* out);
void TmyProxyWriteSocks5Connect(std::uint32_t serverAddress, const std::string& peerName,
                                std::uint16_t serverPort, CByteQueue* out);
void TmyProxyWriteHttpConnect(const std::string& peerName, std::uint16_t serverPort, CByteQueue* out);
// The POST request header and its 5-byte body head (role, tunnel id);
// payloadLength more body bytes follow it.
void TmyProxyWriteHttpPost(const std::string& peerName, std::uint16_t serverPort, int role,
                           std::uint32_t tunnelId, std::uint32_t payloadLength, CByteQueue* out);

// Reading a proxy's reply from the first count received bytes.
enum TmyProxyVerdict { TmyProxyIncomplete = -1, TmyProxyGranted = 0, TmyProxyRefused = 12 };

struct TmyProxyReply {
    std::uint32_t consumed = 0;  // bytes that belong to the reply
    int method = 0;              // SOCKS5 method chosen
    std::uint32_t tunnelId = 0;  // HTTP POST tunnel id
};

// kind is the negotiation's kind; proxyType tells SOCKS4 from SOCKS5 for
// kind 1. Never reads beyond count.
int TmyProxyReadReply(int kind, int proxyType, int authenticate, const unsigned char* data,
                      std::uint32_t count, TmyProxyReply* reply);

// Longest HTTP reply header accepted.
enum { TmyProxyHttpHeaderLimit = 8192 };

#endif
