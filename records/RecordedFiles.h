#pragma once
#include "core/HashTable.h"
#include "core/String.h"
#include "records/UninstallFile.h"

// The files an earlier Uninstall.DAT of the product listed. A file that an installation
// only finds in place (kept because it is there, or written over only because it was
// there) is the product's own when the earlier record listed it; otherwise it was the
// person's or another program's before, and the product's removal leaves it. The
// record is read once; the question is asked per file. Paths compare without regard to
// case, as Windows names files.
class RecordedFiles {
public:
    // The set is a hash table of this many chains.
    static constexpr int32_t kBuckets = 64;

    RecordedFiles() { m_paths.SetBucketCount(kBuckets); }

    // Takes the file lines of `record` (not its directory lines), in place of any taken
    // before.
    void Take(const UninstallFile& record);

    bool Lists(const String& path);

private:
    // Keys upper-cased; the value is unused (the table type the uninstall list uses).
    HashTable<uint8_t> m_paths;
};
