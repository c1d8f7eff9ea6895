/*
 * Decides which name and secret a sign-on uses by starting from the typed pair and replacing it
 * only when a fetched ticket is not empty. A password that is already a ticket, or a name that
 * keeps an '@', returns before any fetch.
 */
#include "SignOnChoice.h"

#include "LoginTicket.h"

std::string CanonicalMemberName(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == ' ') continue;
        out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return out;
}

SignOnChoice ChooseSignOn(const std::string& name, const std::string& password, const TicketFetcher& fetchTicket) {
    SignOnChoice choice;
    choice.name = name;
    choice.secret = password;
    if (IsLoginTicket(password)) {
        choice.passwordWasTicket = true;
        return choice;
    }
    std::string canonical = CanonicalMemberName(name);
    // "Jo Ann@Buddy" is cut to "joann" for the ticket request and, when a ticket comes, signs on
    // as "joann@buddy".
    if (canonical.find("@buddy") != std::string::npos) canonical = canonical.substr(0, canonical.find('@'));
    // Only a plain name (or one whose "@buddy" was cut) asks for a ticket;
    // an e-mail-style name signs on as typed.
    if (canonical.find('@') != std::string::npos) return choice;
    choice.ticketRequested = true;
    choice.ticketName = canonical;
    std::string ticket = fetchTicket ? fetchTicket(canonical, password) : std::string();
    TmyWipedOnExit wiped(ticket);
    if (!ticket.empty()) {
        choice.name = canonical + "@buddy";
        choice.secret = ticket;
    }
    return choice;
}
