#ifndef ZU_SHARED_ATTRIBUTES_H
#define ZU_SHARED_ATTRIBUTES_H

#include <cstdint>
#include <memory>

#include "TmyObject.h"
#include "TmyOctets.h"

class TmyNdrIn;
class TmyNdrOut;
class ZuPlaceObject;
class ZuSharedDataCache;

// One versioned block of bytes that its owner offers and others fetch on
// demand (the chat client keeps a person's avatar in it). Shared by every
// copy of a body and by the link's cache, hence reference counted.
class ZuSharedAttributes : public TmyObject {
public:
    ZuSharedAttributes() : version_(0), offered_(false), references_(1), cache_(nullptr), cacheId_(0) {}
    ~ZuSharedAttributes() override;
    ZuSharedAttributes(const ZuSharedAttributes&) = delete;
    ZuSharedAttributes& operator=(const ZuSharedAttributes&) = delete;

    std::uint8_t GetVersion() const { return version_; }
    void SetVersion(std::uint8_t version) { version_ = version; }
    bool IsOffered() const { return offered_; }
    void SetOffered(bool offered);
    // The held data, lent: the record keeps it.
    TmyOctets* GetData() const { return data_.get(); }

    // Deletes the held data, keeps the new one and offers it when it is not
    // null. The record is the data's one owner from here, so whoever made
    // it can neither free it nor hand it to a second owner.
    void SetData(std::unique_ptr<TmyOctets> data);
    // Hands the held data to the caller, then SetData.
    std::unique_ptr<TmyOctets> TakeData(std::unique_ptr<TmyOctets> data);

    // Byte version, bool offered, and, when offered in the full form, u32
    // length and bytes.
    void Write(TmyNdrOut& out, bool full) const;
    // The reverse. Received bytes go into octets made by the place that the
    // current object request is for (its CreateOctets slot), else into a
    // plain TmyOctets; the data held before is released.
    bool Read(TmyNdrIn& in, bool full);

    std::uint32_t References() const { return references_; }
    void AddReference() { ++references_; }
    // Deletes the record when the last reference goes.
    void Release();

    // The cache that keeps this record under an object id is told when the
    // record's offer changes and when the cache is left as its only holder,
    // so trimming never has to look at the records still in use.
    ZuSharedDataCache* GetCache() const { return cache_; }
    std::uint32_t GetCacheId() const { return cacheId_; }
    void SetCache(ZuSharedDataCache* cache, std::uint32_t id) {
        cache_ = cache;
        cacheId_ = id;
    }

    // While an object request is handled, received shared data is made by
    // that request's place, so the application gets its own octets class.
    class PlaceScope {
    public:
        explicit PlaceScope(ZuPlaceObject* place);
        ~PlaceScope();
        PlaceScope(const PlaceScope&) = delete;
        PlaceScope& operator=(const PlaceScope&) = delete;

    private:
        ZuPlaceObject* previous_;
    };

private:
    std::uint8_t version_;
    bool offered_;
    std::unique_ptr<TmyOctets> data_;
    std::uint32_t references_;
    ZuSharedDataCache* cache_;
    std::uint32_t cacheId_;
};

// A counted handle on a shared data record: a new handle makes a fresh
// record, copies share it.
class ZuSharedAttributesRef : public TmyObject {
public:
    ZuSharedAttributesRef() : record_(new ZuSharedAttributes()) {}
    ZuSharedAttributesRef(const ZuSharedAttributesRef& other) : TmyObject(), record_(other.record_) {
        record_->AddReference();
    }
    ZuSharedAttributesRef& operator=(const ZuSharedAttributesRef& other);
    ~ZuSharedAttributesRef() override { record_->Release(); }

    ZuSharedAttributes* operator->() const { return record_; }
    ZuSharedAttributes& operator*() const { return *record_; }
    ZuSharedAttributes* Get() const { return record_; }
    bool SharesWith(const ZuSharedAttributesRef& other) const { return record_ == other.record_; }

private:
    ZuSharedAttributes* record_;
};

#endif
