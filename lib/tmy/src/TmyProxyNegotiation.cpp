/*
 * Builds the requests a client sends to a SOCKS4, SOCKS5 or HTTP proxy and judges the replies. The
 * writers append to a CByteQueue without validating, so TmyProxyCheckRequest has to pass first: it
 * keeps names and lengths within what request lines and one-byte length fields can hold.
 * TmyProxyReadReply keeps no state: on TmyProxyIncomplete it needs a later call with the same
 * bytes and more behind them, and once it has read a whole reply, consumed says how many bytes to
 * drop. A SOCKS5 exchange goes through methods, then user and password if method 2 was chosen,
 * then connect.
 */
#include "TmyProxyNegotiation.h"

#include <cstdio>
#include <cstring>

#include "TmySockApi.h"

namespace {
void Put(CByteQueue* out, const void* data, std::uint32_t n) { out->Append(data, n); }
void PutByte(CByteQueue* out, unsigned value) {
    unsigned char b = static_cast<unsigned char>(value);
    out->Append(&b, 1);
}
void PutText(CByteQueue* out, const char* text) { out->Append(text, static_cast<std::uint32_t>(std::strlen(text))); }

// A name placed in a request line or a SOCKS5 request: no blanks, no
// control characters (CR and LF would end the line early).
int IsPlainName(const std::string& name) {
    if (name.empty()) return 0;
    // The loop variable is unsigned so that bytes from 0x80 up pass; as a signed char they would
    // be negative and fail the 0x20 test.
    for (unsigned char c : name)
        if (c <= 0x20 || c == 0x7f) return 0;
    return 1;
}

// "HTTP/1.0 200" or "HTTP/1.1 200" at the start of the reply.
int StatusIs200(const unsigned char* data, std::uint32_t count) {
    static const char prefix[] = "HTTP/1.";
    // The shortest match, "HTTP/1.0 200", is 12 bytes, so this test also covers the reads of
    // data[7] and data[8] below.
    if (count < 12 || std::memcmp(data, prefix, 7) != 0) return 0;
    if (data[7] != '0' && data[7] != '1') return 0;
    std::uint32_t i = 8;
    if (data[i] != ' ') return 0;
    while (i < count && data[i] == ' ') ++i;
    if (i + 3 > count || std::memcmp(data + i, "200", 3) != 0) return 0;
    i += 3;
    // The code must end here: "HTTP/1.1 200 OK" and "HTTP/1.1 200\r" pass, "HTTP/1.1 2000" does
    // not.
    return i < count && (data[i] == ' ' || data[i] == '\r');
}

// Finds "\r\n\r\n" in the first count bytes; the offset just past it or 0.
std::uint32_t HeaderEnd(const unsigned char* data, std::uint32_t count) {
    // Written as i + 4 <= count because count - 4 would wrap for fewer than four bytes. For the
    // five bytes "A\r\n\r\n" the match is at 1 and the result is 5.
    for (std::uint32_t i = 0; i + 4 <= count; ++i)
        if (data[i] == '\r' && data[i + 1] == '\n' && data[i + 2] == '\r' && data[i + 3] == '\n') return i + 4;
    return 0;
}

// A "content-length: N" line in the header with N > 3.
int ContentLengthAbove3(const unsigned char* header, std::uint32_t length) {
    // The leading line break ties the match to the start of a line, so "X-Content-Length: 9" is
    // not taken. The status line comes first, so a real header line has a line break before it.
    static const char key[] = "\r\ncontent-length: ";
    const std::uint32_t keyLength = sizeof key - 1;
    for (std::uint32_t i = 0; i + keyLength <= length; ++i) {
        std::uint32_t k = 0;
        while (k < keyLength) {
            unsigned char c = header[i + k];
            if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
            if (c != static_cast<unsigned char>(key[k])) break;
            ++k;
        }
        if (k != keyLength) continue;
        std::uint32_t j = i + keyLength;
        unsigned long value = 0;
        int digits = 0;
        while (j < length && header[j] >= '0' && header[j] <= '9' && digits < 10) {
            value = value * 10 + (header[j] - '0');
            ++j;
            ++digits;
        }
        // The first matching line decides and later ones are not looked at. "Content-Length: 4"
        // passes, 3 does not, and a value that doesn't start with a digit counts as absent.
        return digits > 0 && value > 3;
    }
    return 0;
}
// The SOCKS5 connect reply: version 5, success 0, reserved 0, then the
// address the proxy bound, of the type the fourth byte names (an IPv4
// address, a name after its length byte, an IPv6 address), and its port.
// Any of the three is granted; the address itself is not used.
int ReadSocks5ConnectReply(const unsigned char* data, std::uint32_t count, TmyProxyReply* reply) {
    if (count < 4) return TmyProxyIncomplete;
    // A refusal is reported from the first four bytes, without waiting for an address that a
    // failing proxy might not send in full.
    if (data[0] != 5 || data[1] != 0 || data[2] != 0) {
        reply->consumed = 4;
        return TmyProxyRefused;
    }
    std::uint32_t length = 0;
    switch (data[3]) {
    case 1:
        length = 4 + 4 + 2;
        break;
    case 3:
        // The name's length is the fifth byte, so it has to be there before the whole length can
        // be worked out. A name of 11 bytes gives 4 + 1 + 11 + 2 = 18.
        if (count < 5) return TmyProxyIncomplete;
        length = 4 + 1 + data[4] + 2;
        break;
    case 4:
        length = 4 + 16 + 2;
        break;
    default:
        reply->consumed = 4;
        return TmyProxyRefused;
    }
    if (count < length) return TmyProxyIncomplete;
    reply->consumed = length;
    return TmyProxyGranted;
}
}  // namespace

int TmyProxyOffersUserPassword(const TmyProxySettings& settings) {
    return settings.GetAuthenticate() && !settings.GetUser().empty();
}

int TmyProxyCheckRequest(const TmyProxySettings& settings, const std::string& peerName,
                         std::uint32_t serverAddress, const char** why) {
    int type = settings.GetType();
#ifdef TMY_TRACKER_BUILD
    // Relies on HttpPost being the one Type value above HttpConnect; a new type added after it
    // would be turned away here too.
    if (type > TmyProxySettings::HttpConnect) {
        *why = "the tracker's build has no HTTP POST tunnel";
        return 1;
    }
#endif
    // SOCKS4 carries just an address, and SOCKS5 carries the name only when there is no address,
    // so in those cases an odd name does no harm and is not checked.
    int nameInRequest = type == TmyProxySettings::HttpConnect || type == TmyProxySettings::HttpPost ||
                        (type == TmyProxySettings::Socks5 && serverAddress == TmyNoAddress);
    if (nameInRequest && !IsPlainName(peerName)) {
        *why = "server name is empty or holds blanks or control characters";
        return 1;
    }
    if (type == TmyProxySettings::Socks5) {
        if (serverAddress == TmyNoAddress && peerName.size() > 255) {
            *why = "SOCKS5 server name longer than 255 bytes";
            return 1;
        }
        // Credentials are measured only when they will be offered, so an overlong password that
        // stays unused does not block the connect. An empty password passes and goes out with
        // length 0.
        if (TmyProxyOffersUserPassword(settings) &&
            (settings.GetUser().size() > 255 || settings.GetPassword().size() > 255)) {
            *why = "SOCKS5 user name or password longer than 255 bytes";
            return 1;
        }
    }
    return 0;
}

void TmyProxyWriteSocks4(std::uint32_t serverAddress, std::uint16_t serverPort, const std::string& user,
                         CByteQueue* out) {
    // Version 4, then command 1 for connect.
    PutByte(out, 4);
    PutByte(out, 1);
    // Port and address are already in network order, so their bytes are copied as they lie in
    // memory: port 80 goes out as 00 50. Converting them here would swap them on a little-endian
    // machine.
    Put(out, &serverPort, 2);
    Put(out, &serverAddress, 4);
    // The user id ends at its first zero byte, whatever follows it.
    Put(out, user.c_str(), static_cast<std::uint32_t>(std::strlen(user.c_str())));
    PutByte(out, 0);
}

// Each list is the version, the number of methods and the methods: 0 is no authentication, 2 is
// user and password. With authenticate set both are offered and the proxy picks. The same flag
// must go to TmyProxyReadReply, which refuses a choice of 2 without it.
void TmyProxyWriteSocks5Methods(int authenticate, CByteQueue* out) {
    static const unsigned char withAuth[] = {5, 2, 0, 2};
    static const unsigned char without[] = {5, 1, 0};
    if (authenticate)
        Put(out, withAuth, sizeof withAuth);
    else
        Put(out, without, sizeof without);
}

// The leading 1 is the version of this sub-negotiation, not of SOCKS. User "bob" with password
// "pw" gives eight bytes: 1, 3, "bob", 2, "pw". PutByte keeps the low eight bits only, so a
// 256-byte name would be announced as 0 with all its bytes following; TmyProxyCheckRequest has to
// rule that out beforehand.
void TmyProxyWriteSocks5Auth(const std::string& user, const std::string& password, CByteQueue* out) {
    PutByte(out, 1);
    PutByte(out, static_cast<unsigned>(user.size()));
    Put(out, user.data(), static_cast<std::uint32_t>(user.size()));
    PutByte(out, static_cast<unsigned>(password.size()));
    Put(out, password.data(), static_cast<std::uint32_t>(password.size()));
}

void TmyProxyWriteSocks5Connect(std::uint32_t serverAddress, const std::string& peerName,
                                std::uint16_t serverPort, CByteQueue* out) {
    static const unsigned char head[] = {5, 1, 0};
    Put(out, head, sizeof head);
    if (serverAddress == TmyNoAddress) {
        PutByte(out, 3);
        // The same mask is applied to the length byte and to the number of bytes copied, so the
        // two agree whatever the size.
        PutByte(out, static_cast<unsigned>(peerName.size() & 0xff));
        Put(out, peerName.data(), static_cast<std::uint32_t>(peerName.size() & 0xff));
    } else {
        PutByte(out, 1);
        Put(out, &serverAddress, 4);
    }
    Put(out, &serverPort, 2);
}

void TmyProxyWriteHttpConnect(const std::string& peerName, std::uint16_t serverPort, CByteQueue* out) {
    char tail[40];
    PutText(out, "CONNECT ");
    Put(out, peerName.data(), static_cast<std::uint32_t>(peerName.size()));
    // The port is turned back to host order because it is printed as a number. The longest tail,
    // with port 65535, takes 19 characters and its NUL; the name is appended separately, so its
    // length does not matter to the buffer.
    std::snprintf(tail, sizeof tail, ":%hu HTTP/1.0\r\n\r\n", TmySockNetToHost16(serverPort));
    PutText(out, tail);
}

void TmyProxyWriteHttpPost(const std::string& peerName, std::uint16_t serverPort, int role,
                           std::uint32_t tunnelId, std::uint32_t payloadLength, CByteQueue* out) {
    char line[80];
    PutText(out, "POST http://");
    Put(out, peerName.data(), static_cast<std::uint32_t>(peerName.size()));
    std::snprintf(line, sizeof line, ":%hu HTTP/1.0\r\n", TmySockNetToHost16(serverPort));
    PutText(out, line);
    // The five body bytes written below count as content, so a payload of 100 bytes is announced
    // as 105.
    std::snprintf(line, sizeof line, "Pragma: No-Cache\r\nContent-Length: %lu\r\n\r\n",
                  static_cast<unsigned long>(payloadLength) + 5);
    PutText(out, line);
    // The tunnel id goes out highest byte first by shifting, whatever the machine's byte order:
    // 0x01020304 becomes 01 02 03 04. TmyProxyReadReply puts it together the same way.
    unsigned char body[5] = {static_cast<unsigned char>(role), static_cast<unsigned char>(tunnelId >> 24),
                             static_cast<unsigned char>(tunnelId >> 16), static_cast<unsigned char>(tunnelId >> 8),
                             static_cast<unsigned char>(tunnelId)};
    Put(out, body, sizeof body);
}

int TmyProxyReadReply(int kind, int proxyType, int authenticate, const unsigned char* data,
                      std::uint32_t count, TmyProxyReply* reply) {
    switch (kind) {
    case TmyProxyNegotiation::ConnectReply:
        if (proxyType == TmyProxySettings::Socks4) {
            if (count < 8) return TmyProxyIncomplete;
            // Set before the verdict, so that a refused reply reports its size as well.
            reply->consumed = 8;
            // The published protocol puts reply version 0 here; some proxies echo 4.
            return (data[1] == 90 && (data[0] == 0 || data[0] == 4)) ? TmyProxyGranted : TmyProxyRefused;
        }
        return ReadSocks5ConnectReply(data, count, reply);
    case TmyProxyNegotiation::MethodReply:
        if (count < 2) return TmyProxyIncomplete;
        reply->consumed = 2;
        reply->method = data[1];
        if (data[0] != 5) return TmyProxyRefused;
        // Method 2 counts only if it was offered. Any other choice, such as 255 for no acceptable
        // method, is a refusal.
        return (data[1] == 0 || (data[1] == 2 && authenticate)) ? TmyProxyGranted : TmyProxyRefused;
    case TmyProxyNegotiation::AuthReply:
        if (count < 2) return TmyProxyIncomplete;
        reply->consumed = 2;
        return (data[0] == 1 && data[1] == 0) ? TmyProxyGranted : TmyProxyRefused;
    case TmyProxyNegotiation::HttpConnectReply:
    case TmyProxyNegotiation::HttpPostReply: {
        std::uint32_t end = HeaderEnd(data, count);
        // A header without its blank line is waited for until 8192 bytes are in hand and then
        // refused, so a proxy that never ends its header does not keep the connect pending for
        // ever.
        if (!end) return count >= TmyProxyHttpHeaderLimit ? TmyProxyRefused : TmyProxyIncomplete;
        if (kind == TmyProxyNegotiation::HttpConnectReply) {
            // Bytes after the blank line already belong to the tunnelled connection, so they are
            // left out of consumed.
            reply->consumed = end;
            return StatusIs200(data, end) ? TmyProxyGranted : TmyProxyRefused;
        }
        // The tunnel id is the first four bytes of the body: a header of 120 bytes needs 124 in
        // hand.
        if (count < end + 4) return TmyProxyIncomplete;
        reply->consumed = end + 4;
        if (!StatusIs200(data, end) || !ContentLengthAbove3(data, end)) return TmyProxyRefused;
        const unsigned char* id = data + end;
        // The casts come before the shifts because a byte promotes to int, and 0x80 shifted by 24
        // would not fit a signed 32-bit int.
        reply->tunnelId = (static_cast<std::uint32_t>(id[0]) << 24) | (static_cast<std::uint32_t>(id[1]) << 16) |
                          (static_cast<std::uint32_t>(id[2]) << 8) | id[3];
        return TmyProxyGranted;
    }
    // TcpPending lands here too, as no reply is due before a request was sent; consumed stays as
    // the caller set it.
    default:
        return TmyProxyRefused;
    }
}
