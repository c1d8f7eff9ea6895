// The socket seam on the host's BSD sockets, with errno translated to the
// Winsock numbers the socket layer maps.
#include "TmySockApi.h"
#include "TmySockHost.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Holds the Winsock number of the last failed call. A call that succeeds leaves it as it was, so
// read it only straight after a -1 or TmyNoSocket.
int lastError = 0;
// Built on first use, so no other static object can reach it too early. A std::map keeps its
// entries in place while others come and go, so a reference to a state holds until that handle is
// closed.
std::map<TmySockHandle, TmySockHostState>& States() {
    static std::map<TmySockHandle, TmySockHostState> states;
    return states;
}
// errno has to be read before another call can change it. The -1 lets callers return the result of
// Fail() directly.
int Fail() {
    lastError = TmySockHostWinsockError(errno);
    return -1;
}
}  // namespace

TmySockHostState& TmySockHostStateOf(TmySockHandle handle) { return States()[handle]; }

int TmySockHostWinsockError(int error) {
    switch (error) {
    case 0: return 0;
    case EINTR: return TmyWsaEIntr;
    case EBADF: return TmyWsaEBadf;
    case EACCES: return TmyWsaEAcces;
    case EINVAL: return TmyWsaEInval;
    case EMFILE: case ENFILE: return TmyWsaEMFile;
    case EAGAIN: return TmyWsaEWouldBlock;
    case EINPROGRESS: return TmyWsaEInProgress;
    case EADDRINUSE: return TmyWsaEAddrInUse;
    case ENETDOWN: return TmyWsaENetDown;
    case ENETUNREACH: return TmyWsaENetUnreach;
    case ENETRESET: return TmyWsaENetReset;
    case ECONNABORTED: return TmyWsaEConnAborted;
    // EPIPE is what a send gets once the connection is gone, so it counts as a reset (10054),
    // which the socket layer maps to 44.
    case ECONNRESET: case EPIPE: return TmyWsaEConnReset;
    case ENOBUFS: case ENOMEM: return TmyWsaENoBufs;
    case EISCONN: return TmyWsaEIsConn;
    case ENOTCONN: return TmyWsaENotConn;
    case ESHUTDOWN: return TmyWsaEShutdown;
    case ETIMEDOUT: return TmyWsaETimedOut;
    case ECONNREFUSED: return TmyWsaEConnRefused;
    case EHOSTDOWN: return TmyWsaEHostDown;
    case EHOSTUNREACH: return TmyWsaEHostUnreach;
    // Keeps an unlisted error distinct: errno 5 becomes 10005, which TmyMapWinsockError does not
    // name and so turns into its caller's default.
    default: return 10000 + error;
    }
}

int TmySockLastError() { return lastError; }

TmySockHandle TmySockOpenStream() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Fail();
        return TmyNoSocket;
    }
    // The system reuses descriptor numbers, so a new socket starts with a fresh state and inherits
    // no flags from an earlier one.
    States()[static_cast<TmySockHandle>(fd)] = TmySockHostState();
    return static_cast<TmySockHandle>(fd);
}

void TmySockClose(TmySockHandle handle) {
    // The state goes while the number still belongs to this socket; after close() the system may
    // give the same number to a new one.
    States().erase(handle);
    close(static_cast<int>(handle));
}

int TmySockSetBlocking(TmySockHandle handle, int blocking) {
    int fd = static_cast<int>(handle);
    // The flags are read first so that only O_NONBLOCK changes and the others stay as they are.
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return Fail();
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(fd, F_SETFL, flags) < 0 ? Fail() : 0;
}

int TmySockSetKeepAlive(TmySockHandle handle) {
    int on = 1;
    return setsockopt(static_cast<int>(handle), SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) < 0 ? Fail() : 0;
}

int TmySockConnect(TmySockHandle handle, std::uint32_t address, std::uint16_t port) {
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    // Already in network order, so there is no htons here: on a little-endian machine a second
    // swap would turn port 80 into 20480.
    to.sin_port = port;
    to.sin_addr.s_addr = address;
    if (connect(static_cast<int>(handle), reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return 0;
    Fail();
    if (lastError == TmyWsaEInProgress) {
        // Winsock says "would block" for a connect under way.
        lastError = TmyWsaEWouldBlock;
        States()[handle].connectPending = 1;
    }
    return -1;
}

int TmySockSend(TmySockHandle handle, const void* data, int length) {
    // Without MSG_NOSIGNAL, sending on a broken connection would raise SIGPIPE, which ends the
    // process by default.
    ssize_t n = send(static_cast<int>(handle), data, static_cast<size_t>(length), MSG_NOSIGNAL);
    // The count may be less than length. That is a success and arms nothing here, so the caller
    // has to send the rest itself.
    if (n >= 0) return static_cast<int>(n);
    Fail();
    // As with Winsock, FD_WRITE follows once the socket can take bytes again.
    if (lastError == TmyWsaEWouldBlock) States()[handle].writeArmed = 1;
    return -1;
}

int TmySockRecv(TmySockHandle handle, void* data, int length) {
    ssize_t n = recv(static_cast<int>(handle), data, static_cast<size_t>(length), 0);
    // Zero means the peer has closed its side in order; it is passed on as a count and leaves
    // lastError alone.
    return n >= 0 ? static_cast<int>(n) : Fail();
}

int TmySockIsBlocking() { return 0; }

std::uint32_t TmySockParseDotted(const char* text) {
    in_addr a;
    if (!text || inet_aton(text, &a) == 0 || a.s_addr == 0xffffffffu) return TmyNoAddress;
    return a.s_addr;
}

std::uint16_t TmySockHostToNet16(std::uint16_t value) { return htons(value); }
std::uint16_t TmySockNetToHost16(std::uint16_t value) { return ntohs(value); }

// BSD sockets need no start-up, so on the host this pair does nothing and EnsureWinsock has no
// effect.
int TmySockStartup() { return 0; }
void TmySockCleanup() {}
