#ifndef ZUCHAT_TRACKER_NAME_H
#define ZUCHAT_TRACKER_NAME_H

// Hands a member's name to the running buddy tracker (window class
// "JoviantList") with WM_COPYDATA code 7993, from a thread of the
// framework's pool that owns its copy of the name, so a tracker that is
// slow to answer never stalls the chat client.
#include <string>

extern const char kZuTrackerClass[];
// The message shown when no tracker runs.
extern const char kZuTrackerMissing[];

// False when no tracker runs (nothing is sent).
bool ZuSendNameToTracker(const std::string& name);

#endif
