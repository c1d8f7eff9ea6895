/*
 * Turns a relay's chooser number into an origin and caps it by the channel's, so a relay can lower
 * trust but not raise it.
 */
#include "RelayOrigin.h"

#include "TmyRelayChooser.h"

namespace {

CUrlOrigin OriginOfChooser(unsigned chooser) {
    switch (chooser) {
    case kTmyChooserOwn: return CUrlOrigin::Own;
    case kTmyChooserPage: return CUrlOrigin::Page;
    case kTmyChooserProgram: return CUrlOrigin::Program;
    case kTmyChooserOffered: return CUrlOrigin::Offered;
    case kTmyChooserCommunity: return CUrlOrigin::Community;
    // RelayedOrigin has already handled kTmyChooserUnsaid, so only unknown numbers land here.
    default: return CUrlOrigin::Server;
    }
}

}  // namespace

CUrlOrigin RelayedOrigin(CUrlOrigin channel, unsigned chooser) {
    if (chooser == kTmyChooserUnsaid) return channel;
    return LowerOrigin(channel, OriginOfChooser(chooser));
}

CTaggedUrl DirectoryProgramLink(const std::string& text, unsigned chooser, const std::string& communityPage) {
    // Must precede RelayedOrigin, which would answer Program for an unsaid chooser.
    if (chooser == kTmyChooserUnsaid) return CTaggedUrl(text, CUrlOrigin::Community, communityPage);
    return CTaggedUrl(text, RelayedOrigin(CUrlOrigin::Program, chooser));
}
