/*
 * Turns a server setting, a name and a password into one HTTP POST, and picks the ticket cookie
 * out of the bytes that come back. ParseTicketServer yields the host and port that
 * BuildTicketRequest writes into the Host line, and both form values pass through UrlEncodeForm.
 * CTicketReply gathers the answer up to a fixed size, and FindTicket searches its headers.
 * HeaderEnd decides both when reading may stop and how far that search goes.
 */
#include "LoginTicket.h"

#include <cctype>
#include <cstdlib>

#include "TextCompare.h"
#include "TmySecret.h"

namespace {

// The end of the header block: the offset of the first empty line, or npos.
std::size_t HeaderEnd(const std::string& text) {
    std::size_t crlf = text.find("\r\n\r\n");
    std::size_t lf = text.find("\n\n");
    // npos is the largest size_t, so the smaller offset wins whichever line ends the server uses,
    // and npos comes back only when neither form is found.
    return crlf < lf ? crlf : lf;
}

}  // namespace

int IsLoginTicket(const std::string& text) {
    return text.size() >= 26 && text[0] == 'u' && text.find('.') != std::string::npos ? 1 : 0;
}

std::string UrlEncodeForm(const std::string& value) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // One buffer, never grown: a password's encoding leaves no shorter
    // copies of itself in freed memory.
    out.reserve(value.size() * 3);
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool ParseTicketServer(const std::string& setting, TicketServer* out) {
    std::string text = TrimBlanks(setting);
    // The last colon splits host from port: "reg:8080" gives "reg" and 8080, while "reg:" fails on
    // its empty port. *out is written only after every check has passed.
    std::size_t colon = text.rfind(':');
    TicketServer server;
    server.host = text;
    if (colon != std::string::npos) {
        std::string port = text.substr(colon + 1);
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
        server.port = std::atoi(port.c_str());
        server.host = text.substr(0, colon);
    }
    if (server.host.empty() || server.port < 1 || server.port > 65535) return false;
    if (server.host.find_first_of(" \t\r\n/") != std::string::npos) return false;
    *out = server;
    return true;
}

std::string BuildTicketRequest(const TicketServer& server, const std::string& name, const std::string& password) {
    // The password's copies (its encoding, the body) are wiped; the request
    // is built in one buffer of its final size, so nothing of it is freed
    // on the way. The caller wipes the request once it is sent.
    std::string encoded = UrlEncodeForm(password);
    TmyWipedOnExit encodedWiped(encoded);
    const std::string account = UrlEncodeForm(name);
    static const char passwd[] = "&passwd=", gofer[] = "&gofer=ozzle+SignIn";
    // The 9 is the length of "acctname=", and each sizeof less one leaves out the NUL. For name
    // "bo" and password "a b" the sum is 9 + 2 + 8 + 3 + 19 = 41. It becomes Content-Length, so a
    // change to the body below must change it too.
    const std::size_t bodySize = 9 + account.size() + (sizeof passwd - 1) + encoded.size() + (sizeof gofer - 1);
    std::string host = server.host;
    if (server.port != 80) host += ":" + std::to_string(server.port);
    const std::string head = "POST /mps/loginreq HTTP/1.1\r\n"
                             "Host: " + host + "\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\n"
                             "Content-Length: " + std::to_string(bodySize) + "\r\n"
                             "Connection: close\r\n"
                             "\r\n";
    std::string request;
    request.reserve(head.size() + bodySize);
    request += head;
    request += "acctname=";
    request += account;
    request += passwd;
    request += encoded;
    request += gofer;
    return request;
}

std::size_t CTicketReply::Append(const char* data, std::size_t length) {
    // text_ grows only here and never past MaxReply, so this subtraction cannot wrap.
    std::size_t room = MaxReply - text_.size();
    if (length > room) length = room;
    text_.append(data, length);
    return length;
}

bool CTicketReply::HeadersEnded() const { return HeaderEnd(text_) != std::string::npos; }

std::string CTicketReply::FindTicket(const std::string& reply) {
    // Without an empty line HeaderEnd gives npos and the whole text is searched, so a reply cut
    // off within its headers can still yield a ticket.
    std::string headers = reply.substr(0, HeaderEnd(reply));
    std::size_t start = 0;
    bool statusLine = true;
    while (start < headers.size()) {
        std::size_t end = headers.find('\n', start);
        if (end == std::string::npos) end = headers.size();
        std::string line = headers.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (statusLine) {
            statusLine = false;
            continue;
        }
        std::size_t colon = line.find(':');
        if (colon == std::string::npos || !EqualsNoCase(TrimBlanks(line.substr(0, colon)), "Set-Cookie")) continue;
        std::string value = TrimBlanks(line.substr(colon + 1));
        if (value.compare(0, 4, "TKT=") != 0) continue;
        // For "TKT=uab.c; path=/" the semicolon is at 9, so 9 - 4 = 5 characters are taken:
        // "uab.c". An empty value does not end the search; a later header may still set the
        // cookie.
        std::string ticket = value.substr(4, value.find(';') == std::string::npos ? std::string::npos : value.find(';') - 4);
        ticket = TrimBlanks(ticket);
        if (!ticket.empty()) return ticket;
    }
    return "";
}
