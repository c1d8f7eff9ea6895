#ifndef PINGWELL_LOGIN_TICKET_CLIENT_H
#define PINGWELL_LOGIN_TICKET_CLIENT_H

// Asks the partner's registration server for a login ticket with one
// blocking HTTP request (the whole program waits, at most the time limit).
#include <string>

class CLoginTicketClient {
public:
    // server: "host[:port]" (setting SignOn/TicketServer); the time limit
    // bounds connecting and reading, in seconds.
    CLoginTicketClient(const std::string& server, int timeLimitSeconds);
    virtual ~CLoginTicketClient() {}

    // The ticket, or "" on any failure (the caller then signs on with the
    // password).
    virtual std::string RequestTicket(const std::string& name, const std::string& password);

private:
    std::string server_;
    int timeLimitSeconds_;
};

#endif
