#ifndef ZUCHAT_PLACE_FOLLOW_UP_H
#define ZUCHAT_PLACE_FOLLOW_UP_H

// What the user asked to do in a place once it is entered: enter its chat
// room (an invitation accepted) or join a seat row of it by name (Locate's
// Go To). The protocol's answers name no request, so the follow-up rides
// with the one place request made for it, the next one after it is asked:
// it is applied at the entry that answers that request and ends with it.
// That entry must be of the place the request asked for: the server may
// move the user elsewhere on its own meanwhile, and a chat room or a seat
// row chosen for one place is never entered in another. A denial, a newer
// request, an entry of another place, a sign-on or a lost connection ends
// it unapplied, so a later place never takes what was meant for another.
#include <string>

struct CPlaceFollowUpAction {
    bool enterChatRoom = false;
    std::string seatRow;  // "" for none
};

class CPlaceFollowUp {
public:
    // Asked just before the request is made; replaces one asked before.
    void Ask(const CPlaceFollowUpAction& action);
    // A place request for that place goes out: the one a follow-up waits
    // for, or one that replaces the request the follow-up rode with.
    void OnPlaceRequest(const std::string& place);
    // The entry of a place: what to do there (nothing unless the entry
    // answers the follow-up's request, in the place it asked for). The
    // follow-up ends either way.
    CPlaceFollowUpAction OnEntered(const std::string& place);
    // The request was denied, or the connection or sign-on it belongs to
    // ended.
    void Drop() { *this = CPlaceFollowUp(); }
    bool IsWaiting() const { return state_ != Nothing; }

private:
    enum State { Nothing, Asked, Requested };
    State state_ = Nothing;
    CPlaceFollowUpAction action_;
    std::string place_;
};

#endif
