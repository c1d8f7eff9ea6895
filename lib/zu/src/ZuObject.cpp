/*
 * Keeps an object's id, type, key and attribute body, and answers where the object stands in its
 * tree. The body is owned here and never null, which is why the methods use it unchecked. The
 * parent_ links lead upward and drive the group, leader, frame, area and ancestor checks. A place
 * also indexes its objects by id, so an id must change through SetId to keep that index in step.
 */
#include "ZuObject.h"

#include "TmyNdr.h"
#include "ZuAttributeSet.h"
#include "ZuGroup.h"
#include "ZuNamedAttribute.h"
#include "ZuPlace.h"

ZuObject::ZuObject(std::uint32_t type, ZuAttributeSet* body, void* userData)
    : ZuUserDataHolder(userData), id_(0), type_(type), parent_(nullptr), body_(body), place_(nullptr) {
    if (!body_) body_ = new ZuAttributeSet();
}

ZuObject::~ZuObject() { delete body_; }

std::uint32_t ZuObject::TypeMask100(std::uint32_t type) {
    if (!(type & ZuTypePerson)) return type;
    // Clears bit 7 of the low byte and keeps the rest, so a person type ending in 0xff ends in
    // 0x7f.
    return (type & 0xffffff00u) | (type & 0x7f);
}

std::uint32_t ZuObject::TypeMask800(std::uint32_t type) {
    if (!(type & ZuTypePlace)) return type;
    // Clears bits 5 to 7 of the low byte, so a place type ending in 0xff ends in 0x1f.
    return (type & 0xffffff00u) | (type & 0x1f);
}

void ZuObject::Write(TmyNdrOut& out) const {
    out.PutU32(id_, 1);
    key_.Write(out);
    body_->Write(out, false);
}

bool ZuObject::Read(TmyNdrIn& in, ZuPlaceObject* place) {
    std::uint32_t id = 0;
    // The id goes to a local first, so a failed read leaves id_ and the index alone, though the
    // key or body may already have changed.
    if (!in.GetU32(&id, 1) || !key_.Read(in) || !body_->Read(in)) return false;
    SetId(id);
    return true;
}

void ZuObject::SetId(std::uint32_t id) {
    if (id == id_) return;
    std::uint32_t old = id_;
    id_ = id;
    if (ZuPlaceObject* place = GetPlace()) {
        // Runs after id_ has changed, so the old id is passed along for finding the existing
        // entry.
        if (place != this) place->Reindex(this, old);
    }
}

void ZuObject::SetType(std::uint32_t type, bool own) { type_ = own ? SetOwnBit(type) : type; }

void ZuObject::SetBody(ZuAttributeSet* body) {
    // Setting the current body again must stop here, or the delete below would destroy the body
    // being kept.
    if (body == body_) return;
    delete body_;
    body_ = body ? body : new ZuAttributeSet();
}

const std::string& ZuObject::GetBodyName() const { return body_->GetName(); }

std::uint32_t ZuObject::GetBodyData() const { return body_->GetFetchPending(); }

void ZuObject::ApplyAttribute(const ZuNamedAttribute& attribute) {
    body_->StoreAttribute(attribute);
    // Looked up again so that the hook gets the stored attribute, not the caller's.
    if (ZuNamedAttribute* stored = body_->FindAttribute(attribute.GetId())) OnAttributeSet(*stored);
}

bool ZuObject::DropAttribute(std::uint16_t id) {
    ZuNamedAttribute* attribute = body_->TakeAttribute(id);
    if (!attribute) return false;
    // The hook runs before the delete, while the removed attribute can still be read.
    OnAttributeRemoved(*attribute);
    delete attribute;
    return true;
}

bool ZuObject::IsInGroup() const { return parent_ && (parent_->GetType() & ZuTypeGroup) != 0; }

bool ZuObject::IsLeader() const {
    const ZuGroup* group = parent_ ? parent_->AsGroup() : nullptr;
    return group && group->GetLeader() == this;
}

bool ZuObject::IsPlaceFrame() const {
    if (IsPlace() && !parent_) return true;
    // Besides a top-level place itself, its open area and outside area count as frame, but only
    // directly beneath it.
    return (IsOpenArea() || IsOutside()) && parent_ && parent_->IsPlace() && !parent_->GetParent();
}

ZuObject* ZuObject::FindByIdWalk(std::uint32_t id) const {
    const ZuObject* found = nullptr;
    // Returning false from the callback ends the walk at the first match.
    ZuForEachInSubtree(this, [id, &found](const ZuObject* current) {
        if (current->GetId() != id) return true;
        found = current;
        return false;
    });
    return const_cast<ZuObject*>(found);
}

ZuObject* ZuObject::FindById(std::uint32_t id) const {
    if (id_ == id) return const_cast<ZuObject*>(this);
    if (!IsContainer()) return nullptr;
    // Inside a place every object with an id is in the place's index, so a
    // lookup costs the same however many members the place holds.
    if (id != 0) {
        if (ZuPlaceObject* place = GetPlace()) {
            ZuObject* found = place->LookupId(id);
            // The index covers the whole place, so a hit outside this object's own subtree is
            // turned into null.
            return found && found->IsAncestor(this) ? found : nullptr;
        }
    }
    // Reached for id 0, which a new object has until SetId, and for containers that are in no
    // place.
    return FindByIdWalk(id);
}

// True when the argument is this object or lies above it; IsAncestorOf takes the upper object
// first.
bool ZuObject::IsAncestor(const ZuObject* object) const {
    for (const ZuObject* current = this; current; current = current->parent_) {
        if (current == object) return true;
    }
    return false;
}

bool IsAncestorOf(const ZuObject* a, const ZuObject* b) { return b && b->IsAncestor(a); }

// Climbs until the parent is a place or outside area. A person in a group in the open area passes
// the group and gets the open area; a person directly in the outside area gets itself.
ZuObject* ZuObject::GetArea() const {
    const ZuObject* current = this;
    while (current) {
        if (current->IsPlace() || current->IsOutside()) return nullptr;
        const ZuObject* parent = current->parent_;
        if (!parent) return nullptr;
        // The open area, with everything in it, is one area; whoever waits
        // in the outside area is an area alone. So two people standing in
        // the room, in groups or not, are in each other's area.
        if (parent->IsPlace() || parent->IsOutside()) return const_cast<ZuObject*>(current);
        current = parent;
    }
    return nullptr;
}

std::uint32_t ZuObject::GetIndexInParent() const {
    if (!parent_) return 0;
    const ZuGroup* group = parent_->AsGroup();
    if (!group) return 0;
    // Positions count from 1, so the third member gets 3 and 0 is free to mean not in a group.
    std::uint32_t index = 1;
    TmyListIter it;
    for (group->GetMembers().Begin(&it); it.Current(); it.Next(), ++index) {
        if (it.Current() == this) return index;
    }
    return 0;
}
