#ifndef PINGWELL_TICKET_SOCKET_H
#define PINGWELL_TICKET_SOCKET_H

// The blocking TCP exchange of the login-ticket request, bounded by a time
// limit: Winsock on the target, POSIX sockets on the host.
#include <string>

class CTicketReply;

// Connects to host:port, sends the whole request and reads the reply into
// reply until it is done, the peer closes or the time runs out. True when
// the request went out and something (or the peer's close) came back in time.
bool TicketExchange(const std::string& host, int port, const std::string& request, int timeLimitMs,
                    CTicketReply* reply);

#endif
