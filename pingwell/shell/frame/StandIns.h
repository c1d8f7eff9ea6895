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

#endif
