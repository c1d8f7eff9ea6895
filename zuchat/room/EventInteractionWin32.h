#ifndef ZUCHAT_ROOM_EVENT_INTERACTION_WIN32_H
#define ZUCHAT_ROOM_EVENT_INTERACTION_WIN32_H

// The program's side of interaction links: the links that wait for a
// member lookup. The client place is their host (CRoomHost).
#include <cstdint>
#include <string>

#include "EventInteraction.h"

class TmyList;

// Parses and carries out a link; false when it is no interaction link.
// One that waits for its member lookup is kept until the answer comes.
bool ZuCarryOutInteractionUrl(const std::string& url);
// Hands a numbered query's answer to the waiting link with that number;
// false when none waits for it.
bool ZuDeliverInteractionLookup(std::uint32_t number, const TmyList& records);
bool ZuHasPendingInteractions();
// The connection is lost: no answer comes to the links that wait.
void ZuForgetPendingInteractions();

#endif
