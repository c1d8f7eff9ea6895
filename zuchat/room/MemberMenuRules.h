#ifndef ZUCHAT_MEMBER_MENU_RULES_H
#define ZUCHAT_MEMBER_MENU_RULES_H

// The states of the member windows' menu items and the values their
// commands send, decided without windows.
#include <cstddef>
#include <string>

// Person subtypes of staff: 16 to 31; 16 and 18 may eject from the
// community, 17 and 18 run auditorium stages.
bool IsStaffSubtype(int subtype);

// The duration a Ban Avatar sends: 0 for "permanent"; unless the local
// user's subtype is 16 or 18, a duration whose value x 60 exceeds 1440
// goes as 24.
int BanDurationToSend(int duration, bool permanent, int localSubtype);

// Person menu items that depend on the situation.
struct PersonMenuInput {
    bool auditorium = false;
    bool personOnStage = false;        // in an auditorium's open area
    bool personInSeatRow = false;
    bool personInChatRoom = false;
    bool connected = false;            // the place is connected
    bool localInChatRoom = false;
    bool ignored = false;
    bool localLeadsTour = false;
    bool localLeadsGame = false;
    bool personInLocalGroup = false;
    bool conferenceConnected = false;
    bool sendingFilesSetting = true;
    bool sendingFilesEdition = true;
    bool sendFileDialogOpen = false;
    bool picturePending = false;       // offers a picture that has not arrived
    bool participationOpen = false;
    int localSubtype = 0;
    int personSubtype = 0;
    bool personMaySend = true;
    bool personMayChangeData = true;
};

enum MenuItemState { kItemRemoved = 0, kItemEnabled = 1, kItemGrayed = 2 };

struct PersonMenuState {
    int retrievePicture = kItemGrayed;
    int instantMessage = kItemEnabled;
    int alert = kItemGrayed;
    int call = kItemGrayed;
    int ignore = kItemEnabled;
    bool ignoreChecked = false;
    int eject = kItemGrayed;           // 32820
    unsigned ejectText = 450;          // Eject from My Tour / My Game
    int sendFile = kItemEnabled;
    int participate = kItemRemoved;    // 32860
    bool staffItems = false;           // Warn, Gag, Ban Avatar
    int gag = kItemGrayed;
    int ban = kItemGrayed;
    int ejectFromRoom = kItemRemoved;  // 32819
    unsigned ejectFromRoomText = 437;
    int ejectFromCommunity = kItemRemoved;
    int inviteToStage = kItemRemoved;  // 32834
    unsigned inviteText = 453;
};

PersonMenuState DecidePersonMenu(const PersonMenuInput& in);

// The Myself menu.
struct MyselfMenuInput {
    bool auditorium = false;
    bool inChatRoom = false;
    bool inGroup = false;
    bool inSeatRow = false;
    bool inTour = false;      // a tour that is not a game
    bool inGame = false;
    bool isLeader = false;
    bool frameGame = false;
    int connectionState = 0;  // 1 or 2 is connected
    bool staff = false;
    bool onStage = false;
    bool moodChoice = true;
    bool avatarService = false;
    bool moodPictures[4] = {true, true, true, true};  // Normal, Happy, Angry, Sad settings filled
    int mood = 1;
};

struct MyselfMenuState {
    unsigned roomText = 395;
    bool roomEnabled = false;
    unsigned tourText = 399;
    bool tourEnabled = false;
    unsigned gameText = 396;  // 0: the frame texts below
    std::string gameLiteral;
    bool gameEnabled = false;
    bool flips = false;
    bool moods = false;
    bool moodShown[4] = {true, false, false, false};
    int checkedMood = 1;
};

MyselfMenuState DecideMyselfMenu(const MyselfMenuInput& in);

// A dropped file's path is sent only whole: a path longer than the limit
// is refused, never cut (a cut path can name another file).
enum { kDroppedPathLimit = 120 };
bool IsDroppedPathSendable(std::size_t length);

// The Game menu's seat items: how many slot items stay (at most 20).
int GameMenuSlotItems(int slotCount);
// The seat a command id stands for (32644 -> 1 ... 32663 -> 20); 0 else.
int SeatForCommand(unsigned id);

#endif
