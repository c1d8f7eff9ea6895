#ifndef PINGWELL_PW_STRINGS_H
#define PINGWELL_PW_STRINGS_H

// The tracker's texts by string id: from the program's string table on the
// target, from the same list built in on the host.
#include <string>

enum {
    IDS_PW_TITLE = 101,
    IDS_PW_UNABLE_TO_CONNECT = 157,
    IDS_PW_CONNECTING = 158,
    IDS_PW_SETTINGS_NOT_SAVED = 61450,
    IDS_PW_APP_NAME = 57344
};

// The text of the string, "" when the table has none.
std::string PwLoadString(unsigned id);
// The built-in list (the host's table, and the target's fallback check).
const char* PwBuiltInString(unsigned id);

#endif
