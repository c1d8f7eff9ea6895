/*
 * Keeps the list of live links and publishes the first dispatcher created as the current one until
 * it is destroyed.
 */
#include "ZuLinkDispatcher.h"

#include "ZuLink.h"

namespace {
ZuLinkDispatcher* g_dispatcher = nullptr;
}

ZuLinkDispatcher::ZuLinkDispatcher() : shuttingDown_(false) {
    if (!g_dispatcher) g_dispatcher = this;
}

ZuLinkDispatcher::~ZuLinkDispatcher() {
    if (!shuttingDown_) Shutdown();
    links_.Clear();
    if (g_dispatcher == this) g_dispatcher = nullptr;
}

ZuLinkDispatcher* ZuLinkDispatcher::Current() { return g_dispatcher; }

void ZuLinkDispatcher::AddLink(ZuMultiplexerLink* link) { links_.Append(link); }

void ZuLinkDispatcher::RemoveLink(ZuMultiplexerLink* link, int value) {
    if (shuttingDown_) return;
    links_.Delete(link);
    OnLinkRemoved(value);
}

void ZuLinkDispatcher::Shutdown() {
    // Set before the walk, since a closing link calls RemoveLink, which would otherwise delete it
    // from the list being walked.
    shuttingDown_ = true;
    TmyListIter it;
    for (links_.Begin(&it); it.Current(); it.Next()) static_cast<ZuMultiplexerLink*>(it.Current())->Close(0);
}
