#ifndef PINGWELL_BUDDY_STAND_INS_H
#define PINGWELL_BUDDY_STAND_INS_H

// What of the instant messages is not built yet: the conference manager
// and the small dialogs it and the list open. Each
// records its requests to the UI log (PwUiTrace) and answers as the user
// most often would.
#include <string>

#include "ImWindows.h"

class CConferenceManagerStandIn : public IConferenceManager {
public:
    void JoinByName(const std::string& room, std::uint32_t requestId) override;
    void ShowInvitation(const std::string& room, const std::string& message, std::uint32_t memberId,
                        const std::string& memberName, std::uint32_t roomId) override;
    void SetNextRoomRect(const ImRect& rect) override;
};

// The small dialogs: the answer of each is fixed and recorded.
int ImportListStandIn();  // 1 Load
int EditAwayMessageStandIn(std::string* text, int* showAwayMessage);  // 0 Cancel
int AwayNoticeStandIn(const std::string& name, const std::string& awayMessage);  // 0 Cancel

#endif
