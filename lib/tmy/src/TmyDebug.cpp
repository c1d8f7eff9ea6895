#include "TmyDebug.h"

#include <cstdarg>
#include <string>

#include "TmyDebugProfile.h"
#include "TmyLogLine.h"

namespace {

const char kSection[] = "Debug";

// Set by TmySetDebugSettingsFile; empty means the platform's default.
std::string& SettingsFile() {
    static std::string path;
    return path;
}

std::FILE* g_log = nullptr;

// The cached values; -1 until first read, cleared when the file changes.
int g_serverPort = -1;
int g_keepAliveLimit = -1;
int g_saveMessages = -1;

int Cached(int* slot, const char* key, unsigned short defaultValue) {
    if (*slot < 0)
        *slot = ReadDebugSetting(key, defaultValue);
    return *slot;
}

}  // namespace

void TmySetDebugSettingsFile(const char* path) {
    SettingsFile() = path ? path : "";
    g_serverPort = g_keepAliveLimit = g_saveMessages = -1;
}

const char* TmyDebugSettingsFile() {
    const std::string& path = SettingsFile();
    return path.empty() ? TmyDefaultDebugSettingsFile() : path.c_str();
}

int ReadDebugLevel(const char* key) {
    return ReadDebugSetting(key, 0);
}

int ReadDebugSetting(const char* key, unsigned short defaultValue) {
    return TmyReadProfileInt(TmyDebugSettingsFile(), kSection, key, defaultValue);
}

int TmyDebugServerPort() {
    return Cached(&g_serverPort, "ZUS_PORT_NUM", 1533);
}

int TmyDebugSelectTimer() {
    return ReadDebugSetting("TCM_SELECT_TIMER", 15);
}

int TmyDebugKeepAliveLimit() {
    if (g_keepAliveLimit < 0) {
        int value = ReadDebugSetting("TCM_TIMER_COUNT", 15);
        g_keepAliveLimit = value ? value : 65535;
    }
    return g_keepAliveLimit;
}

int TmyDebugSafeConnection() {
    return ReadDebugSetting("ZU_SAFE_CONN", 0);
}

int TmyDebugSaveMessages() {
    return Cached(&g_saveMessages, "ZU_DEBUG_SAVE_MESSAGES", 0);
}

void TmySetDebugLogStream(std::FILE* stream) {
    g_log = stream;
}

CDebugChannel::CDebugChannel(const char* key, const char* displayName)
    : displayName_(displayName ? displayName : key), level_(ReadDebugLevel(key)) {}

void CDebugChannel::Print(const char* format, ...) {
    if (!level_ || !g_log)
        return;
    char line[LineSize];
    // Room is kept for the newline and the terminator; snprintf cuts the
    // rest, so the line never runs past its buffer.
    const int room = LineSize - 1;
    int used = std::snprintf(line, room, "%s,%s: ", displayName_, TmyTimestamp());
    if (used < 0)
        used = 0;
    if (used > room - 1)
        used = room - 1;
    va_list args;
    va_start(args, format);
    int text = std::vsnprintf(line + used, static_cast<std::size_t>(room - used), format, args);
    va_end(args);
    if (text > 0)
        used += text < room - used ? text : room - used - 1;
    // One print, one line: a host name or a peer's text may hold breaks.
    TmyFoldLineBreaks(line, static_cast<std::size_t>(used));
    line[used++] = '\n';
    line[used] = '\0';
    std::fputs(line, g_log);
    std::fflush(g_log);
}

CDebugChannel g_tcmDebug("TCM_DEBUG", "TCM");
CDebugChannel g_tcmKernel("TCM_KERNEL", "TCM");
CDebugChannel g_tcmSelect("TCM_SELECT", "TCM");
CDebugChannel g_tcmMessages("TCM_MESSAGES", "TCM");
