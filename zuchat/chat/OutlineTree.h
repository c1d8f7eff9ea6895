#ifndef ZUCHAT_OUTLINE_TREE_H
#define ZUCHAT_OUTLINE_TREE_H

// The node tree behind the outline list: every node points at one shown
// object (owned or borrowed by the derived class), its children kept in the
// order the derived class's Compare gives, and the visible rows are the
// pre-order walk of the whole tree. Collapsing and expanding are the derived
// class's business: it deletes children on collapse and adds them on expand.
// Free of windows, so the people list's rules run on the host too; the
// outline list control adds the row window on top.
#include <vector>

class COutlineTree;

class COutlineNode {
public:
    enum {
        StateExpandable = 1,  // a box is drawn and takes clicks
        StateHeldOpen = 2,    // a box click is ignored
        StateDisabled = 4,    // grey text, cannot be selected
        StateHeading = 8,     // with StateDisabled: an inert heading row
    };

    COutlineNode(COutlineTree* owner, COutlineNode* parent, void* object);
    virtual ~COutlineNode();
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

    COutlineTree* m_owner;
    COutlineNode* m_parent;
    int m_level;
    void* m_object;
    std::vector<COutlineNode*> m_children;
    int m_selected = 0;
    int m_expanded = 0;
    int m_state = 0;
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
    // OnVisitNode for every node below the root, children before parents.
    void ForEachNode();
    void Rebuild();

    COutlineNode* GetRoot() const { return m_root; }
    int GetRowCount() const { return (int)m_rows.size(); }
    COutlineNode* GetRowNode(int row) const;
    void* GetRowObject(int row) const;
    const std::vector<COutlineNode*>& GetRows() const { return m_rows; }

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

protected:
    // The row array was refilled; the row window takes it.
    virtual void OnRowsRebuilt() {}
    // Deletes the nodes without calling hooks or rebuilding: for the
    // destructor of a class whose hooks are gone already.
    void DropAllQuietly();

private:
    COutlineNode* FindParentNode(COutlineNode* from, void* object);
    COutlineNode* FindIn(COutlineNode* from, const void* object) const;
    void DeleteSubtree(COutlineNode* node);
    void Walk(COutlineNode* node);
    void Visit(COutlineNode* node);
    static void FreeQuietly(COutlineNode* node);

    COutlineNode* m_root;
    std::vector<COutlineNode*> m_rows;
};

#endif
