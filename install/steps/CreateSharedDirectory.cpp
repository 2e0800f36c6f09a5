// The folder for the product's shared files, made once the person has chosen to install
// (and before the script that runs first, which may use it): an installation refused or
// declined before then leaves no folder behind.
#include "install/InstallerState.h"
#include "install/steps/InstallStep.h"
#include "system/Directory.h"

StepResult CreateSharedDirectory(InstallerState& state, InstallLog&)
{
    const String& shared = state.PackageSettings().sharedDir;
    // A folder that cannot be made shows later, as the failure of each file that goes
    // there, in the log where the person can read it. The folders it makes are listed, so
    // that the uninstall removes them when they are empty.
    if (!shared.IsEmpty())
        (void)CreateDirectories(shared, &state.lists.madeFolders);
    return StepResult::GoOn;
}
