/*
 * Keeps a person's community, options and session binding, moves the person between groups and
 * areas, and publishes the local person's own data and texts. Changes to the body are made locally
 * first; a request follows only while the person is connected, and it leaves through the binding.
 * Moves save the old parent and key before touching the tree, because the events that end them
 * report where the person stood.
 */
#include "ZuPerson.h"

#include "TmyNdr.h"
#include "TmyOctets.h"
#include "ZuAttributeSet.h"
#include "ZuBinding.h"
#include "ZuGroup.h"
#include "ZuMessage.h"
#include "ZuPlace.h"

ZuPerson::ZuPerson(ZuPersonAttributeSet* body, void* userData)
    : ZuObject(ZuTypePerson, body ? body : new ZuPersonAttributeSet(), userData),
      community_(1),
      binding_(nullptr),
      activity_(0) {}

ZuPerson::~ZuPerson() {}

// The cast is unchecked: the constructor supplies a person body, and whoever calls SetBody on a
// person must do so too.
ZuPersonAttributeSet* ZuPerson::GetPersonBody() const { return static_cast<ZuPersonAttributeSet*>(GetBody()); }

void ZuPerson::Write(TmyNdrOut& out) const {
    ZuObject::Write(out);
    out.PutU8(community_);
    options_.Write(out);
}

bool ZuPerson::Read(TmyNdrIn& in, ZuPlaceObject* place) {
    return ZuObject::Read(in, place) && in.GetU8(&community_) && options_.Read(in);
}

int ZuPerson::Send(ZuObjectRequest& request) {
    if (!binding_) return 7;
    return binding_->Send(request);
}

void ZuPerson::SetOptions(const ZuOptions& options) {
    ZuOptions old = options_;
    options_ = options;
    OnOptionsChanged(old);
}

void ZuPerson::DropBinding() {
    ZuBinding* binding = binding_;
    // Cleared before Detach, so code reached from there already finds the person without a
    // binding.
    binding_ = nullptr;
    if (binding) binding->Detach();
}

bool ZuPerson::IsConnected() const {
    if (!binding_) return false;
    ZuPlaceObject* place = binding_->GetPlace();
    return place && place->IsInPlace();
}

std::unique_ptr<TmyObject> ZuPerson::PopPending() {
    TmyListIter it;
    pending_.Begin(&it);
    // Ownership of the unlinked entry passes to the caller.
    return std::unique_ptr<TmyObject>(it.Current() ? pending_.RemoveAt(&it) : nullptr);
}

void ZuPerson::SetTextsLocal(const std::string& fullName, const std::string& location, const std::string& email) {
    ZuPersonAttributeSet* body = GetPersonBody();
    body->SetFullName(fullName);
    body->SetLocation(location);
    body->SetEmail(email);
    OnTextsChanged();
}

void ZuPerson::LeaveGroupTo(ZuGroup* area, const ZuKey& key) {
    ZuObject* oldParent = GetParent();
    ZuKey oldKey = GetKey();
    if (ZuGroup* group = oldParent ? oldParent->AsGroup() : nullptr) group->Remove(this);
    // Set before Add, so the person already carries its new key when the area takes it in. With no
    // old group the removal is skipped, but the event still fires.
    SetKey(key);
    area->Add(this);
    OnRemovedFromGroup(oldParent, oldKey);
}

void ZuPerson::LeaveGroup() {
    ZuPlaceObject* place = GetPlace();
    ZuObject* oldParent = GetParent();
    ZuGroup* group = oldParent ? oldParent->AsGroup() : nullptr;
    if (!place || !group) return;
    ZuKey oldKey = GetKey();
    // Leadership is read while the person still stands in the group, since the dissolve check
    // needs it after the removal.
    bool led = IsLeader();
    group->Remove(this);
    ResetKey();
    place->GetOpenArea()->Add(this);
    OnLeftGroup(oldParent, oldKey);
    // Runs last, after OnLeftGroup has been handed the old parent.
    group->CheckDissolve(led);
}

bool ZuPerson::IsLocalPerson() const {
    ZuPlaceObject* place = GetPlace();
    return place && place->GetMyself() == this;
}

int ZuPerson::SetData(std::unique_ptr<TmyOctets> owned) {
    if (!IsLocalPerson()) return 1;
    if (!options_.MayChangeData()) {
        // A refusal counts as handled: the event carries code 8, the result is 0, and the data is
        // freed on return.
        OnSetDataRefused(8);
        return 0;
    }
    ZuAttributeSet* body = GetBody();
    // The version is one byte and wraps from 255 to 0.
    body->SetVersion(std::uint8_t(body->GetVersion() + 1));
    body->SetSharedData(std::move(owned));
    // Fetched back from the body because owned has been moved from and is now empty.
    const TmyOctets* data = body->GetSharedData();
    if (IsConnected()) {
        ZuObjectRequest request(GetId(), 22);
        request.PutU8(body->GetVersion());
        request.PutBool(data != nullptr);
        if (data) request.PutOctets(*data);
        // The result of Send is dropped; the local change stands either way.
        Send(request);
    }
    return 0;
}

int ZuPerson::SetTexts(const char* fullName, const char* location, const char* email) {
    if (!IsLocalPerson()) return 1;
    ZuPersonAttributeSet* body = GetPersonBody();
    // Null keeps a text, while an empty string replaces it. The request below carries all three
    // texts, unchanged ones included.
    if (fullName) body->SetFullName(fullName);
    if (location) body->SetLocation(location);
    if (email) body->SetEmail(email);
    if (IsConnected()) {
        ZuObjectRequest request(GetId(), 23);
        request.PutString(body->GetFullName());
        request.PutString(body->GetLocation());
        request.PutString(body->GetEmail());
        Send(request);
    }
    return 0;
}
