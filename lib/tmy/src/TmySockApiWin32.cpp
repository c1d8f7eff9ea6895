// The socket seam on Winsock 1.1.
#include "TmySockApi.h"

#include <winsock.h>

int TmySockLastError() { return WSAGetLastError(); }

TmySockHandle TmySockOpenStream() {
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    return s == INVALID_SOCKET ? TmyNoSocket : static_cast<TmySockHandle>(s);
}

void TmySockClose(TmySockHandle handle) { closesocket(static_cast<SOCKET>(handle)); }

int TmySockSetBlocking(TmySockHandle handle, int blocking) {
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
    return connect(static_cast<SOCKET>(handle), reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 ? 0 : -1;
}

int TmySockSend(TmySockHandle handle, const void* data, int length) {
    int n = send(static_cast<SOCKET>(handle), static_cast<const char*>(data), length, 0);
    return n == SOCKET_ERROR ? -1 : n;
}

int TmySockRecv(TmySockHandle handle, void* data, int length) {
    int n = recv(static_cast<SOCKET>(handle), static_cast<char*>(data), length, 0);
    return n == SOCKET_ERROR ? -1 : n;
}

int TmySockProbe(TmySockHandle handle, TmySockNow* now) {
    const SOCKET s = static_cast<SOCKET>(handle);
    fd_set readable, writable, failed;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &readable);
    FD_SET(s, &writable);
    FD_SET(s, &failed);
    timeval none = {0, 0};
    now->readable = now->writable = now->error = 0;
    if (select(0, &readable, &writable, &failed, &none) == SOCKET_ERROR) return -1;
    now->readable = FD_ISSET(s, &readable) ? 1 : 0;
    now->writable = FD_ISSET(s, &writable) ? 1 : 0;
    int error = 0;
    int length = sizeof error;
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) == 0) now->error = error;
    // A connect that failed shows in the exception set, its error or not.
    if (!now->error && FD_ISSET(s, &failed) && !now->writable) now->error = WSAECONNREFUSED;
    return 0;
}

int TmySockPeek(TmySockHandle handle) {
    char byte;
    int n = recv(static_cast<SOCKET>(handle), &byte, 1, MSG_PEEK);
    return n == SOCKET_ERROR ? -1 : n > 0 ? 1 : 0;
}

int TmySockIsBlocking() { return WSAIsBlocking() ? 1 : 0; }

std::uint32_t TmySockParseDotted(const char* text) {
    if (!text || !*text) return TmyNoAddress;
    unsigned long a = inet_addr(text);
    return a == INADDR_NONE ? TmyNoAddress : static_cast<std::uint32_t>(a);
}

std::uint16_t TmySockHostToNet16(std::uint16_t value) { return htons(value); }
std::uint16_t TmySockNetToHost16(std::uint16_t value) { return ntohs(value); }
