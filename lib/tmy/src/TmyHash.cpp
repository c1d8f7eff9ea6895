/*
 * Keeps entries in bucket chains linked through the entries themselves, so inserting and removing
 * allocate memory only when the bucket array is resized. Insert and Remove adjust the count and
 * then call Resize, which feeds the entries back through Insert. The frozen_ flag suspends
 * resizing while Clear empties the buckets. An entry's Hash() must not change while it is linked,
 * because Remove uses it to find the bucket again.
 */
#include "TmyHash.h"

namespace {
const std::uint32_t kMinimumBuckets = 10;

CHashEntry** NewBuckets(std::uint32_t n) {
    CHashEntry** buckets = static_cast<CHashEntry**>(TmyNew(sizeof(CHashEntry*) * static_cast<std::size_t>(n)));
    for (std::uint32_t i = 0; i < n; ++i)
        buckets[i] = nullptr;
    return buckets;
}
}  // namespace

// The size given is also the floor for later shrinking: 3 gives 10 buckets, 100 gives 100. The
// initializers rely on bucketCount_ being declared first.
CHashTable::CHashTable(std::uint32_t size)
    : bucketCount_(size > kMinimumBuckets ? size : kMinimumBuckets),
      minimumBuckets_(bucketCount_),
      count_(0),
      buckets_(NewBuckets(bucketCount_)),
      frozen_(0) {}

CHashTable::~CHashTable() {
    // Clear restores the flag it finds, so setting it here keeps its closing Resize from
    // allocating an array just before the buckets are freed.
    frozen_ = 1;
    Clear();
    TmyDelete(buckets_);
}

void CHashTable::LinkIntoBucket(CHashEntry* entry) {
    CHashEntry*& head = buckets_[entry->Hash() % bucketCount_];
    entry->previous_ = nullptr;
    entry->next_ = head;
    if (head)
        head->previous_ = entry;
    head = entry;
    ++count_;
}

void CHashTable::Insert(CHashEntry* entry) {
    LinkIntoBucket(entry);
    // With 10 buckets the fifth entry triggers growth to 20. Duplicates are not looked for.
    if (2 * static_cast<std::uint64_t>(count_) >= bucketCount_)
        Resize(2 * bucketCount_);
}

CHashEntry* CHashTable::Remove(CHashEntry* entry) {
    CHashEntry*& head = buckets_[entry->Hash() % bucketCount_];
    // An entry without a predecessor must be its bucket's head; anything else
    // is not in this table and must not disturb the bucket.
    if (!entry->previous_ && head != entry)
        return nullptr;
    if (entry->previous_)
        entry->previous_->next_ = entry->next_;
    else
        head = entry->next_;
    if (entry->next_)
        entry->next_->previous_ = entry->previous_;
    entry->next_ = entry->previous_ = nullptr;
    --count_;
    // With 20 buckets, dropping to one entry halves them to 10, well below the growth point, so
    // alternating calls don't resize each time.
    if (10 * static_cast<std::uint64_t>(count_) < bucketCount_)
        Resize(bucketCount_ / 2);
    return entry;
}

CHashEntry* CHashTable::Find(std::uint32_t hash, const void* key) const {
    for (CHashEntry* entry = buckets_[hash % bucketCount_]; entry; entry = entry->next_)
        if (entry->Matches(key))
            return entry;
    return nullptr;
}

void CHashTable::Resize(std::uint32_t n) {
    if (frozen_)
        return;
    if (n < minimumBuckets_)
        n = minimumBuckets_;
    if (n == bucketCount_)
        return;
    if (n < 2 * static_cast<std::uint64_t>(count_))
        n = 2 * count_;
    CHashEntry** old = buckets_;
    const std::uint32_t oldCount = bucketCount_;
    buckets_ = NewBuckets(n);
    bucketCount_ = n;
    count_ = 0;
    // Re-inserting counts the elements up again, so the table may grow once
    // more on the way; the old array is walked from a local copy either way.
    for (std::uint32_t i = 0; i < oldCount; ++i) {
        CHashEntry* entry = old[i];
        while (entry) {
            // Insert overwrites next_, so the successor is saved first. Pushing at the head
            // reverses entries that share a bucket again, so chain order is not stable.
            CHashEntry* next = entry->next_;
            Insert(entry);
            entry = next;
        }
    }
    TmyDelete(old);
}

void CHashTable::Clear() {
    const int wasFrozen = frozen_;
    // A resize inside Remove would replace buckets_ in the middle of this walk.
    frozen_ = 1;
    for (std::uint32_t i = 0; i < bucketCount_; ++i) {
        while (CHashEntry* entry = buckets_[i])
            delete Remove(entry);
    }
    frozen_ = wasFrozen;
    Resize(kMinimumBuckets);
}

// The walk runs from startBucket to the last bucket without wrapping round, so entries in earlier
// buckets are not visited; an out-of-range start becomes 0.
CHashIterator::CHashIterator(const CHashTable& table, std::uint32_t startBucket)
    : current_(nullptr), bucket_(startBucket < table.bucketCount_ ? startBucket : 0), table_(table) {
    current_ = table_.buckets_[bucket_];
    SkipEmptyBuckets();
}

void CHashIterator::SkipEmptyBuckets() {
    while (!current_ && ++bucket_ < table_.bucketCount_)
        current_ = table_.buckets_[bucket_];
}

int CHashIterator::Next() {
    if (!current_)
        return 0;
    current_ = current_->next_;
    SkipEmptyBuckets();
    return current_ != nullptr;
}
