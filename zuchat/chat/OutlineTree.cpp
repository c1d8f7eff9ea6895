#include "OutlineTree.h"

#include <algorithm>
#include <new>
#include <strings.h>

namespace {

// Which of two keys goes first: the entry that is always last goes after
// everything, texts by their letters without regard to case.
int CompareKeys(const COutlineKey& a, const COutlineKey& b) {
    if (a.last) return 1;
    if (b.last) return -1;
    return ::strcasecmp(a.text.c_str(), b.text.c_str());
}

const int HeadBytes = 15;
const std::uint64_t LastHead = 16;  // the head of the entry that is always last

std::uint64_t KnownOf(const COutlineHead& head) { return head.low & 0xff; }

// A key's first bytes as the comparison above sees them: ASCII letters
// folded to small ones, up to the first byte outside ASCII (whose folding
// and order are the C library's business) and the end of the text.
COutlineHead HeadOf(const COutlineKey& key) {
    COutlineHead head;
    if (key.last) {
        head.low = LastHead;
        return head;
    }
    head.low = 0;
    const unsigned char* text = reinterpret_cast<const unsigned char*>(key.text.c_str());
    int i = 0;
    for (; i < HeadBytes && text[i] && text[i] < 0x80; ++i) {
        std::uint64_t c = text[i] >= 'A' && text[i] <= 'Z' ? text[i] + ('a' - 'A') : text[i];
        (i < 8 ? head.high : head.low) |= c << (8 * (7 - i % 8));
    }
    // The end of the text is a known byte too: it comes before any other.
    head.low |= std::uint64_t(i < HeadBytes && !text[i] ? i + 1 : i);
    return head;
}

// -1, 1 when the heads decide, else 0: they differ first at a byte both
// of them know. (A difference only in the count of known bytes is at
// byte 15, which no head knows.)
int CompareHeads(const COutlineHead& a, const COutlineHead& b) {
    std::uint64_t knownA = KnownOf(a), knownB = KnownOf(b);
    if (knownA == LastHead || knownB == LastHead) return knownA == knownB ? 0 : knownA == LastHead ? 1 : -1;
    std::uint64_t at = 16;
    if (a.high != b.high)
        at = __builtin_clzll(a.high ^ b.high) / 8;
    else if (a.low != b.low)
        at = 8 + __builtin_clzll(a.low ^ b.low) / 8;
    if (at >= knownA || at >= knownB) return 0;
    if (a.high != b.high) return a.high < b.high ? -1 : 1;
    return a.low < b.low ? -1 : 1;
}

}  // namespace

// -- the children of a node -------------------------------------------------------------------------

COutlineNode* COutlineChildren::First() const {
    COutlineNode* node = m_top;
    while (node && node->m_left) node = node->m_left;
    return node;
}

COutlineNode* COutlineChildren::Last() const {
    COutlineNode* node = m_top;
    while (node && node->m_right) node = node->m_right;
    return node;
}

COutlineChildren::iterator& COutlineChildren::iterator::operator++() {
    m_node = After(m_node);
    return *this;
}

COutlineNode* COutlineChildren::After(const COutlineNode* node) {
    if (node->m_right) {
        const COutlineNode* next = node->m_right;
        while (next->m_left) next = next->m_left;
        return const_cast<COutlineNode*>(next);
    }
    while (node->m_up && node->m_up->m_right == node) node = node->m_up;
    return node->m_up;
}

// -- nodes --------------------------------------------------------------------------------------------

COutlineNode::COutlineNode(COutlineTree* owner, COutlineNode* parent, void* object)
    : m_greatest(this), m_parent(parent), m_owner(owner), m_object(object) {}

COutlineNode::~COutlineNode() {}

void COutlineNode::SetState(int state) {
    m_state = state;
    if (!(state & StateExpandable)) m_expanded = 0;
    if (state & StateHeldOpen) m_expanded = 1;
}

COutlineNode* COutlineNode::GetAncestor(int level) {
    if (level == 0) return m_parent;
    COutlineNode* node = this;
    for (int above = Level() - level; above > 0 && node; --above) node = node->m_parent;
    return level > 0 && node && node->Level() == level ? node : nullptr;
}

int COutlineNode::Level() const {
    int level = 0;
    for (const COutlineNode* node = m_parent; node; node = node->m_parent) ++level;
    return level;
}

// -- the balanced sibling trees -----------------------------------------------------------------------

// A node's balancing priority: its address mixed. Addresses say nothing
// of the keys, which is all the balance needs.
std::uint32_t COutlineTree::Priority(const COutlineNode* node) {
    std::uint64_t mixed = (std::uint64_t)(std::uintptr_t)node;
    mixed ^= mixed >> 33;
    mixed *= 0xc4ceb9fe1a85ec53ull;
    mixed ^= mixed >> 33;
    return (std::uint32_t)mixed;
}

// Rows and the greatest key of one part, from its two halves.
void COutlineTree::Pull(COutlineNode* part) const {
    COutlineNode* left = part->m_left;
    COutlineNode* right = part->m_right;
    part->m_span = part->m_rows + (left ? left->m_span : 0) + (right ? right->m_span : 0);
    SetGreatest(part, part);
    for (COutlineNode* half : {left, right}) {
        if (!half) continue;
        half->m_up = part;
        int order = CompareHeads(half->m_greatestHead, part->m_greatestHead);
        if (order > 0 || (!order && CompareKeys(half->m_greatest->m_key, part->m_greatest->m_key) > 0))
            SetGreatest(part, half->m_greatest);
    }
}

void COutlineTree::SetGreatest(COutlineNode* part, const COutlineNode* greatest) {
    part->m_greatest = const_cast<COutlineNode*>(greatest);
    part->m_greatestHead = greatest->m_head;
}

// The derived class's key of a node, and its head; false when it has none.
bool COutlineTree::ReadKey(COutlineNode* node) {
    bool keyed = SortKey(node->m_object, &node->m_key);
    node->m_head = HeadOf(node->m_key);
    return keyed;
}

// Two sibling parts, every node of a before every node of b, as one: down
// the seam taking the higher priority each time, then the parts taken
// counted again from the lowest up.
COutlineNode* COutlineTree::Merge(COutlineNode* a, COutlineNode* b) {
    COutlineNode* top = nullptr;
    COutlineNode* taken = nullptr;
    COutlineNode** link = &top;
    while (a && b) {
        COutlineNode*& next = Priority(a) > Priority(b) ? a : b;
        COutlineNode* part = next;
        *link = part;
        part->m_up = taken;
        taken = part;
        link = &next == &a ? &part->m_right : &part->m_left;
        next = *link;
    }
    *link = a ? a : b;
    if (*link) (*link)->m_up = taken;
    for (COutlineNode* part = taken; part; part = part->m_up) Pull(part);
    return top;
}

// The first sibling whose key is not before the given one, null when
// there is none: the node with that key goes before it. The siblings need
// not be in order (a name may have changed since they were placed), so
// this is the first such sibling, found through the greatest key of each
// part.
COutlineNode* COutlineTree::FirstNotBefore(const COutlineChildren& children, const COutlineKey& key) const {
    COutlineHead head = HeadOf(key);
    COutlineNode* part = children.m_top;
    while (part) {
        COutlineNode* left = part->m_left;
        int order = left ? CompareHeads(head, left->m_greatestHead) : 1;
        if (left && (order < 0 || (!order && CompareKeys(key, left->m_greatest->m_key) <= 0))) {
            part = left;
            continue;
        }
        order = CompareHeads(head, part->m_head);
        if (order < 0 || (!order && CompareKeys(key, part->m_key) <= 0)) return part;
        part = part->m_right;
    }
    return nullptr;
}

// The rows of a node and of everything above it, after its children
// changed.
void COutlineTree::RowsChanged(COutlineNode* from) {
    for (COutlineNode* node = from; node; node = node->m_parent) {
        std::size_t rows = 1 + (node->m_children.m_top ? node->m_children.m_top->m_span : 0);
        if (rows == node->m_rows) return;
        std::size_t old = node->m_rows;
        node->m_rows = rows;
        for (COutlineNode* part = node; part; part = part->m_up) part->m_span = part->m_span - old + rows;
    }
}

void COutlineTree::Place(COutlineNode* parent, COutlineNode* node, const COutlineKey* key) {
    COutlineNode* next = nullptr;  // the sibling the node goes before
    if (key) {
        next = FirstNotBefore(parent->m_children, *key);
    } else {
        for (COutlineNode* sibling : parent->m_children)
            if (Compare(node->m_object, sibling->m_object, 1) <= 0) {
                next = sibling;
                break;
            }
    }
    // To the leaf just before that sibling (or after the last), then every
    // part above it grows by the node; then it rises above the parts of
    // lower priority.
    COutlineNode** link = &parent->m_children.m_top;
    COutlineNode* up = nullptr;
    if (next) {
        up = next;
        link = &next->m_left;
    }
    while (*link) {
        up = *link;
        link = &up->m_right;
    }
    *link = node;
    node->m_up = up;
    // A keyed node goes before a sibling whose key is not before its own,
    // so the parts holding that sibling keep their greatest key.
    bool greater = true;
    for (COutlineNode* part = up; part; part = part->m_up) {
        part->m_span += node->m_rows;
        if (key && part == next) greater = false;
        if (!greater) continue;
        int order = CompareHeads(node->m_head, part->m_greatestHead);
        if (order > 0 || (!order && CompareKeys(node->m_key, part->m_greatest->m_key) > 0)) SetGreatest(part, node);
    }
    while (node->m_up && Priority(node->m_up) < Priority(node)) RotateUp(parent, node);
    RowsChanged(parent);
}

// Whatever pointed down at a part (its balanced-tree parent, or the owner
// of the siblings) points at another.
void COutlineTree::Relink(COutlineNode* owner, COutlineNode* above, COutlineNode* part, COutlineNode* replacement) {
    if (!above)
        owner->m_children.m_top = replacement;
    else if (above->m_left == part)
        above->m_left = replacement;
    else
        above->m_right = replacement;
}

// The node takes its balanced-tree parent's place, the parent becoming
// its child.
void COutlineTree::RotateUp(COutlineNode* owner, COutlineNode* node) {
    COutlineNode* up = node->m_up;
    COutlineNode* above = up->m_up;
    if (up->m_left == node) {
        up->m_left = node->m_right;
        node->m_right = up;
    } else {
        up->m_right = node->m_left;
        node->m_left = up;
    }
    Relink(owner, above, up, node);
    node->m_up = above;
    up->m_up = node;
    Pull(up);
    Pull(node);
}

void COutlineTree::Unlink(COutlineNode* node) {
    COutlineNode* parent = node->m_parent;
    COutlineNode* up = node->m_up;
    COutlineNode* joined = Merge(node->m_left, node->m_right);
    if (joined) joined->m_up = up;
    Relink(parent, up, node, joined);
    // The parts above shrink by the node; only those whose greatest key
    // it held look for it again (a part whose greatest head is another
    // is not asked which node that is).
    for (COutlineNode* part = up; part; part = part->m_up) {
        if (part->m_greatestHead.high == node->m_head.high && part->m_greatestHead.low == node->m_head.low &&
            part->m_greatest == node) {
            Pull(part);
            continue;
        }
        part->m_span -= node->m_rows;
    }
    node->m_left = node->m_right = node->m_up = nullptr;
    RowsChanged(parent);
}

// -- the tree -----------------------------------------------------------------------------------------

// A node's cell starts a cache line (a larger alignment measured no
// faster and wastes more of each cell).
COutlineTree::COutlineTree()
    : m_pool(sizeof(COutlineNode), 64), m_root(NewNode(nullptr, nullptr)), m_parked(NewNode(nullptr, nullptr)) {}

COutlineNode* COutlineTree::NewNode(COutlineNode* parent, void* object) {
    void* cell = m_pool.Take();
    return cell ? new (cell) COutlineNode(this, parent, object) : nullptr;
}

void COutlineTree::FreeNode(COutlineNode* node) {
    node->~COutlineNode();
    m_pool.Give(node);
}

COutlineTree::~COutlineTree() {
    // The derived class's hooks are gone by now: it deleted what it owns
    // in its own destructor.
    DropAllQuietly();
    FreeNode(m_parked);
    FreeNode(m_root);
}

void COutlineTree::FreeSubtree(COutlineNode* node, bool hooks) {
    // Children before their parent, the last child first: the rows in
    // reverse. They are listed first, as a freed node's links are gone.
    std::vector<COutlineNode*> rows;
    for (COutlineNode* row = NextRowBelow(node, node); row; row = NextRowBelow(row, node)) rows.push_back(row);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (hooks) OnNodeDeleted((*it)->m_object);
        m_byObject.Remove((*it)->m_object, (*it)->m_number, *it);
        Untouch(*it);
        OnNodeFreed(*it);
        FreeNode(*it);
    }
    node->m_children.m_top = nullptr;
}

void COutlineTree::DropAllQuietly() {
    FreeSubtree(m_parked, false);
    FreeSubtree(m_root, false);
    m_root->m_rows = m_root->m_span = 1;
    m_parked->m_rows = m_parked->m_span = 1;
    m_byObject.Clear();
    ClearTouched();
    m_firstChanged = -1;
}

COutlineNode* COutlineTree::FindParentNode(COutlineNode* from, void* object) {
    for (COutlineNode* row = NextRowBelow(from, from); row; row = NextRowBelow(row, from))
        if (IsParentOf(object, row->m_object)) return row;
    return nullptr;
}

void COutlineTree::NoteChange(int row, COutlineNode* parent) {
    // A parked node's changes show nowhere.
    if (parent && !IsShown(parent)) return;
    if (row >= 0 && (m_firstChanged < 0 || row < m_firstChanged)) m_firstChanged = row;
    // A parent's row may tell of its children (a count, a population).
    // The parents of a touched node are touched already, so the walk up
    // ends at the first one that is: each node costs one step per rebuild,
    // however many changes below it are noted.
    for (COutlineNode* node = parent; node && node != m_root && node->m_touchedAt < 0; node = node->m_parent) {
        node->m_touchedAt = (int)m_touched.size();
        m_touched.push_back(node);
    }
}

void COutlineTree::Untouch(COutlineNode* node) {
    if (node->m_touchedAt < 0) return;
    // The last one takes its place: the list is a set, in no order.
    COutlineNode* last = m_touched.back();
    m_touched[(std::size_t)node->m_touchedAt] = last;
    last->m_touchedAt = node->m_touchedAt;
    m_touched.pop_back();
    node->m_touchedAt = -1;
}

void COutlineTree::ClearTouched() {
    for (COutlineNode* node : m_touched) node->m_touchedAt = -1;
    m_touched.clear();
}

COutlineNode* COutlineTree::AddNode(void* object, bool rebuild) {
    COutlineNode* parent = nullptr;
    void* parentObject = nullptr;
    if (ParentObject(object, &parentObject))
        parent = parentObject ? FindNode(parentObject) : nullptr;
    else
        parent = FindParentNode(m_root, object);
    if (!parent) parent = m_root;
    COutlineNode* node = NewNode(parent, object);
    if (!node) return nullptr;
    node->m_number = object ? ObjectNumber(object) : 0;
    bool keyed = ReadKey(node);
    SetGreatest(node, node);
    if (keyed && SortKeyGeneration() != m_keyGeneration) RefreshKeys();
    Place(parent, node, keyed ? &node->m_key : nullptr);
    m_byObject.Add(object, node->m_number, node);
    NoteChange(GetRowOf(node), parent);
    OnNodeAdded(node);
    if (rebuild) Rebuild();
    return node;
}

// Every key read again and every sibling tree's greatest key found anew:
// something shown changed its text without the tree being told which.
void COutlineTree::RefreshKeys() {
    m_keyGeneration = SortKeyGeneration();
    RefreshKeysBelow(m_root);
    RefreshKeysBelow(m_parked);
}

void COutlineTree::RefreshKeysBelow(COutlineNode* node) {
    for (COutlineNode* row = NextRowBelow(node, node); row; row = NextRowBelow(row, node)) ReadKey(row);
    // Then each node's siblings find their greatest keys again (the walk
    // reads only row links, which this leaves as they are).
    Repull(node->m_children.m_top);
    for (COutlineNode* row = NextRowBelow(node, node); row; row = NextRowBelow(row, node))
        Repull(row->m_children.m_top);
}

// Every part of one sibling tree counted again, after its halves: from
// the deepest up, along the parts' own links.
void COutlineTree::Repull(COutlineNode* top) const {
    auto lowest = [](COutlineNode* part) {
        for (;;) {
            if (part->m_left)
                part = part->m_left;
            else if (part->m_right)
                part = part->m_right;
            else
                return part;
        }
    };
    for (COutlineNode* part = top ? lowest(top) : nullptr; part;) {
        COutlineNode* up = part == top ? nullptr : part->m_up;
        Pull(part);
        part = !up ? nullptr : up->m_left == part && up->m_right ? lowest(up->m_right) : up;
    }
}

COutlineNode* COutlineTree::FindIn(COutlineNode* from, const void* object) const {
    for (COutlineNode* row = NextRowBelow(from, from); row; row = NextRowBelow(row, from))
        if (row->m_object == object ||
            const_cast<COutlineTree*>(this)->Compare(const_cast<void*>(object), row->m_object, 0) == 0)
            return row;
    return nullptr;
}

COutlineNode* COutlineTree::FindNode(const void* object) const {
    if (const_cast<COutlineTree*>(this)->FindsByIdentity()) {
        return object ? m_byObject.Find(object, ObjectNumber(object)) : nullptr;
    }
    return FindIn(m_root, object);
}

void COutlineTree::DeleteNode(COutlineNode* node) {
    if (!node || node == m_root || node == m_parked || node->m_owner != this) return;
    int row = GetRowOf(node);
    COutlineNode* parent = node->m_parent;
    FreeSubtree(node, true);
    OnNodeDeleted(node->m_object);
    Unlink(node);
    m_byObject.Remove(node->m_object, node->m_number, node);
    Untouch(node);
    OnNodeFreed(node);
    FreeNode(node);
    NoteChange(row, parent);
    Rebuild();
}

void COutlineTree::DeleteObjectNode(const void* object) { DeleteNode(FindNode(object)); }

bool COutlineTree::IsShown(const COutlineNode* node) const {
    while (node && node != m_root) node = node->m_parent;
    return node == m_root;
}

bool COutlineTree::MoveNode(COutlineNode* node, COutlineNode* parent, bool rebuild) {
    if (!node || node == m_root || node == m_parked || node->m_owner != this || !parent || parent->m_owner != this)
        return false;
    for (const COutlineNode* above = parent; above; above = above->m_parent)
        if (above == node) return false;
    // Out of its old siblings: the rows from its old one on change, and
    // the old parents may tell of their children.
    NoteChange(GetRowOf(node), node->m_parent);
    Unlink(node);
    // In among the new ones, as one node whose rows are its subtree's.
    node->m_parent = parent;
    node->m_span = node->m_rows;
    bool keyed = ReadKey(node);
    SetGreatest(node, node);
    if (keyed && SortKeyGeneration() != m_keyGeneration) RefreshKeys();
    Place(parent, node, keyed ? &node->m_key : nullptr);
    // The new parents are noted too, so every parent of a noted node
    // stays noted.
    NoteChange(GetRowOf(node), parent);
    if (rebuild) Rebuild();
    return true;
}

void COutlineTree::DeleteChildren(COutlineNode* node) {
    if (!node || node->m_children.empty()) return;
    int row = GetRowOf(node) + 1;
    FreeSubtree(node, true);
    RowsChanged(node);
    NoteChange(row, node);
    Rebuild();
}

void COutlineTree::DeleteAll() {
    FreeSubtree(m_parked, true);
    RowsChanged(m_parked);
    if (!m_root->m_children.empty()) {
        FreeSubtree(m_root, true);
        RowsChanged(m_root);
        NoteChange(0, nullptr);
    }
    Rebuild();
}

void COutlineTree::ForEachNode() {
    COutlineNode* node = DeepestFirst(m_root);
    while (node != m_root) {
        // The next one is found first: the hook may do as it likes with
        // the node, not with the tree.
        COutlineNode* next = NextChildrenFirst(node, m_root);
        OnVisitNode(node);
        node = next;
    }
}

COutlineNode* COutlineTree::NextRowBelow(const COutlineNode* node, const COutlineNode* top) {
    if (node->m_children.m_top) return node->m_children.First();
    for (; node != top; node = node->m_parent)
        if (COutlineNode* next = COutlineChildren::After(node)) return next;
    return nullptr;
}

// The first node of a children-first walk below node: its first child's
// first child, and so on; the node itself when it has none.
COutlineNode* COutlineTree::DeepestFirst(COutlineNode* node) {
    while (node->m_children.m_top) node = node->m_children.First();
    return node;
}

// After a node, children first: its next sibling's deepest first node,
// else its parent (top when the walk is over).
COutlineNode* COutlineTree::NextChildrenFirst(const COutlineNode* node, const COutlineNode* top) {
    if (node == top) return const_cast<COutlineNode*>(top);
    if (COutlineNode* next = COutlineChildren::After(node)) return DeepestFirst(next);
    return node->m_parent;
}

std::vector<COutlineNode*> COutlineTree::GetRows() const {
    std::vector<COutlineNode*> rows;
    rows.reserve((std::size_t)GetRowCount());
    for (COutlineNode* row = NextRowBelow(m_root, m_root); row; row = NextRowBelow(row, m_root)) rows.push_back(row);
    return rows;
}

void COutlineTree::Rebuild() {
    OnRowsRebuilt();
    m_firstChanged = -1;
    ClearTouched();
}

int COutlineTree::GetRowOf(const COutlineNode* node) const {
    if (!node || node == m_root || node->m_owner != this || !node->m_parent) return -1;
    std::size_t row = 0;
    for (const COutlineNode* at = node; at != m_root; at = at->m_parent) {
        if (!at->m_parent) return -1;  // parked: no row
        std::size_t before = at->m_left ? at->m_left->m_span : 0;
        // A part on the right of the one above it comes after that one's
        // row and left half: the rest of that one's span.
        for (const COutlineNode* part = at; part->m_up; part = part->m_up)
            if (part->m_up->m_right == part) before += part->m_up->m_span - part->m_span;
        // The parent's own row comes first (the root has none: taken off below).
        row += before + 1;
    }
    return (int)row - 1;
}

COutlineNode* COutlineTree::GetRowNode(int row) const {
    if (row < 0 || row >= GetRowCount()) return nullptr;
    std::size_t left = (std::size_t)row;
    COutlineNode* part = m_root->m_children.m_top;
    while (part) {
        std::size_t before = part->m_left ? part->m_left->m_span : 0;
        if (left < before) {
            part = part->m_left;
            continue;
        }
        left -= before;
        if (left == 0) return part;
        left -= 1;
        if (left < part->m_rows - 1) {
            part = part->m_children.m_top;
            continue;
        }
        left -= part->m_rows - 1;
        part = part->m_right;
    }
    return nullptr;
}

void* COutlineTree::GetRowObject(int row) const {
    COutlineNode* node = GetRowNode(row);
    return node ? node->m_object : nullptr;
}
