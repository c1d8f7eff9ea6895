// The partner list over one HTTP/1.0 exchange of our own on Winsock, with
// every wait (connecting, sending, each read) cut to what is left of one
// deadline for the whole transfer. The system's internet functions time
// out each operation on its own: a host that sends a byte now and then
// kept one download going for as long as it liked, holding the download's
// place off the window's thread.
#include <winsock2.h>
#include <windows.h>

#include "PartnerListDownload.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// The answer's head (status line and fields) may take this much before
// the body; a longer head is no list's.
const std::size_t kMaxHeadBytes = 16 * 1024;
// Moves to another address the download follows, within its deadline.
const int kMaxRedirects = 5;

struct Target {
    std::string host;
    unsigned short port = 80;
    std::string path;
};

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower((unsigned char)c));
    return text;
}

// "http://host[:port][/path]"; any other scheme is not fetched.
bool ParseAddress(const std::string& address, Target* target) {
    const std::string scheme = "http://";
    if (Lower(address.substr(0, scheme.size())) != scheme) return false;
    const std::size_t start = scheme.size();
    std::size_t end = address.find_first_of("/?#", start);
    if (end == std::string::npos) end = address.size();
    std::string authority = address.substr(start, end - start);
    // No user or password in the address: they are nobody's to send.
    if (authority.find('@') != std::string::npos) return false;
    const std::size_t colon = authority.find(':');
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
        const long value = std::strtol(port.c_str(), nullptr, 10);
        if (value < 1 || value > 65535) return false;
        target->port = (unsigned short)value;
        authority.resize(colon);
    }
    if (authority.empty()) return false;
    for (char c : authority)
        if (!std::isalnum((unsigned char)c) && c != '.' && c != '-' && c != '_') return false;
    target->host = authority;
    std::string path = address.substr(end);
    const std::size_t fragment = path.find('#');
    if (fragment != std::string::npos) path.resize(fragment);
    if (path.empty() || path[0] != '/') path = "/" + path;
    for (char c : path)
        if ((unsigned char)c <= ' ' || (unsigned char)c >= 0x7f) return false;
    target->path = path;
    return true;
}

DWORD Left(DWORD deadline) {
    const LONG ms = LONG(deadline - ::GetTickCount());
    return ms > 0 ? DWORD(ms) : 0;
}

// Whether the socket can be written (or read) before the deadline.
bool WaitFor(SOCKET s, bool write, DWORD deadline) {
    const DWORD ms = Left(deadline);
    if (!ms) return false;
    fd_set ready, failed;
    FD_ZERO(&ready);
    FD_SET(s, &ready);
    FD_ZERO(&failed);
    FD_SET(s, &failed);
    timeval wait{long(ms / 1000), long((ms % 1000) * 1000)};
    const int n = ::select(0, write ? nullptr : &ready, write ? &ready : nullptr, &failed, &wait);
    return n > 0 && FD_ISSET(s, &ready);
}

bool Resolve(const std::string& host, in_addr* address) {
    const unsigned long dotted = ::inet_addr(host.c_str());
    if (dotted != INADDR_NONE) {
        address->s_addr = dotted;
        return true;
    }
    const hostent* entry = ::gethostbyname(host.c_str());
    if (!entry || entry->h_addrtype != AF_INET || entry->h_length != 4 || !entry->h_addr_list[0]) return false;
    std::memcpy(address, entry->h_addr_list[0], 4);
    return true;
}

// Sends the request and reads the whole answer until the host closes;
// false at the deadline, on an error or past the size limits.
bool Exchange(const Target& target, DWORD deadline, std::string* reply) {
    reply->clear();
    in_addr address{};
    if (!Resolve(target.host, &address) || !Left(deadline)) return false;
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s == INVALID_SOCKET) return false;
    bool ok = false;
    u_long nonBlocking = 1;
    ::ioctlsocket(s, FIONBIO, &nonBlocking);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = ::htons(target.port);
    to.sin_addr = address;
    const int connected = ::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to);
    if ((connected == 0 || ::WSAGetLastError() == WSAEWOULDBLOCK) && WaitFor(s, true, deadline)) {
        std::string request = "GET " + target.path + " HTTP/1.0\r\nHost: " + target.host;
        if (target.port != 80) request += ":" + std::to_string(target.port);
        request += "\r\nUser-Agent: Mozilla/4.0 (compatible)\r\nAccept: */*\r\nConnection: close\r\n\r\n";
        std::size_t sent = 0;
        while (sent < request.size() && WaitFor(s, true, deadline)) {
            const int n = ::send(s, request.data() + sent, int(request.size() - sent), 0);
            if (n <= 0) break;
            sent += std::size_t(n);
        }
        if (sent == request.size()) {
            char chunk[4096];
            while (WaitFor(s, false, deadline)) {
                const int n = ::recv(s, chunk, sizeof chunk, 0);
                if (n == 0) {
                    ok = true;
                    break;
                }
                if (n < 0 || reply->size() + std::size_t(n) > kMaxHeadBytes + kMaxPartnerListBytes) break;
                reply->append(chunk, std::size_t(n));
            }
        }
    }
    // Whatever the host still sends goes nowhere: the connection ends now.
    ::closesocket(s);
    return ok;
}

// The value of a header field (name in lower case), "" when none.
std::string Field(const std::string& head, const std::string& name) {
    std::size_t at = head.find("\r\n");
    while (at != std::string::npos && at < head.size()) {
        const std::size_t start = at + 2;
        const std::size_t end = head.find("\r\n", start);
        const std::string line = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && Lower(line.substr(0, colon)) == name) {
            std::size_t from = line.find_first_not_of(" \t", colon + 1);
            std::size_t to = line.find_last_not_of(" \t");
            return from == std::string::npos ? std::string() : line.substr(from, to - from + 1);
        }
        at = end;
    }
    return std::string();
}

// The status, and for 200 the body, of a whole answer; false when it does
// not read as one.
bool ReadReply(const std::string& reply, int* status, std::string* head, std::string* body) {
    const std::size_t split = reply.find("\r\n\r\n");
    if (split == std::string::npos || split > kMaxHeadBytes) return false;
    *head = reply.substr(0, split);
    if (head->compare(0, 7, "HTTP/1.") != 0 || head->size() < 12 || (*head)[8] != ' ') return false;
    const std::string code = head->substr(9, 3);
    if (code.find_first_not_of("0123456789") != std::string::npos) return false;
    *status = std::atoi(code.c_str());
    *body = reply.substr(split + 4);
    // The list is sent as it is; coded in chunks it is no list of ours.
    if (!Field(*head, "transfer-encoding").empty()) return false;
    const std::string length = Field(*head, "content-length");
    if (!length.empty()) {
        if (length.size() > 9 || length.find_first_not_of("0123456789") != std::string::npos) return false;
        const std::size_t expected = std::size_t(std::atol(length.c_str()));
        // Cut short: the host closed before all of it came.
        if (body->size() < expected) return false;
        body->resize(expected);
    }
    return true;
}

// Where a move sends the download next: an address of its own, or a path
// on the same host.
bool NextAddress(const Target& from, const std::string& location, std::string* next) {
    if (location.empty()) return false;
    if (location[0] == '/') {
        *next = "http://" + from.host + (from.port != 80 ? ":" + std::to_string(from.port) : std::string()) + location;
        return true;
    }
    *next = location;
    return true;
}

}  // namespace

bool DownloadPartnerList(const std::string& address, unsigned limitMs, std::string* body) {
    body->clear();
    const DWORD deadline = ::GetTickCount() + limitMs;
    WSADATA data;
    if (::WSAStartup(MAKEWORD(1, 1), &data) != 0) return false;
    bool ok = false;
    std::string current = address;
    for (int moves = 0; moves <= kMaxRedirects && Left(deadline); ++moves) {
        Target target;
        std::string reply, head;
        int status = 0;
        if (!ParseAddress(current, &target) || !Exchange(target, deadline, &reply) ||
            !ReadReply(reply, &status, &head, body))
            break;
        if (status == 200) {
            ok = body->size() <= kMaxPartnerListBytes;
            break;
        }
        if ((status != 301 && status != 302 && status != 303 && status != 307) ||
            !NextAddress(target, Field(head, "location"), &current))
            break;
    }
    ::WSACleanup();
    if (!ok) body->clear();
    return ok;
}

std::string SavePartnerList(const std::string& body) {
    char folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    if (!::GetTempPathA(sizeof folder, folder) || !::GetTempFileNameA(folder, "zpl", 0, path)) return std::string();
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    DWORD written = 0;
    const bool ok = ::WriteFile(file, body.data(), (DWORD)body.size(), &written, nullptr) && written == body.size();
    ::CloseHandle(file);
    if (!ok) {
        ::DeleteFileA(path);
        return std::string();
    }
    return path;
}
