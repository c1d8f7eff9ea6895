#ifndef PINGWELL_BUDDY_STAND_INS_H
#define PINGWELL_BUDDY_STAND_INS_H

// What of the instant messages is not built yet: the small dialogs the
// list opens. Each records its requests to the UI log (PwUiTrace) and
// answers as the user most often would.
#include <string>

// The small dialogs: the answer of each is fixed and recorded.
int ImportListStandIn();  // 1 Load
int EditAwayMessageStandIn(std::string* text, int* showAwayMessage);  // 0 Cancel
int AwayNoticeStandIn(const std::string& name, const std::string& awayMessage);  // 0 Cancel

#endif
