#ifndef PINGWELL_LOGIN_TICKET_H
#define PINGWELL_LOGIN_TICKET_H

// The login ticket of the partner portal: what a ticket looks like, the one
// HTTP request that asks the registration server for it and the reading of
// its reply. Pure text work; CLoginTicketClient does the network part.
#include <cstddef>
#include <string>

// 1 when the text already is a ticket: it begins with "u", has at least 26
// characters and holds a "."; else 0.
int IsLoginTicket(const std::string& text);

// application/x-www-form-urlencoded form of a value: letters, digits and
// "-_.*" stay, a blank becomes "+", every other byte "%XX".
std::string UrlEncodeForm(const std::string& value);

// Where the registration server listens, from the setting "host[:port]";
// port 80 when none is given. False for an empty host or a bad port.
struct TicketServer {
    std::string host;
    int port = 80;
};
bool ParseTicketServer(const std::string& setting, TicketServer* out);

// The whole request: POST /mps/loginreq with Host (and the port when it is
// not 80), the form's type, Connection: close and exactly Content-Length
// bytes of body. Name and password are encoded whole, never cut.
std::string BuildTicketRequest(const TicketServer& server, const std::string& name, const std::string& password);

// The reply as it arrives. Reading stops once the headers have ended, the
// peer closed or MaxReply bytes came.
class CTicketReply {
public:
    enum { MaxReply = 16 * 1024 };
    // Takes at most what still fits; returns how many bytes it took.
    std::size_t Append(const char* data, std::size_t length);
    bool HeadersEnded() const;
    bool Full() const { return text_.size() >= MaxReply; }
    bool Done() const { return HeadersEnded() || Full(); }
    // The TKT cookie of the reply's headers; "" when there is none.
    std::string Ticket() const { return FindTicket(text_); }

    // The value of cookie TKT of the first Set-Cookie header (name in any
    // case) that sets it, up to ";" or the line's end; only the header part
    // (up to the first empty line) is searched.
    static std::string FindTicket(const std::string& reply);

private:
    std::string text_;
};

#endif
