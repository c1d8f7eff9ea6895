#ifndef ZUCHAT_PARTNER_LIST_DOWNLOAD_H
#define ZUCHAT_PARTNER_LIST_DOWNLOAD_H

#include <string>

// How long the partner list is waited for before the built-in links stand
// in; the program answers its windows meanwhile, whatever the host does.
const unsigned kPartnerListWaitMs = 20000;

// Downloads the list at address into the browser cache and answers the
// cached file's path ("" on any failure). Blocks until the host answers or
// the system gives up: it is run off the window thread, owning its copies.
std::string DownloadPartnerList(const std::string& address);

#endif
