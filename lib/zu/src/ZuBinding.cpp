/*
 * Ties a place and its local person to a session, passing requests out and arrivals in. Detach
 * ends the tie from the local side and Close from the session's; both go through Clear.
 */
#include "ZuBinding.h"

#include "ZuMessage.h"
#include "ZuPerson.h"
#include "ZuPlace.h"
#include "ZuSession.h"

ZuBinding::ZuBinding(ZuSession* session, std::uint16_t number, ZuPlaceObject* place, ZuPerson* person)
    : number_(number), session_(session), place_(place), person_(person) {
    if (person_) person_->SetBinding(this);
}

ZuBinding::~ZuBinding() {
    // The person may hold a newer binding by now, which must stay.
    if (person_ && person_->GetBinding() == this) person_->SetBinding(nullptr);
}

bool ZuBinding::IsConnected() const { return session_ && session_->GetState() == ZuSession::Established; }

int ZuBinding::Send(ZuObjectRequest& request) {
    if (!session_) return 7;
    request.SetBindingNumber(number_);
    return session_->Send(request);
}

void ZuBinding::Clear() {
    if (person_ && person_->GetBinding() == this) person_->SetBinding(nullptr);
    session_ = nullptr;
    place_ = nullptr;
    person_ = nullptr;
}

void ZuBinding::Detach() {
    // Clear nulls session_, so it is saved first; nothing may touch this object after
    // DeleteBinding.
    ZuSession* session = session_;
    Clear();
    if (session) session->DeleteBinding(this);
}

void ZuBinding::Close(int reason, std::uint32_t value) {
    ZuPlaceObject* place = place_;
    ZuPerson* person = person_;
    Clear();
    if (place) place->OnBindingClosed(person, reason, value);
}

bool ZuBinding::HandleObjectRequest(ZuMessageReader& request, int* module, int* code) {
    // Without a place the request is dropped, not reported as a protocol error.
    if (!place_) return true;
    return place_->HandleObjectRequest(*this, request, module, code);
}
