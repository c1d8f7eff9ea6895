/*
 * Keeps names with their keys in a singly linked list that owns its nodes, and carries them to and
 * from the wire format. Adding, finding and walking share one cursor, so an Add or a successful
 * Find in the middle of a walk moves the place the walk continues from.
 */
#include "NameList.h"

#include "TmyNdr.h"
#include "ZuObjectAddress.h"

CNameList::CNameList(const CNameList& other) {
    Init();
    AddAll(other, 0);
}

CNameList& CNameList::operator=(const CNameList& other) {
    // Assigning a list to itself would otherwise free the nodes it is about to copy.
    if (this != &other) {
        RemoveAll();
        AddAll(other, 0);
    }
    return *this;
}

void CNameList::Init() {
    head_ = tail_ = cursor_ = nullptr;
    count_ = 0;
}

CNameListNode* CNameList::Append(CNameListNode* node) {
    node->next = nullptr;
    if (tail_)
        tail_->next = node;
    else
        head_ = node;
    tail_ = node;
    ++count_;
    cursor_ = node;
    return node;
}

CNameListNode* CNameList::Add(const std::string& name, std::int32_t key, int noDuplicates) {
    // Find has moved the cursor to the match, so the existing node is returned; it keeps its old
    // key and the new one is dropped.
    if (noDuplicates && Find(name)) return cursor_;
    CNameListNode* node = new CNameListNode;
    node->name = name;
    node->key = key;
    return Append(node);
}

void CNameList::AddAll(const CNameList& other, int noDuplicates) {
    for (const CNameListNode* n = other.head_; n; n = n->next) Add(n->name, n->key, noDuplicates);
    Rewind();
}

int CNameList::Find(const std::string& name) {
    for (CNameListNode* n = head_; n; n = n->next) {
        if (n->name == name) {
            cursor_ = n;
            return 1;
        }
    }
    return 0;
}

// Deletes the first match only, and a key of 0 matches any key. With amy/1 and amy/2 in the list,
// key 2 removes the second and key 0 the first.
void CNameList::Remove(const std::string& name, std::int32_t key) {
    CNameListNode* previous = nullptr;
    for (CNameListNode* n = head_; n; previous = n, n = n->next) {
        if (n->name != name || (key != 0 && n->key != key)) continue;
        if (previous)
            previous->next = n->next;
        else
            head_ = n->next;
        // When the only node goes, previous is null and the tail becomes empty along with the
        // head.
        if (tail_ == n) tail_ = previous;
        --count_;
        delete n;
        // The cursor may have pointed at the deleted node, so it returns to the head.
        cursor_ = head_;
        return;
    }
}

void CNameList::RemoveAll() {
    CNameListNode* n = head_;
    while (n) {
        CNameListNode* next = n->next;
        delete n;
        n = next;
    }
    Init();
}

CNameListNode* CNameList::Rewind() {
    cursor_ = head_;
    return head_;
}

int CNameList::GetCurrent(std::string* name) const {
    if (!cursor_) return 0;
    *name = cursor_->name;
    return 1;
}

int CNameList::GetCurrentKey(std::int32_t* key) const {
    if (!cursor_) return 0;
    *key = cursor_->key;
    return 1;
}

// At the end the cursor wraps to the head and 0 is returned, so a loop has to stop on 0 or it
// starts over.
int CNameList::Next() {
    if (!cursor_ || !cursor_->next) {
        cursor_ = head_;
        return 0;
    }
    cursor_ = cursor_->next;
    return 1;
}

bool CNameList::Write(TmyNdrOut& out) {
    // Checked before the first byte is put out, so a refused list writes nothing.
    if (count_ > MaxWireCount) return false;
    out.PutU16(std::uint16_t(count_));
    // Names go out normalized while the stored ones stay as they were; keys are not written.
    for (const CNameListNode* n = head_; n; n = n->next) out.PutString(ZuNormalizeName(n->name));
    Rewind();
    return true;
}

int CNameList::Read(TmyNdrIn& in, bool withKeys) {
    RemoveAll();
    std::uint16_t remaining = 0;
    if (!in.GetU16(&remaining)) return 0;
    bool failed = false;
    while (remaining != 0) {
        CNameListNode* node = new CNameListNode;
        std::uint32_t key = 0;
        if (!in.GetString(&node->name))
            failed = true;
        else if (withKeys && !in.GetU32(&key))
            failed = true;
        node->key = std::int32_t(key);
        // A node whose read failed joins the list too, so RemoveAll frees it later. After a return
        // of 0 the list therefore still holds what was read up to that point.
        Append(node);
        --remaining;
        if (failed) break;
    }
    Rewind();
    return failed ? 0 : 1;
}

int CNameList::ReadNames(TmyNdrIn& in) { return Read(in, false); }
int CNameList::ReadNamesWithKeys(TmyNdrIn& in) { return Read(in, true); }
