// Stand-ins for the session hub, the conference hub, the banner service,
// Who Can See Me and the small dialogs (see StandIns.h).
#include "StandIns.h"

#include "ProtocolAdapter.h"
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

void CSessionHubStandIn::OnMemberSearchResult(std::uint32_t count, std::uint32_t index, std::uint32_t,
                                              std::uint32_t, const std::string& name, const std::string&,
                                              const std::string&, std::uint16_t, const std::string&,
                                              std::uint8_t) {
    PwUiTrace("SessionHub SearchResult %u/%u name=%s", unsigned(index), unsigned(count), name.c_str());
}

void CConferenceHubStandIn::OnServiceThere() { PwUiTrace("ConferenceHub ServiceThere"); }

void CConferenceHubStandIn::LeaveAllRooms() { PwUiTrace("ConferenceHub LeaveAllRooms"); }

void* CBannerServiceStandIn::CreateBanner(void*) {
    PwUiTrace("BannerService CreateBanner none");
    return nullptr;
}

void CBannerServiceStandIn::OnConnection(int up) { PwUiTrace("BannerService Connection %d", up); }

void WhoCanSeeMeStandIn(int visibilityMode) { PwUiTrace("WhoCanSeeMe Open mode=%d", visibilityMode); }

int ConfirmExitStandIn(const std::string& question, int* dontAskAgain) {
    PwUiTrace("Dialog Confirm %s answer=Yes", question.c_str());
    *dontAskAgain = 0;
    return 1;
}

int IdleQuestionStandIn() {
    PwUiTrace("Dialog Idle You have been idle for a while. Do you want to stay online? answer=none");
    return 0;
}

int ServerInaccessibleStandIn(int mode) {
    PwUiTrace("Dialog ServerInaccessible mode=%d answer=Cancel", mode);
    return 2;
}

void TipsStandIn() { PwUiTrace("Dialog Tips answer=OK"); }

void AboutStandIn() { PwUiTrace("Dialog About answer=OK"); }
