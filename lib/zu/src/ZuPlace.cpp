/*
 * Builds the root of the object tree with its two areas and keeps the id index of the objects in
 * it. CanTakeIds is the question to ask before a subtree joins; Index, Unindex and Reindex then
 * keep index_ in step with the tree, and LookupId reads it. The New methods wrap the overridable
 * Create methods and check what those return.
 */
#include "ZuPlace.h"

#include <unordered_set>

#include "TmyFatal.h"
#include "TmyOctets.h"
#include "ZuAttributeSet.h"
#include "ZuPerson.h"

namespace {
const char kModule[] = "ZuPlace";

bool IsNewArea(const ZuGroup* area) { return area && area->GetId() == 0 && !area->GetParent(); }

}  // namespace

ZuPlaceObject::ZuPlaceObject(ZuGroup* openArea, ZuGroup* outsideArea, void* userData)
    : ZuGroup(userData),
      community_(1),
      audienceFirst_(0),
      audienceSecond_(0),
      openArea_(openArea),
      outsideArea_(outsideArea),
      cache_(nullptr) {
    place_ = this;
    // The areas must arrive unused, with id 0 and no parent, because the place gives them their
    // types and becomes their parent below.
    if (!IsNewArea(openArea)) TmyAssertFail(56, kModule);
    if (!IsNewArea(outsideArea)) TmyAssertFail(58, kModule);
    SetType(ZuTypePlainPlace, true);
    SetCapacity(2);
    openArea->SetType(ZuTypeOpenArea);
    outsideArea->SetType(ZuTypeOutsideArea);
    Add(openArea);
    Add(outsideArea);
    GetGroupBody()->SetFlag8();
}

ZuPlaceObject::~ZuPlaceObject() {
    // The members go with the group; the index must not be consulted while
    // they are deleted.
    index_.clear();
}

ZuPerson* ZuPlaceObject::CreatePerson() { return new ZuPerson(); }

ZuGroup* ZuPlaceObject::CreateGroup(std::uint32_t type) { return new ZuGroup(); }

std::unique_ptr<TmyOctets> ZuPlaceObject::CreateOctets() { return std::make_unique<TmyOctets>(); }

ZuPerson* ZuPlaceObject::NewPerson(std::uint32_t type) {
    ZuPerson* person = CreatePerson();
    if (!person) TmyAssertFail(73, kModule);
    // The own bit is taken out of the type whatever the caller passed.
    person->SetType(ClearOwnBit(type));
    return person;
}

ZuGroup* ZuPlaceObject::NewGroup(std::uint32_t type) {
    ZuGroup* group = CreateGroup(type);
    // A place is itself a group, so an overridden CreateGroup could return one; that is refused
    // like null.
    if (!group || group->AsPlaceObject()) TmyAssertFail(82, kModule);
    group->SetType(type);
    return group;
}

std::unique_ptr<TmyOctets> ZuPlaceObject::NewOctets() {
    std::unique_ptr<TmyOctets> octets = CreateOctets();
    if (!octets) TmyAssertFail(91, kModule);
    return octets;
}

void ZuPlaceObject::SetAudienceInfo(std::uint16_t first, std::uint16_t second, const std::string& text) {
    audienceFirst_ = first;
    audienceSecond_ = second;
    audienceText_ = text;
}

bool ZuPlaceObject::IsNameEmpty() const { return GetBodyName().empty(); }

ZuObject* ZuPlaceObject::LookupId(std::uint32_t id) const {
    auto found = index_.find(id);
    return found == index_.end() ? nullptr : found->second;
}

bool ZuPlaceObject::CanTakeIds(const ZuObject* object) const {
    // A member without members of its own (every person) has one id to
    // check, and no set to build for it.
    if (!object->AsGroup()) {
        std::uint32_t id = object->GetId();
        return id == 0 || (id != GetId() && !index_.count(id));
    }
    // Catches an id that occurs twice inside the subtree, which index_ cannot know yet. For the
    // ids 7, 0, 7 the zero is skipped and the second 7 fails to insert.
    std::unordered_set<std::uint32_t, TmyIdHash> seen;
    return ZuForEachInSubtree(object, [this, &seen](const ZuObject* current) {
        std::uint32_t id = current->GetId();
        if (id == 0) return true;
        if (id == GetId() || index_.count(id)) return false;
        return seen.insert(id).second;
    });
}

void ZuPlaceObject::Index(ZuObject* object) {
    if (object->GetId() != 0) index_.emplace(object->GetId(), object);
}

void ZuPlaceObject::Unindex(ZuObject* object) {
    auto found = index_.find(object->GetId());
    // The entry goes only if it points to this very object. Index uses emplace, which keeps the
    // first holder of an id, so a later object with the same id must not remove the first one's
    // entry.
    if (found != index_.end() && found->second == object) index_.erase(found);
}

void ZuPlaceObject::Reindex(ZuObject* object, std::uint32_t oldId) {
    auto found = index_.find(oldId);
    if (found != index_.end() && found->second == object) index_.erase(found);
    if (object->GetId() != 0) index_.emplace(object->GetId(), object);
}
