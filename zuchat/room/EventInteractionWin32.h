#ifndef ZUCHAT_ROOM_EVENT_INTERACTION_WIN32_H
#define ZUCHAT_ROOM_EVENT_INTERACTION_WIN32_H

// The program's side of interaction links: the client place as their host,
// and the links that wait for a member lookup.
#include <cstdint>
#include <string>

#include "EventInteraction.h"

class CPlace;
class TmyList;

class CPlaceInteractionHost : public CEventInteractionHost {
public:
    explicit CPlaceInteractionHost(CPlace* place);
    bool IsOnStage() override;
    std::string PlaceName() override;
    void SendToPlace(const std::string& text, int subKind) override;
    bool SendToEventService(const std::string& text, int kind, bool fallBackToAnnounced) override;
    std::uint32_t SendLookup(const std::string& name) override;
    void Whisper(std::uint32_t member, const std::string& text, int subKind) override;
    void ShowMessage(int id, const std::string& argument, bool info) override;
    // The place's event service, else (when allowed) the first announced one.
    std::uint32_t EventServiceId(bool fallBackToAnnounced);

private:
    CPlace* m_place;
};

// Parses and carries out a link; false when it is no interaction link.
// One that waits for its member lookup is kept until the answer comes.
bool ZuCarryOutInteractionUrl(const std::string& url);
// Hands a numbered query's answer to the waiting link with that number;
// false when none waits for it.
bool ZuDeliverInteractionLookup(std::uint32_t number, const TmyList& records);
bool ZuHasPendingInteractions();

#endif
