#include "ZuSharedAttributes.h"

#include "TmyNdr.h"
#include "TmyOctets.h"
#include "ZuPlace.h"
#include "ZuSharedDataCache.h"

namespace {
ZuPlaceObject* g_octetsPlace = nullptr;
}

ZuSharedAttributes::PlaceScope::PlaceScope(ZuPlaceObject* place) : previous_(g_octetsPlace) {
    g_octetsPlace = place;
}

ZuSharedAttributes::PlaceScope::~PlaceScope() { g_octetsPlace = previous_; }

ZuSharedAttributes::~ZuSharedAttributes() { delete data_; }

void ZuSharedAttributes::SetOffered(bool offered) {
    if (offered == offered_) return;
    offered_ = offered;
    if (cache_) cache_->OfferChanged(offered);
}

void ZuSharedAttributes::SetData(TmyOctets* data) {
    if (data != data_) delete data_;
    data_ = data;
    SetOffered(data != nullptr);
}

TmyOctets* ZuSharedAttributes::TakeData(TmyOctets* data) {
    TmyOctets* old = data_;
    data_ = nullptr;
    SetData(data);
    return old;
}

void ZuSharedAttributes::Write(TmyNdrOut& out, bool full) const {
    out.PutU8(version_);
    out.PutBool(offered_);
    if (offered_ && full) {
        if (data_) {
            out.PutOctets(*data_);
        } else {
            out.PutU32(0, 1);
        }
    }
}

bool ZuSharedAttributes::Read(TmyNdrIn& in, bool full) {
    std::uint8_t version = 0;
    bool offered = false;
    if (!in.GetU8(&version) || !in.GetBool(&offered)) return false;
    TmyOctets* data = nullptr;
    if (offered && full) {
        data = g_octetsPlace ? g_octetsPlace->NewOctets() : new TmyOctets();
        if (!data->Read(in, 1)) {
            delete data;
            return false;
        }
    }
    version_ = version;
    delete data_;
    data_ = data;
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
    if (record_ == other.record_) return *this;
    other.record_->AddReference();
    record_->Release();
    record_ = other.record_;
    return *this;
}
