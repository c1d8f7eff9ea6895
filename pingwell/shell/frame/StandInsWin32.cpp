// Stand-ins for the conference hub, the banner service,
// Who Can See Me and the small dialogs (see StandIns.h).
#include "StandIns.h"

#include "PwUiTrace.h"

void CConferenceHubStandIn::OnServiceThere() { PwUiTrace("ConferenceHub ServiceThere"); }

void CConferenceHubStandIn::LeaveAllRooms() { PwUiTrace("ConferenceHub LeaveAllRooms"); }

void* CBannerServiceStandIn::CreateBanner(void*) {
    PwUiTrace("BannerService CreateBanner none");
    return nullptr;
}

void CBannerServiceStandIn::OnConnection(int up) { PwUiTrace("BannerService Connection %d", up); }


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
