// The socket seam on Winsock 1.1.
#include "TmySockApi.h"

#include <winsock.h>

// A later Winsock call on the same thread may replace the number, so read it straight after the
// failure.
int TmySockLastError() { return WSAGetLastError(); }

TmySockHandle TmySockOpenStream() {
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    return s == INVALID_SOCKET ? TmyNoSocket : static_cast<TmySockHandle>(s);
}

void TmySockClose(TmySockHandle handle) { closesocket(static_cast<SOCKET>(handle)); }

int TmySockSetBlocking(TmySockHandle handle, int blocking) {
    // FIONBIO takes the opposite sense: 1 makes the socket non-blocking. Winsock refuses to make a
    // socket blocking while WSAAsyncSelect is active on it, so the mode has to be set before
    // events are selected, as TmySocket::Attach does.
    u_long nonBlocking = blocking ? 0 : 1;
    return ioctlsocket(static_cast<SOCKET>(handle), FIONBIO, &nonBlocking) == 0 ? 0 : -1;
}

int TmySockSetKeepAlive(TmySockHandle handle) {
    BOOL on = TRUE;
    return setsockopt(static_cast<SOCKET>(handle), SOL_SOCKET, SO_KEEPALIVE,
                      reinterpret_cast<const char*>(&on), sizeof on) == 0 ? 0 : -1;
}

int TmySockConnect(TmySockHandle handle, std::uint32_t address, std::uint16_t port) {
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = port;
    to.sin_addr.s_addr = address;
    // On a non-blocking socket a connect under way also gives -1, with TmyWsaEWouldBlock as the
    // last error, so -1 alone does not mean that it failed.
    return connect(static_cast<SOCKET>(handle), reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 ? 0 : -1;
}

int TmySockSend(TmySockHandle handle, const void* data, int length) {
    int n = send(static_cast<SOCKET>(handle), static_cast<const char*>(data), length, 0);
    return n == SOCKET_ERROR ? -1 : n;
}

int TmySockRecv(TmySockHandle handle, void* data, int length) {
    // Zero is an orderly close by the peer, not an error.
    int n = recv(static_cast<SOCKET>(handle), static_cast<char*>(data), length, 0);
    return n == SOCKET_ERROR ? -1 : n;
}

int TmySockIsBlocking() { return WSAIsBlocking() ? 1 : 0; }

std::uint32_t TmySockParseDotted(const char* text) {
    if (!text || !*text) return TmyNoAddress;
    unsigned long a = inet_addr(text);
    return a == INADDR_NONE ? TmyNoAddress : static_cast<std::uint32_t>(a);
}

std::uint16_t TmySockHostToNet16(std::uint16_t value) { return htons(value); }
std::uint16_t TmySockNetToHost16(std::uint16_t value) { return ntohs(value); }
