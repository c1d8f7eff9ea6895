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

bool Accepts(const CBuddyNode* node, int kind) {
    if (kind == CBuddyNode::GroupKind) return node->IsGroup() != 0;
    if (kind == CBuddyNode::PersonKind) return node->IsGroup() == 0;
    return true;
}

}  // namespace

CBuddyNode::CBuddyNode() : root_(1), group_(1), open_(1) {}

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
    CBuddyNode* previousParent = node->parent_;
    node->parent_ = this;
    int kind = node->group_ ? GroupKind : PersonKind;
    if (FindByMember(node->member_, kind) || (node->group_ && !root_)) {
        node->parent_ = previousParent;
        return 0;
    }
    if (!node->group_) {
        CBuddyNode* root = this;
        while (root->parent_) root = root->parent_;
        if (root->root_) {
            for (CBuddyNode* group : root->children_) {
                CBuddyNode* other = nullptr;
                for (CBuddyNode* person : group->children_)
                    if (person != node && SameIgnoringCase(person->member_, node->member_)) {
                        other = person;
                        break;
                    }
                if (other) {
                    node->online_ = other->online_;
                    node->memberId_ = other->memberId_;
                    break;
                }
            }
        }
    }
    auto at = after ? std::find(children_.begin(), children_.end(), after) : children_.end();
    if (at != children_.end())
        children_.insert(at + 1, node);
    else
        children_.push_back(node);
    return 1;
}

int CBuddyNode::RemoveChild(CBuddyNode* node) {
    auto at = std::find(children_.begin(), children_.end(), node);
    if (at == children_.end()) return 0;
    children_.erase(at);
    node->parent_ = nullptr;
    return 1;
}

void CBuddyNode::PutBack(CBuddyNode* node, std::size_t index) {
    node->parent_ = this;
    children_.insert(children_.begin() + std::ptrdiff_t(std::min(index, children_.size())), node);
}

void CBuddyNode::Delete() {
    if (parent_) parent_->RemoveChild(this);
    delete this;
}

void CBuddyNode::RemoveAllChildren() {
    std::vector<CBuddyNode*> children;
    children.swap(children_);
    for (CBuddyNode* child : children) {
        child->parent_ = nullptr;
        delete child;
    }
}

CBuddyNode* CBuddyNode::FindByMember(const std::string& name, int kind) {
    if (!root_ && Accepts(this, kind) && SameIgnoringCase(member_, name)) return this;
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
    int count = 0;
    for (CBuddyNode* group : children_)
        for (CBuddyNode* person : group->children_)
            if (!person->group_ && SameIgnoringCase(person->member_, memberName)) {
                ++count;
                break;
            }
    return count;
}

void CBuddyNode::ForEach(void* context, Callback callback) {
    if (!root_) callback(context, this);
    for (CBuddyNode* child : children_) child->ForEach(context, callback);
}

void CBuddyNode::CollectMembers(CNameList& list, int markedOnly) const {
    if (!group_ && (!markedOnly || mark_) && !list.Find(member_)) list.Add(member_, std::int32_t(memberId_), 0);
    for (const CBuddyNode* child : children_) child->CollectMembers(list, markedOnly);
}

void CBuddyNode::SetMember(const std::string& name) { member_ = ZuNormalizeName(name); }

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
