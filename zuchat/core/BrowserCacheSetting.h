#ifndef ZUCHAT_BROWSER_CACHE_SETTING_H
#define ZUCHAT_BROWSER_CACHE_SETTING_H

// The coupled browser's cache setting, forced while the chat client runs so
// that every page is checked for a newer copy, and put back at exit. The
// value is changed under the current user's key only. What is to be put
// back is also noted in the registry, so that a run that ended without
// restoring it (a crash, a killed process) has it restored at the next
// start.
#include <string>

class CBrowserCacheSetting {
public:
    // Where the client keeps the note of a setting still to restore.
    static const char kNoteKey[];

    // Keeps the value (below HKEY_CURRENT_USER), notes it, and writes forced
    // as a 32-bit number in its place.
    void Force(const std::string& key, const std::string& value, unsigned long forced);
    // Writes the kept value back (or removes the value when there was none)
    // and drops the note.
    void Restore();
    bool IsForced() const { return m_forced; }
    // Restores a setting noted by an earlier run that did not restore it.
    static bool RestoreLeftOver();

private:
    bool m_forced = false;
};

#endif
