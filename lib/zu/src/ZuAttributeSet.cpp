/*
 * Copies, fills and serialises object bodies. The base writes its bool, name, shared record and
 * attributes first, then the person and group bodies append their own fields, so each Read must
 * take them back in exactly that order. Reading stops at the first field that fails, and fields
 * read before it stay overwritten.
 */
#include "ZuAttributeSet.h"

#include <utility>

#include "TmyNdr.h"
#include "TmyOctets.h"
#include "ZuNamedAttribute.h"

ZuAttributeSet::ZuAttributeSet(const ZuAttributeSet& other)
    : TmyObject(),
      name_(other.name_),
      fetchPending_(other.fetchPending_),
      shared_(other.shared_),
      attributes_(other.attributes_) {}

ZuAttributeSet::ZuAttributeSet(ZuAttributeSet&& other) noexcept
    : TmyObject(),
      name_(std::move(other.name_)),
      fetchPending_(other.fetchPending_),
      shared_(other.shared_),
      attributes_(std::move(other.attributes_)) {}

void ZuAttributeSet::Write(TmyNdrOut& out, bool full) const {
    out.PutBool(full);
    out.PutString(name_);
    shared_->Write(out, full);
    attributes_.Write(out, full);
}

bool ZuAttributeSet::Read(TmyNdrIn& in) {
    bool full = false;
    return in.GetBool(&full) && in.GetString(&name_) && shared_->Read(in, full) && attributes_.Read(in, full);
}

// Take removes the old attribute before Merge, so the new one goes to the tail: storing id 5 over
// 5, 6, 7 leaves 6, 7, 5. Pointers to the old attribute are dead afterwards.
void ZuAttributeSet::StoreAttribute(const ZuNamedAttribute& attribute, ZuNamedAttribute* copyOut) {
    if (ZuNamedAttribute* old = attributes_.Take(attribute.GetId())) {
        if (copyOut) *copyOut = *old;
        delete old;
    }
    attributes_.Merge(attribute);
}

// Bodies that share the record see the new data too, while fetchPending_ is reset in this one
// only.
void ZuAttributeSet::SetSharedData(std::unique_ptr<TmyOctets> data) {
    fetchPending_ = 0;
    shared_->SetData(std::move(data));
}

std::unique_ptr<TmyOctets> ZuAttributeSet::TakeSharedData(std::unique_ptr<TmyOctets> data) {
    fetchPending_ = 0;
    return shared_->TakeData(std::move(data));
}

void ZuPersonAttributeSet::Write(TmyNdrOut& out, bool full) const {
    ZuAttributeSet::Write(out, full);
    out.PutString(fullName_);
    out.PutString(location_);
    out.PutString(email_);
    out.PutString(fourth_);
    out.PutBytes(4, &address_);
}

bool ZuPersonAttributeSet::Read(TmyNdrIn& in) {
    return ZuAttributeSet::Read(in) && in.GetString(&fullName_) && in.GetString(&location_) &&
           in.GetString(&email_) && in.GetString(&fourth_) && in.GetBytes(4, &address_);
}

void ZuGroupAttributeSet::Write(TmyNdrOut& out, bool full) const {
    ZuAttributeSet::Write(out, full);
    out.PutU16(capacity_, 1);
    out.PutU16(flags_, 1);
}

bool ZuGroupAttributeSet::Read(TmyNdrIn& in) {
    return ZuAttributeSet::Read(in) && in.GetU16(&capacity_, 1) && in.GetU16(&flags_, 1);
}
