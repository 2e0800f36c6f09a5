// With RemoveInstallDirTree, the install directory goes with everything in it, the
// person's own files included; the program itself, still running, stays for the
// self-removal script. A tree that holds another product's uninstall record (an add-on
// installed into this product's folder) is that product's too: it stays, and only
// what this product's record lists has gone.
#include "records/UninstallFile.h"
#include "system/Directory.h"
#include "system/FileFinder.h"
#include "system/Path.h"
#include "uninstall/Uninstaller.h"

namespace {

// Deeper than any path Windows can name.
constexpr int kDeepest = 64;

// Another Uninstall.DAT than `own` anywhere in the tree of `directory`. Linked folders
// are not followed: DeleteTree does not follow them either.
bool HoldsAnotherRecord(const String& directory, const String& own, int depth)
{
    FileFinder finder;
    FileInfo info;
    for (bool more = depth < kDeepest && finder.First(JoinPath(directory, "*.*").Text(), info); more;
         more = finder.Next(info)) {
        String path = JoinPath(directory, info.name);
        if (!info.IsDirectory()) {
            if (info.name.Compare(kUninstallFileName, false) == 0 && !SameDirectory(path, own))
                return true;
        } else if (info.name != "." && info.name != ".." && !(info.attributes & FileInfo::kReparsePoint) &&
                   HoldsAnotherRecord(path, own, depth + 1)) {
            return true;
        }
    }
    return false;
}

}

bool RemoveInstallTree(Uninstaller& u)
{
    // After a failure the tree holds the record that a later run needs.
    if (!u.Has(kFlagRemoveInstallDirTree) || !u.errors.IsEmpty() || u.HoldsSystemFolder(u.InstallDir()))
        return true;
    if (HoldsAnotherRecord(u.InstallDir(), JoinPath(u.uninstallDir, kUninstallFileName), 0)) {
        u.Note(u.InstallDir(), "holds another product's record");
        return true;
    }
    (void)DeleteTree(u.InstallDir());
    return true;
}
