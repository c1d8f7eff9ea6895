#ifndef TMY_DEBUG_H
#define TMY_DEBUG_H

#include <cstdio>

#include "TmyFatal.h"
#include "TmyObject.h"

// Debug and tuning values: integers in section "Debug" of the private
// profile file "TMYDEBUG.INI" (on Windows looked up in the Windows
// directory). Nothing writes the file; a missing file or key gives the
// default.

int ReadDebugLevel(const char* key);                           // default 0
int ReadDebugSetting(const char* key, unsigned short defaultValue);

// Points the debug settings at another file (null: the default). Values
// cached from the old file are forgotten. On the host the default is the
// file named by the environment variable TMYDEBUG_INI, else "TMYDEBUG.INI"
// in the current folder.
void TmySetDebugSettingsFile(const char* path);
const char* TmyDebugSettingsFile();

// The tuning values the library consults, with their defaults. Those marked
// cached are read from the file once per run.
int TmyDebugServerPort();         // "ZUS_PORT_NUM", 1533, cached
int TmyDebugSelectTimer();        // "TCM_SELECT_TIMER", 15 seconds; 0 = no timer
int TmyDebugKeepAliveLimit();     // "TCM_TIMER_COUNT", 15 ticks, 0 means 65535; cached
int TmyDebugSafeConnection();     // "ZU_SAFE_CONN", 0
int TmyDebugSaveMessages();       // "ZU_DEBUG_SAVE_MESSAGES", 0, cached

// The debug log stream that channels write to; closed (null) unless a
// program or test opens one.
void TmySetDebugLogStream(std::FILE* stream);

// A named trace channel. Its level comes from the key of the same name;
// level 0 is silent and formats nothing.
class CDebugChannel : public TmyObject {
public:
    enum { LineSize = 512 };

    explicit CDebugChannel(const char* key, const char* displayName = nullptr);

    // One line: "<name>,<time>: " and the formatted text, then a newline;
    // text that does not fit in the line is cut.
    void Print(const char* format, ...) TMY_PRINTF_FORMAT(2, 3);

    int Level() const { return level_; }
    const char* DisplayName() const { return displayName_; }

private:
    const char* displayName_;
    int level_;
};

// The whole-run channels of the socket layer.
extern CDebugChannel g_tcmDebug;     // "TCM_DEBUG"
extern CDebugChannel g_tcmKernel;    // "TCM_KERNEL"
extern CDebugChannel g_tcmSelect;    // "TCM_SELECT"
extern CDebugChannel g_tcmMessages;  // "TCM_MESSAGES"

#endif
