/*
 * Holds a reference-counted record with a version, an offered flag and optional data, and carries
 * it to and from the wire. Setting data also sets the flag, and the cache hears only of real
 * changes to it.
 */
#include "ZuSharedAttributes.h"

#include "TmyNdr.h"
#include "TmyOctets.h"
#include "ZuPlace.h"
#include "ZuSharedDataCache.h"

namespace {
ZuPlaceObject* g_octetsPlace = nullptr;
}

// Scopes may nest: each restores the place it found, so they must end in reverse order.
ZuSharedAttributes::PlaceScope::PlaceScope(ZuPlaceObject* place) : previous_(g_octetsPlace) {
    g_octetsPlace = place;
}

ZuSharedAttributes::PlaceScope::~PlaceScope() { g_octetsPlace = previous_; }

ZuSharedAttributes::~ZuSharedAttributes() = default;

void ZuSharedAttributes::SetOffered(bool offered) {
    if (offered == offered_) return;
    offered_ = offered;
    if (cache_) cache_->OfferChanged(offered);
}

void ZuSharedAttributes::SetData(std::unique_ptr<TmyOctets> data) {
    data_ = std::move(data);
    SetOffered(data_ != nullptr);
}

std::unique_ptr<TmyOctets> ZuSharedAttributes::TakeData(std::unique_ptr<TmyOctets> data) {
    std::unique_ptr<TmyOctets> old = std::move(data_);
    SetData(std::move(data));
    return old;
}

void ZuSharedAttributes::Write(TmyNdrOut& out, bool full) const {
    out.PutU8(version_);
    out.PutBool(offered_);
    if (offered_ && full) {
        if (data_) {
            out.PutOctets(*data_);
        } else {
            // A record read without its data can be offered yet hold none; the zero fills the
            // field that a full Read expects.
            out.PutU32(0, 1);
        }
    }
}

bool ZuSharedAttributes::Read(TmyNdrIn& in, bool full) {
    std::uint8_t version = 0;
    bool offered = false;
    if (!in.GetU8(&version) || !in.GetBool(&offered)) return false;
    std::unique_ptr<TmyOctets> data;
    if (offered && full) {
        data = g_octetsPlace ? g_octetsPlace->NewOctets() : std::make_unique<TmyOctets>();
        if (!data->Read(in, 1)) return false;
    }
    // Stored only once everything has been read, so a failed read leaves the record unchanged.
    version_ = version;
    data_ = std::move(data);
    SetOffered(offered);
    return true;
}

void ZuSharedAttributes::Release() {
    if (--references_ == 0) {
        delete this;
    } else if (references_ == 1 && cache_) {
        cache_->BecameUnused(cacheId_);
    }
}

ZuSharedAttributesRef& ZuSharedAttributesRef::operator=(const ZuSharedAttributesRef& other) {
    // Without this, a sole reference would go from 1 to 2 and back, and Release would report the
    // record as unused.
    if (record_ == other.record_) return *this;
    other.record_->AddReference();
    record_->Release();
    record_ = other.record_;
    return *this;
}
