#include "LoginTicketClient.h"

#include "LoginTicket.h"
#include "TicketSocket.h"

CLoginTicketClient::CLoginTicketClient(const std::string& server, int timeLimitSeconds)
    : server_(server), timeLimitSeconds_(timeLimitSeconds > 0 ? timeLimitSeconds : 1) {}

std::string CLoginTicketClient::RequestTicket(const std::string& name, const std::string& password) {
    TicketServer server;
    if (!ParseTicketServer(server_, &server)) return "";
    CTicketReply reply;
    if (!TicketExchange(server.host, server.port, BuildTicketRequest(server, name, password),
                        timeLimitSeconds_ * 1000, &reply))
        return "";
    return reply.Ticket();
}
