/*
 * Answers the list's small dialogs without opening a window: each function writes one trace line
 * and returns a fixed answer.
 */
#include "BuddyStandIns.h"

#include <windows.h>

#include "PwUiTrace.h"


// -- small dialogs -------------------------------------------------------------------

int ImportListStandIn() {
    PwUiTrace("Dialog ImportList answer=Load");
    return 1;
}

// The caller's text and flag stay untouched, as after a real Cancel.
int EditAwayMessageStandIn(std::string*, int*) {
    PwUiTrace("Dialog EditAwayMessage answer=Cancel");
    return 0;
}

int AwayNoticeStandIn(const std::string& name, const std::string& awayMessage) {
    PwUiTrace("Dialog AwayNotice %s: %s answer=Cancel", name.c_str(), awayMessage.c_str());
    return 0;
}
