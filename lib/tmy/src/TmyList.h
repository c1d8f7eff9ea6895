#ifndef TMY_LIST_H
#define TMY_LIST_H

#include <cstdint>

#include "TmyObject.h"

class TmyListNode;

// Position in a TmyList. Current() is null at the end. Callers iterate as:
// Begin, read the element, Next.
class TmyListIter : public TmyObject {
public:
    TmyListIter() : node_(nullptr) {}
    TmyObject* Current() const;
    void Next();
    void Previous();

private:
    friend class TmyList;
    TmyListNode* node_;
};

// Doubly linked list of object pointers. Unless built with doNotDelete set it
// owns its elements: deleting them from the list, clearing it and
// destroying it deletes them through their virtual destructor.
class TmyList : public TmyObject {
public:
    explicit TmyList(int doNotDelete = 0);
    ~TmyList() override;
    TmyList(const TmyList&) = delete;
    TmyList& operator=(const TmyList&) = delete;

    void Append(TmyObject* element);  // null is ignored
    // Moves every node of other to the tail of this list, leaving other
    // empty; nothing moves when the two differ in ownership.
    void Splice(TmyList& other);

    void Begin(TmyListIter* iter) const;
    void Last(TmyListIter* iter) const;

    // Unlinks the node under the iterator and returns its element without
    // deleting it. The iterator is then at the end: a caller that keeps
    // iterating takes the next position first.
    TmyObject* RemoveAt(TmyListIter* iter);
    // Unlinks the first node holding element and returns it (null if absent).
    TmyObject* Remove(TmyObject* element);
    // As RemoveAt / Remove, then deletes the element when the list owns it.
    void DeleteAt(TmyListIter* iter);
    void Delete(TmyObject* element);
    void Clear();

    std::uint32_t Count() const { return count_; }
    int IsEmpty() const { return count_ == 0; }
    int OwnsElements() const { return !doNotDelete_; }

private:
    void Unlink(TmyListNode* node);

    std::uint32_t count_;
    TmyListNode* first_;
    TmyListNode* last_;
    int doNotDelete_;
};

class TmyLinkList;

// Intrusive list member: classes kept in a TmyLinkList derive from it. A link
// destroyed while still in a list takes itself out first.
class TmyLink : public TmyObject {
public:
    TmyLink() : next_(nullptr), previous_(nullptr), owner_(nullptr) {}
    ~TmyLink() override;
    TmyLink(const TmyLink&) = delete;
    TmyLink& operator=(const TmyLink&) = delete;

    TmyLink* NextLink() const { return next_; }
    TmyLink* PreviousLink() const { return previous_; }
    TmyLinkList* Owner() const { return owner_; }

private:
    friend class TmyLinkList;
    TmyLink* next_;
    TmyLink* previous_;
    TmyLinkList* owner_;
};

class TmyLinkList : public TmyObject {
public:
    explicit TmyLinkList(int doNotDelete = 0);
    ~TmyLinkList() override;
    TmyLinkList(const TmyLinkList&) = delete;
    TmyLinkList& operator=(const TmyLinkList&) = delete;

    // Links at the tail and returns 1; refuses (0, nothing linked) a null
    // link or one that already belongs to a list.
    int Append(TmyLink* link);
    // Takes the link out and returns it; null, doing nothing, when the link
    // belongs to another list.
    TmyLink* Unlink(TmyLink* link);
    // Unlink, then delete the link when the list owns its elements.
    void Delete(TmyLink* link);
    void Clear();

    TmyLink* First() const { return first_; }
    TmyLink* Last() const { return last_; }
    std::uint32_t Count() const { return count_; }

private:
    std::uint32_t count_;
    TmyLink* first_;
    TmyLink* last_;
    int doNotDelete_;
};

#endif
