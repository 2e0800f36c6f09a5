// An earlier installation of the product, whose place a new one takes (the directory
// choice asks about it) and whose shared counts a reinstall takes back. What it knew it
// had made (the product key, its record's folder, its fonts) stays known through the
// reinstall, as those are there now only because the product put them there.
#include "install/InstallerState.h"
#include "install/UninstallKey.h"
#include "install/steps/InstallStep.h"
#include "records/UninstallValue.h"
#include "system/Directory.h"
#include "system/RegistryKey.h"

StepResult FindPreviousInstallation(InstallerState& state, InstallLog&)
{
    RegistryKey key;
    if (!state.Has(kFlagUninstallSupport) || !OpenUninstallEntry(key, state.UninstallName()))
        return StepResult::GoOn;
    using namespace UninstallValueName;
    PreviousInstallation& previous = state.previous;
    previous.found = true;
    previous.location = key.ReadText(kInstallLocation);
    previous.displayVersion = key.ReadText(kDisplayVersion);
    previous.sharedFiles = key.ReadText(kSharedFiles);
    previous.uninstallSubdir = key.ReadText(kUninstallSubdir);
    previous.productFonts = key.ReadText(kProductFonts);
    previous.productRegistry = key.ReadText(kProductRegistry);
    previous.knowsCreatedKeys = key.ValueExists(kCreatedMachineKey) && key.ValueExists(kCreatedUserKey);
    previous.createdKeys[0] = key.ReadText(kCreatedMachineKey);
    previous.createdKeys[1] = key.ReadText(kCreatedUserKey);
    // A product whose folder is gone has nothing left to reinstall over.
    if (previous.location.IsEmpty() || !DirectoryExists(previous.location))
        previous.location.Clear();
    return StepResult::GoOn;
}
