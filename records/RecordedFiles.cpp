/*
 * Keeps the upper-cased paths of a record's file items in a hash table, so Lists can answer each
 * lookup without regard to case.
 */
#include "records/RecordedFiles.h"

namespace {

String KeyOf(const String& path)
{
    String key(path);
    key.ToUpper();
    return key;
}

}

void RecordedFiles::Take(const UninstallFile& record)
{
    m_paths.SetBucketCount(kBuckets);
    for (const UninstallItem& item : record.items)
        (void)m_paths.Insert(KeyOf(item.path), 1);
}

bool RecordedFiles::Lists(const String& path)
{
    return m_paths.Contains(KeyOf(path));
}
