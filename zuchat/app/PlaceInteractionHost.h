#ifndef ZUCHAT_PLACE_INTERACTION_HOST_H
#define ZUCHAT_PLACE_INTERACTION_HOST_H

// The client place as the host of the auditorium's interaction links: what
// they speak, send and whisper goes through it.
#include <cstdint>
#include <string>

#include "EventInteraction.h"

class CPlace;

class CPlaceInteractionHost : public CEventInteractionHost {
public:
    explicit CPlaceInteractionHost(CPlace* place);
    bool IsOnStage() override;
    std::string PlaceName() override;
    void SendToPlace(const std::string& text, int subKind) override;
    bool SendToEventService(const std::string& text, int kind, bool fallBackToAnnounced) override;
    std::uint32_t SendLookup(const std::string& name) override;
    ZuMemberRef MemberOf(std::uint32_t id, const std::string& name) override;
    void Whisper(const ZuMemberRef& member, const std::string& text, int subKind) override;
    bool WhisperIfInPlace(const ZuMemberRef& member, const std::string& text, int subKind) override;
    void ShowMessage(int id, const std::string& argument, bool info) override;
    // The place's event service, else (when allowed) the first announced one.
    std::uint32_t EventServiceId(bool fallBackToAnnounced);

private:
    CPlace* m_place;
};

#endif
