#ifndef PINGWELL_HELD_ANSWERS_H
#define PINGWELL_HELD_ANSWERS_H

// The edits the user answered while the list was held under a question
// (Remove, Rename, Add, and Who Can See Me, which stays usable beside
// them), kept by the names that identify their nodes rather than by the
// nodes: when a list the storage pushed meanwhile replaces the tree, each
// answer is made again on the pushed list, to the node that still stands
// there under the same names, and skipped where none does. Each answer
// belongs to the account whose list it was made on: a list read for
// another member (a sign-on under the question) never takes it.
#include <string>
#include <vector>

#include "NameList.h"

class CBuddyList;
class CBuddyNode;

class CHeldAnswers {
public:
    // Each is called before the edit changes the tree, with the account
    // whose list the tree holds and the node as the question saw it.
    void Removed(const std::string& account, const CBuddyNode& node);
    void Renamed(const std::string& account, const CBuddyNode& node, const std::string& displayName,
                 const std::string& memberName);
    // A person added into group (after a sibling, or last), or a group.
    void Added(const std::string& account, const CBuddyNode& node, const CBuddyNode* group, const CBuddyNode* after);
    // Who may see the user, as chosen.
    void VisibilityChosen(const std::string& account, int mode, const CNameList& allowed, const CNameList& notAllowed);

    int IsEmpty() const { return answers_.empty(); }
    void Clear() { answers_.clear(); }
    // Makes every answer of that account again on the list's tree, in the
    // order given, and drops the others; the number of answers that
    // changed it. The answers are then gone.
    int ApplyTo(CBuddyList* list, const std::string& account);

private:
    enum Kind { RemoveAnswer, RenameAnswer, AddAnswer, VisibilityAnswer };
    // A node by names: its group's member name (empty for a group) and its
    // own. An added person's group comes with its display name and state,
    // so that a group the pushed list lacks can be made again for it.
    struct Answer {
        Kind kind;
        std::string account;
        std::string group;
        std::string member;
        int isGroup = 0;
        std::string displayName;
        std::string newMember;
        int open = 0;
        std::string groupDisplay;
        int groupOpen = 0;
        std::string after;
        int mode = 0;
        CNameList allowed;
        CNameList notAllowed;
    };
    static CBuddyNode* Find(CBuddyNode* root, const std::string& group, const std::string& member, int isGroup);
    int Apply(CBuddyList* list, const Answer& answer);
    Answer& Add(Kind kind, const std::string& account);

    std::vector<Answer> answers_;
};

#endif
