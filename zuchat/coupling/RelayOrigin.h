#ifndef ZUCHAT_RELAY_ORIGIN_H
#define ZUCHAT_RELAY_ORIGIN_H

// The origin of a text another program relays (a WM_COPYDATA record, a
// command line): the channel's own trust is not the text's, so the text
// gets the lower of the two.
#include "BrowserRules.h"

// The lower of two origins: the later one in CUrlOrigin's order (Offered,
// Community and Server, whose powers do not nest, count in that order).
CUrlOrigin LowerOrigin(CUrlOrigin a, CUrlOrigin b);

// The origin of a text that came by a channel of that origin and whose
// relay names the chooser (TmyRelayChooser): the lower of the two. A relay
// that says nothing leaves the channel's; one that names no chooser we
// know gives Server.
CUrlOrigin RelayedOrigin(CUrlOrigin channel, unsigned chooser);

#endif
