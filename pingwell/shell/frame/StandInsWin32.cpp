// Stand-ins for the conference hub and Who Can See Me (see StandIns.h).
#include "StandIns.h"

#include "PwUiTrace.h"

void CConferenceHubStandIn::OnServiceThere() { PwUiTrace("ConferenceHub ServiceThere"); }

void CConferenceHubStandIn::LeaveAllRooms() { PwUiTrace("ConferenceHub LeaveAllRooms"); }

void WhoCanSeeMeStandIn(int visibilityMode) { PwUiTrace("WhoCanSeeMe Open mode=%d", visibilityMode); }
