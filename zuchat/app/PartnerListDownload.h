#ifndef ZUCHAT_PARTNER_LIST_DOWNLOAD_H
#define ZUCHAT_PARTNER_LIST_DOWNLOAD_H

#include <string>

// How long the partner list may take, all of it (connecting, the answer,
// every byte), before the built-in links stand in; the program answers
// its windows meanwhile, whatever the host does.
const unsigned kPartnerListWaitMs = 20000;
// A list is a few dozen short sections; a longer answer is no list.
const std::size_t kMaxPartnerListBytes = 256 * 1024;

// Downloads the list at address (http only, following a few moves) and
// answers its bytes; false on any failure, a body past
// kMaxPartnerListBytes, or limitMs passing first: one deadline for the
// whole transfer, however the host trickles its bytes, after which the
// connection is closed. Blocks at most about limitMs (and the system's
// own name lookup): it is run off the window thread, owning its copies.
bool DownloadPartnerList(const std::string& address, unsigned limitMs, std::string* body);

// Writes a downloaded list to a file of its own for the profile reader;
// its path, or "" when it could not be written.
std::string SavePartnerList(const std::string& body);

#endif
