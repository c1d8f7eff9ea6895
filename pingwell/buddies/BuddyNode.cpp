/*
 * Keeps the tree of groups and persons and, at its root, an index from folded member names to
 * nodes. Each index entry is a vector in tree order, so its front is the first match, and that
 * order is computed from parent_ and place_. A change to the tree therefore takes a node out of
 * the index while its old parent and place still hold, and puts it in after the children are
 * renumbered. A subtree with no root above it has no index and is searched child by child. Parents
 * own their children through raw pointers and free them in RemoveAllChildren.
 */
#include "BuddyNode.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "NameList.h"
#include "ZuMemberName.h"
#include "ZuObjectAddress.h"

namespace {

// Names and group names are one when the server takes them for one.
bool SameIgnoringCase(const std::string& a, const std::string& b) { return ZuSameName(a, b); }

std::string Folded(const std::string& name) { return ZuNameKey(name); }

// A node's place in the tree's order (depth first: a group before its
// persons, groups and persons in list order).
std::pair<std::size_t, std::size_t> PlaceOf(const CBuddyNode* node) {
    // The group at place 2 gives (2, 0), its first person (2, 1) and its third (2, 3); the added 1
    // keeps 0 for the group itself. A person must have a parent here.
    return node->IsGroup() ? std::make_pair(node->Place(), std::size_t(0))
                           : std::make_pair(node->GetParent()->Place(), node->Place() + 1);
}

// Each name's nodes stay in the tree's order: a node goes in by a binary
// search on its place, and places change only where the tree changes.
void AddInOrder(std::vector<CBuddyNode*>& nodes, CBuddyNode* node) {
    auto at = std::upper_bound(nodes.begin(), nodes.end(), node,
                               [](const CBuddyNode* a, const CBuddyNode* b) { return PlaceOf(a) < PlaceOf(b); });
    nodes.insert(at, node);
}

void DropInOrder(std::vector<CBuddyNode*>& nodes, CBuddyNode* node) {
    auto at = std::lower_bound(nodes.begin(), nodes.end(), node,
                               [](const CBuddyNode* a, const CBuddyNode* b) { return PlaceOf(a) < PlaceOf(b); });
    // The binary search finds the node only while its place agrees with the vector's order; if it
    // misses, a full scan still removes the node, so no dangling pointer stays behind.
    if (at != nodes.end() && *at == node)
        nodes.erase(at);
    else
        nodes.erase(std::remove(nodes.begin(), nodes.end(), node), nodes.end());
}

// A kind other than the two named ones accepts groups and persons alike.
bool Accepts(const CBuddyNode* node, int kind) {
    if (kind == CBuddyNode::GroupKind) return node->IsGroup() != 0;
    if (kind == CBuddyNode::PersonKind) return node->IsGroup() == 0;
    return true;
}

}  // namespace

// Makes the root, the one node given an index here; methods that use index_ test root_ first or
// reach it through IndexRoot.
CBuddyNode::CBuddyNode() : root_(1), group_(1), open_(1), index_(new Indexes) {}

// Climbs to the topmost node and returns null when that is not a root. Callers take null to mean a
// detached subtree and skip the index.
CBuddyNode* CBuddyNode::IndexRoot() {
    CBuddyNode* top = this;
    while (top->parent_) top = top->parent_;
    return top->root_ ? top : nullptr;
}

// The node's parent and place must be final by now, since its position in the vector is computed
// from them. A group brings its persons along, because they may have joined it while it was
// detached and not indexed.
void CBuddyNode::AddToIndex(CBuddyNode* node) {
    CBuddyNode* root = IndexRoot();
    if (!root || node->root_) return;
    AddInOrder((node->group_ ? root->index_->groups : root->index_->persons)[Folded(node->member_)], node);
    if (node->group_)
        for (CBuddyNode* person : node->children_) AddInOrder(root->index_->persons[Folded(person->member_)], person);
}

// Must run before the node leaves its parent or changes its name: the entry is found by the
// current name and the position by the current place. Emptied entries are erased, so the maps hold
// no names without nodes.
void CBuddyNode::RemoveFromIndex(CBuddyNode* node) {
    CBuddyNode* root = IndexRoot();
    if (!root || node->root_) return;
    Index& index = node->group_ ? root->index_->groups : root->index_->persons;
    auto found = index.find(Folded(node->member_));
    if (found != index.end()) {
        DropInOrder(found->second, node);
        if (found->second.empty()) index.erase(found);
    }
    if (node->group_) {
        // A freed name may be the lowest free suffix again.
        root->index_->nextSuffix.clear();
        for (CBuddyNode* person : node->children_) {
            auto at = root->index_->persons.find(Folded(person->member_));
            if (at == root->index_->persons.end()) continue;
            DropInOrder(at->second, person);
            if (at->second.empty()) root->index_->persons.erase(at);
        }
    }
}

// Children before the changed position keep their places. The index vectors need no sorting
// afterwards, because shifting siblings together leaves their relative order as it was, and
// persons follow their group's place.
void CBuddyNode::Renumber(std::size_t from) {
    for (std::size_t i = from; i < children_.size(); ++i) children_[i]->place_ = i;
}

CBuddyNode* CBuddyNode::HeldPerson(CBuddyNode* root, const std::string& folded) const {
    auto persons = root->index_->persons.find(folded);
    return persons == root->index_->persons.end() ? nullptr : HeldAmong(persons->second);
}

// Searches for (place_, 0), which sorts before every person of this group. With this group at
// place 2 and entries at (1, 4), (2, 3) and (5, 1) it lands on (2, 3); had that one been absent it
// would land on (5, 1), and the parent test turns that into null.
CBuddyNode* CBuddyNode::HeldAmong(const std::vector<CBuddyNode*>& nodes) const {
    auto at = std::lower_bound(nodes.begin(), nodes.end(), std::make_pair(place_, std::size_t(0)),
                               [](const CBuddyNode* node, const std::pair<std::size_t, std::size_t>& place) {
                                   return PlaceOf(node) < place;
                               });
    return at != nodes.end() && (*at)->parent_ == this ? *at : nullptr;
}

// Returns 0 when the name itself is free. If "Work" and "Work1" exist, it tries 1, then 2, returns
// 2 and remembers 3 for the next call. Call it on the root, whose index_ it uses directly.
int CBuddyNode::FreeGroupSuffix(const std::string& name) {
    // A remembered name is taken: it was when remembered, and no group has
    // gone since. Numbers below the remembered one were taken then too.
    auto& suffixes = index_->nextSuffix;
    auto remembered = suffixes.empty() ? suffixes.end() : suffixes.find(Folded(name));
    if (remembered == suffixes.end()) {
        if (!FindByMember(name, GroupKind)) return 0;
        remembered = suffixes.emplace(Folded(name), 1).first;
    }
    int& next = remembered->second;
    while (FindByMember(name + std::to_string(next), GroupKind)) ++next;
    // The caller gives this number to the group it adds.
    return next++;
}

std::vector<CBuddyNode*> CBuddyNode::FindPersons(const std::string& memberName) {
    std::vector<CBuddyNode*> perGroup;
    if (!root_) return perGroup;
    auto at = index_->persons.find(Folded(memberName));
    if (at == index_->persons.end()) return perGroup;
    // One per group: the first in the group's order, which the index
    // holds first.
    for (CBuddyNode* person : at->second)
        if (perGroup.empty() || perGroup.back()->parent_ != person->parent_) perGroup.push_back(person);
    return perGroup;
}

CBuddyNode::CBuddyNode(const std::string& displayName, const std::string& memberName, int group, int open)
    : display_(displayName), member_(ZuNormalizeName(memberName)), group_(group), open_(open) {}

CBuddyNode::~CBuddyNode() { RemoveAllChildren(); }

// Positions count from 1, and 0 means the end. With two children, position 1 yields the first and
// becomes 2, then yields the second and becomes 0. A position past the last child also ends the
// walk.
CBuddyNode* CBuddyNode::NextChild(Position* position) const {
    if (!position || *position == 0 || *position > children_.size()) {
        if (position) *position = 0;
        return nullptr;
    }
    CBuddyNode* node = children_[*position - 1];
    *position = *position < children_.size() ? *position + 1 : 0;
    return node;
}

// Returns 1 once the tree has taken the node; on 0 the caller's pointer still owns it. A null
// after, or one that is not a child here, puts the node last.
int CBuddyNode::Insert(std::unique_ptr<CBuddyNode>& owned, CBuddyNode* after) {
    CBuddyNode* node = owned.get();
    if (!node || !group_) return 0;
    // Set only for a person joining a group inside a rooted tree. Other cases, such as a group
    // under the root or a person in a detached group, go through FindByMember below.
    CBuddyNode* root = node->group_ || root_ ? nullptr : IndexRoot();
    CBuddyNode* firstElsewhere = nullptr;
    std::vector<CBuddyNode*>* named = nullptr;
    if (root) {
        // A person joins this group with one look-up in the root's index
        // (reading a list file places every person this way): refused when
        // the group holds the member already, else he takes the online
        // state of the member's first person elsewhere. A refused person
        // leaves no empty entry: the name's entry holds the group's own.
        named = &root->index_->persons[Folded(node->member_)];
        if (HeldAmong(*named)) return 0;
        if (!named->empty()) firstElsewhere = named->front();
        node->parent_ = this;
    } else {
        CBuddyNode* previousParent = node->parent_;
        node->parent_ = this;
        int kind = node->group_ ? GroupKind : PersonKind;
        // The node is not among the children or in the index yet, so this search cannot find the
        // node itself. Groups are taken by the root alone.
        if (FindByMember(node->member_, kind) || (node->group_ && !root_)) {
            node->parent_ = previousParent;
            return 0;
        }
    }
    auto at = after ? std::find(children_.begin(), children_.end(), after) : children_.end();
    std::size_t place = at != children_.end() ? std::size_t(at - children_.begin()) + 1 : children_.size();
    children_.insert(children_.begin() + std::ptrdiff_t(place), owned.release());
    // Places have to be right before the node enters the index, whose order is computed from them.
    Renumber(place);
    if (firstElsewhere) {
        node->online_ = firstElsewhere->online_;
        node->memberId_ = firstElsewhere->memberId_;
    }
    // The entry found above is still valid, as nothing in between touches the map, so the name is
    // not looked up twice.
    if (named)
        AddInOrder(*named, node);
    else
        AddToIndex(node);
    return 1;
}

std::unique_ptr<CBuddyNode> CBuddyNode::RemoveChild(CBuddyNode* node) {
    auto at = std::find(children_.begin(), children_.end(), node);
    if (at == children_.end()) return nullptr;
    // Comes before the erase and the parent reset, since the index finds the node by its parent
    // and place.
    RemoveFromIndex(node);
    std::size_t place = std::size_t(at - children_.begin());
    children_.erase(at);
    Renumber(place);
    node->parent_ = nullptr;
    return std::unique_ptr<CBuddyNode>(node);
}

// Unlike Insert, this checks neither name nor kind, so the caller must pass a non-null node that
// fits here. An index past the end appends.
void CBuddyNode::PutBack(std::unique_ptr<CBuddyNode> owned, std::size_t index) {
    CBuddyNode* node = owned.release();
    node->parent_ = this;
    std::size_t place = std::min(index, children_.size());
    children_.insert(children_.begin() + std::ptrdiff_t(place), node);
    Renumber(place);
    AddToIndex(node);
}

// With a parent, the node is detached and freed when self goes out of scope; otherwise it deletes
// itself. It must have been made with new, and the pointer is dead afterwards.
void CBuddyNode::Delete() {
    std::unique_ptr<CBuddyNode> self = parent_ ? parent_->RemoveChild(this) : nullptr;
    if (!self) delete this;
}

void CBuddyNode::RemoveAllChildren() {
    // The root can empty its whole index at once, while a group has to take out its own persons
    // one by one.
    if (root_) {
        index_->groups.clear();
        index_->persons.clear();
        index_->nextSuffix.clear();
    } else {
        for (CBuddyNode* child : children_) RemoveFromIndex(child);
    }
    std::vector<CBuddyNode*> children;
    children.swap(children_);
    for (CBuddyNode* child : children) {
        // With no parent, the child's destructor finds no root and leaves alone the index already
        // cleaned above.
        child->parent_ = nullptr;
        delete child;
    }
}

// The root itself does not match. On the root the answer comes from the index, in a group within a
// rooted tree from the name's entry, and in a detached group from a scan of its children.
CBuddyNode* CBuddyNode::FindByMember(const std::string& name, int kind) {
    if (!root_ && Accepts(this, kind) && SameIgnoringCase(member_, name)) return this;
    if (root_) {
        // The first in the tree's order of the name's first group and
        // first person.
        const std::string folded = Folded(name);
        CBuddyNode* group = nullptr;
        CBuddyNode* person = nullptr;
        if (kind != PersonKind) {
            auto groups = index_->groups.find(folded);
            if (groups != index_->groups.end() && !groups->second.empty()) group = groups->second.front();
        }
        if (kind != GroupKind) {
            auto persons = index_->persons.find(folded);
            if (persons != index_->persons.end() && !persons->second.empty()) person = persons->second.front();
        }
        if (!group || !person) return group ? group : person;
        // When a group and a person share the name, the earlier in the tree wins: a person at (0,
        // 3) comes before a group at (1, 0).
        return PlaceOf(person) < PlaceOf(group) ? person : group;
    }
    if (group_ && kind != GroupKind && IndexRoot()) return HeldPerson(IndexRoot(), Folded(name));
    // Groups hold only persons: a search for groups need not look inside.
    if (kind == GroupKind && !root_) return nullptr;
    for (CBuddyNode* child : children_)
        if (CBuddyNode* found = child->FindByMember(name, kind)) return found;
    return nullptr;
}

// Display names are not indexed, so this walks the tree depth first, and the first match wins when
// several nodes share a name.
CBuddyNode* CBuddyNode::FindByName(const std::string& name, int kind) {
    if (!root_ && Accepts(this, kind) && SameIgnoringCase(display_, name)) return this;
    for (CBuddyNode* child : children_)
        if (CBuddyNode* found = child->FindByName(name, kind)) return found;
    return nullptr;
}

// Counts the groups that hold the member, not the persons, and gives -1 when called on a node
// other than the root. The cast is needed because FindPersons is not const, though it changes
// nothing.
int CBuddyNode::CountOccurrences(const std::string& memberName) const {
    if (!root_) return -1;
    return int(const_cast<CBuddyNode*>(this)->FindPersons(memberName).size());
}

// The callback sees a group before its persons. It must not add, remove or delete nodes, because
// the child vectors are being iterated.
void CBuddyNode::ForEach(void* context, Callback callback) {
    if (!root_) callback(context, this);
    for (CBuddyNode* child : children_) child->ForEach(context, callback);
}

void CBuddyNode::CollectMembers(CNameList& list, int markedOnly) const {
    // The names the list holds already, so that each is looked up once.
    std::unordered_set<std::string, TmyTextHash> held;
    for (const CNameListNode* n = list.Head(); n; n = n->next) held.insert(n->name);
    std::vector<const CBuddyNode*> pending{this};
    while (!pending.empty()) {
        const CBuddyNode* node = pending.back();
        pending.pop_back();
        // The mark is tested before the name is recorded, so an unmarked person does not hide a
        // marked one with the same name in a later group.
        if (!node->group_ && (!markedOnly || node->mark_) && held.insert(node->member_).second)
            list.Add(node->member_, std::int32_t(node->memberId_), 0);
        // Pushed in reverse so that the stack gives them back in list order: A, B, C go on as C,
        // B, A, and A comes off first.
        for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) pending.push_back(*it);
    }
}

void CBuddyNode::SetMember(const std::string& name) { SetMemberAsRead(ZuNormalizeName(name)); }

// Stores the name exactly as given. The node leaves the index under its old name and returns under
// the new one; changing member_ alone would leave it filed under a key that no longer matches.
// Duplicates are not checked here.
void CBuddyNode::SetMemberAsRead(const std::string& name) {
    CBuddyNode* parent = parent_;
    if (parent) parent->RemoveFromIndex(this);
    member_ = name;
    if (parent) parent->AddToIndex(this);
}

// Resets the flag on this node and everything below it, but leaves the member ids as they were.
void CBuddyNode::ClearOnline() {
    online_ = 0;
    for (CBuddyNode* child : children_) child->ClearOnline();
}

// Asks direct children only, and gives 0 for a person or an empty group.
int CBuddyNode::HasOnlineChild() const {
    if (!group_) return 0;
    for (const CBuddyNode* child : children_)
        if (child->online_) return 1;
    return 0;
}
