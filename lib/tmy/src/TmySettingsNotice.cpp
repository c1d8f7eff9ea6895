#include "TmySettingsNotice.h"

#include <cstdio>

#include "TmyWarningBox.h"

namespace {

struct Notice {
    bool installed = false;
    bool warned = false;
    std::string caption;
    std::string text;
    TmySettingsTrace trace = nullptr;
};

Notice& TheNotice() {
    static Notice notice;
    return notice;
}

// The path in place of the first "%s"; the text is the program's own, but
// it is never taken as a format.
std::string WarningText(const std::string& text, const std::string& file) {
    const std::size_t mark = text.find("%s");
    if (mark == std::string::npos) return text;
    return text.substr(0, mark) + file + text.substr(mark + 2);
}

void Trace(const char* what, const std::string& section, const std::string& key) {
    const Notice& notice = TheNotice();
    if (!notice.trace) return;
    // Names may be outside text: cut, and one line whatever they hold.
    char line[200];
    std::snprintf(line, sizeof line, "settings %s [%.60s] %.60s", what, section.c_str(), key.c_str());
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    notice.trace(line);
}

}  // namespace

void TmySetSettingsNotice(const char* caption, const char* text, TmySettingsTrace trace) {
    Notice& notice = TheNotice();
    // All three null: none installed.
    notice.installed = caption || text || trace;
    notice.warned = false;
    notice.caption = caption ? caption : "";
    notice.text = text ? text : "";
    notice.trace = trace;
}

void TmyReportSettingsWrite(TmySettingsResult result, const std::string& file, const std::string& section,
                            const std::string& key) {
    Notice& notice = TheNotice();
    if (!notice.installed || result == kTmySettingsOk) return;
    if (result == kTmySettingsBadName || result == kTmySettingsTooLong) {
        Trace("Refused", section, key);
        return;
    }
    Trace("WriteFailed", section, key);
    if (notice.warned) return;
    notice.warned = true;
    // Once a run, and often the last thing a program does (settings saved
    // as it closes): the warning must not be lost.
    TmyShowKeptWarningBox(notice.caption.c_str(), WarningText(notice.text, file).c_str());
}
