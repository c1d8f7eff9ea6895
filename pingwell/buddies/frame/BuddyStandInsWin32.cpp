#include "BuddyStandIns.h"

#include <windows.h>

#include "PwUiTrace.h"

// -- the conference manager --------------------------------------------------------

void CConferenceManagerStandIn::JoinByName(const std::string& room, std::uint32_t requestId) {
    PwUiTrace("ConferenceManager Join %s request=%u", room.c_str(), unsigned(requestId));
}

void CConferenceManagerStandIn::ShowInvitation(const std::string& room, const std::string& message,
                                               std::uint32_t memberId, const std::string& memberName,
                                               std::uint32_t) {
    PwUiTrace("ConferenceManager Invitation %s from=%u %s: %s", room.c_str(), unsigned(memberId),
              memberName.c_str(), message.c_str());
}

void CConferenceManagerStandIn::SetNextRoomRect(const ImRect& r) {
    PwUiTrace("ConferenceManager RoomRect %d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
}

// -- small dialogs -------------------------------------------------------------------

int ImportListStandIn() {
    PwUiTrace("Dialog ImportList answer=Load");
    return 1;
}

int EditAwayMessageStandIn(std::string*, int*) {
    PwUiTrace("Dialog EditAwayMessage answer=Cancel");
    return 0;
}

int AwayNoticeStandIn(const std::string& name, const std::string& awayMessage) {
    PwUiTrace("Dialog AwayNotice %s: %s answer=Cancel", name.c_str(), awayMessage.c_str());
    return 0;
}
