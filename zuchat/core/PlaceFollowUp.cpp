#include "PlaceFollowUp.h"

void CPlaceFollowUp::Ask(const CPlaceFollowUpAction& action) {
    state_ = Asked;
    action_ = action;
}

void CPlaceFollowUp::OnPlaceRequest() {
    if (state_ == Asked)
        state_ = Requested;
    else
        Drop();
}

CPlaceFollowUpAction CPlaceFollowUp::OnEntered() {
    // An entry before the request went out is not its answer: the server
    // moved the user on its own.
    CPlaceFollowUpAction action = state_ == Requested ? action_ : CPlaceFollowUpAction();
    Drop();
    return action;
}
