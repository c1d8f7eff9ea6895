// Stand-ins for the session hub, the conference hub and Who Can See Me (see StandIns.h).
#include "StandIns.h"

#include "MainFrame.h"
#include "ProtocolAdapter.h"
#include "SignOnChoice.h"
#include "PwUiTrace.h"

void CSessionHubStandIn::Init(CProtocolAdapter* adapter, const std::string& communityUrl) {
    PwUiTrace("SessionHub Init %s", communityUrl.c_str());
}

void CSessionHubStandIn::SetKeepOnTop(int onTop) { PwUiTrace("SessionHub SetKeepOnTop %d", onTop); }

void CSessionHubStandIn::OnConnection(int up) { PwUiTrace("SessionHub Connection %d", up); }

void CSessionHubStandIn::CloseAll() { PwUiTrace("SessionHub CloseAll"); }

void CSessionHubStandIn::OnMemberData(std::uint32_t, const std::string& senderName, std::uint16_t, std::uint32_t,
                                      std::uint16_t requestNumber, const std::string&, const unsigned char*,
                                      std::uint32_t length) {
    PwUiTrace("SessionHub MemberData from=%s request=%u length=%u", senderName.c_str(), unsigned(requestNumber),
              unsigned(length));
}

void CSessionHubStandIn::OnConferenceUnsupported(std::uint32_t, const std::string& senderName) {
    PwUiTrace("SessionHub ConferenceUnsupported from=%s", senderName.c_str());
}

void CSessionHubStandIn::OnConferenceInviteIm(int, std::uint32_t, const std::string& senderName,
                                              const std::string& room, const std::string&) {
    PwUiTrace("ConferenceHub Invite from=%s room=%s", senderName.c_str(), room.c_str());
}

void CSessionHubStandIn::OnConferenceInviteAnswer(std::uint32_t, const std::string& senderName,
                                                  const std::string& room, const std::string&,
                                                  const unsigned char*, std::size_t) {
    PwUiTrace("ConferenceHub Answer from=%s room=%s", senderName.c_str(), room.c_str());
}

void CSessionHubStandIn::OnDeliveryFailed(std::uint32_t targetId, int code) {
    PwUiTrace("SessionHub DeliveryFailed target=%u code=%d", unsigned(targetId), code);
}

void CSessionHubStandIn::OnMemberSearchResult(std::uint32_t count, std::uint32_t index, std::uint32_t requestValue,
                                              std::uint32_t memberId, const std::string& name,
                                              const std::string& second, const std::string& third,
                                              std::uint16_t type, const std::string& fourth,
                                              std::uint8_t community) {
    PwUiTrace("SessionHub SearchResult %u/%u name=%s", unsigned(index), unsigned(count), name.c_str());
    // Only the frame's own lookup is answered here: the reply for the
    // pending name shows it, an answer without it means not online.
    CMainFrame* frame = GetMainFrame();
    if (!frame || frame->GetPendingMember().empty()) return;
    std::string pending = frame->GetPendingMember();
    if (CanonicalMemberName(name) == pending) {
        MemberRecord record;
        record.values[0] = count;
        record.values[1] = index;
        record.values[2] = requestValue;
        record.values[3] = memberId;
        record.values[4] = type;
        record.memberName = name;
        record.fullName = second;
        record.email = third;
        record.room = fourth;
        record.rep = community;
        frame->ShowMemberInfo(record);
    } else if (count == 0 || count == index) {
        frame->MemberNotOnline(pending);
    }
}

void CConferenceHubStandIn::OnServiceThere() { PwUiTrace("ConferenceHub ServiceThere"); }

void CConferenceHubStandIn::LeaveAllRooms() { PwUiTrace("ConferenceHub LeaveAllRooms"); }

void WhoCanSeeMeStandIn(int visibilityMode) { PwUiTrace("WhoCanSeeMe Open mode=%d", visibilityMode); }
