#ifndef ZUCHAT_OUTLINE_TREE_H
#define ZUCHAT_OUTLINE_TREE_H

// The node tree behind the outline list: every node points at one shown
// object (owned or borrowed by the derived class), its children kept in the
// order the derived class's Compare gives, and the visible rows are the
// pre-order walk of the whole tree. Collapsing and expanding are the derived
// class's business: it deletes children on collapse and adds them on expand.
// Free of windows, so the people list's rules run on the host too; the
// outline list control adds the row window on top.
//
// A place may hold tens of thousands of people, so nothing here walks the
// whole tree for one change: the children of a node are a balanced search
// tree that also counts the rows below each part of it, so placing,
// finding and deleting a node, the row of a node and the node of a row
// cost the logarithm of the crowd. The rows are never copied out; the row
// window asks for the few it shows.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "OutlineNodePool.h"
#include "OutlineObjectIndex.h"

class COutlineTree;
class COutlineNode;

// What a node sorts by, for a derived class that can say it up front: an
// entry that always goes last among its siblings, else a text compared
// without regard to letter case.
struct COutlineKey {
    bool last = false;
    std::string text;
};

// The first 15 bytes of a key, letters folded, packed so that two heads
// that differ at a byte both know are in their keys' order: most
// comparisons end here, without a trip to the other key's node. The last
// byte of low counts the bytes known (1: the empty text's end).
struct COutlineHead {
    std::uint64_t high = 0;
    std::uint64_t low = 1;
};

// The children of one node in their order, as a randomised balanced tree
// threaded through the child nodes themselves.
class COutlineChildren {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = COutlineNode*;
        using difference_type = std::ptrdiff_t;
        using pointer = COutlineNode* const*;
        using reference = COutlineNode*;
        explicit iterator(COutlineNode* node) : m_node(node) {}
        COutlineNode* operator*() const { return m_node; }
        iterator& operator++();
        bool operator!=(const iterator& other) const { return m_node != other.m_node; }
        bool operator==(const iterator& other) const { return m_node == other.m_node; }

    private:
        COutlineNode* m_node;
    };

    iterator begin() const { return iterator(First()); }
    iterator end() const { return iterator(nullptr); }
    bool empty() const { return m_top == nullptr; }
    COutlineNode* front() const { return First(); }
    COutlineNode* back() const { return Last(); }

private:
    friend class COutlineTree;
    COutlineNode* First() const;
    COutlineNode* Last() const;
    // The sibling after a node, null after the last.
    static COutlineNode* After(const COutlineNode* node);

    COutlineNode* m_top = nullptr;
};

class COutlineNode {
    // What a walk through a large sibling tree reads (the node's place
    // among its siblings, their row counts and keys) fills the first cache
    // line of its cell in the node pool, and nothing else does: in a crowd
    // of 100,000 each step of such a walk costs one line, not two. (A
    // node's balancing priority is a mix of its address, kept nowhere.)
    COutlineNode* m_left = nullptr;
    COutlineNode* m_right = nullptr;
    COutlineNode* m_up = nullptr;
    std::uint32_t m_rows = 1;      // this node's row and the rows below it
    std::uint32_t m_span = 1;      // rows of this part of the balanced tree
    COutlineHead m_greatestHead;   // the head of the greatest key in this part
    COutlineHead m_head;           // the head of m_key
    COutlineNode* m_greatest;      // the greatest key in this part

public:
    enum {
        StateExpandable = 1,  // a box is drawn and takes clicks
        StateHeldOpen = 2,    // a box click is ignored
        StateDisabled = 4,    // grey text, cannot be selected
        StateHeading = 8,     // with StateDisabled: an inert heading row
    };

    COutlineNode(COutlineTree* owner, COutlineNode* parent, void* object);
    ~COutlineNode();
    COutlineNode(const COutlineNode&) = delete;
    COutlineNode& operator=(const COutlineNode&) = delete;

    // Stores the flags; without StateExpandable the node is not expanded,
    // with StateHeldOpen it always is.
    void SetState(int state);
    int GetState() const { return m_state; }
    bool IsDisabled() const { return (m_state & StateDisabled) != 0; }
    bool IsExpandable() const { return (m_state & StateExpandable) != 0; }
    // A heading row: no box, no clicks, no selection.
    bool IsInert() const { return (m_state & (StateDisabled | StateHeading)) == (StateDisabled | StateHeading); }
    // Level 0: the parent; otherwise the nearest ancestor at that level (or
    // the node itself); null when there is none.
    COutlineNode* GetAncestor(int level);
    // How deep the node stands: 1 for a child of the root. Counted up the
    // parents, not stored, so that moving a node leaves the nodes below it
    // untouched (the rows that ask are the few a window paints).
    int Level() const;

    COutlineNode* m_parent;
    COutlineTree* m_owner;
    void* m_object;
    COutlineChildren m_children;
    int m_selected = 0;
    int m_expanded = 0;
    int m_state = 0;
    // Where the node stands in the tree's list of touched nodes, -1 when
    // it is not there.
    int m_touchedAt = -1;

private:
    friend class COutlineTree;
    friend class COutlineChildren;
    COutlineKey m_key;
    std::uint64_t m_number = 0;  // the object's number, kept for when the object is gone
};

class COutlineTree {
public:
    COutlineTree();
    virtual ~COutlineTree();
    COutlineTree(const COutlineTree&) = delete;
    COutlineTree& operator=(const COutlineTree&) = delete;

    // The parent node is the first node (pre-order) whose object IsParentOf
    // accepts, else the root; the new node goes before the first sibling
    // that Compare(object, sibling, 1) places it before.
    COutlineNode* AddNode(void* object, bool rebuild);
    // Same pointer, or Compare(object, node's object, 0) == 0.
    COutlineNode* FindNode(const void* object) const;
    // Deletions always rebuild the rows: a row must never point at a node
    // that is gone, even for a moment (the rows are painted from them).
    void DeleteNode(COutlineNode* node);
    void DeleteObjectNode(const void* object);
    void DeleteChildren(COutlineNode* node);
    void DeleteAll();
    // The node and everything below it go under another parent, placed
    // among its new siblings as AddNode would place it; the nodes below it
    // keep their states and their order. Costs what placing one node
    // costs, whatever the node holds. False (nothing done) for the root, a
    // node of another tree, or a parent that is the node or below it.
    bool MoveNode(COutlineNode* node, COutlineNode* parent, bool rebuild);
    // Where a node with rows below it waits, whole, while no row shows it
    // (its new parent is closed): MoveNode(node, GetParked(), ...) takes it
    // off the rows in one step, and a later MoveNode to a shown parent
    // brings it back as it was. A parked node is still found by FindNode,
    // has no row (GetRowOf: -1), and goes with DeleteNode or DeleteAll.
    COutlineNode* GetParked() const { return m_parked; }
    // Whether the node stands under the root, not parked.
    bool IsShown(const COutlineNode* node) const;
    // OnVisitNode for every node below the root, children before parents.
    void ForEachNode();
    // The rows are final: the row window hears which of them changed.
    void Rebuild();

    COutlineNode* GetRoot() const { return m_root; }
    int GetRowCount() const { return (int)m_root->m_rows - 1; }
    COutlineNode* GetRowNode(int row) const;
    void* GetRowObject(int row) const;
    // The row of a node, -1 for the root or a node of another tree.
    int GetRowOf(const COutlineNode* node) const;
    // Every row in order (a walk of the whole tree: for a few rows, or a
    // record of them).
    std::vector<COutlineNode*> GetRows() const;

    // -- hooks of the derived class ----------------------------------------
    virtual void OnNodeAdded(COutlineNode* node) {}
    virtual bool IsParentOf(void* object, void* parentObject) { return false; }
    // sorting 1: placing a new node (<= 0 puts a before b); sorting 0:
    // finding one (0 means the same object).
    virtual int Compare(void* a, void* b, int sorting) { return 1; }
    virtual void OnNodeDeleted(void* object) {}
    virtual void OnVisitNode(COutlineNode* node) {}
    virtual void OnExpand(COutlineNode* node) {}
    virtual void OnCollapse(COutlineNode* node) {}

    // A derived class that knows more answers these and is served without
    // walks. ParentObject: true with the object whose node is the parent
    // (none: the root), for a class whose IsParentOf accepts exactly that
    // object. SortKey: true with the key for a class whose Compare orders
    // by it. FindsByIdentity: Compare(a, b, 0) never matches two objects.
    virtual bool ParentObject(void* object, void** parent) { return false; }
    virtual bool SortKey(void* object, COutlineKey* key) { return false; }
    virtual bool FindsByIdentity() const { return false; }
    // The number an object is found by: objects that come and go together
    // should have neighbouring numbers. It never changes while the object
    // is shown. By default its address, in steps of 16 bytes.
    virtual std::uint64_t ObjectNumber(const void* object) const { return AddressNumber(object); }
    static std::uint64_t AddressNumber(const void* object) { return (std::uint64_t)(std::uintptr_t)object >> 4; }
    // Changes whenever a key of a listed object may have changed: the
    // keys are then read again before the next placement.
    virtual unsigned long SortKeyGeneration() const { return 0; }

protected:
    // The rows changed since the last call: from FirstChangedRow() on
    // everything may have moved, and the rows of TouchedNodes() show
    // something about their children that changed.
    virtual void OnRowsRebuilt() {}
    int FirstChangedRow() const { return m_firstChanged; }
    const std::vector<COutlineNode*>& TouchedNodes() const { return m_touched; }
    // A node is about to be freed (the row window forgets it).
    virtual void OnNodeFreed(COutlineNode* node) {}
    // Deletes the nodes without calling hooks or rebuilding: for the
    // destructor of a class whose hooks are gone already.
    void DropAllQuietly();

private:
    COutlineNode* FindParentNode(COutlineNode* from, void* object);
    COutlineNode* FindIn(COutlineNode* from, const void* object) const;
    void Place(COutlineNode* parent, COutlineNode* node, const COutlineKey* key);
    void Unlink(COutlineNode* node);
    void FreeSubtree(COutlineNode* node, bool hooks);
    void RowsChanged(COutlineNode* from);
    void NoteChange(int row, COutlineNode* parent);
    void Untouch(COutlineNode* node);
    void ClearTouched();
    void RefreshKeys();
    void RefreshKeysBelow(COutlineNode* node);
    static std::uint32_t Priority(const COutlineNode* node);
    void Pull(COutlineNode* part) const;
    bool ReadKey(COutlineNode* node);
    static void SetGreatest(COutlineNode* part, const COutlineNode* greatest);
    COutlineNode* Merge(COutlineNode* a, COutlineNode* b);
    void RotateUp(COutlineNode* owner, COutlineNode* node);
    static void Relink(COutlineNode* owner, COutlineNode* above, COutlineNode* part, COutlineNode* replacement);
    COutlineNode* FirstNotBefore(const COutlineChildren& children, const COutlineKey& key) const;
    void Repull(COutlineNode* top) const;
    // The walks are loops, whatever the depth: the next node in the rows
    // below top (parents before children), and the next one children first.
    static COutlineNode* NextRowBelow(const COutlineNode* node, const COutlineNode* top);
    static COutlineNode* DeepestFirst(COutlineNode* node);
    static COutlineNode* NextChildrenFirst(const COutlineNode* node, const COutlineNode* top);
    COutlineNode* NewNode(COutlineNode* parent, void* object);
    void FreeNode(COutlineNode* node);

    COutlineNodePool m_pool;  // before the root, which lives in it
    COutlineNode* m_root;
    COutlineNode* m_parked;
    COutlineObjectIndex m_byObject;
    unsigned long m_keyGeneration = 0;
    int m_firstChanged = -1;
    std::vector<COutlineNode*> m_touched;
};

#endif
