#ifndef PINGWELL_HELD_ANSWERS_H
#define PINGWELL_HELD_ANSWERS_H

// The edits the user answered while the list was held under a question
// (Remove, Rename, Add), kept by the names that identify their nodes rather
// than by the nodes: when a list the storage pushed meanwhile replaces the
// tree, each answer is made again on the pushed list, to the node that
// still stands there under the same names, and skipped where none does.
#include <string>
#include <vector>

class CBuddyList;
class CBuddyNode;

class CHeldAnswers {
public:
    // Each is called before the edit changes the tree, with the node as
    // the question saw it.
    void Removed(const CBuddyNode& node);
    void Renamed(const CBuddyNode& node, const std::string& displayName, const std::string& memberName);
    // A person added into group (after a sibling, or last), or a group.
    void Added(const CBuddyNode& node, const CBuddyNode* group, const CBuddyNode* after);

    int IsEmpty() const { return answers_.empty(); }
    void Clear() { answers_.clear(); }
    // Makes every answer again on the list's tree, in the order given;
    // the number of answers that changed it. The answers are then gone.
    int ApplyTo(CBuddyList* list);

private:
    enum Kind { RemoveAnswer, RenameAnswer, AddAnswer };
    // A node by names: its group's member name (empty for a group) and its
    // own. An added person's group comes with its display name and state,
    // so that a group the pushed list lacks can be made again for it.
    struct Answer {
        Kind kind;
        std::string group;
        std::string member;
        int isGroup;
        std::string displayName;
        std::string newMember;
        int open;
        std::string groupDisplay;
        int groupOpen;
        std::string after;
    };
    static CBuddyNode* Find(CBuddyNode* root, const std::string& group, const std::string& member, int isGroup);
    int Apply(CBuddyList* list, const Answer& answer);

    std::vector<Answer> answers_;
};

#endif
