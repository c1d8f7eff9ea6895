#include "OutlineTree.h"

#include <algorithm>

COutlineNode::COutlineNode(COutlineTree* owner, COutlineNode* parent, void* object)
    : m_owner(owner), m_parent(parent), m_level(parent ? parent->m_level + 1 : 0), m_object(object) {}

COutlineNode::~COutlineNode() {}

void COutlineNode::SetState(int state) {
    m_state = state;
    if (!(state & StateExpandable)) m_expanded = 0;
    if (state & StateHeldOpen) m_expanded = 1;
}

COutlineNode* COutlineNode::GetAncestor(int level) {
    if (level == 0) return m_parent;
    for (COutlineNode* node = this; node; node = node->m_parent)
        if (node->m_level == level) return node;
    return nullptr;
}

COutlineTree::COutlineTree() : m_root(new COutlineNode(this, nullptr, nullptr)) {}

COutlineTree::~COutlineTree() {
    // The derived class's hooks are gone by now: it deleted what it owns
    // in its own destructor.
    DropAllQuietly();
    delete m_root;
}

void COutlineTree::FreeQuietly(COutlineNode* node) {
    for (COutlineNode* child : node->m_children) {
        FreeQuietly(child);
        delete child;
    }
    node->m_children.clear();
}

void COutlineTree::DropAllQuietly() {
    m_rows.clear();
    FreeQuietly(m_root);
}

COutlineNode* COutlineTree::FindParentNode(COutlineNode* from, void* object) {
    for (COutlineNode* child : from->m_children) {
        if (IsParentOf(object, child->m_object)) return child;
        if (COutlineNode* found = FindParentNode(child, object)) return found;
    }
    return nullptr;
}

COutlineNode* COutlineTree::AddNode(void* object, bool rebuild) {
    COutlineNode* parent = FindParentNode(m_root, object);
    if (!parent) parent = m_root;
    COutlineNode* node = new COutlineNode(this, parent, object);
    auto& siblings = parent->m_children;
    auto at = siblings.begin();
    while (at != siblings.end() && Compare(object, (*at)->m_object, 1) > 0) ++at;
    siblings.insert(at, node);
    OnNodeAdded(node);
    if (rebuild) Rebuild();
    return node;
}

COutlineNode* COutlineTree::FindIn(COutlineNode* from, const void* object) const {
    for (COutlineNode* child : from->m_children) {
        if (child->m_object == object ||
            const_cast<COutlineTree*>(this)->Compare(const_cast<void*>(object), child->m_object, 0) == 0)
            return child;
        if (COutlineNode* found = FindIn(child, object)) return found;
    }
    return nullptr;
}

COutlineNode* COutlineTree::FindNode(const void* object) const { return FindIn(m_root, object); }

void COutlineTree::DeleteSubtree(COutlineNode* node) {
    while (!node->m_children.empty()) DeleteSubtree(node->m_children.back());
    OnNodeDeleted(node->m_object);
    if (COutlineNode* parent = node->m_parent) {
        auto& siblings = parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
    }
    delete node;
}

void COutlineTree::DeleteNode(COutlineNode* node) {
    if (!node || node == m_root) return;
    DeleteSubtree(node);
    Rebuild();
}

void COutlineTree::DeleteObjectNode(const void* object) { DeleteNode(FindNode(object)); }

void COutlineTree::DeleteChildren(COutlineNode* node) {
    if (!node) return;
    bool any = !node->m_children.empty();
    while (!node->m_children.empty()) DeleteSubtree(node->m_children.back());
    if (any) Rebuild();
}

void COutlineTree::DeleteAll() {
    while (!m_root->m_children.empty()) DeleteSubtree(m_root->m_children.back());
    Rebuild();
}

void COutlineTree::Visit(COutlineNode* node) {
    for (COutlineNode* child : node->m_children) {
        Visit(child);
        OnVisitNode(child);
    }
}

void COutlineTree::ForEachNode() { Visit(m_root); }

void COutlineTree::Walk(COutlineNode* node) {
    for (COutlineNode* child : node->m_children) {
        m_rows.push_back(child);
        Walk(child);
    }
}

void COutlineTree::Rebuild() {
    m_rows.clear();
    Walk(m_root);
    OnRowsRebuilt();
}

COutlineNode* COutlineTree::GetRowNode(int row) const {
    return row >= 0 && row < (int)m_rows.size() ? m_rows[row] : nullptr;
}

void* COutlineTree::GetRowObject(int row) const {
    COutlineNode* node = GetRowNode(row);
    return node ? node->m_object : nullptr;
}
