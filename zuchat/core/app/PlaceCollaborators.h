#ifndef ZUCHAT_PLACE_COLLABORATORS_H
#define ZUCHAT_PLACE_COLLABORATORS_H

// Stand-ins for the parts of the client that the place, its people and its
// groups report to but that other parts of the program provide: the game
// host. It keeps its class and operation names and records every request
// through ZuUiTrace, so that what the place asked for can be seen; the real
// class replaces this file.
//
// Trace lines start with the stand-in's word ("game") and the operation's
// name.
#include <cstdint>
#include <string>

#include "TmyOctets.h"
#include "UiTrace.h"
#include "BrowserInfoClient.h"
#include "ImRegistry.h"
#include "InterfaceManager.h"
#include "OutsideLinks.h"
#include "PersonTable.h"
#include "TipManager.h"
#include "ZuObject.h"

// The game host of outside game components.
class CGameAutomation {
public:
    // True when the user chose a game and the group body was filled.
    bool ChooseGame(ZuObject* bodyOwner) {
        ZuUiTrace("game ChooseGame");
        return false;
    }
    void Connect(const std::string& game) { ZuUiTrace("game Connect %s", game.c_str()); }
    void Close() { ZuUiTrace("game Close"); }
};

#endif
