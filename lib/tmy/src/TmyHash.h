#ifndef TMY_HASH_H
#define TMY_HASH_H

#include <cstdint>

#include "TmyObject.h"

// An entry of a CHashTable: derived classes give its hash value and say
// whether it holds a key. The table links entries through these pointers.
class CHashEntry : public TmyObject {
public:
    CHashEntry() : next_(nullptr), previous_(nullptr) {}
    virtual std::uint32_t Hash() const = 0;
    virtual int Matches(const void* key) const = 0;

private:
    friend class CHashTable;
    friend class CHashIterator;
    CHashEntry* next_;
    CHashEntry* previous_;
};

// Chained hash table of intrusive entries. It doubles its buckets when twice
// the element count reaches the bucket count and halves them when ten times
// the count drops below it, never below the minimum (10, or the size given).
class CHashTable : public TmyObject {
public:
    explicit CHashTable(std::uint32_t size);
    ~CHashTable() override;  // deletes every entry
    CHashTable(const CHashTable&) = delete;
    CHashTable& operator=(const CHashTable&) = delete;

    void Insert(CHashEntry* entry);
    // Unlinks the entry and returns it; null when it is not in this table.
    CHashEntry* Remove(CHashEntry* entry);
    // The first entry of the hash's bucket that matches the key, or null.
    CHashEntry* Find(std::uint32_t hash, const void* key) const;
    // Deletes every entry and returns to the minimum size.
    void Clear();

    std::uint32_t BucketCount() const { return bucketCount_; }
    std::uint32_t Count() const { return count_; }

private:
    friend class CHashIterator;
    void Resize(std::uint32_t n);
    void LinkIntoBucket(CHashEntry* entry);

    std::uint32_t bucketCount_;
    std::uint32_t minimumBuckets_;
    std::uint32_t count_;
    CHashEntry** buckets_;
    int frozen_;
};

// Walks a table bucket by bucket: for (CHashIterator it(t, 0); it.Current();
// it.Next()). The table must not change during the walk.
class CHashIterator : public TmyObject {
public:
    CHashIterator(const CHashTable& table, std::uint32_t startBucket);
    CHashEntry* Current() const { return current_; }
    // Moves on; 1 while an entry is current, 0 at the end.
    int Next();

private:
    void SkipEmptyBuckets();

    CHashEntry* current_;
    std::uint32_t bucket_;
    const CHashTable& table_;
};

#endif
