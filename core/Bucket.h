#pragma once
#include "core/String.h"

template <typename V, typename K>
class HashTable;

// One entry of HashTable<V, K>: the key, the next entry of its bucket's chain, its
// neighbours on the table-wide chain that runs from the newest entry to the oldest, and
// the value. The table links and unlinks entries; users read them and may change the
// value.
template <typename V, typename K = String>
class Bucket {
public:
    const K& Key() const { return m_key; }
    V& Value() { return m_value; }
    const V& Value() const { return m_value; }
    Bucket* Newer() const { return m_newer; }
    Bucket* Older() const { return m_older; }

private:
    friend class HashTable<V, K>;

    K m_key = K();
    Bucket* m_next = nullptr; // in the same bucket
    Bucket* m_newer = nullptr;
    Bucket* m_older = nullptr;
    V m_value = V();
};
