#ifndef PINGWELL_CHAT_CLIENT_LINK_H
#define PINGWELL_CHAT_CLIENT_LINK_H

// Window-free rules of sending the chat client to a member's room: the
// text handed to a running chat client and the place put on a new chat
// client's command line. The room comes from a search answer of the
// server, so it must never add parameters or arguments of its own.
#include <string>

// "zu:///?rep=REP&place=ROOM" with the room percent-encoded (the chat
// client decodes its place); letters, digits, "-._~:/" stay as they are.
std::string GotoRoomText(int rep, const std::string& room);

// Whether the room goes to the chat client at all, running or started:
// only a web page's address (TmyIsWebAddress). The chat client would load
// anything else in its browser as the server named it: a share or a file
// opens as a file, a script runs, another scheme starts another program.
bool IsRoomToHandOn(const std::string& room);

// Whether the room may follow "place=" on a start command line: not empty
// and free of blanks, quotes, "&", "=", "#" and control bytes.
bool IsSafeStartPlace(const std::string& room);

// The arguments a new chat client starts with for the room: "place=" and
// the room when it is handed on and keeps to one parameter, then who chose
// it (the server's answer names another member's room: "ChosenBy=offered"),
// else none (the chat client starts without a place).
std::string StartArguments(const std::string& room);

// The WM_COPYDATA code of the room's text to a running chat client: Go To
// (1553), chosen by another member or the server (TmyRelayChooser), so that
// the chat client gives it no more than it gives that member's link.
unsigned long GotoRoomCode();

// The registered program path without its double quotes.
std::string WithoutQuotes(const std::string& path);

#endif
