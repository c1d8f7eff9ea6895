#include "BuddyNode.h"

#include <algorithm>

#include "NameList.h"
#include "ZuObjectAddress.h"

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string Folded(const std::string& name) {
    std::string folded = name;
    for (char& c : folded) c = Lower(c);
    return folded;
}

void Drop(std::vector<CBuddyNode*>& nodes, const CBuddyNode* node) {
    nodes.erase(std::remove(nodes.begin(), nodes.end(), node), nodes.end());
}

std::size_t PositionIn(const CBuddyNode* parent, const CBuddyNode* child) {
    std::size_t i = 0;
    while (i < parent->ChildCount() && parent->ChildAt(i) != child) ++i;
    return i;
}

bool Accepts(const CBuddyNode* node, int kind) {
    if (kind == CBuddyNode::GroupKind) return node->IsGroup() != 0;
    if (kind == CBuddyNode::PersonKind) return node->IsGroup() == 0;
    return true;
}

}  // namespace

CBuddyNode::CBuddyNode() : root_(1), group_(1), open_(1), index_(new Indexes) {}

CBuddyNode* CBuddyNode::IndexRoot() {
    CBuddyNode* top = this;
    while (top->parent_) top = top->parent_;
    return top->root_ ? top : nullptr;
}

void CBuddyNode::AddToIndex(CBuddyNode* node) {
    CBuddyNode* root = IndexRoot();
    if (!root || node->root_) return;
    (node->group_ ? root->index_->groups : root->index_->persons)[Folded(node->member_)].push_back(node);
    if (node->group_)
        for (CBuddyNode* person : node->children_) root->index_->persons[Folded(person->member_)].push_back(person);
}

void CBuddyNode::RemoveFromIndex(CBuddyNode* node) {
    CBuddyNode* root = IndexRoot();
    if (!root || node->root_) return;
    Index& index = node->group_ ? root->index_->groups : root->index_->persons;
    auto found = index.find(Folded(node->member_));
    if (found != index.end()) {
        Drop(found->second, node);
        if (found->second.empty()) index.erase(found);
    }
    if (node->group_)
        for (CBuddyNode* person : node->children_) {
            auto at = root->index_->persons.find(Folded(person->member_));
            if (at == root->index_->persons.end()) continue;
            Drop(at->second, person);
            if (at->second.empty()) root->index_->persons.erase(at);
        }
}

// The first of some indexed nodes in the tree's order (depth first: a
// group before its persons, groups and persons in list order).
CBuddyNode* CBuddyNode::FirstIndexed(const std::vector<CBuddyNode*>& nodes) const {
    if (nodes.size() <= 1) return nodes.empty() ? nullptr : nodes.front();
    CBuddyNode* first = nullptr;
    std::size_t firstGroup = 0, firstChild = 0;
    for (CBuddyNode* node : nodes) {
        const CBuddyNode* group = node->group_ ? node : node->parent_;
        std::size_t g = PositionIn(this, group);
        std::size_t c = node->group_ ? 0 : PositionIn(group, node) + 1;
        if (!first || g < firstGroup || (g == firstGroup && c < firstChild)) {
            first = node;
            firstGroup = g;
            firstChild = c;
        }
    }
    return first;
}

std::vector<CBuddyNode*> CBuddyNode::FindPersons(const std::string& memberName) {
    std::vector<CBuddyNode*> found;
    if (!root_) return found;
    auto at = index_->persons.find(Folded(memberName));
    if (at == index_->persons.end()) return found;
    found = at->second;
    if (found.size() > 1)
        std::sort(found.begin(), found.end(), [this](CBuddyNode* a, CBuddyNode* b) {
            return PositionIn(this, a->parent_) < PositionIn(this, b->parent_);
        });
    // One per group: the first in the group's order.
    std::vector<CBuddyNode*> perGroup;
    for (CBuddyNode* person : found)
        if (perGroup.empty() || perGroup.back()->parent_ != person->parent_)
            perGroup.push_back(person);
        else if (PositionIn(person->parent_, person) < PositionIn(person->parent_, perGroup.back()))
            perGroup.back() = person;
    return perGroup;
}

CBuddyNode::CBuddyNode(const std::string& displayName, const std::string& memberName, int group, int open)
    : display_(displayName), member_(ZuNormalizeName(memberName)), group_(group), open_(open) {}

CBuddyNode::~CBuddyNode() { RemoveAllChildren(); }

CBuddyNode* CBuddyNode::NextChild(Position* position) const {
    if (!position || *position == 0 || *position > children_.size()) {
        if (position) *position = 0;
        return nullptr;
    }
    CBuddyNode* node = children_[*position - 1];
    *position = *position < children_.size() ? *position + 1 : 0;
    return node;
}

int CBuddyNode::Insert(CBuddyNode* node, CBuddyNode* after) {
    if (!node || !group_) return 0;
    CBuddyNode* root = node->group_ || root_ ? nullptr : IndexRoot();
    if (root) {
        if (!IndexPerson(root, node)) return 0;
    } else {
        CBuddyNode* previousParent = node->parent_;
        node->parent_ = this;
        int kind = node->group_ ? GroupKind : PersonKind;
        if (FindByMember(node->member_, kind) || (node->group_ && !root_)) {
            node->parent_ = previousParent;
            return 0;
        }
    }
    auto at = after ? std::find(children_.begin(), children_.end(), after) : children_.end();
    if (at != children_.end())
        children_.insert(at + 1, node);
    else
        children_.push_back(node);
    if (!root) AddToIndex(node);
    return 1;
}

// A person joins this group in the root's index with one look-up (reading
// a list file places every person this way): refused when the group holds
// the member already, else it takes the online state of the member's first
// person elsewhere.
bool CBuddyNode::IndexPerson(CBuddyNode* root, CBuddyNode* person) {
    CBuddyNode* previousParent = person->parent_;
    person->parent_ = this;
    auto entry = root->index_->persons.try_emplace(Folded(person->member_)).first;
    std::vector<CBuddyNode*>& others = entry->second;
    for (const CBuddyNode* other : others)
        if (other->parent_ == this) {
            person->parent_ = previousParent;
            return false;
        }
    if (!others.empty()) {
        CBuddyNode* first = root->FirstIndexed(others);
        person->online_ = first->online_;
        person->memberId_ = first->memberId_;
    }
    others.push_back(person);
    return true;
}

int CBuddyNode::RemoveChild(CBuddyNode* node) {
    auto at = std::find(children_.begin(), children_.end(), node);
    if (at == children_.end()) return 0;
    RemoveFromIndex(node);
    children_.erase(at);
    node->parent_ = nullptr;
    return 1;
}

void CBuddyNode::PutBack(CBuddyNode* node, std::size_t index) {
    node->parent_ = this;
    children_.insert(children_.begin() + std::ptrdiff_t(std::min(index, children_.size())), node);
    AddToIndex(node);
}

void CBuddyNode::Delete() {
    if (parent_) parent_->RemoveChild(this);
    delete this;
}

void CBuddyNode::RemoveAllChildren() {
    if (root_) {
        index_->groups.clear();
        index_->persons.clear();
    } else {
        for (CBuddyNode* child : children_) RemoveFromIndex(child);
    }
    std::vector<CBuddyNode*> children;
    children.swap(children_);
    for (CBuddyNode* child : children) {
        child->parent_ = nullptr;
        delete child;
    }
}

CBuddyNode* CBuddyNode::FindByMember(const std::string& name, int kind) {
    if (!root_ && Accepts(this, kind) && SameIgnoringCase(member_, name)) return this;
    if (root_) {
        std::vector<CBuddyNode*> found;
        auto groups = index_->groups.find(Folded(name));
        auto persons = index_->persons.find(Folded(name));
        if (kind != PersonKind && groups != index_->groups.end()) found = groups->second;
        if (kind != GroupKind && persons != index_->persons.end())
            found.insert(found.end(), persons->second.begin(), persons->second.end());
        return FirstIndexed(found);
    }
    if (group_ && kind != GroupKind && IndexRoot()) {
        // A group's persons, through the root's index.
        CBuddyNode* root = IndexRoot();
        auto persons = root->index_->persons.find(Folded(name));
        if (persons == root->index_->persons.end()) return nullptr;
        CBuddyNode* first = nullptr;
        for (CBuddyNode* person : persons->second)
            if (person->parent_ == this && (!first || PositionIn(this, person) < PositionIn(this, first))) first = person;
        return first;
    }
    // Groups hold only persons: a search for groups need not look inside.
    if (kind == GroupKind && !root_) return nullptr;
    for (CBuddyNode* child : children_)
        if (CBuddyNode* found = child->FindByMember(name, kind)) return found;
    return nullptr;
}

CBuddyNode* CBuddyNode::FindByName(const std::string& name, int kind) {
    if (!root_ && Accepts(this, kind) && SameIgnoringCase(display_, name)) return this;
    for (CBuddyNode* child : children_)
        if (CBuddyNode* found = child->FindByName(name, kind)) return found;
    return nullptr;
}

int CBuddyNode::CountOccurrences(const std::string& memberName) const {
    if (!root_) return -1;
    return int(const_cast<CBuddyNode*>(this)->FindPersons(memberName).size());
}

void CBuddyNode::ForEach(void* context, Callback callback) {
    if (!root_) callback(context, this);
    for (CBuddyNode* child : children_) child->ForEach(context, callback);
}

void CBuddyNode::CollectMembers(CNameList& list, int markedOnly) const {
    // The names the list holds already, so that each is looked up once.
    std::unordered_map<std::string, int> held;
    for (const CNameListNode* n = list.Head(); n; n = n->next) held.emplace(n->name, 1);
    std::vector<const CBuddyNode*> pending{this};
    while (!pending.empty()) {
        const CBuddyNode* node = pending.back();
        pending.pop_back();
        if (!node->group_ && (!markedOnly || node->mark_) && held.emplace(node->member_, 1).second)
            list.Add(node->member_, std::int32_t(node->memberId_), 0);
        for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) pending.push_back(*it);
    }
}

void CBuddyNode::SetMember(const std::string& name) { SetMemberAsRead(ZuNormalizeName(name)); }

void CBuddyNode::SetMemberAsRead(const std::string& name) {
    CBuddyNode* parent = parent_;
    if (parent) parent->RemoveFromIndex(this);
    member_ = name;
    if (parent) parent->AddToIndex(this);
}

void CBuddyNode::ClearOnline() {
    online_ = 0;
    for (CBuddyNode* child : children_) child->ClearOnline();
}

int CBuddyNode::HasOnlineChild() const {
    if (!group_) return 0;
    for (const CBuddyNode* child : children_)
        if (child->online_) return 1;
    return 0;
}
