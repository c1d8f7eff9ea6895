#ifndef PINGWELL_FRAME_RULES_H
#define PINGWELL_FRAME_RULES_H

// The main frame's rules that need no window: the notification-area tip,
// the autostart value, which addresses the shell may open, the profile
// address, the status text, keeping a dragged window on the desktop, the
// frame's size limits and the idle count.
#include <string>

#include "Settings.h"

// The tip field holds 64 characters with its terminating NUL: at most 63.
std::string CutTrayTip(const std::string& tip);

// The autostart value: the program's path as one argument (the shared
// quoting), so a path with blanks cannot be read as another program
// followed by arguments.
std::string AutostartValue(const std::string& programPath);

// The profile page of a member: the server's profile address followed by the
// URL-encoded member name; "" when the address is no web address
// (TmyIsWebAddress) or the name is empty.
std::string ProfileAddress(const std::string& base, const std::string& member);

// Presence modes.
enum { PwModeActive = 0, PwModeAway = 1, PwModeHidden = 2, PwModeDisconnected = 3 };

// The status bar text for the frame's state.
std::string StatusTextFor(bool connected, int chosenMode, bool signOnAllowed);

// A window dragged towards the lower right stops at the desktop's right
// edge and above the taskbar; its size never changes.
PwRect KeepOnDesktop(const PwRect& proposed, const PwRect& desktop, int taskbarHeight);

enum { PwFrameWidth = 182, PwFrameMinHeight = 236 };

// What the idle check does at one more minute: 0 nothing, 1 ask, 2 sign off.
// limit 0 never counts.
int IdleStep(int minutes, int limit);

#endif
