/*
 * Implements two doubly linked lists that differ in where the links live. TmyList allocates a node
 * per element, so one object can be in several lists; TmyLinkList uses the pointers inside each
 * TmyLink, so a link belongs to one list at a time. In both, removal first detaches the element
 * and then deletes it if the list owns it. An owning TmyList must hold an object only once, since
 * it deletes the element of each node.
 */
#include "TmyList.h"

class TmyListNode : public TmyObject {
public:
    explicit TmyListNode(TmyObject* element) : next(nullptr), previous(nullptr), element(element) {}
    TmyListNode* next;
    TmyListNode* previous;
    TmyObject* element;
};

TmyObject* TmyListIter::Current() const {
    return node_ ? node_->element : nullptr;
}

// Once the position is null, neither Next nor Previous can bring it back; Begin or Last must set
// it again.
void TmyListIter::Next() {
    if (node_)
        node_ = node_->next;
}

void TmyListIter::Previous() {
    if (node_)
        node_ = node_->previous;
}

TmyList::TmyList(int doNotDelete)
    : count_(0), first_(nullptr), last_(nullptr), doNotDelete_(doNotDelete != 0) {}

TmyList::~TmyList() {
    Clear();
}

void TmyList::Append(TmyObject* element) {
    if (!element)
        return;
    TmyListNode* node = new TmyListNode(element);
    node->previous = last_;
    if (last_)
        last_->next = node;
    else
        first_ = node;
    last_ = node;
    ++count_;
}

void TmyList::Splice(TmyList& other) {
    // Splicing a list into itself would tie its nodes into a ring, and mixed ownership would
    // change who deletes the moved elements.
    if (&other == this || other.doNotDelete_ != doNotDelete_ || !other.first_)
        return;
    other.first_->previous = last_;
    if (last_)
        last_->next = other.first_;
    else
        first_ = other.first_;
    last_ = other.last_;
    count_ += other.count_;
    // The nodes now belong to this list, so other must forget them or its destructor would delete
    // them too.
    other.first_ = other.last_ = nullptr;
    other.count_ = 0;
}

void TmyList::Begin(TmyListIter* iter) const {
    iter->node_ = first_;
}

void TmyList::Last(TmyListIter* iter) const {
    iter->node_ = last_;
}

void TmyList::Unlink(TmyListNode* node) {
    if (node->previous)
        node->previous->next = node->next;
    else
        first_ = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        last_ = node->previous;
    --count_;
}

TmyObject* TmyList::RemoveAt(TmyListIter* iter) {
    TmyListNode* node = iter->node_;
    if (!node)
        return nullptr;
    // Cleared before the node is deleted so this iterator doesn't dangle; any other iterator on
    // the same node does.
    iter->node_ = nullptr;
    TmyObject* element = node->element;
    Unlink(node);
    delete node;
    return element;
}

TmyObject* TmyList::Remove(TmyObject* element) {
    for (TmyListNode* node = first_; node; node = node->next) {
        if (node->element == element) {
            TmyListIter iter;
            iter.node_ = node;
            // Returning at once matters, because the node is deleted and the loop could no longer
            // read its next pointer.
            return RemoveAt(&iter);
        }
    }
    return nullptr;
}

void TmyList::DeleteAt(TmyListIter* iter) {
    TmyObject* element = RemoveAt(iter);
    if (!doNotDelete_)
        delete element;
}

// Only an element found in the list is deleted; for an absent one, removed is null and the delete
// does nothing.
void TmyList::Delete(TmyObject* element) {
    TmyObject* removed = Remove(element);
    if (!doNotDelete_)
        delete removed;
}

void TmyList::Clear() {
    while (first_) {
        TmyListIter iter;
        iter.node_ = first_;
        DeleteAt(&iter);
    }
}

// ---- intrusive list ------------------------------------------------------

TmyLink::~TmyLink() {
    // Clear resets owner_ in each link it takes out, so a link that outlives its list skips this
    // call.
    if (owner_)
        owner_->Unlink(this);
}

TmyLinkList::TmyLinkList(int doNotDelete)
    : count_(0), first_(nullptr), last_(nullptr), doNotDelete_(doNotDelete != 0) {}

TmyLinkList::~TmyLinkList() {
    Clear();
}

int TmyLinkList::Append(TmyLink* link) {
    if (!link || link->owner_ || link->next_ || link->previous_)
        return 0;
    link->previous_ = last_;
    if (last_)
        last_->next_ = link;
    else
        first_ = link;
    last_ = link;
    link->owner_ = this;
    ++count_;
    return 1;
}

TmyLink* TmyLinkList::Unlink(TmyLink* link) {
    // The owner test tells membership without walking the list, and also makes a second Unlink of
    // the same link harmless.
    if (!link || link->owner_ != this)
        return nullptr;
    if (link->previous_)
        link->previous_->next_ = link->next_;
    else
        first_ = link->next_;
    if (link->next_)
        link->next_->previous_ = link->previous_;
    else
        last_ = link->previous_;
    link->next_ = link->previous_ = nullptr;
    link->owner_ = nullptr;
    --count_;
    return link;
}

void TmyLinkList::Delete(TmyLink* link) {
    TmyLink* unlinked = Unlink(link);
    if (unlinked && !doNotDelete_)
        delete unlinked;
}

void TmyLinkList::Clear() {
    while (first_) {
        TmyLink* link = first_;
        // Unlinking first advances first_ and clears owner_, so the link's destructor doesn't
        // unlink it again.
        Unlink(link);
        if (!doNotDelete_)
            delete link;
    }
}
