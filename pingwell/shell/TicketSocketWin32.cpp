// The target's blocking exchange, on Winsock 1.1 with select for the time
// limit.
#include <winsock2.h>
#include <windows.h>

#include "TicketSocket.h"

#include <cstring>

#include "LoginTicket.h"
#include "NameLookup.h"

namespace {

int Left(DWORD deadline) {
    // The signed difference survives the tick count's wrap: deadline 0x10 seen at tick 0xFFFFFFF0
    // leaves 0x20, which is 32 ms.
    LONG ms = LONG(deadline - GetTickCount());
    return ms > 0 ? int(ms) : 0;
}

bool WaitFor(SOCKET s, bool write, DWORD deadline) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // Winsock reports a failed connect in the exception set; watching it ends the wait at once,
    // and with s missing from the other set the result is false.
    fd_set failed;
    FD_ZERO(&failed);
    FD_SET(s, &failed);
    int ms = Left(deadline);
    // 2500 ms becomes 2 seconds and 500000 microseconds.
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    int n = select(0, write ? nullptr : &set, write ? &set : nullptr, &failed, &tv);
    return n > 0 && FD_ISSET(s, &set);
}

// On the lookup's own thread, with Winsock held for as long as it runs.
bool ResolveBlocking(const std::string& host, std::uint32_t* address) {
    WSADATA data;
    // Startups are counted, so this one and its cleanup leave the exchange's own untouched.
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0) return false;
    hostent* entry = gethostbyname(host.c_str());
    const bool found = entry && entry->h_addrtype == AF_INET && entry->h_length == 4 && entry->h_addr_list[0];
    // Copied before WSACleanup, since the entry is Winsock's own memory.
    if (found) std::memcpy(address, entry->h_addr_list[0], 4);
    WSACleanup();
    return found;
}

}  // namespace

bool TicketExchange(const std::string& host, int port, const std::string& request, int timeLimitMs,
                    CTicketReply* reply) {
    // The sum may wrap past zero, which Left allows for.
    DWORD deadline = GetTickCount() + DWORD(timeLimitMs);
    WSADATA data;
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0) return false;
    bool ok = false;
    SOCKET s = INVALID_SOCKET;
    std::uint32_t address = 0;
    // The lookup counts against the request's time limit like the rest.
    if (LookUpWithin(host, Left(deadline), ResolveBlocking, &address)) s = socket(AF_INET, SOCK_STREAM, 0);
    // After a failed lookup or socket call s is still INVALID_SOCKET and only the cleanup remains.
    if (s != INVALID_SOCKET) {
        u_long nonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nonBlocking);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(u_short(port));
        std::memcpy(&to.sin_addr, &address, 4);
        int r = connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to);
        // A non-blocking connect normally answers WSAEWOULDBLOCK; becoming writable is then the
        // sign of success.
        if ((r == 0 || WSAGetLastError() == WSAEWOULDBLOCK) && WaitFor(s, true, deadline)) {
            std::size_t sent = 0;
            while (sent < request.size() && WaitFor(s, true, deadline)) {
                int n = send(s, request.data() + sent, int(request.size() - sent), 0);
                if (n <= 0) break;
                sent += std::size_t(n);
            }
            if (sent == request.size()) {
                char buffer[2048];
                while (!reply->Done() && WaitFor(s, false, deadline)) {
                    int n = recv(s, buffer, sizeof buffer, 0);
                    if (n <= 0) {
                        // 0 is the server's orderly close and ends the reply; SOCKET_ERROR leaves
                        // ok false.
                        ok = n == 0;
                        break;
                    }
                    reply->Append(buffer, std::size_t(n));
                }
                // A reply that is Done needs no close by the server.
                ok = ok || reply->Done();
            }
        }
        closesocket(s);
    }
    WSACleanup();
    return ok;
}
