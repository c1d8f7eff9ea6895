#ifndef PINGWELL_BUDDY_NODE_H
#define PINGWELL_BUDDY_NODE_H

// One node of the buddy tree: the root, a group, or a person. The root
// holds only groups, groups hold only persons; a member name may occur in
// several groups (one node each). A node owns its children.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "TmyIdHash.h"

class CNameList;
class CListLines;

class CBuddyNode {
public:
    typedef std::size_t Position;  // 0: none; else index + 1
    enum Kind { AnyKind = 0, GroupKind = 1, PersonKind = 2 };

    CBuddyNode();  // the root
    CBuddyNode(const std::string& displayName, const std::string& memberName, int group, int open);
    ~CBuddyNode();
    CBuddyNode(const CBuddyNode&) = delete;
    CBuddyNode& operator=(const CBuddyNode&) = delete;

    Position FirstChild() const { return children_.empty() ? 0 : 1; }
    CBuddyNode* NextChild(Position* position) const;
    std::size_t ChildCount() const { return children_.size(); }
    CBuddyNode* ChildAt(std::size_t i) const { return children_[i]; }

    // Inserts the node after that child (at the end without one) and takes
    // it out of the pointer; refused (0), the pointer keeps it.
    int Insert(std::unique_ptr<CBuddyNode>& node, CBuddyNode* after);
    // A node no one else holds: freed when refused.
    int Insert(std::unique_ptr<CBuddyNode>&& node, CBuddyNode* after) { return Insert(node, after); }
    // Unlinks the child and hands it back; null when it is none of ours.
    std::unique_ptr<CBuddyNode> RemoveChild(CBuddyNode* node);
    // Puts an unlinked child back at its old index (a refused move).
    void PutBack(std::unique_ptr<CBuddyNode> node, std::size_t index);
    void Delete();
    void RemoveAllChildren();

    CBuddyNode* FindByMember(const std::string& name, int kind);
    // On the root: every person with that member name, one per group, in
    // the groups' order.
    std::vector<CBuddyNode*> FindPersons(const std::string& memberName);
    CBuddyNode* FindByName(const std::string& name, int kind);
    int CountOccurrences(const std::string& memberName) const;
    typedef void (*Callback)(void* context, CBuddyNode* node);
    void ForEach(void* context, Callback callback);
    void CollectMembers(CNameList& list, int markedOnly) const;

    void SetMember(const std::string& name);
    void SetMemberAsRead(const std::string& name);
    void SetDisplayName(const std::string& name) { display_ = name; }
    const std::string& GetDisplayName() const { return display_; }
    const std::string& GetMemberName() const { return member_; }
    std::uint32_t GetStatus() const { return memberId_; }
    void SetStatus(std::uint32_t id) { memberId_ = id; }
    void ClearOnline();
    int HasOnlineChild() const;

    CBuddyNode* GetParent() const { return parent_; }
    // The index among the parent's children.
    std::size_t Place() const { return place_; }
    int IsRoot() const { return root_; }
    int IsGroup() const { return group_; }
    int IsOnline() const { return online_; }
    void SetOnline(int online) { online_ = online; }
    int IsOpen() const { return open_; }
    void SetOpen(int open) { open_ = open; }
    int IsMarked() const { return mark_; }
    void SetMarked(int mark) { mark_ = mark; }

    // -- the list file ------------------------------------------------
    // "G name O|C" or "B display member", blanks written as ';'; the root
    // gives the empty line.
    std::string FormatLine() const;
    // Appends this node's line and those of its subtree, each ended by a
    // line feed (the caller writes the lines).
    void WriteTree(std::vector<std::string>& lines) const;
    // New format, on the root with level 1: 0 when the current line
    // belongs to the caller, 1 at the end of the file, -2 on a bad file.
    int ReadTree(CListLines& in, int level);
    // Old format, on the root: the same results.
    int ReadOldTree(CListLines& in, int markMode);

private:
    // The root keeps every group and person below it by member name
    // (letters lowered), each name's nodes in the tree's order, so that
    // finding a member, counting its groups and placing a read line cost the
    // same in a list of any size whatever names a file or the server brings:
    // the names come from outside, so they are hashed with the process's
    // keys, which no list made in advance can pile into one bucket.
    typedef std::unordered_map<std::string, std::vector<CBuddyNode*>, TmyTextHash> Index;
    CBuddyNode* IndexRoot();
    void AddToIndex(CBuddyNode* node);
    void RemoveFromIndex(CBuddyNode* node);
    void Renumber(std::size_t from);
    // This group's first person of that member, found in the root's index.
    CBuddyNode* HeldPerson(CBuddyNode* root, const std::string& folded) const;
    // The same among the nodes the index holds for one name.
    CBuddyNode* HeldAmong(const std::vector<CBuddyNode*>& nodes) const;
    // On the root: the first number from 1 whose suffix makes the group
    // name free, or 0 when the name is free itself; the caller adds a
    // group of that name.
    int FreeGroupSuffix(const std::string& name);
    int ReadOldLevel(CListLines& in, int markMode, long level, const std::string& path, const std::string& index);
    CBuddyNode* AddGroupFromFile(const std::string& word, int open, bool convert);

    std::vector<CBuddyNode*> children_;
    CBuddyNode* parent_ = nullptr;
    int root_ = 0;
    std::string display_;
    std::string member_;
    std::uint32_t memberId_ = 0;
    int group_ = 0;
    int online_ = 0;
    int open_ = 0;
    int mark_ = 0;
    std::size_t place_ = 0;  // the index among the parent's children
    struct Indexes {
        Index groups;
        Index persons;
        // Per group name, a suffix below which every suffixed name is taken:
        // a file of groups of one name numbers them without trying every
        // number again. Forgotten when a group goes.
        std::unordered_map<std::string, int, TmyTextHash> nextSuffix;
    };
    std::unique_ptr<Indexes> index_;  // the root's
};

// The lines of a list file, read whole before parsing so that a file that
// does not parse leaves the list as it was.
class CListLines {
public:
    explicit CListLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    // The next line becomes Current(); 0 at the end.
    int Next();
    const std::string& Current() const { return next_ ? lines_[next_ - 1] : none_; }
    void Restart() { next_ = 0; }
    // The lines after the current one.
    std::size_t Remaining() const { return lines_.size() - next_; }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::string none_;
};

// The line's fields as the scanner reads them: the first character, then
// blank-separated words. 0 when a word is longer than the readers allow.
enum { ListWordMax = 1023 };
int SplitListLine(const std::string& line, char* type, std::vector<std::string>* words);
// A name as one word of a line, and back: a blank is written as ';' (as
// every version wrote it); a ';' of the name, a '%', and every byte that
// would end the word or the line as '%' and two hex digits. Every name
// comes back as it was; a file of an earlier version, which wrote only the
// blanks, reads as it always did unless a name held '%' and two hex digits.
std::string ToFileName(const std::string& name);
std::string FromFileName(const std::string& word);
// The lines a text gives when read line by line as from a list file.
std::vector<std::string> SplitTextLines(const std::string& text);

#endif
