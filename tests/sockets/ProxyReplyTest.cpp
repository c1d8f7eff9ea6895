// Proxy requests as bytes and the reading of proxies' replies, case by case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TmyProxyNegotiation.h"
#include "TmySockApi.h"

namespace {

// Empties the queue into a string, one contiguous head piece after another, copying each before it
// is consumed. Since nothing is left behind, one queue can serve a whole row of requests and each
// comparison sees the bytes of the latest one alone.
std::string Drain(CByteQueue& q) {
    std::string out;
    while (q.HeadLength()) {
        out.append(reinterpret_cast<const char*>(q.HeadData()), q.HeadLength());
        q.Consume(q.HeadLength());
    }
    return out;
}

// Port 1533 is 0x05FD, so it goes out as 05 FD, high byte first. The expected strings carry
// explicit lengths because a zero byte would otherwise end them early. Some literals are split
// where a letter such as b, c or a follows a hex escape, since the compiler would read that letter
// as another hex digit.
TEST(ProxyRequest, BytesOnTheWire) {
    CByteQueue q;
    TmyProxyWriteSocks4(TmySockParseDotted("10.0.0.1"), TmySockHostToNet16(1533), "bob", &q);
    EXPECT_EQ(Drain(q), std::string("\x04\x01\x05\xFD\x0A\x00\x00\x01" "bob\0", 12));
    // The second byte counts the methods offered: without authentication one (0), with it two (0
    // and 2).
    TmyProxyWriteSocks5Methods(0, &q);
    EXPECT_EQ(Drain(q), std::string("\x05\x01\x00", 3));
    TmyProxyWriteSocks5Methods(1, &q);
    EXPECT_EQ(Drain(q), std::string("\x05\x02\x00\x02", 4));
    // Without an address the name itself is sent, as address type 3 with a length byte: 4 header
    // bytes, 1 for the length 0x0C, 12 for chat.example and 2 for the port make 19.
    TmyProxyWriteSocks5Connect(TmyNoAddress, "chat.example", TmySockHostToNet16(1533), &q);
    EXPECT_EQ(Drain(q), std::string("\x05\x01\x00\x03\x0C" "chat.example\x05\xFD", 19));
    TmyProxyWriteSocks5Auth("al", "pw", &q);
    EXPECT_EQ(Drain(q), std::string("\x01\x02" "al\x02" "pw", 7));
    TmyProxyWriteHttpConnect("chat.example", TmySockHostToNet16(1533), &q);
    EXPECT_EQ(Drain(q), "CONNECT chat.example:1533 HTTP/1.0\r\n\r\n");
    // The body is a byte 1 and then 0x01020304 with its high byte first, 1 + 4 = 5 bytes, which is
    // the Content-Length. With 79 bytes of header the request is 84 long.
    TmyProxyWriteHttpPost("chat.example", TmySockHostToNet16(1533), 1, 0x01020304, 0, &q);
    EXPECT_EQ(Drain(q), std::string("POST http://chat.example:1533 HTTP/1.0\r\nPragma: No-Cache\r\n"
                                    "Content-Length: 5\r\n\r\n\x01\x01\x02\x03\x04", 84));
}

// One reply as it might stand in the input buffer, with the outcome expected from a single read of
// it. The bytes may stop short of a full reply or run on into what follows it.
struct ReplyCase {
    const char* what;
    int kind;
    int proxyType;
    // Whether authentication was offered, which can change the verdict on the same bytes: the
    // method reply 5, 2 is granted with 1 here and refused with 0.
    int authenticate;
    std::string bytes;
    int verdict;
    // Length of the proxy's own reply, which tells where the server's data begins. A SOCKS5 reply
    // bound by an 11-letter name takes 4 + 1 + 11 + 2 = 18 bytes. Refusals differ: a refused
    // SOCKS5 connect counts just its first 4 bytes, an overlong HTTP header 0.
    std::uint32_t consumed;
};

class ProxyReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ProxyReplyTest, Verdict) {
    const ReplyCase& c = GetParam();
    TmyProxyReply reply;
    int verdict = TmyProxyReadReply(c.kind, c.proxyType, c.authenticate,
                                    reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                    static_cast<std::uint32_t>(c.bytes.size()), &reply);
    EXPECT_EQ(verdict, c.verdict) << c.what;
    // An incomplete reply is to be read again once more bytes have come, so its count is not
    // checked and the 0 in those cases is a filler.
    if (verdict != TmyProxyIncomplete) EXPECT_EQ(reply.consumed, c.consumed) << c.what;
}

const int S4 = TmyProxySettings::Socks4, S5 = TmyProxySettings::Socks5, H = TmyProxySettings::HttpConnect;
const int Connect = TmyProxyNegotiation::ConnectReply, Method = TmyProxyNegotiation::MethodReply,
          Auth = TmyProxyNegotiation::AuthReply, HttpC = TmyProxyNegotiation::HttpConnectReply,
          HttpP = TmyProxyNegotiation::HttpPostReply;
// Nine bytes of server data put directly behind some replies to show that they are not counted as
// part of them: the SOCKS5 reply bound to an IPv4 address is 10 bytes, the input with this is 19,
// and consumed must still be 10. The explicit 9 keeps the zero bytes in the string.
const std::string Frame("\x81\0\0\0\4abcd", 9);

INSTANTIATE_TEST_SUITE_P(
    Cases, ProxyReplyTest,
    ::testing::Values(
        ReplyCase{"socks4 reply version 0", Connect, S4, 0, std::string("\0\x5a\0\0\0\0\0\0", 8), TmyProxyGranted, 8},
        ReplyCase{"socks4 reply version 4", Connect, S4, 0, std::string("\4\x5a\0\0\0\0\0\0", 8), TmyProxyGranted, 8},
        ReplyCase{"socks4 rejected", Connect, S4, 0, std::string("\0\x5b\0\0\0\0\0\0", 8), TmyProxyRefused, 8},
        ReplyCase{"socks4 odd version", Connect, S4, 0, std::string("\5\x5a\0\0\0\0\0\0", 8), TmyProxyRefused, 8},
        ReplyCase{"socks4 short", Connect, S4, 0, std::string("\0\x5a\0", 3), TmyProxyIncomplete, 0},
        ReplyCase{"socks5 method none", Method, S5, 0, std::string("\5\0", 2), TmyProxyGranted, 2},
        ReplyCase{"socks5 method 2 unasked", Method, S5, 0, std::string("\5\2", 2), TmyProxyRefused, 2},
        ReplyCase{"socks5 method 2 asked", Method, S5, 1, std::string("\5\2", 2), TmyProxyGranted, 2},
        ReplyCase{"socks5 no method", Method, S5, 1, std::string("\5\xff", 2), TmyProxyRefused, 2},
        ReplyCase{"socks5 auth ok", Auth, S5, 1, std::string("\1\0", 2), TmyProxyGranted, 2},
        ReplyCase{"socks5 auth failed", Auth, S5, 1, std::string("\1\1", 2), TmyProxyRefused, 2},
        ReplyCase{"socks5 connect ipv4", Connect, S5, 0, std::string("\5\0\0\1\x7f\0\0\1\5\xfd", 10) + Frame,
                  TmyProxyGranted, 10},
        // The bound address may be a name (length byte first) or IPv6.
        ReplyCase{"socks5 connect bound by name", Connect, S5, 0,
                  std::string("\5\0\0\3\x0bproxy.local\5\xfd", 18) + Frame, TmyProxyGranted, 18},
        ReplyCase{"socks5 connect bound by empty name", Connect, S5, 0, std::string("\5\0\0\3\0\5\xfd", 7),
                  TmyProxyGranted, 7},
        ReplyCase{"socks5 connect name length not yet", Connect, S5, 0, std::string("\5\0\0\3", 4),
                  TmyProxyIncomplete, 0},
        ReplyCase{"socks5 connect name cut short", Connect, S5, 0, std::string("\5\0\0\3\x0bproxy.loc", 15),
                  TmyProxyIncomplete, 0},
        ReplyCase{"socks5 connect bound ipv6", Connect, S5, 0,
                  std::string("\5\0\0\4", 4) + std::string(15, '\0') + std::string("\1\5\xfd", 3) + Frame,
                  TmyProxyGranted, 22},
        ReplyCase{"socks5 connect ipv6 cut short", Connect, S5, 0, std::string("\5\0\0\4", 4) + std::string(17, '\0'),
                  TmyProxyIncomplete, 0},
        ReplyCase{"socks5 connect ipv4 cut short", Connect, S5, 0, std::string("\5\0\0\1\x7f\0\0\1\5", 9),
                  TmyProxyIncomplete, 0},
        ReplyCase{"socks5 connect unknown address type", Connect, S5, 0, std::string("\5\0\0\2\0\0", 6),
                  TmyProxyRefused, 4},
        ReplyCase{"socks5 connect refused", Connect, S5, 0, std::string("\5\5\0\1\0\0\0\0\0\0", 10),
                  TmyProxyRefused, 4},
        ReplyCase{"socks5 connect other version", Connect, S5, 0, std::string("\4\0\0\1\0\0\0\0\0\0", 10),
                  TmyProxyRefused, 4},
        ReplyCase{"http 1.0", HttpC, H, 0, "HTTP/1.0 200 Connection established\r\n\r\n" + Frame, TmyProxyGranted, 39},
        ReplyCase{"http 1.1", HttpC, H, 0, "HTTP/1.1 200 OK\r\nVia: x\r\n\r\n", TmyProxyGranted, 27},
        ReplyCase{"http 2000", HttpC, H, 0, "HTTP/1.0 2000 Hmm\r\n\r\n", TmyProxyRefused, 21},
        ReplyCase{"http forbidden", HttpC, H, 0, "HTTP/1.0 403 Forbidden\r\n\r\n", TmyProxyRefused, 26},
        ReplyCase{"http no blank line yet", HttpC, H, 0, "HTTP/1.0 200 OK\r\n", TmyProxyIncomplete, 0},
        ReplyCase{"http header too long", HttpC, H, 0, "HTTP/1.0 200 OK\r\n" + std::string(8200, 'x'),
                  TmyProxyRefused, 0},
        ReplyCase{"post reply", HttpP, TmyProxySettings::HttpPost, 0,
                  std::string("HTTP/1.0 200 OK\r\ncontent-LENGTH: 99\r\n\r\n\0\0\x51\0", 43), TmyProxyGranted, 43},
        ReplyCase{"post reply without id yet", HttpP, TmyProxySettings::HttpPost, 0,
                  "HTTP/1.0 200 OK\r\nContent-Length: 99\r\n\r\n", TmyProxyIncomplete, 0},
        ReplyCase{"post reply too short a body", HttpP, TmyProxySettings::HttpPost, 0,
                  std::string("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\n\0\0\0\1", 42), TmyProxyRefused, 42}));

}  // namespace
