#ifndef ZU_PLACE_H
#define ZU_PLACE_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "TmyIdHash.h"
#include "TmyOctets.h"
#include "ZuGroup.h"

class TmyOctets;
class ZuBinding;
class ZuCommunityRef;
class ZuMessageReader;
class ZuPerson;
class ZuSharedDataCache;

// The place itself: the root of a world tree, a group holding exactly two
// areas, the open area (people in the chat room and their groups) and the
// outside area (people not yet admitted, groups between places). It also
// keeps an index of every object in the tree by id, so finding the target
// of a message costs the same however many members the place holds.
class ZuPlaceObject : public ZuGroup {
public:
    // The areas must be new: id 0 and no parent.
    ZuPlaceObject(ZuGroup* openArea, ZuGroup* outsideArea, void* userData = nullptr);
    ~ZuPlaceObject() override;

    // A place travels only as its contents.
    void Write(TmyNdrOut& out) const override {}
    bool Read(TmyNdrIn& in, ZuPlaceObject* place) override { return false; }

    ZuPlaceObject* AsPlaceObject() override { return this; }

    // Request machinery, filled in by the client place.
    // The object that a request names; by default the one with that id in
    // the tree.
    virtual ZuObject* ResolveTarget(std::uint32_t id) { return FindById(id); }
    // The session closed the binding of this place's local person.
    virtual void OnBindingClosed(ZuPerson* person, int reason, std::uint32_t value) {}
    // An object request (type 15) arrived for the binding; the reader stands
    // after the binding number. Returns false with the protocol error's
    // module and code when the request must be refused. By default nothing
    // is handled and nothing fails.
    virtual bool HandleObjectRequest(ZuBinding& binding, ZuMessageReader& request, int* module, int* code) {
        return true;
    }
    // Whether bodies of groups the client creates carry their shared data.
    virtual bool WritesSharedData() const { return false; }

    virtual ZuPerson* GetMyself() const = 0;
    virtual bool IsSignedOn() const = 0;
    virtual bool IsInPlace() const = 0;

    // Factories of the objects read from the server.
    virtual ZuPerson* CreatePerson();
    virtual ZuGroup* CreateGroup(std::uint32_t type);
    virtual std::unique_ptr<TmyOctets> CreateOctets();
    // Object request 1 arrived for the local person or its group, before the
    // old contents are dropped.
    virtual void OnEnteringPlace(ZuObject* object, const std::string& placeName, const ZuCommunityRef& community) {}

    // The factories with their results checked and typed.
    ZuPerson* NewPerson(std::uint32_t type);
    ZuGroup* NewGroup(std::uint32_t type);
    std::unique_ptr<TmyOctets> NewOctets();

    ZuGroup* GetOpenArea() const { return openArea_; }
    ZuGroup* GetOutsideArea() const { return outsideArea_; }
    std::uint8_t GetCommunity() const { return community_; }
    void SetCommunity(std::uint8_t community) { community_ = community; }
    const std::string& GetCommunityName() const { return communityName_; }
    void SetCommunityName(const std::string& name) { communityName_ = name; }
    void SetAudienceInfo(std::uint16_t first, std::uint16_t second, const std::string& text);
    std::uint16_t GetAudienceFirst() const { return audienceFirst_; }
    std::uint16_t GetAudienceSecond() const { return audienceSecond_; }
    const std::string& GetAudienceText() const { return audienceText_; }
    bool IsNameEmpty() const;

    // The link's cache of shared data that objects read from the server are
    // offered to; null while the place is not bound to a link.
    ZuSharedDataCache* GetSharedDataCache() const { return cache_; }
    void SetSharedDataCache(ZuSharedDataCache* cache) { cache_ = cache; }

    // Id index of the objects in this place's tree (ids other than 0).
    ZuObject* LookupId(std::uint32_t id) const;
    // Whether object and its subtree can join the tree without bringing an
    // id that is already present (or twice within the subtree).
    bool CanTakeIds(const ZuObject* object) const;
    // One object in and out of the index; the groups call them for every
    // object whose place changes.
    void Index(ZuObject* object);
    void Unindex(ZuObject* object);
    // object's id changed from oldId while in the tree.
    void Reindex(ZuObject* object, std::uint32_t oldId);
    std::size_t IndexedCount() const { return index_.size(); }

private:
    std::uint8_t community_;
    std::string communityName_;
    std::uint16_t audienceFirst_;
    std::uint16_t audienceSecond_;
    std::string audienceText_;
    ZuGroup* openArea_;
    ZuGroup* outsideArea_;
    ZuSharedDataCache* cache_;
    // The ids are the server's: hashed with the process's keys.
    std::unordered_map<std::uint32_t, ZuObject*, TmyIdHash> index_;
};

#endif
