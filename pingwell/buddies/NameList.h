#ifndef PINGWELL_NAME_LIST_H
#define PINGWELL_NAME_LIST_H

// The tracker's small ordered list of member names, each with a 32-bit key
// (a position number, a member id from the server, or 0). It carries the
// visibility lists and the member lists of the buddy-list requests and
// replies, and reads and writes itself in the wire encoding.
#include <cstddef>
#include <cstdint>
#include <string>

class TmyNdrIn;
class TmyNdrOut;

struct CNameListNode {
    std::string name;
    std::int32_t key = 0;
    CNameListNode* next = nullptr;
};

class CNameList {
public:
    CNameList() { Init(); }
    CNameList(const CNameList& other);
    CNameList& operator=(const CNameList& other);
    ~CNameList() { RemoveAll(); }

    void Init();
    CNameListNode* Append(CNameListNode* node);
    // With noDuplicates set and the name already present: nothing is added
    // and the search's result (1, cursor on the existing node) comes back
    // as a non-null marker; otherwise the new node.
    CNameListNode* Add(const std::string& name, std::int32_t key, int noDuplicates);
    void AddAll(const CNameList& other, int noDuplicates);
    int Find(const std::string& name);
    // A key of 0 matches any key.
    void Remove(const std::string& name, std::int32_t key);
    void RemoveAll();
    CNameListNode* Rewind();
    int GetCurrent(std::string* name) const;
    int GetCurrentKey(std::int32_t* key) const;
    int Next();
    std::size_t GetCount() const { return count_; }
    const CNameListNode* Head() const { return head_; }

    // The wire's count is 16 bits: a longer list cannot be sent.
    enum { MaxWireCount = 65535 };
    // u16 count, then each name in canonical form; keys are not written.
    // false, and nothing written, for a list longer than the count holds.
    bool Write(TmyNdrOut& out);
    // 1 when every announced entry was read; 0 leaves what was read (the
    // caller discards it).
    int ReadNames(TmyNdrIn& in);
    int ReadNamesWithKeys(TmyNdrIn& in);

private:
    int Read(TmyNdrIn& in, bool withKeys);

    CNameListNode* head_;
    CNameListNode* tail_;
    CNameListNode* cursor_;
    std::size_t count_;
};

#endif
