/*
 * Records buddy list changes as answers made of names and flags rather than node pointers, then
 * replays them on a list that may have been replaced in the meantime. The recording methods append
 * to one shared queue, each entry tagged with its account. ApplyTo empties that queue and runs the
 * entries of one account in the order they were recorded, looking up each node again by member
 * name. Order matters because a later answer may name a person or group that an earlier one added
 * or renamed.
 */
#include "HeldAnswers.h"

#include "BuddyList.h"
#include "BuddyNode.h"

namespace {

// Empty for a group or a node without a parent; Find ignores the group name when it looks for a
// group.
std::string GroupOf(const CBuddyNode& node) {
    const CBuddyNode* parent = node.GetParent();
    return node.IsGroup() || !parent ? std::string() : parent->GetMemberName();
}

}  // namespace

// The reference points into the vector, so it holds only until the next Add; callers fill it at
// once.
CHeldAnswers::Answer& CHeldAnswers::Add(Kind kind, const std::string& account) {
    answers_.emplace_back();
    Answer& answer = answers_.back();
    answer.kind = kind;
    answer.account = account;
    return answer;
}

void CHeldAnswers::Removed(const std::string& account, const CBuddyNode& node) {
    Answer& answer = Add(RemoveAnswer, account);
    answer.group = GroupOf(node);
    answer.member = node.GetMemberName();
    answer.isGroup = node.IsGroup();
}

// Must run while the node still has its old member name: Find looks for that one, and memberName
// is what it changes to.
void CHeldAnswers::Renamed(const std::string& account, const CBuddyNode& node, const std::string& displayName,
                           const std::string& memberName) {
    Answer& answer = Add(RenameAnswer, account);
    answer.group = GroupOf(node);
    answer.member = node.GetMemberName();
    answer.isGroup = node.IsGroup();
    answer.displayName = displayName;
    answer.newMember = memberName;
}

void CHeldAnswers::Added(const std::string& account, const CBuddyNode& node, const CBuddyNode* group,
                         const CBuddyNode* after) {
    Answer& answer = Add(AddAnswer, account);
    answer.member = node.GetMemberName();
    answer.isGroup = node.IsGroup();
    answer.displayName = node.GetDisplayName();
    answer.open = node.IsOpen();
    // The group's display name and open state are kept too, so that Apply can build the group
    // again.
    if (!node.IsGroup() && group) {
        answer.group = group->GetMemberName();
        answer.groupDisplay = group->GetDisplayName();
        answer.groupOpen = group->IsOpen();
    }
    if (after) answer.after = after->GetMemberName();
}

void CHeldAnswers::VisibilityChosen(const std::string& account, int mode, const CNameList& allowed,
                                    const CNameList& notAllowed) {
    Answer& answer = Add(VisibilityAnswer, account);
    answer.mode = mode;
    answer.allowed = allowed;
    answer.notAllowed = notAllowed;
}

// A person is sought only inside the named group, so the same member in another group is not
// touched.
CBuddyNode* CHeldAnswers::Find(CBuddyNode* root, const std::string& group, const std::string& member, int isGroup) {
    if (isGroup) return root->FindByMember(member, CBuddyNode::GroupKind);
    CBuddyNode* parent = root->FindByMember(group, CBuddyNode::GroupKind);
    return parent ? parent->FindByMember(member, CBuddyNode::PersonKind) : nullptr;
}

int CHeldAnswers::Apply(CBuddyList* list, const Answer& answer) {
    CBuddyNode* root = list->GetRoot();
    switch (answer.kind) {
    case RemoveAnswer: {
        // Gone from the pushed list already: nothing to remove again.
        CBuddyNode* node = Find(root, answer.group, answer.member, answer.isGroup);
        return node ? list->RemoveNode(node) : 0;
    }
    case RenameAnswer: {
        CBuddyNode* node = Find(root, answer.group, answer.member, answer.isGroup);
        return node ? list->EditPerson(node, answer.displayName, answer.newMember) : 0;
    }
    case AddAnswer: {
        if (answer.isGroup) {
            if (root->FindByMember(answer.member, CBuddyNode::GroupKind)) return 0;
            return list->AddPerson(std::make_unique<CBuddyNode>(answer.displayName, answer.member, 1, answer.open),
                                   nullptr, nullptr);
        }
        // The person goes into the group of that name, made again when
        // the pushed list has none: the answer is not lost with it.
        CBuddyNode* group = root->FindByMember(answer.group, CBuddyNode::GroupKind);
        if (!group) {
            auto made = std::make_unique<CBuddyNode>(answer.groupDisplay, answer.group, 1, answer.groupOpen);
            // Taken before the move, which leaves made null; the person below is added under this
            // pointer.
            group = made.get();
            if (!list->AddPerson(std::move(made), nullptr, nullptr)) return 0;
        }
        // Already there counts as no change, so replaying cannot add the person twice.
        if (group->FindByMember(answer.member, CBuddyNode::PersonKind)) return 0;
        // When the neighbour is unnamed or no longer in the group, after is null.
        CBuddyNode* after = answer.after.empty() ? nullptr : group->FindByMember(answer.after, CBuddyNode::PersonKind);
        return list->AddPerson(std::make_unique<CBuddyNode>(answer.displayName, answer.member, 0, answer.open), group,
                               after);
    }
    case VisibilityAnswer:
        list->SetVisibility(answer.mode, answer.allowed, answer.notAllowed);
        return 1;
    }
    return 0;
}

int CHeldAnswers::ApplyTo(CBuddyList* list, const std::string& account) {
    std::vector<Answer> answers;
    // Swapping first leaves the queue empty for anything recorded during the replay. Answers of
    // other accounts leave it too and are dropped unapplied.
    answers.swap(answers_);
    int changed = 0;
    for (const Answer& answer : answers)
        if (answer.account == account) changed += Apply(list, answer);
    // Sum of what Apply returned: a removal whose node is gone adds 0 and a visibility choice adds
    // 1, so those two give 1.
    return changed;
}
