#ifndef PINGWELL_STAND_INS_H
#define PINGWELL_STAND_INS_H

// Services of the tracker that are not built yet and stand in here: each
// records every request to the UI log (PwUiTrace) and answers as the real
// one would in the common case. Replaced one by one by the real classes.
#include <cstdint>
#include <string>

// The conference hub, once registered with the frame.
class CConferenceHubStandIn {
public:
    void OnServiceThere();
    void LeaveAllRooms();
};

// The promotion banner service: never has a banner.
class CBannerServiceStandIn {
public:
    // The banner's window handle; 0: none.
    void* CreateBanner(void* frame);
    void OnConnection(int up);
};


// The tracker's small dialogs: each is logged and answered.
// 1 Yes / 0 No; *dontAskAgain the box's state.
int ConfirmExitStandIn(const std::string& question, int* dontAskAgain);
// 1 when the user chose to stay online (the stand-in leaves it unanswered).
int IdleQuestionStandIn();
// 1 for the dialog's button 1 (Reconnect / Register), 2 for Cancel.
int ServerInaccessibleStandIn(int mode);
void TipsStandIn();
void AboutStandIn();

#endif
