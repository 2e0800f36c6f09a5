// Directories the installation made but left empty (every file failed, or a script took
// them away) are not left standing. Innermost first: the uninstall directory lies in the
// install directory.
#include "install/InstallerState.h"
#include "install/steps/InstallStep.h"
#include "system/Directory.h"

StepResult RemoveEmptyDirectories(InstallerState& state, InstallLog&)
{
    // Roots and empty paths are refused by RemoveEmptyDirectory; a directory that holds
    // anything stays.
    (void)RemoveEmptyDirectory(state.PackageSettings().sharedDir);
    (void)RemoveEmptyDirectory(state.UninstallDirectory());
    (void)RemoveEmptyDirectory(state.installDir);
    // Then those made on the way to them (a publisher's folder), innermost first.
    const Vector<String>& made = state.lists.madeFolders;
    for (int32_t i = made.Count() - 1; i >= 0; --i)
        (void)RemoveEmptyDirectory(made[i]);
    return StepResult::GoOn;
}
