#ifndef ZUCHAT_PEOPLE_PAGE_MENU_H
#define ZUCHAT_PEOPLE_PAGE_MENU_H

// The Person menu (menu 253) of the people page, for people listed only as
// records: which items it shows and how, from the local user's type, the
// place and the target. Moderators get Warn, Gag and Ban Avatar (and Eject
// from Community for subtypes 272 and 274); hosts on an auditorium stage
// invite to the stage and let people speak loud.
#include <cstdint>

#include "Afx.h"

enum {
    ID_PERSON_IDENTITY = 32801, ID_PERSON_SEND_IM = 32783, ID_PERSON_ALERT = 32784, ID_PERSON_CALL = 32831,
    ID_PERSON_IGNORE = 32809, ID_PERSON_RETRIEVE_PICTURE = 32781, ID_PERSON_EJECT_FROM_TOUR = 32820,
    ID_PERSON_SEND_FILE = 32858, ID_PERSON_ADD_TO_PINGWELL = 32898, ID_PERSON_WARN = 32816, ID_PERSON_GAG = 32813,
    ID_PERSON_BAN = 32815, ID_PERSON_EJECT_FROM_COMMUNITY = 32811, ID_PERSON_INVITE_TO_STAGE = 32834,
    ID_PERSON_SPEAK_LOUD = 32840,
};

struct CPersonMenuFacts {
    std::uint32_t localType = 0x100;   // the local user's person type word
    std::uint32_t targetType = 0x100;  // the target record's type word
    bool auditorium = false;           // the place is an auditorium (subtype 0x801)
    bool localInChatRoom = false;      // on the stage
    bool ignored = false;
    bool allowedSpeaker = false;
    bool sendingFiles = true;          // the file-sending setting
};

// Loads menu 253 into menu and prepares its first submenu; the submenu,
// null when the menu cannot be loaded.
CMenu* LoadPersonMenu(CMenu& menu, const CPersonMenuFacts& facts);
void PreparePersonMenu(CMenu* popup, const CPersonMenuFacts& facts);
// Person subtypes 272 and 274 may eject from the community and give
// moderation durations beyond a day.
bool IsSeniorModerator(std::uint32_t type);
// Subtypes 273 and 274 host auditorium stages.
bool IsStageHost(std::uint32_t type);

#endif
