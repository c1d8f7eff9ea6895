#ifndef ZUCHAT_PLACE_COLLABORATORS_H
#define ZUCHAT_PLACE_COLLABORATORS_H

// Stand-ins for the parts of the client that the place, its people and its
// groups report to but that other parts of the program provide: file
// transfer (CFileTransfer) and the game host. Each keeps its class and
// operation names and records every request through ZuUiTrace, so that what
// the place asked for can be seen; the real classes replace this file.
//
// Trace lines start with the stand-in's word ("file", "game", "browser")
// and the operation's name.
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

class CFileTransfer {
public:
    // A member look-up answered; never ends the answer's handling.
    void OnMemberLookup(std::uint32_t requestNumber, unsigned count) {}
    // True when a transfer to the target claims the refusal.
    bool OnSendFailed(std::uint32_t targetId, int code) { return false; }
    void OnFileMessage(std::uint32_t senderId, const std::string& displayName, const TmyOctets& data) {
        ZuUiTrace("file OnFileMessage %u %s|%u", (unsigned)senderId, displayName.c_str(), (unsigned)data.Length());
    }
};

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
