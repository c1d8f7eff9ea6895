/*
 * Carries the requests of the interaction links to the place, where they become place speech,
 * whispers, messages to the event service or numbered lookups. A null place is tolerated
 * throughout: the answer is then false, 0 or empty, and nothing is sent. Sub-kinds of speech and
 * whispers pass through Payload.
 */
#include "PlaceInteractionHost.h"

#include "ClientMyself.h"
#include "ClientPlace.h"
#include "TypedData.h"
#include "ZuChatApp.h"
#include "ZuClnPlc.h"
#include "ZuPersonRecord.h"
#include "ZuResourceIds.h"

namespace {

const std::uint32_t kEventServiceType = 321;

CTypedData Payload(int subKind) {
    // kEventPayloadNone gives an empty payload, so the text travels without a command. Other
    // values are cut to 8 bits, so a sub-kind must lie in 0 to 255.
    if (subKind == kEventPayloadNone) return CTypedData();
    return CTypedData(CTypedData::KindCommand, (std::uint8_t)subKind, 0, nullptr);
}

}  // namespace

CPlaceInteractionHost::CPlaceInteractionHost(CPlace* place) : m_place(place) {}

bool CPlaceInteractionHost::IsOnStage() {
    if (!m_place || !m_place->IsAuditorium()) return false;
    CClientMyself* myself = m_place->GetMyselfPerson();
    return myself && myself->IsInChatRoom();
}

std::string CPlaceInteractionHost::PlaceName() { return m_place ? m_place->GetBodyName() : std::string(); }

void CPlaceInteractionHost::SendToPlace(const std::string& text, int subKind) {
    if (m_place) m_place->SendData(5, text, Payload(subKind));
}

std::uint32_t CPlaceInteractionHost::EventServiceId(bool fallBackToAnnounced) {
    if (!m_place) return 0;
    std::uint32_t id = m_place->GetEventServiceId();
    // An id of 0 means no service is known, and it stays the result when the fallback is barred or
    // finds none.
    if (!id && fallBackToAnnounced) {
        if (ZuServiceRecord* service = m_place->FindMember(kEventServiceType)) id = service->GetId();
    }
    return id;
}

bool CPlaceInteractionHost::SendToEventService(const std::string& text, int kind, bool fallBackToAnnounced) {
    std::uint32_t id = EventServiceId(fallBackToAnnounced);
    // A nonzero id also proves that m_place is not null, so the send below needs no check of its
    // own.
    if (!id) return false;
    m_place->SendToMember(0, id, (std::uint16_t)kind, text, CTypedData());
    return true;
}

std::uint32_t CPlaceInteractionHost::SendLookup(const std::string& name) {
    bool sent = false;
    const std::uint32_t number = m_place ? m_place->SendNumbered(name, false, true, 0, &sent) : 0;
    // The number counts only if the place reports the query as sent; otherwise the caller gets 0.
    return sent ? number : 0;
}

ZuMemberRef CPlaceInteractionHost::MemberOf(std::uint32_t id, const std::string& name) {
    return m_place ? m_place->MemberRef(id, name) : ZuMemberRef();
}

void CPlaceInteractionHost::Whisper(const ZuMemberRef& member, const std::string& text, int subKind) {
    if (m_place) m_place->Whisper(member, text, Payload(subKind));
}

bool CPlaceInteractionHost::WhisperIfInPlace(const ZuMemberRef& member, const std::string& text, int subKind) {
    // Here false tells the caller that nothing was whispered; Whisper above does not check
    // presence.
    if (!m_place || !m_place->HasInPlace(member)) return false;
    m_place->Whisper(member, text, Payload(subKind));
    return true;
}

void CPlaceInteractionHost::ShowMessage(int id, const std::string& argument, bool info) {
    CZuChatApp* app = GetZuChatApp();
    if (info)
        app->ShowInfoMessage(IDS_BLANK, (UINT)id, 0, argument.c_str());
    else
        app->ShowMessage(IDS_BLANK, (UINT)id, argument.c_str());
}
