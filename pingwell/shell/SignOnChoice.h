#ifndef PINGWELL_SIGN_ON_CHOICE_H
#define PINGWELL_SIGN_ON_CHOICE_H

// Which name and secret a sign-on uses: a ticket given as the password, a
// ticket fetched for a buddy-style name, or the name and password as typed.
// The network part (fetching the ticket) is the caller's function, so the
// rule itself runs anywhere.
#include <functional>
#include <string>

#include "TmySecret.h"

struct SignOnChoice {
    bool ticketRequested = false;
    std::string ticketName;     // the name the ticket was asked for
    std::string name;           // what the adapter signs on with
    TmySecret secret;  // a password or a ticket
    bool passwordWasTicket = false;  // the session then keeps no password
};

// fetchTicket(name, password): the ticket, "" when none came.
typedef std::function<std::string(const std::string&, const std::string&)> TicketFetcher;

SignOnChoice ChooseSignOn(const std::string& name, const std::string& password, const TicketFetcher& fetchTicket);

// The member name in lower case with every blank removed.
std::string CanonicalMemberName(const std::string& name);

#endif
