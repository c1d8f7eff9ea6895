#ifndef TMY_WARNING_BOX_H
#define TMY_WARNING_BOX_H

// Where the runtime's warning boxes go. A program shows a real task-modal box;
// a test installs a handler that takes the text instead, so nothing blocks on
// a box nobody can see.
typedef void (*TmyWarningBoxHandler)(const char* caption, const char* text);

// Installs handler (null restores the default) and returns the previous one.
TmyWarningBoxHandler TmySetWarningBoxHandler(TmyWarningBoxHandler handler);

// Shows the warning through the installed handler, or the platform's box.
void TmyShowWarningBox(const char* caption, const char* text);

// True while the warning being shown is the last thing the process does (a
// failed assertion, memory gone): a handler that would let it wait shows it
// at once instead, or it is never seen.
bool TmyWarningEndsProcess();

// Shows a warning the process ends right after (TmyWarningEndsProcess).
void TmyShowFinalWarningBox(const char* caption, const char* text);

// Shows a warning said once per run that must reach the user
// (TmyWarningIsKept): a handler that may refuse warnings when too many wait,
// or let them wait for a message loop that is over, keeps this one and
// shows it, at the latest when the program leaves.
void TmyShowKeptWarningBox(const char* caption, const char* text);
bool TmyWarningIsKept();

// The platform's own box: a warning icon, no owner window (one per tree).
void TmyShowSystemWarningBox(const char* caption, const char* text);

#endif
