#ifndef TMY_SOCK_API_H
#define TMY_SOCK_API_H

// The few Winsock 1.1 calls the stream sockets make, behind one small seam so
// that framing, proxy negotiation and the server connection also run on the
// host against real loopback sockets. Errors are Winsock error numbers on
// both sides (the host translates errno), so every caller maps them the same.

#include <cstdint>

typedef std::uintptr_t TmySockHandle;
const TmySockHandle TmyNoSocket = ~static_cast<TmySockHandle>(0);

// Event bits of WSAAsyncSelect.
enum {
    TmyFdRead = 1,
    TmyFdWrite = 2,
    TmyFdOob = 4,
    TmyFdAccept = 8,
    TmyFdConnect = 16,
    TmyFdClose = 32
};

// Winsock error numbers.
enum {
    TmyWsaEIntr = 10004,
    TmyWsaEBadf = 10009,
    TmyWsaEAcces = 10013,
    TmyWsaEInval = 10022,
    TmyWsaEMFile = 10024,
    TmyWsaEWouldBlock = 10035,
    TmyWsaEInProgress = 10036,
    TmyWsaEAddrInUse = 10048,
    TmyWsaENetDown = 10050,
    TmyWsaENetUnreach = 10051,
    TmyWsaENetReset = 10052,
    TmyWsaEConnAborted = 10053,
    TmyWsaEConnReset = 10054,
    TmyWsaENoBufs = 10055,
    TmyWsaEIsConn = 10056,
    TmyWsaENotConn = 10057,
    TmyWsaEShutdown = 10058,
    TmyWsaETimedOut = 10060,
    TmyWsaEConnRefused = 10061,
    TmyWsaEHostDown = 10064,
    TmyWsaEHostUnreach = 10065,
    TmyWsaSysNotReady = 10091,
    TmyWsaEDiscon = 10101,
    TmyWsaHostNotFound = 11001,
    TmyWsaTryAgain = 11002,
    TmyWsaNoRecovery = 11003,
    TmyWsaNoData = 11004
};

const std::uint32_t TmyNoAddress = 0xffffffffu;

// The last error of the calling thread (WSAGetLastError).
int TmySockLastError();

// socket(AF_INET, SOCK_STREAM); TmyNoSocket on failure.
TmySockHandle TmySockOpenStream();
void TmySockClose(TmySockHandle handle);
// 0, or SOCKET_ERROR (-1) with the last error set.
int TmySockSetBlocking(TmySockHandle handle, int blocking);
int TmySockSetKeepAlive(TmySockHandle handle);
// Address and port in network byte order.
int TmySockConnect(TmySockHandle handle, std::uint32_t address, std::uint16_t port);
// Byte count, or -1 with the last error set.
int TmySockSend(TmySockHandle handle, const void* data, int length);
int TmySockRecv(TmySockHandle handle, void* data, int length);
// WSAIsBlocking: a blocking call runs in a nested message loop.
int TmySockIsBlocking();

// inet_addr of a dotted IPv4 address; TmyNoAddress when it is none.
std::uint32_t TmySockParseDotted(const char* text);
std::uint16_t TmySockHostToNet16(std::uint16_t value);
std::uint16_t TmySockNetToHost16(std::uint16_t value);

// Winsock start-up and clean-up (WSAStartup 1.1 / WSACleanup).
int TmySockStartup();
void TmySockCleanup();

#endif
