/*
 * Provides a linked list, an array and a map as templates, then names the element and key types in
 * use. Lists manage their own nodes, while arrays and maps wrap std::vector and std::map. Lists
 * and maps are walked with a POSITION, which is a disguised address of a node or a stored key;
 * null means the walk is over. Containers of pointers hold only the pointers, so removing an entry
 * leaves the object it points to alive.
 */
#ifndef AFX_COLL_H
#define AFX_COLL_H

// The collections the programs keep their objects in: position-walked lists,
// growable arrays and maps keyed by text or pointer. The block-size arguments
// of the constructors are accepted for the callers' sake; storage grows as the
// standard containers underneath decide.
#include <windows.h>

#include <map>
#include <vector>

#include "AfxString.h"

class CObject;

// An opaque place in a list or map walk.
struct __POSITION {};
// Gives POSITION a pointer type of its own; it is cast back before use and never dereferenced as
// __POSITION.
typedef __POSITION* POSITION;

// A doubly linked list in which m_head has no prev, m_tail has no next, and both are null when the
// list is empty. A position stays good until its own node is removed, whatever happens to the
// others.
template <class T>
class AfxListOf {
    struct Node {
        Node* next;
        Node* prev;
        T data;
    };
    static Node* N(POSITION p) { return reinterpret_cast<Node*>(p); }
    static POSITION P(Node* n) { return reinterpret_cast<POSITION>(n); }

public:
    explicit AfxListOf(int blockSize = 10) { (void)blockSize; }
    // A member-wise copy would share the nodes, and both destructors would delete them.
    AfxListOf(const AfxListOf&) = delete;
    AfxListOf& operator=(const AfxListOf&) = delete;
    ~AfxListOf() { RemoveAll(); }

    int GetCount() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }
    // The list must not be empty here, nor in GetTail, RemoveHead and RemoveTail: the end pointer
    // is followed unchecked.
    T& GetHead() { return m_head->data; }
    T& GetTail() { return m_tail->data; }
    POSITION GetHeadPosition() const { return P(m_head); }
    POSITION GetTailPosition() const { return P(m_tail); }
    // pos moves on before the element is returned, so the caller may then remove the node just
    // visited. The returned reference dies with that node.
    T& GetNext(POSITION& pos) { Node* n = N(pos); pos = P(n->next); return n->data; }
    T& GetPrev(POSITION& pos) { Node* n = N(pos); pos = P(n->prev); return n->data; }
    T& GetAt(POSITION pos) { return N(pos)->data; }
    void SetAt(POSITION pos, const T& v) { N(pos)->data = v; }

    POSITION AddHead(const T& v) { return InsertBefore(GetHeadPosition(), v); }
    POSITION AddTail(const T& v) { return InsertAfter(GetTailPosition(), v); }
    // A null pos appends at the tail, because the new node then takes m_tail as prev and null as
    // next. AddHead on an empty list relies on this.
    POSITION InsertBefore(POSITION pos, const T& v) {
        Node* at = N(pos);
        Node* n = new Node{at, at ? at->prev : m_tail, v};
        Link(n);
        return P(n);
    }
    // The mirror case: a null pos puts the element at the head.
    POSITION InsertAfter(POSITION pos, const T& v) {
        Node* at = N(pos);
        Node* n = new Node{at ? at->next : m_head, at, v};
        Link(n);
        return P(n);
    }
    // The value is copied out first because RemoveAt deletes the node that holds it.
    T RemoveHead() { T v = m_head->data; RemoveAt(P(m_head)); return v; }
    T RemoveTail() { T v = m_tail->data; RemoveAt(P(m_tail)); return v; }
    void RemoveAt(POSITION pos) {
        Node* n = N(pos);
        (n->prev ? n->prev->next : m_head) = n->next;
        (n->next ? n->next->prev : m_tail) = n->prev;
        delete n;
        --m_count;
    }
    void RemoveAll() {
        while (m_head) RemoveAt(P(m_head));
    }
    // The search begins behind after, so passing back the last result finds the next equal
    // element.
    POSITION Find(const T& v, POSITION after = nullptr) const {
        for (Node* n = after ? N(after)->next : m_head; n; n = n->next)
            if (n->data == v) return P(n);
        return nullptr;
    }
    // Counts from zero: in a list of three, index 2 takes two steps to the last node, while index
    // 3 runs off the end and gives null. A negative index gives null too.
    POSITION FindIndex(int index) const {
        Node* n = index >= 0 ? m_head : nullptr;
        while (n && index--) n = n->next;
        return P(n);
    }

private:
    // Expects n's own next and prev to be set already, and points the neighbours, or the list's
    // ends, back at n.
    void Link(Node* n) {
        (n->prev ? n->prev->next : m_head) = n;
        (n->next ? n->next->prev : m_tail) = n;
        ++m_count;
    }
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};

// ARG is how values are passed in, which lets a string array accept plain text. Indexes are not
// checked by the element accessors, and growing may move the storage, so references to elements do
// not outlast it.
template <class T, class ARG = const T&>
class AfxArrayOf {
public:
    AfxArrayOf() = default;
    AfxArrayOf(const AfxArrayOf&) = delete;
    AfxArrayOf& operator=(const AfxArrayOf&) = delete;

    int GetSize() const { return (int)m_items.size(); }
    int GetCount() const { return GetSize(); }
    // Gives -1 for an empty array, so a loop up to and including it runs zero times.
    int GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_items.empty(); }
    void SetSize(int size, int growBy = -1) {
        (void)growBy;
        // Added slots are value-initialised, for example to null pointers or zeros; a negative
        // size changes nothing.
        if (size >= 0) m_items.resize(size);
    }
    T GetAt(int i) const { return m_items[i]; }
    T& ElementAt(int i) { return m_items[i]; }
    void SetAt(int i, ARG v) { m_items[i] = v; }
    void SetAtGrow(int i, ARG v) {
        // With two elements, setting index 5 grows the array to six and leaves slots 2 to 4
        // value-initialised. The index must not be negative.
        if (i >= GetSize()) m_items.resize(i + 1);
        m_items[i] = v;
    }
    T& operator[](int i) { return m_items[i]; }
    T operator[](int i) const { return m_items[i]; }
    int Add(ARG v) { m_items.push_back(v); return GetSize() - 1; }
    void InsertAt(int i, ARG v, int count = 1) {
        // An index past the end first fills the gap: inserting one element at 5 into an array of
        // two gives six elements.
        if (i > GetSize()) m_items.resize(i);
        m_items.insert(m_items.begin() + i, count, v);
    }
    void RemoveAt(int i, int count = 1) {
        if (i < 0 || count <= 0 || i >= GetSize()) return;
        // The comparison subtracts rather than adding i and count, so a huge count cannot
        // overflow. With five elements, i = 3 and count = 10 removes two.
        if (count > GetSize() - i) count = GetSize() - i;
        m_items.erase(m_items.begin() + i, m_items.begin() + i + count);
    }
    void RemoveAll() { m_items.clear(); }
    void FreeExtra() { m_items.shrink_to_fit(); }

private:
    std::vector<T> m_items;
};

// Entries are kept in key order by std::map, so a walk follows that order and not the order of
// insertion.
template <class K, class V, class KARG = const K&>
class AfxMapOf {
    typedef std::map<K, V> Items;
    typedef typename Items::const_iterator It;

public:
    explicit AfxMapOf(int blockSize = 10) { (void)blockSize; }
    AfxMapOf(const AfxMapOf&) = delete;
    AfxMapOf& operator=(const AfxMapOf&) = delete;

    int GetCount() const { return (int)m_items.size(); }
    BOOL IsEmpty() const { return m_items.empty(); }
    BOOL Lookup(KARG key, V& value) const {
        It it = m_items.find(key);
        if (it == m_items.end()) return FALSE;
        // On a miss value keeps what the caller put in it.
        value = it->second;
        return TRUE;
    }
    void SetAt(KARG key, V value) { m_items[key] = value; }
    // Reading a missing key here adds it with a value-initialised value; Lookup tests without
    // adding.
    V& operator[](KARG key) { return m_items[key]; }
    BOOL RemoveKey(KARG key) { return m_items.erase(key) != 0; }
    void RemoveAll() { m_items.clear(); }
    // A walk position is the key after the one last returned, so entries
    // removed behind the walk do not upset it.
    POSITION GetStartPosition() const {
        return m_items.empty() ? nullptr : Encode(m_items.begin());
    }
    void GetNextAssoc(POSITION& pos, K& key, V& value) const {
        // pos points at the key inside the map's own node, so the entry it names must still exist.
        // The caller must also stop once pos is null.
        It it = m_items.find(*reinterpret_cast<const K*>(pos));
        key = it->first;
        value = it->second;
        ++it;
        pos = it == m_items.end() ? nullptr : Encode(it);
    }

private:
    // A std::map node does not move when others are added or removed, so the key's address can
    // serve as the position.
    static POSITION Encode(It it) { return reinterpret_cast<POSITION>(const_cast<K*>(&it->first)); }
    Items m_items;
};

class CPtrList : public AfxListOf<void*> {
public:
    explicit CPtrList(int blockSize = 10) : AfxListOf<void*>(blockSize) {}
};
class CObList : public AfxListOf<CObject*> {
public:
    explicit CObList(int blockSize = 10) : AfxListOf<CObject*>(blockSize) {}
};
class CStringList : public AfxListOf<CString> {
public:
    explicit CStringList(int blockSize = 10) : AfxListOf<CString>(blockSize) {}
};
class CPtrArray : public AfxArrayOf<void*, void*> {};
class CObArray : public AfxArrayOf<CObject*, CObject*> {};
class CDWordArray : public AfxArrayOf<DWORD, DWORD> {};
class CStringArray : public AfxArrayOf<CString, LPCSTR> {};
// Each lookup builds a CString from the text passed in, because the map underneath searches by its
// own key type.
class CMapStringToPtr : public AfxMapOf<CString, void*, LPCSTR> {
public:
    explicit CMapStringToPtr(int blockSize = 10) : AfxMapOf<CString, void*, LPCSTR>(blockSize) {}
};
class CMapStringToString : public AfxMapOf<CString, CString, LPCSTR> {
public:
    explicit CMapStringToString(int blockSize = 10) : AfxMapOf<CString, CString, LPCSTR>(blockSize) {}
};
// Keys compare as addresses; what they point to is not looked at.
class CMapPtrToPtr : public AfxMapOf<void*, void*, void*> {
public:
    explicit CMapPtrToPtr(int blockSize = 10) : AfxMapOf<void*, void*, void*>(blockSize) {}
};
class CMapWordToPtr : public AfxMapOf<WORD, void*, WORD> {
public:
    explicit CMapWordToPtr(int blockSize = 10) : AfxMapOf<WORD, void*, WORD>(blockSize) {}
};

#endif
