// Over an earlier installation of the product, its Uninstall.DAT says what of what is
// there now is the product's. The folders that installation made (the publisher's
// folder above the install directory, a Start Menu group's parents) are there only
// because of it: they stay listed in the new record, so that the product's removal
// still takes them away once they are empty. Its files are kept in the state: a file
// the new installation only finds in place is the product's when they include it.
#include "install/InstallerState.h"
#include "install/steps/InstallStep.h"
#include "records/UninstallFile.h"
#include "system/Directory.h"
#include "system/File.h"
#include "system/FileOperations.h"
#include "system/Path.h"

StepResult ReadPreviousRecord(InstallerState& state, InstallLog&)
{
    PreviousInstallation& previous = state.previous;
    if (!previous.reinstall)
        return StepResult::GoOn;
    String text;
    String path = JoinPath(JoinPath(previous.location, previous.uninstallSubdir), kUninstallFileName);
    if (ReadWholeFile(path.Text(), text) != File::kOpened)
        return StepResult::GoOn;
    UninstallFile record;
    (void)ReadUninstallFile(text, record);
    previous.files.Take(record);
    for (const String& directory : record.directories) {
        if (DirectoryExists(directory))
            state.lists.madeFolders.Append(directory);
    }
    return StepResult::GoOn;
}
