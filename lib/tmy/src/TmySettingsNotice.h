#ifndef TMY_SETTINGS_NOTICE_H
#define TMY_SETTINGS_NOTICE_H

// What a program hears of the settings writes that did not happen. Both
// programs write every setting through TmySettingsWriteString, which
// reports each write that did not happen here:
// - a write the file refused (read-only, a full disk, a folder that is
//   gone) is traced, and the first of a run also warns the user, once, in
//   a box through TmyShowKeptWarningBox: a settings dialog's OK writes
//   dozens of values, and one box says it for all of them; kept, it is
//   shown even when the first failure comes as the program closes;
// - a section name or key the settings refused (it holds a line break,
//   "=", "[" or "]", as outside text may) is only traced: the program kept
//   the text out of the file on purpose, and the user can do nothing
//   about it.
// Without a notice installed nothing is shown or traced.
#include <string>

#include "TmySettingsFile.h"

typedef void (*TmySettingsTrace)(const char* line);

// Installs the program's warning (caption, and a text in which "%s" stands
// for the file's path; both copied) and where the trace lines go (null:
// nowhere), and starts a new run: the next failed write warns again. All
// three null removes the notice.
void TmySetSettingsNotice(const char* caption, const char* text, TmySettingsTrace trace);

// The report of one write whose result was not kTmySettingsOk.
void TmyReportSettingsWrite(TmySettingsResult result, const std::string& file, const std::string& section,
                            const std::string& key);

#endif
