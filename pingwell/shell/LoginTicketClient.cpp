/*
 * Runs one ticket request from start to end: it parses the server setting, builds the request,
 * exchanges it within the time limit and reads the cookie from the reply; a failing step gives an
 * empty string.
 */
#include "LoginTicketClient.h"

#include "LoginTicket.h"
#include "TicketSocket.h"
#include "TmySecret.h"

CLoginTicketClient::CLoginTicketClient(const std::string& server, int timeLimitSeconds)
    : server_(server), timeLimitSeconds_(timeLimitSeconds > 0 ? timeLimitSeconds : 1) {}

std::string CLoginTicketClient::RequestTicket(const std::string& name, const std::string& password) {
    TicketServer server;
    if (!ParseTicketServer(server_, &server)) return "";
    CTicketReply reply;
    std::string request = BuildTicketRequest(server, name, password);
    TmyWipedOnExit wiped(request);
    if (!TicketExchange(server.host, server.port, request, timeLimitSeconds_ * 1000, &reply)) return "";
    return reply.Ticket();
}
