// Every resource the chat client asks the library for, looked up in the
// loaded library with the calls the client makes (LoadString, LoadMenu,
// FindResource, LoadCursor, LoadIcon, LoadAccelerators), with the texts,
// menu items, dialog controls and picture formats the client relies on.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "ZuResLibrary.h"

namespace {

// Strings the client loads: id and, where the client's behaviour depends on
// the exact words, the text.
struct StringCase {
    unsigned id;
    // Null where the wording is free; the string must then only exist and not be empty.
    const char* text;
};
// The rows are pulled in as text inside the braces, so the include file may hold nothing but
// initializers for StringCase.
const StringCase kStrings[] = {
#include "StringCases.inc"
};

// A string that is not there comes back as empty text, so callers cannot tell it from an empty
// one. Texts longer than 1023 characters would be cut to fit the buffer.
std::string LoadText(unsigned id) {
    char buffer[1024];
    int length = LoadStringA(ZuResModule(), id, buffer, sizeof buffer);
    // Built from the returned length, with anything not above zero taken as no text, because the
    // buffer is not initialized and must not be read after a failed load.
    return std::string(buffer, length > 0 ? length : 0);
}

TEST(ZuResStrings, EveryStringTheClientLoadsIsThereWithItsText) {
    for (const StringCase& c : kStrings) {
        std::string text = LoadText(c.id);
        if (c.text) {
            EXPECT_EQ(text, c.text) << "string " << c.id;
        } else {
            EXPECT_FALSE(text.empty()) << "string " << c.id;
        }
    }
}

TEST(ZuResStrings, MessageFragmentsKeepTheirBlanks) {
    // Callers join these with other texts, so leading and trailing blanks matter.
    EXPECT_EQ(LoadText(199), " ");
    EXPECT_EQ(LoadText(528), "'s ");
    EXPECT_EQ(LoadText(354), "   You have entered ");
    EXPECT_EQ(LoadText(329), " is inviting you to enter the auditorium stage at  ");
    EXPECT_EQ(LoadText(269), "Disconnected from community server.\nReconnect?");
}

TEST(ZuResStrings, EveryCommandHasAStatusBarPrompt) {
    // A command's prompt is stored as a string under the command's own number, so these ids are
    // used directly as string ids.
    const unsigned commands[] = {32629, 32630, 32631, 32632, 32634, 32775, 32782, 32787, 32797, 32810,
                                 32832, 32855, 32856, 32870, 32898, 1325, 1326, 1327, 32827};
    for (unsigned id : commands)
        EXPECT_FALSE(LoadText(id).empty()) << "prompt of command " << id;
}

// Menus: id, the popup index the client takes, commands that must be in it.
struct MenuCase {
    unsigned id;
    // Counted from zero along the menu's top level, separators and plain items included.
    int popup;
    // Commands that must be present; others in the same popup are not reported.
    std::vector<unsigned> commands;
};

// Searches the menu and, by calling itself, the popups nested in it, so a command may move into a
// submenu without failing the test. An invalid menu has an item count of -1, and the loop does not
// run.
bool MenuHolds(HMENU menu, unsigned command) {
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        // An item that opens a popup answers with -1 as its id, which matches none of the commands
        // looked for; such items are followed through GetSubMenu instead.
        if (GetMenuItemID(menu, i) == command)
            return true;
        HMENU sub = GetSubMenu(menu, i);
        if (sub && MenuHolds(sub, command))
            return true;
    }
    return false;
}

TEST(ZuResMenus, EveryMenuHoldsTheCommandsTheClientPreparesInIt) {
    const MenuCase cases[] = {
        {128, 0, {32859, 32851, 32798, 32790, 57665}},
        {128, 1, {57643, 57635, 57634, 57637, 57633}},
        {128, 2, {32782, 32629, 32630, 32631, 32632, 32634}},
        {128, 4, {32789, 32777, 32817}},  // Guided Tours at 4, deleted and re-inserted there
        {128, 5, {32833, 32864}},         // Games at 5
        {128, 6, {32787, 32797, 32810, 32778, 32772, 32874, 32895, 32896, 32868}},  // Tools at 6
        {250, 0, {57634, 57633, 32790}},
        {251, 0, {32795, 32781}},
        {252, 0, {32775, 32782, 32789, 32833}},
        {253, 0, {32801, 32783, 32784, 32831, 32809, 32781, 32820, 32858, 32898}},
        {254, 0, {57643, 57635, 57634, 57637, 57633}},
        {255, 0, {32782, 32787}},
        {256, 0, {32821, 32822, 32825, 32637, 32823, 32824}},
        {358, 0, {32839}},
        {428, 0, {32853}},
        {430, 0, {32855, 32856}},
        {434, 0, {32847, 32848, 32849, 32850}},
        {439, 0, {32638, 32781, 32669, 32644, 32663}},
        {440, 0, {32789, 32777, 32817}},
        {441, 0, {32833, 32864}},
        {442, 0, {61255, 32843, 32866, 32782}},
        {479, 0, {32865}},
        {527, 0, {32789, 32777, 32817}},
    };
    for (const MenuCase& c : cases) {
        HMENU menu = LoadMenuA(ZuResModule(), MAKEINTRESOURCEA(c.id));
        ASSERT_NE(menu, nullptr) << "menu " << c.id;
        // Null when the position does not exist or holds a plain item, so an entry moved along the
        // bar shows up here or in the commands below.
        HMENU popup = GetSubMenu(menu, c.popup);
        ASSERT_NE(popup, nullptr) << "menu " << c.id << " popup " << c.popup;
        for (unsigned command : c.commands)
            EXPECT_TRUE(MenuHolds(popup, command)) << "menu " << c.id << " popup " << c.popup << " command " << command;
        // Destroys the popups along with the menu, so the popup handle must not be used or
        // destroyed after this.
        DestroyMenu(menu);
    }
}

TEST(ZuResMenus, MainMenuKeepsThePositionsTheWindowInsertsAt) {
    HMENU menu = LoadMenuA(ZuResModule(), MAKEINTRESOURCEA(128));
    ASSERT_NE(menu, nullptr);
    // The Return menu goes in at 9, right after View; the View popup holds 32848.
    HMENU view = GetSubMenu(menu, 8);
    ASSERT_NE(view, nullptr);
    // Finding this command shows that the popup at position 8 is still the View menu and not a
    // neighbour that moved there.
    EXPECT_TRUE(MenuHolds(view, 32848));
    // Ten entries fill positions 0 to 9, so something already stands at position 9 for an
    // insertion to go in front of.
    EXPECT_GE(GetMenuItemCount(menu), 10);
    char text[64];
    // MF_BYCOMMAND searches the submenus too, so the item is found wherever it sits. The ampersand
    // that marks the shortcut letter is part of the returned text.
    GetMenuStringA(menu, 32631, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Home");
    GetMenuStringA(menu, 32859, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Open Location...");
    // The partner links are named OPEN_0 to OPEN_10 until the server names them.
    for (unsigned n = 0; n <= 10; ++n) {
        // The eleven links have consecutive commands: n = 0 reads 32882 and expects "OPEN_0", n =
        // 10 reads 32892 and expects "OPEN_10".
        GetMenuStringA(menu, 32882 + n, text, sizeof text, MF_BYCOMMAND);
        EXPECT_EQ(std::string(text), "OPEN_" + std::to_string(n));
    }
    DestroyMenu(menu);
}

TEST(ZuResMenus, AcceleratorsMapTheKeysTheClientDocuments) {
    HACCEL table = LoadAcceleratorsA(ZuResModule(), MAKEINTRESOURCEA(128));
    ASSERT_NE(table, nullptr);
    ACCEL keys[64];
    // Gives the number of entries copied, at most 64; only that many elements of the array may be
    // read.
    int count = CopyAcceleratorTableA(table, keys, 64);
    struct Key { WORD key; BYTE mods; WORD command; };
    // Letters are written in capitals because virtual key codes of letters equal their capital
    // characters.
    const Key expected[] = {
        {'C', FCONTROL, 57634}, {VK_INSERT, FCONTROL, 57634}, {'V', FCONTROL, 57637}, {VK_INSERT, FSHIFT, 57637},
        {'X', FCONTROL, 57635}, {VK_DELETE, FSHIFT, 57635},  {'Z', FCONTROL, 57643}, {VK_BACK, FALT, 57643},
        {'I', FCONTROL, 32797}, {'L', FCONTROL, 32897},      {'N', FCONTROL, 57600}, {'O', FCONTROL, 57601},
        {'S', FCONTROL, 57603}, {VK_F1, 0, 57670},           {VK_F1, FSHIFT, 57669}, {VK_F6, 0, 57680},
        {VK_F6, FSHIFT, 57681},
    };
    for (const Key& k : expected) {
        bool found = false;
        // The flags also say whether the key is a virtual key, so only Ctrl, Shift and Alt are
        // kept for the comparison: Ctrl+C stored as 0x09 becomes 0x08, which is FCONTROL.
        // Comparing for equality keeps F1 apart from Shift+F1, which has another command.
        for (int i = 0; i < count; ++i)
            found |= keys[i].key == k.key && (keys[i].fVirt & (FCONTROL | FSHIFT | FALT)) == k.mods &&
                     keys[i].cmd == k.command;
        EXPECT_TRUE(found) << "key " << k.key << " mods " << int(k.mods) << " -> " << k.command;
    }
    DestroyAcceleratorTable(table);
}

// Dialog templates and the controls the client reaches by id.
struct DialogCase {
    unsigned id;
    // Controls that must exist in the template; a control missing from this list is not reported,
    // and an empty list only checks that the dialog can be created.
    std::vector<int> controls;
};

// Control ids are unique only within one dialog: 1048, for example, appears under 102, 340, 342,
// 500 and 501, so each id has to be looked up in its own dialog.
const DialogCase kDialogs[] = {
    {100, {1008, 1011, 1205, IDOK}},
    {101, {1087, 1098, 1088, 1089, 1093, 1097, 1022, IDOK, 1115, IDCANCEL}},
    {102, {1108, 1048, IDOK, IDCANCEL}},
    {103, {1083, 1023, 1009, 1012, 1013, 1014, 1015, 1017, 1020, 1005, IDCANCEL, 1068, 1038, 1049, 1037}},
    {104, {1106, 1105, 1107, 1108, 1113}},
    {105, {1114, 1116, 1111, 1112, 1010, 1192, 1194, 1196, 1193, 1195, 1202, 1203, 1201, 1118, IDOK, IDCANCEL, 1119}},
    {106, {1004, 1056, 1057, 1005}},
    {107, {1041, 1019, 1078, 1039, 1040, 1079, 1042, 1080, IDOK, IDCANCEL, 1081}},
    {108, {1016, 1021, 1123, 1124, 1186, 1187}},
    {109, {IDOK, 1024, 1026, 1027, 1028, 1030, 1031, 1033, 1002, 1003}},
    {110, {1144, 1032, 1030, 1176}},
    {115, {1029, 1108, 1001, IDOK, 1109}},
    {116, {1046, 1047, 1179, IDOK, IDCANCEL}},
    {117, {1084, 1085, 1086, 1122}},
    {118, {IDOK, IDCANCEL, 1004, 1006, 1050, 1051, 1117}},
    {119, {1106, 1105, 1107, 1108, 1113, IDCANCEL, 1110}},
    {120, {1058, 1061, 1064, 1065}},
    {121, {1083, 1066, 1067, 1082}},
    {122, {1083, 1069, 1070, 1071, 1072, 1076, 1075, 1074, 1073, 1005}},
    {123, {1102, 1059, 1104, 1062, 1101, 1092, 1132, 1133, 1052, 1053}},
    {124, {1095, 1209, 1211, 1330, 1043, 1044, 1045, 1100, 1077, 1099, 1094, 1096, 1060, 763, 774, 1183}},
    {125, {1066, IDOK, IDCANCEL}},
    {300, {1129, 1126, 1127, IDCANCEL}},
    {320, {1182, 1184, 1185, 1186, 1187, 1188, 1180, 1181, 1189, IDOK, IDCANCEL, 1193}},
    {321, {1190, 1191, 1192, IDCANCEL}},
    {325, {IDOK, 1141, 1138, 1136}},
    {340, {1048, IDOK, 1140, IDCANCEL}},
    {342, {1048, 1143, IDOK, IDCANCEL}},
    {359, {756, 757, 510, 1194, 1147, IDCANCEL}},
    {360, {1173, IDCANCEL, 779, 767, 1153, 1163}},
    {361, {777, 778, IDCANCEL, 3}},
    {362, {IDOK, IDCANCEL, 1189}},
    {363, {1004, 1005, IDCANCEL}},
    {407, {758, 759, 767}},
    {409, {1175, 1176, 1177, IDCANCEL}},
    {410, {1179, 1178, 1176, 1205, IDOK, IDCANCEL}},
    {432, {IDOK}},
    {435, {1182, IDOK, IDCANCEL}},
    {443, {778, IDOK, IDCANCEL}},
    {444, {763, 764, 765, 789, 795, 793, 794, IDOK, IDCANCEL}},
    {476, {1186, 1187, 1183, IDOK, IDCANCEL}},
    {492, {1196, 1195, 1194, IDCANCEL}},
    {500, {1048, IDOK, IDCANCEL, 1204}},
    {501, {1048, IDCANCEL}},
    {551, {}},
};

// Handles nothing beyond accepting the default focus. The dialogs are modeless, so each test ends
// them with DestroyWindow.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// Child templates (panes, pages, bars) need a parent window.
HWND HostWindow() {
    // Made once and kept for all later calls; without WS_VISIBLE it stays off the screen, and so
    // do the child panes inside it.
    static HWND host = CreateWindowA("STATIC", "host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    return host;
}

TEST(ZuResDialogs, EveryTemplateCreatesWithTheControlsTheClientUses) {
    for (const DialogCase& c : kDialogs) {
        // Type 5 is RT_DIALOG. Looking for the resource first separates a missing template from
        // one that is there but cannot be created, for instance because it uses a window class
        // nobody registered.
        ASSERT_NE(FindResourceA(ZuResModule(), MAKEINTRESOURCEA(c.id), MAKEINTRESOURCEA(5)), nullptr)
            << "dialog " << c.id;
        HWND dialog = CreateDialogParamA(ZuResModule(), MAKEINTRESOURCEA(c.id), HostWindow(), QuietDialogProc, 0);
        ASSERT_NE(dialog, nullptr) << "dialog " << c.id << " error " << GetLastError();
        for (int control : c.controls)
            EXPECT_NE(GetDlgItem(dialog, control), nullptr) << "dialog " << c.id << " control " << control;
        DestroyWindow(dialog);
    }
}

TEST(ZuResDialogs, QuotedCaptionsAndLabels) {
    struct Text { unsigned dialog; int control; const char* text; };
    // Compared character by character, so the ampersands and the trailing blanks, as in "&Add "
    // and "Ignore ", are part of what must stay.
    const Text texts[] = {
        {101, 1089, "&Add "},           {101, 1093, "&Modify"},      {101, 1097, "&Remove"},
        {101, 1022, "&Set Default"},    {101, IDOK, "&Connect"},     {101, 1115, "OK"},
        {103, 1023, "Nickname:"},       {103, 1068, "More Info"},    {103, 1038, "Send IM"},
        {103, 1049, "IP Address"},      {103, 1037, "Ignore "},      {103, IDCANCEL, "Close"},
        {106, 1004, "Change..."},       {106, 1056, "Stock"},        {106, 1057, "Personal"},
        {107, 1081, "Customize >>"},    {108, 1021, "Go"},           {108, 1123, "Search"},
        {108, 1124, "Make"},            {108, 1186, "Prev"},         {108, 1187, "Next"},
        {109, 1026, "Exact Match"},     {109, 1027, "Case Sensitive"}, {117, 1122, "Make Tab"},
        {118, 1050, "2 Avatars"},       {118, 1051, "11 Avatars"},   {124, 1183, "Enable sending and accepting of files"},
        {124, 763, "Ignore all IMs       Response Message:"},     {320, 1182, "File :"},
        {320, 1184, "Gesture :"},       {320, 1185, "Avatar :"},     {325, 1138, "&Next Tip"},
        {325, 1136, "TipArea"},         {359, 757, "Anonymous "},    {359, 1147, "Interact"},
        {359, 510, "Send As"},          {360, 1173, "&Vote Now"},    {360, 1153, "Option1"},
        {361, 3, "&Download Transcript"}, {363, 1004, "Choose this &Seat"}, {363, 1005, "&Locate"},
        {407, 759, "Go To"},            {407, 767, "Location:"},     {409, 1176, "&Respond..."},
        {409, 1177, "&Delete..."},      {410, IDOK, "&Send"},        {444, 794, "Go To"},
        {444, 795, "More information about this game can be found at:"}, {492, 1194, "UnIvite"},
    };
    for (const Text& t : texts) {
        HWND dialog = CreateDialogParamA(ZuResModule(), MAKEINTRESOURCEA(t.dialog), HostWindow(), QuietDialogProc, 0);
        ASSERT_NE(dialog, nullptr) << t.dialog;
        // Starts empty, so a control that is missing fails the comparison instead of leaving the
        // array undefined.
        char text[256] = "";
        GetDlgItemTextA(dialog, t.control, text, sizeof text);
        EXPECT_STREQ(text, t.text) << "dialog " << t.dialog << " control " << t.control;
        DestroyWindow(dialog);
    }
    struct Caption { unsigned dialog; const char* text; };
    // Captions are read from the dialog window itself and not from a control, hence a separate
    // table and loop.
    const Caption captions[] = {
        {101, "Community Servers"}, {102, "Warning to "}, {103, "Identity"}, {105, "Quorin Chat Broadcast Extension"},
        {109, "Locate"}, {115, "Send Instant Message"}, {118, "Tour Setup"}, {122, "More Info"}, {123, "Folders"},
        {124, "General"}, {320, "Send Object"}, {340, "Room is Full"}, {359, "Participate In The Event"},
        {360, "Auditorium Vote"}, {361, "Welcome to the Auditorium"}, {362, "Invitation"}, {363, "Auditorium Map"},
        {409, "Event Invitee Interaction Queue"}, {410, "Event Invitee Response"}, {500, "Server Inaccessible"},
    };
    for (const Caption& c : captions) {
        HWND dialog = CreateDialogParamA(ZuResModule(), MAKEINTRESOURCEA(c.dialog), HostWindow(), QuietDialogProc, 0);
        ASSERT_NE(dialog, nullptr) << c.dialog;
        char text[256] = "";
        GetWindowTextA(dialog, text, sizeof text);
        EXPECT_STREQ(text, c.text) << "dialog " << c.dialog;
        DestroyWindow(dialog);
    }
}

TEST(ZuResDialogs, BroadcastPaneHasItsFixedSize) {
    HWND pane = CreateDialogParamA(ZuResModule(), MAKEINTRESOURCEA(117), HostWindow(), QuietDialogProc, 0);
    ASSERT_NE(pane, nullptr);
    // The size is in dialog units and starts at 0, 0, so right and bottom are the width and height
    // once converted.
    RECT units = {0, 0, 240, 133}, client;
    // Converts with the font of this very dialog, so the expected pixels follow whatever font is
    // installed. With base units of 6 by 13, 240 units give 240 * 6 / 4 = 360 pixels and 133 give
    // 133 * 13 / 8 = 216.
    MapDialogRect(pane, &units);
    GetClientRect(pane, &client);
    EXPECT_EQ(client.right, units.right);
    EXPECT_EQ(client.bottom, units.bottom);
    DestroyWindow(pane);
}

// Pictures: the packed DIB the client's loader takes (8 bits a pixel,
// uncompressed, at most 50,000 bytes with its header and colour table).
struct BitmapCase {
    unsigned id;
    int width, height;  // 0: any size
};

// Width and height are checked separately: {275, 16, 0} fixes a width of 16 and leaves the height
// free.
const BitmapCase kBitmaps[] = {
    {143, 0, 0},  {183, 0, 0},  {184, 0, 0},  {236, 57, 21}, {240, 69, 21}, {244, 56, 21}, {246, 131, 21},
    {247, 131, 21}, {248, 131, 21}, {249, 131, 21}, {252, 63, 21}, {264, 144, 64}, {265, 48, 48},
    {266, 0, 0},  {267, 0, 0},  {268, 0, 0},  {269, 0, 0},  {270, 0, 0},  {271, 0, 0},  {272, 0, 0},
    {275, 16, 0}, {276, 16, 0}, {277, 16, 0}, {278, 0, 0},  {279, 16, 0}, {280, 0, 0},  {282, 12, 12},
    {286, 0, 0},  {318, 0, 0},  {323, 0, 0},  {325, 0, 0},  {347, 0, 0},  {348, 187, 260}, {350, 0, 0},
    {351, 0, 0},  {384, 0, 0},  {388, 0, 0},  {390, 0, 0},  {391, 0, 0},  {392, 0, 0},  {393, 0, 0},
    {399, 96, 44}, {400, 96, 44}, {401, 96, 44}, {404, 0, 0}, {405, 0, 0}, {406, 0, 0}, {407, 0, 0},
    {408, 0, 0},  {412, 0, 0},  {415, 0, 0},  {421, 0, 0},  {423, 0, 0},  {425, 0, 0},  {426, 0, 0},
    {436, 63, 21}, {438, 0, 0}, {439, 16, 15}, {440, 16, 0}, {442, 0, 0}, {443, 0, 0},  {444, 0, 0},
    {445, 0, 0},  {446, 0, 0},  {449, 16, 15}, {450, 56, 21}, {451, 0, 0}, {452, 0, 0},  {453, 0, 0},
    {454, 0, 0},  {455, 63, 21}, {456, 63, 21}, {457, 69, 21}, {458, 69, 21}, {459, 69, 21}, {464, 56, 21},
    {465, 0, 0},  {466, 56, 21}, {468, 0, 0}, {469, 16, 15}, {470, 16, 15}, {477, 81, 71}, {478, 68, 71},
    {480, 48, 64}, {481, 48, 64}, {482, 48, 64}, {483, 48, 64}, {484, 48, 64}, {485, 0, 0}, {486, 48, 64},
    {487, 0, 0},  {498, 125, 90}, {505, 57, 21}, {506, 57, 21}, {507, 57, 21}, {508, 0, 0}, {509, 0, 0},
    {510, 0, 0},  {511, 0, 0},  {512, 0, 0},  {514, 0, 0},  {515, 0, 0},  {516, 0, 0},  {517, 0, 0},
    {518, 0, 0},  {519, 0, 0},  {520, 0, 0},  {521, 0, 0},  {522, 0, 0},  {523, 0, 0},  {524, 0, 0},
    {525, 0, 0},  {526, 0, 0},  {528, 0, 0},  {529, 0, 0},  {530, 0, 0},  {531, 0, 0},  {801, 0, 0},
};

// Returns the picture's header inside the loaded library, or null when there is no such bitmap, in
// which case the size is left as it was. The memory belongs to the library: it must not be freed
// and is valid only while the library stays loaded.
const BITMAPINFOHEADER* PackedDib(unsigned id, DWORD* size) {
    // Type 2 is RT_BITMAP. Such a resource has no file header and begins directly with the
    // BITMAPINFOHEADER.
    HRSRC found = FindResourceA(ZuResModule(), MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));
    if (!found)
        return nullptr;
    *size = SizeofResource(ZuResModule(), found);
    return static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(ZuResModule(), found)));
}

TEST(ZuResPictures, EveryBitmapIsAnEightBitPictureOnTheSharedPalette) {
    DWORD paletteSize = 0;
    // Bitmap 454 is the reference whose colour table all the others must repeat.
    const BITMAPINFOHEADER* palette = PackedDib(454, &paletteSize);
    ASSERT_NE(palette, nullptr);
    // Checked before the colours are used, because a picture with another depth need not have 256
    // of them behind its header.
    ASSERT_EQ(palette->biBitCount, 8);
    // Adding 1 moves past one whole header, to where the colour table of an uncompressed 8-bit
    // picture starts.
    const RGBQUAD* sharedColours = reinterpret_cast<const RGBQUAD*>(palette + 1);
    for (const BitmapCase& c : kBitmaps) {
        DWORD size = 0;
        const BITMAPINFOHEADER* dib = PackedDib(c.id, &size);
        ASSERT_NE(dib, nullptr) << "bitmap " << c.id;
        EXPECT_EQ(dib->biBitCount, 8) << "bitmap " << c.id;
        EXPECT_EQ(dib->biCompression, DWORD(BI_RGB)) << "bitmap " << c.id;
        // Header and colours take 40 + 1024 bytes, leaving 48,936 for pixels. Bitmap 348 comes
        // close: its 187 pixels a row are padded to 188, times 260 rows is 48,880, and the total
        // is 49,944.
        EXPECT_LE(size, 50000u) << "bitmap " << c.id;
        // Zero would also mean a full table in this format, but the count has to be written out as
        // 256.
        EXPECT_EQ(dib->biClrUsed, 256u) << "bitmap " << c.id;
        // Covers all 1024 bytes, so the order of the colours and the reserved byte of each entry
        // must agree as well.
        EXPECT_EQ(std::memcmp(dib + 1, sharedColours, 256 * sizeof(RGBQUAD)), 0) << "bitmap " << c.id;
        if (c.width) {
            EXPECT_EQ(dib->biWidth, c.width) << "bitmap " << c.id;
        }
        if (c.height) {
            // Rows stored from the top down have a negative height, so this also demands the usual
            // bottom-up order where a height is given.
            EXPECT_EQ(dib->biHeight, c.height) << "bitmap " << c.id;
        }
        // Besides the raw bytes, the system's own loader must accept the picture. Each call makes
        // a new bitmap object, which is deleted again below.
        HBITMAP loaded = LoadBitmapA(ZuResModule(), MAKEINTRESOURCEA(c.id));
        EXPECT_NE(loaded, nullptr) << "bitmap " << c.id;
        DeleteObject(loaded);
    }
}

TEST(ZuResPictures, StateStripSplitsIntoFourFrames) {
    DWORD size = 0;
    const BITMAPINFOHEADER* strip = PackedDib(266, &size);
    ASSERT_NE(strip, nullptr);
    // Four frames side by side need a width that divides evenly: 64 gives frames of 16, while 66
    // would leave two columns over.
    EXPECT_EQ(strip->biWidth % 4, 0);
}

TEST(ZuResPictures, CursorsAndIcon) {
    // Cursors are numbered apart from bitmaps: 442 and 464 are also in the bitmap table and name
    // different resources there.
    for (unsigned id : {258u, 260u, 261u, 262u, 263u, 442u, 464u})
        EXPECT_NE(LoadCursorA(ZuResModule(), MAKEINTRESOURCEA(id)), nullptr) << "cursor " << id;
    EXPECT_NE(LoadIconA(ZuResModule(), MAKEINTRESOURCEA(128)), nullptr);
    // LoadIconA loads the icon at the system's standard size, so the small 16 by 16 size is asked
    // for separately.
    EXPECT_NE(LoadImageA(ZuResModule(), MAKEINTRESOURCEA(128), IMAGE_ICON, 16, 16, 0), nullptr);
}

}  // namespace
