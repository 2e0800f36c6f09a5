#pragma once
#include "core/Bucket.h"
#include "core/Checksum.h"
#include "core/Fatal.h"
#include <cstddef>

// A chained hash table keyed by String. Each bucket index has its own chain of entries,
// singly linked from the bucket's slot; all entries are also linked in one table-wide
// chain in insertion order, which is how the table is walked (from Newest() along
// Older(), or from Oldest() along Newer()) and how it frees them. Keys compare
// case-sensitively, byte by byte. The table has no buckets until SetBucketCount is
// called, and rejects every insertion until then.
template <typename V, typename K = String>
class HashTable {
public:
    using Entry = Bucket<V, K>;

    HashTable() = default;
    HashTable(const HashTable& other) { CopyFrom(other); }
    ~HashTable() { Release(); }
    HashTable& operator=(const HashTable& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }

    // Empties the table and gives it n chains (n below 0 counts as 0).
    void SetBucketCount(int32_t n)
    {
        // Entries are dropped with their chains: kept ones would no longer be counted or
        // reachable through the table-wide chain.
        Release();
        if (n > 0) {
            // The chain heads are one block of fixed size. A count a 32-bit program
            // cannot hold must not wrap around.
            int64_t bytes = static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(Entry*));
            if (bytes > 0x7fffffff)
                OutOfMemoryHandler(static_cast<uint32_t>(bytes));
            else {
                m_buckets = new Entry*[static_cast<size_t>(n)]();
                m_bucketCount = n;
            }
        }
    }

    int32_t BucketCount() const { return m_bucketCount; }
    int32_t Count() const { return m_count; }
    Entry* Newest() const { return m_newest; }
    Entry* Oldest() const { return m_oldest; }

    // The key's checksum (the program's additive block checksum) taken as unsigned, modulo the bucket count; 0x80000000 when the
    // table has no buckets.
    int32_t BucketOf(const K& key) const
    {
        if (m_bucketCount <= 0)
            return static_cast<int32_t>(0x80000000u);
        return static_cast<int32_t>(Checksum(key) % static_cast<uint32_t>(m_bucketCount));
    }

    // True when a new entry was made. An existing entry with an equal key takes the
    // value and the answer is false; so is the answer of a table without buckets.
    bool Insert(const K& key, const V& value)
    {
        Entry** chain = Chain(key);
        if (!chain)
            return false;
        Entry** link = chain;
        for (; *link; link = &(*link)->m_next) {
            if ((*link)->m_key == key) {
                (*link)->m_value = value;
                return false;
            }
        }
        // New entries go to the end of their chain, so a chain keeps insertion order.
        Entry* entry = new Entry();
        *link = entry;
        entry->m_key = key;
        entry->m_value = value;
        entry->m_older = m_newest;
        if (m_newest)
            m_newest->m_newer = entry;
        m_newest = entry;
        if (!m_oldest)
            m_oldest = entry;
        ++m_count;
        return true;
    }

    Entry* Find(const K& key)
    {
        Entry** chain = Chain(key);
        if (!chain)
            return nullptr;
        for (Entry* entry = *chain; entry; entry = entry->m_next) {
            if (entry->m_key == key)
                return entry;
        }
        return nullptr;
    }

    bool Contains(const K& key) { return Find(key) != nullptr; }

private:
    Entry** Chain(const K& key)
    {
        int32_t index = BucketOf(key);
        return index < 0 ? nullptr : &m_buckets[index];
    }

    // Frees every entry along the table-wide chain, and the chain heads.
    void Release()
    {
        for (Entry* entry = m_oldest; entry;) {
            Entry* newer = entry->m_newer;
            delete entry;
            entry = newer;
        }
        delete[] m_buckets;
        m_buckets = nullptr;
        m_bucketCount = 0;
        m_newest = m_oldest = nullptr;
        m_count = 0;
    }

    void CopyFrom(const HashTable& other)
    {
        SetBucketCount(other.m_bucketCount);
        for (Entry* entry = other.m_oldest; entry; entry = entry->m_newer)
            Insert(entry->m_key, entry->m_value);
    }

    Entry** m_buckets = nullptr; // m_bucketCount chain heads
    int32_t m_bucketCount = 0;
    Entry* m_newest = nullptr;
    Entry* m_oldest = nullptr;
    int32_t m_count = 0;
};
