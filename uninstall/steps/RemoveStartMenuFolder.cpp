// The product's Start Menu folder, once its shortcuts are gone and it is empty; never the
// programs folder itself. Its parents (a publisher's folder) go with the record's
// folders when the installation made them, and stay otherwise: other products of the
// publisher may have their groups there.
#include "records/RecordPath.h"
#include "system/Directory.h"
#include "system/Path.h"
#include "system/SystemFolders.h"
#include "uninstall/Uninstaller.h"

bool RemoveStartMenuFolder(Uninstaller& u)
{
    const String& group = u.entry.productStartMenu;
    if (IsBlank(group))
        return true;
    if (!IsSoundSubfolder(group)) {
        u.Note(group, "not a folder name");
        return true;
    }
    String programs = FolderPath(u.entry.shortcutMode == 1 ? SystemFolder::CommonPrograms : SystemFolder::Programs);
    String folder = JoinPath(programs, group);
    if (IsDirectory(folder) && !u.IsKeptDirectory(folder))
        (void)RemoveEmptyDirectory(folder);
    return true;
}
