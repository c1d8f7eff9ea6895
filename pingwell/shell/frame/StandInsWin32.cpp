// The conference hub's stand-in (see StandIns.h).
#include "StandIns.h"

#include "PwUiTrace.h"

void CConferenceHubStandIn::OnServiceThere() { PwUiTrace("ConferenceHub ServiceThere"); }

void CConferenceHubStandIn::LeaveAllRooms() { PwUiTrace("ConferenceHub LeaveAllRooms"); }

