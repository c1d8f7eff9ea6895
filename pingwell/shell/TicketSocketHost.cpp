// The host's blocking exchange, on POSIX sockets.
#include "TicketSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstring>

#include "LoginTicket.h"
#include "NameLookup.h"

namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds left, never below 0: a negative timeout would make poll wait without end,
// while 0 only looks.
int Left(Clock::time_point deadline) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return ms > 0 ? int(ms) : 0;
}

// poll also reports errors and hang-ups, so true means that the next call need not wait, not that
// it will succeed.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    pollfd p{fd, events, 0};
    return poll(&p, 1, Left(deadline)) == 1;
}

// On the lookup's own thread: getaddrinfo, which threads may share.
bool ResolveBlocking(const std::string& host, std::uint32_t* address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    std::memcpy(address, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, 4);
    freeaddrinfo(found);
    return true;
}

}  // namespace

bool TicketExchange(const std::string& host, int port, const std::string& request, int timeLimitMs,
                    CTicketReply* reply) {
    // One deadline for all steps: of 10000 ms, a lookup taking 4000 leaves 6000 for connecting,
    // sending and reading together.
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeLimitMs);
    std::uint32_t address = 0;
    // The lookup counts against the request's time limit like the rest.
    if (!LookUpWithin(host, Left(deadline), ResolveBlocking, &address)) return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(std::uint16_t(port));
    std::memcpy(&to.sin_addr, &address, 4);
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    bool ok = false;
    // With non-blocking calls the waiting is left to WaitFor, which keeps the deadline.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    int error = 0;
    socklen_t size = sizeof error;
    // Writable only means that connecting has ended; SO_ERROR tells whether it succeeded.
    if ((connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 || errno == EINPROGRESS) &&
        WaitFor(fd, POLLOUT, deadline) && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
        std::size_t sent = 0;
        while (sent < request.size() && WaitFor(fd, POLLOUT, deadline)) {
            // MSG_NOSIGNAL keeps a connection closed by the server from ending the process with
            // SIGPIPE; a partial send just moves sent on.
            ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += std::size_t(n);
        }
        if (sent == request.size()) {
            char buffer[2048];
            while (!reply->Done() && WaitFor(fd, POLLIN, deadline)) {
                ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    // 0 is the server's orderly close, which ends the reply; a negative result is
                    // a failure.
                    ok = n == 0;
                    break;
                }
                reply->Append(buffer, std::size_t(n));
            }
            // A reply that is Done counts even if the server keeps the connection open.
            ok = ok || reply->Done();
        }
    }
    close(fd);
    return ok;
}
