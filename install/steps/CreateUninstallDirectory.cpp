// The uninstaller's own folder below the install directory, when the package names one:
// the files that go beside the uninstaller need it first.
//
// Two products may share an install directory (an add-on installed into its master's).
// Each must keep its own uninstaller and Uninstall.DAT, or removing one would leave the
// other unable to go. So when the uninstall directory already holds another product's
// record, this product's goes into a folder of its own below it, named after the
// product; an earlier installation of this product that did so is followed there.
#include "install/InstallerState.h"
#include "install/steps/InstallStep.h"
#include "records/InstallLog.h"
#include "records/RecordPath.h"
#include "records/UninstallFile.h"
#include "system/Directory.h"
#include "system/FileOperations.h"
#include "system/Path.h"

namespace {

// The previous installation of this product had its record at `subdir` below this
// install directory. Compared as folders: an empty subfolder (the record in the install
// directory itself) is the common case, and must match the empty one of the entry.
bool WasHere(const InstallerState& state, const String& subdir)
{
    const PreviousInstallation& previous = state.previous;
    return previous.reinstall &&
           SameDirectory(JoinPath(previous.location, previous.uninstallSubdir), JoinPath(state.installDir, subdir));
}

// The uninstall directory holds the record or the uninstaller of a product other than
// this one.
bool HoldsAnotherRecord(const InstallerState& state, const String& subdir)
{
    if (WasHere(state, subdir))
        return false;
    String directory = JoinPath(state.installDir, subdir);
    return FileAttributes(JoinPath(directory, kUninstallFileName).Text()) != -1 ||
           FileAttributes(JoinPath(directory, state.PackageSettings().uninstallerFileName).Text()) != -1;
}

}

StepResult CreateUninstallDirectory(InstallerState& state, InstallLog& log)
{
    Settings& settings = state.payload.settings;
    if (state.Has(kFlagUninstallSupport)) {
        String own = JoinPath(settings.uninstallSubdir, FolderNameFor(state.UninstallName()));
        if (WasHere(state, own)) {
            settings.uninstallSubdir = own;
        } else if (HoldsAnotherRecord(state, settings.uninstallSubdir)) {
            String taken = state.UninstallDirectory();
            settings.uninstallSubdir = own;
            log.UninstallDirectoryTaken(taken, state.UninstallDirectory());
        }
    }
    // A folder that cannot be made shows as the failure of each file that goes there.
    if (!settings.uninstallSubdir.IsEmpty())
        (void)CreateDirectories(state.UninstallDirectory(), &state.lists.madeFolders);
    return StepResult::GoOn;
}
