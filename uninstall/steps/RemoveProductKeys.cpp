// The product's own registry key, under the machine and under the user: what the
// installation created of it, with everything in it, and nothing above. An entry of an
// older installer does not say what it created: its key goes with the vendor's keys it
// leaves empty, as that installer's uninstaller did, unless the name reaches keys that
// are the system's or a whole vendor's.
#include "records/ProductKey.h"
#include "records/UninstallValue.h"
#include "uninstall/Uninstall.h"
#include "uninstall/Uninstaller.h"

namespace {

constexpr int kMostDeletions = 20;

}

bool DeleteKeyAndEmptyParents(HKEY root, const String& key)
{
    String path("Software\\");
    String name(key);
    // "Vendor\Product\" must not name "Software\Vendor\Product" with an empty last part.
    name.Trim();
    name.TrimLeft("\\");
    name.TrimRight("\\");
    if (name.IsEmpty())
        return false;
    path += name;
    uint32_t options = 0;
    for (int deleted = 0; deleted < kMostDeletions; ++deleted) {
        int32_t slash = path.FindCharReverse('\\');
        // "Software" itself has no parent left and is never deleted.
        if (slash < 0)
            return true;
        String parent = path.Mid(0, slash);
        if (RegistryKey::DeleteKeyAt(root, parent.Text(), path.Text() + slash + 1, options) != RegistryKey::kDeleted)
            return deleted > 0;
        path = parent;
        options = RegistryKey::kOnlyIfEmpty;
    }
    return true;
}

namespace {

const HKEY kRoots[] = { HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER };
const char* const kRootNames[] = { "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER" };

void NoteKey(Uninstaller& u, int root, const String& key, const char* why)
{
    String what;
    what.Format("%s\\Software\\%s", kRootNames[root], key.Text());
    u.Note(what, why);
}

// The key the installation created under one root, as the entry records it.
void RemoveCreatedKey(Uninstaller& u, int root, const String& key)
{
    const String& created = u.entry.createdKeys[root];
    if (created.IsEmpty()) {
        NoteKey(u, root, key, "there before the installation");
        return;
    }
    if (!IsKeyOrParent(created, key) || ProductKeyProblem(created)) {
        NoteKey(u, root, created, "not a parent of the product's key");
        return;
    }
    (void)RegistryKey::DeleteKeyAt(kRoots[root], "Software", TrimmedProductKey(created).Text());
}

}

bool RemoveProductKeys(Uninstaller& u)
{
    const String& value = u.entry.productRegistry;
    if (IsBlank(value))
        return true;
    u.Step(69, 95);
    String key = TrimmedProductKey(value);
    if (const char* problem = ProductKeyProblem(value)) {
        for (int root = 0; root < 2; ++root)
            NoteKey(u, root, key, problem);
    } else {
        for (int root = 0; root < 2; ++root) {
            if (u.entry.knowsCreatedKeys)
                RemoveCreatedKey(u, root, key);
            else
                (void)DeleteKeyAndEmptyParents(kRoots[root], key);
        }
    }
    (void)u.key.DeleteValue(UninstallValueName::kProductRegistry);
    return true;
}
