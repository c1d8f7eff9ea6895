#ifndef TMY_SHELL_ADDRESS_H
#define TMY_SHELL_ADDRESS_H

// The one check both programs make before they hand an address to the
// shell (or to the chat client as a place): a text from the server, a page
// or a downloaded list must open a web page and nothing else. The shell
// starts whatever a file name, a share, a script or another scheme names,
// and it splits a text with blanks or quotes into a program and arguments
// of its own.
#include <string>

// A web address whole: "http://" or "https://" (any case) and at least one
// character more, with no blank, quote or control character anywhere.
bool TmyIsWebAddress(const std::string& address);

#endif
