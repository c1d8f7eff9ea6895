#ifndef ZUCHAT_DROP_RULES_H
#define ZUCHAT_DROP_RULES_H

// What dropping the local user's avatar does: whether a point may take it
// (and with which drag cursor), and what the drop then asks the server.

// What lies under the pointer.
enum DropTargetKind {
    kDropOutside,    // outside the avatar area, or not over the place view
    kDropView,       // the place view itself
    kDropSelf,       // the local user's own window
    kDropPerson,     // another person's window
    kDropTour,       // a tour bus
    kDropGame,       // a game window
    kDropOneOnOne,   // a one-on-one pair window
};

// Drag cursors by drop kind.
enum { kDropKindMove = 0, kDropKindPerson = 1, kDropKindGroup = 2, kDropKindGameSeat = 3 };

struct MyselfDropInput {
    DropTargetKind target = kDropOutside;
    bool sitsInSeatRow = false;
    bool leadsGroup = false;
    bool ledGroupIsGameOrPair = false;
    bool targetInsideGroup = false;
    bool targetIgnored = false;
    // Game targets.
    bool gameHasAttributes178 = false;  // attributes 1, 7 and 8 all present
    bool gameAttribute7Yes = false;
    bool gameAttribute8Yes = false;
    bool gameIsOwn = false;             // the game the local user sits in
    bool freeSeatUnderPoint = false;
    bool sitsInGame = false;
    bool gameInstalled = false;
};

struct DropDecision {
    bool allowed = false;
    int kind = kDropKindMove;
};

DropDecision DecideMyselfCanDrop(const MyselfDropInput& in);

enum DropAction {
    kDropNothing,
    kDropEnterRoomAt,     // a plain move in the chat room
    kDropJoinGameSeat,    // seat from DecideDropSeat
    kDropJoinTour,
    kDropStartOneOnOne,
};

// What a drop does that the local user's window accepted.
DropAction DecideMyselfDropAction(const MyselfDropInput& in, bool gameHasAttribute8);
// The seat a drop or double click onto a game asks for: 0 when attribute 8
// is "Y", else the seat under the point (0 when none).
int DecideDropSeat(bool attribute8Yes, int seatUnderPoint);

#endif
