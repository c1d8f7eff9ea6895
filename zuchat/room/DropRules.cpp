/*
 * Decides whether the local user's avatar may be dropped on a target, what the drop then does and
 * which seat it asks for. All facts arrive as arguments and no state is kept.
 * DecideMyselfDropAction repeats few of the checks, so it relies on DecideMyselfCanDrop having
 * accepted the target first.
 */
#include "DropRules.h"

DropDecision DecideMyselfCanDrop(const MyselfDropInput& in) {
    DropDecision d;
    switch (in.target) {
    case kDropOutside:
        return d;
    case kDropView:
        d.allowed = true;
        return d;
    case kDropSelf:
        d.allowed = !in.sitsInSeatRow;
        return d;
    default:
        break;
    }
    // From here on, a return before d.allowed is set means refusal, the default of DropDecision.
    if (in.leadsGroup && !in.ledGroupIsGameOrPair) return d;
    if (in.targetInsideGroup || in.targetIgnored) return d;
    if (in.target == kDropPerson) {
        if (in.leadsGroup) return d;
        d.allowed = true;
        d.kind = kDropKindPerson;
        return d;
    }
    if (in.target == kDropGame) {
        if (!in.gameHasAttributes178) return d;
        if (in.gameIsOwn) {
            if (!in.gameAttribute7Yes || !in.freeSeatUnderPoint) return d;
        } else {
            if (in.sitsInGame) return d;
            // In another game, attribute 8 makes a free seat under the point unnecessary; the
            // user's own game needs one regardless.
            if (!in.gameAttribute8Yes && !in.freeSeatUnderPoint) return d;
        }
        if (!in.gameInstalled) return d;
        d.allowed = true;
        d.kind = kDropKindGameSeat;
        return d;
    }
    // Tour buses and one-on-one windows get here.
    d.allowed = true;
    d.kind = in.target == kDropTour ? kDropKindGroup : kDropKindMove;
    return d;
}

DropAction DecideMyselfDropAction(const MyselfDropInput& in, bool gameHasAttribute8) {
    switch (in.target) {
    case kDropGame: return gameHasAttribute8 ? kDropJoinGameSeat : kDropNothing;
    case kDropTour: return kDropJoinTour;
    case kDropPerson: return in.targetIgnored ? kDropNothing : kDropStartOneOnOne;
    case kDropSelf:
    case kDropOutside: return kDropNothing;
    default: return kDropEnterRoomAt;
    }
}

int DecideDropSeat(bool attribute8Yes, int seatUnderPoint) {
    if (attribute8Yes) return 0;
    return seatUnderPoint > 0 ? seatUnderPoint : 0;
}
