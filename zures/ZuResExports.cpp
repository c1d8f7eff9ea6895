// The resource library's exports. They keep no state: every answer comes from
// the read-only tables below, so another edition of the client is made by
// building this library with other tables.
#include "ZuResExports.h"

#include <cstring>

namespace {

// The community server the client signs on to when its settings name none.
// Loopback by default, so a fresh build talks to a server on this machine.
#define ZURES_CHAT_HOST "127.0.0.1"
#define ZURES_WEB_ROOT "http://" ZURES_CHAT_HOST "/quorin/"

const char kEditionCode[] = "Jov";

const char* const kBuiltInStrings[ZuResStringCount] = {
    "",                                                // 0 banner picture link
    ZURES_CHAT_HOST,                                   // 1 banner link
    ZURES_WEB_ROOT,                                    // 2 start page
    ZURES_WEB_ROOT "index.htm",                        // 3 start page
    ZURES_CHAT_HOST,                                   // 4 broadcast pane link
    ZURES_CHAT_HOST,                                   // 5 broadcast pane link
    ZURES_WEB_ROOT "relnotes.htm",                     // 6 release notes
    ZURES_WEB_ROOT "help/index.htm",                   // 7 help pages
    ZURES_CHAT_HOST " ",                               // 8
    ZURES_CHAT_HOST,                                   // 9
    ZURES_CHAT_HOST " ",                               // 10 home place
    ZURES_CHAT_HOST,                                   // 11 home community server
    "Quorin Chat",                                     // 12 product title
    ZURES_CHAT_HOST,                                   // 13 animation site
    "",                                                // 14
    "",                                                // 15
    "Welcome, and enjoy your travels in Quorin Chat",  // 16 broadcast pane text
};

const unsigned long kColors[ZuResColorCount] = {
    0x02cccccc, 0x0070ffff, 0x02ff9191, 0x00646464, 0x00000064,
    0x00c80000, 0x0070ffff, 0x000000c8, 0x000000c8, 0x02b5a99d,
    0x02a57d69, 0x02a5463c, 0x00008080, 0x00808000, 0x02008000,
    0x0080ffff, 0x0080ff80, 0x025591ff, 0x00c00000, 0x00800080,
};

// One tool bar button: the command, the four pictures of the button (normal,
// hot, pressed, disabled in the row's drawing order) and the four extra
// pictures a two-state button would use.
struct ToolBarButton {
    int values[9];
};

const ToolBarButton kCommandRow[] = {
    {{32629, 442, 415, 384, 508, 0, 0, 0, 0}},  // Back
    {{32630, 443, 421, 388, 509, 0, 0, 0, 0}},  // Forward
    {{32634, 444, 412, 393, 510, 0, 0, 0, 0}},  // Stop Loading
    {{32632, 445, 426, 392, 511, 0, 0, 0, 0}},  // Reload
    {{32631, 446, 423, 390, 512, 0, 0, 0, 0}},  // Home
    {{1325, 519, 521, 520, 522, 0, 0, 0, 0}},   // Guided Tours
    {{1326, 523, 525, 524, 526, 0, 0, 0, 0}},   // Private Chat Room
    {{32832, 325, 425, 391, 514, 0, 0, 0, 0}},  // Directory
    {{61262, 801, 801, 801, 801, 0, 0, 0, 0}},  // the row's end picture
};

const ToolBarButton kPeopleRow[] = {
    {{32827, 531, 530, 529, 528, 0, 0, 0, 0}},  // web help
    {{1327, 515, 517, 516, 518, 0, 0, 0, 0}},   // Change Auditorium Seat
    {{32832, 325, 425, 391, 514, 0, 0, 0, 0}},  // Directory
    {{0, 0, 0, 0, 0, 0, 0, 0, 0}},              // end mark
};

struct ToolBar {
    const ToolBarButton* buttons;
    unsigned count;
};

const ToolBar kToolBars[] = {
    {kCommandRow, sizeof kCommandRow / sizeof kCommandRow[0]},
    {kPeopleRow, sizeof kPeopleRow / sizeof kPeopleRow[0]},
};

}  // namespace

extern "C" {

int __cdecl CheckVersion(int flag, int major, int minor) {
    return flag == 0 && major == ZuResMajorVersion && minor <= ZuResMinorVersion;
}

char* __cdecl GetDllVersion(char* buffer, int* major, int* minor) {
    std::memcpy(buffer, kEditionCode, sizeof kEditionCode);
    *major = ZuResMajorVersion;
    *minor = ZuResMinorVersion;
    return buffer;
}

unsigned long __cdecl GetColor(unsigned index) {
    return index < ZuResColorCount ? kColors[index] : 0;
}

void __cdecl GetString(unsigned index, char* buffer) {
    if (index >= ZuResStringCount)
        return;
    const char* text = kBuiltInStrings[index];
    std::memcpy(buffer, text, std::strlen(text) + 1);
}

int __cdecl GetToolBar(unsigned toolBar, unsigned button, int* picture1, int* picture2,
                       int* picture3, int* picture4, int* twoStatePicture1,
                       int* twoStatePicture2, int* twoStatePicture3, int* twoStatePicture4) {
    if (toolBar >= sizeof kToolBars / sizeof kToolBars[0] || button >= kToolBars[toolBar].count)
        return 0;
    const int* entry = kToolBars[toolBar].buttons[button].values;
    int* const outputs[8] = {picture1,         picture2,         picture3,         picture4,
                             twoStatePicture1, twoStatePicture2, twoStatePicture3, twoStatePicture4};
    for (int i = 0; i < 8; ++i)
        *outputs[i] = entry[i + 1];
    return entry[0];
}

int __cdecl GetAnimationRightSpace(void) { return 2; }

int __cdecl GetUseOldPTG(int* out) {
    *out = 1;
    return 0;
}

int __cdecl ZuResReturnZero(void) { return 0; }
int __cdecl ZuResReturnOne(void) { return 1; }

}  // extern "C"
