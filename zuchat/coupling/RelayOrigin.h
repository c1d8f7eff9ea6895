#ifndef ZUCHAT_RELAY_ORIGIN_H
#define ZUCHAT_RELAY_ORIGIN_H

// The origin of a text another program relays (a WM_COPYDATA record, a
// command line): the channel's own trust is not the text's, so the text
// gets the lower of the two.
#include "BrowserRules.h"

// The origin of a text that came by a channel of that origin and whose
// relay names the chooser (TmyRelayChooser): the lower of the two. A relay
// that says nothing leaves the channel's; one that names no chooser we
// know gives Server.
CUrlOrigin RelayedOrigin(CUrlOrigin channel, unsigned chooser);

// Who chose a link the directory program relays (record 1553, text). The
// directory program shows the community's directory and event pages,
// which the client's own directory window opens as the server's: a record
// that names no chooser is the community's, chosen on its page
// (communityPage), and acts within the community alone. One that names a
// chooser has no more than another program and that chooser, and no
// chooser page.
CTaggedUrl DirectoryProgramLink(const std::string& text, unsigned chooser, const std::string& communityPage);

#endif
