#include "PlaceFollowUp.h"

#include "UrlCompare.h"

void CPlaceFollowUp::Ask(const CPlaceFollowUpAction& action) {
    state_ = Asked;
    action_ = action;
    place_.clear();
}

void CPlaceFollowUp::OnPlaceRequest(const std::string& place) {
    if (state_ == Asked) {
        state_ = Requested;
        place_ = place;
    } else {
        Drop();
    }
}

CPlaceFollowUpAction CPlaceFollowUp::OnEntered(const std::string& place) {
    // An entry before the request went out is not its answer, nor one of
    // another place: the server moved the user on its own.
    const bool answer = state_ == Requested && SameUrlIgnoringPort(place, place_);
    CPlaceFollowUpAction action = answer ? action_ : CPlaceFollowUpAction();
    Drop();
    return action;
}
