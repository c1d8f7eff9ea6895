#ifndef ZU_OBJECT_H
#define ZU_OBJECT_H

#include <cstdint>
#include <string>

#include "TmyList.h"
#include "ZuKey.h"
#include "ZuObjectType.h"

class TmyNdrIn;
class TmyNdrOut;
class TmyOctets;
class ZuAttributeSet;
class ZuGroup;
class ZuNamedAttribute;
class ZuObjectRequest;
class ZuOptions;
class ZuPlaceObject;

// The application's object attached to a library object (an avatar window,
// a model object). Not owned: the library never deletes it.
class ZuUserDataHolder : public TmyObject {
public:
    explicit ZuUserDataHolder(void* userData = nullptr) : userData_(userData) {}
    void* GetUserData() const { return userData_; }
    void SetUserData(void* userData) { userData_ = userData; }

private:
    void* userData_;
};

// Base of every thing in the chat world that the server knows by an id: a
// person, a group, the two areas of a place and the place itself. Objects
// form one tree per place; a parent owns its members.
class ZuObject : public ZuUserDataHolder {
public:
    ZuObject(std::uint32_t type, ZuAttributeSet* body, void* userData);
    ~ZuObject() override;
    ZuObject(const ZuObject&) = delete;
    ZuObject& operator=(const ZuObject&) = delete;

    // Type word transforms.
    static std::uint32_t TypeMask100(std::uint32_t type);
    static std::uint32_t TypeMask800(std::uint32_t type);
    static std::uint32_t SetOwnBit(std::uint32_t type) { return type | ZuTypeOwn; }

    virtual std::uint32_t GetPopulation() const = 0;
    // u32 id, key, body in the short form.
    virtual void Write(TmyNdrOut& out) const;
    // u32 id, key, body; false on short input.
    virtual bool Read(TmyNdrIn& in, ZuPlaceObject* place);
    // Hands an object request to the server on this object's behalf;
    // returns a request result (0 sent).
    virtual int Send(ZuObjectRequest& request) = 0;

    // Events; the library's defaults do nothing.
    virtual void OnAppeared() {}
    virtual void OnRemoving(const std::string& reason) {}
    virtual void OnMoved(ZuObject* oldParent, const ZuKey& oldKey, std::uint16_t value) {}
    virtual void OnRequestRefused(int code, ZuObject* target, std::uint16_t requestNumber) {}
    virtual void OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text, const TmyOctets& data) {}
    virtual void OnRequestFailed(std::uint16_t requestNumber, int code) {}
    virtual void OnBodyData(TmyOctets* newData, TmyOctets* oldData, std::uint16_t requestNumber) {}
    virtual void OnAttributeSet(const ZuNamedAttribute& attribute) {}
    virtual void OnAttributeRemoved(const ZuNamedAttribute& attribute) {}

    std::uint32_t Population() const { return GetPopulation(); }

    std::uint32_t GetId() const { return id_; }
    // Keeps the place's id index in step when the object is in a place.
    void SetId(std::uint32_t id);
    std::uint32_t GetType() const { return type_; }
    // With own set the own bit is added to the type.
    void SetType(std::uint32_t type, bool own = false);
    ZuObject* GetParent() const { return parent_; }
    void SetParent(ZuObject* parent) { parent_ = parent; }

    const ZuKey& GetKey() const { return key_; }
    std::uint16_t GetKeyNumber() const { return key_.GetNumber(); }
    void SetKey(const ZuKey& key) { key_ = key; }
    void ResetKey() { key_.Reset(); }

    ZuAttributeSet* GetBody() const { return body_; }
    ZuAttributeSet* GetBodyObject() const { return body_; }
    // Deletes the body it replaces.
    void SetBody(ZuAttributeSet* body);
    const std::string& GetBodyName() const;
    std::uint32_t GetBodyData() const;

    // Requests to the server on this object's behalf (defined with the
    // other request senders in ZuRequest.cpp). Results: 0 sent, or refused
    // locally and reported through an event; 1 bad argument; 4 outside the
    // local person's area; 5 no shared data offered; 6 data already held;
    // 7 not in a place.
    int RequestMove(std::uint32_t destination, const ZuKey& key, std::uint16_t requestNumber);
    int RequestMoveWithValue(std::uint32_t destination, std::uint16_t value, std::uint16_t requestNumber);
    int RequestMovePlain(std::uint32_t destination, std::uint16_t requestNumber);
    int SendData(std::uint16_t requestNumber, const std::string& text, const TmyOctets& data);
    int RequestBodyData(std::uint16_t requestNumber);
    int SetAttribute(const ZuNamedAttribute& attribute);
    int RemoveAttribute(std::uint16_t id);

    // Stores the attribute in the body and tells OnAttributeSet.
    void ApplyAttribute(const ZuNamedAttribute& attribute);
    // Takes the attribute out, tells OnAttributeRemoved, deletes it; false
    // when the body has no such attribute.
    bool DropAttribute(std::uint16_t id);

    bool IsPerson() const { return (type_ & ZuTypePerson) != 0; }
    bool IsGroup() const { return (type_ & ZuTypeGroup) != 0; }
    bool IsPlace() const { return (type_ & ZuTypePlace) != 0; }
    bool IsContainer() const { return (type_ & ZuTypeContainers) != 0; }
    bool IsMyself() const { return IsOwnPersonType(type_); }
    bool IsOpenArea() const { return type_ == ZuTypeOpenArea; }
    bool IsOutside() const { return type_ == ZuTypeOutsideArea; }
    bool IsInGroup() const;
    bool IsLeader() const;
    // The place object itself or one of its two areas: the frame of the
    // tree, which the server can neither remove, move nor dissolve.
    bool IsPlaceFrame() const;

    // This object when its id matches, else the first object of its subtree
    // with that id (depth first); null when absent.
    ZuObject* FindById(std::uint32_t id) const;
    // True when object is this one or one of its parents.
    bool IsAncestor(const ZuObject* object) const;
    // The place whose tree holds this object (the place itself for the
    // place); null while the object stands in no place. Kept by the groups
    // as objects join and leave, so asking costs nothing however deep the
    // object stands.
    ZuPlaceObject* GetPlace() const { return place_; }
    ZuObject* GetArea() const;
    // 1-based position in the parent's member list; 0 when detached.
    std::uint32_t GetIndexInParent() const;

    // The container or place object behind this object, when it is one.
    virtual ZuGroup* AsGroup() { return nullptr; }
    virtual const ZuGroup* AsGroup() const { return nullptr; }
    virtual ZuPlaceObject* AsPlaceObject() { return nullptr; }

    // The node of this object in its parent's member list.
    TmyListIter& MemberLink() { return memberLink_; }
    const TmyListIter& MemberLink() const { return memberLink_; }

protected:
    ZuObject* FindByIdWalk(std::uint32_t id) const;

private:
    // The groups keep the place of every object they take in or let go.
    friend class ZuGroup;
    friend class ZuPlaceObject;

    std::uint32_t id_;
    std::uint32_t type_;
    ZuObject* parent_;
    ZuKey key_;
    ZuAttributeSet* body_;
    TmyListIter memberLink_;
    ZuPlaceObject* place_;
};

// a is b or one of b's parents.
bool IsAncestorOf(const ZuObject* a, const ZuObject* b);

#endif
