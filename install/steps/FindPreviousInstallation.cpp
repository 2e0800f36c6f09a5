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
    struct Field {
        const char* name;
        String* text;
    };
    const Field fields[] = {
        { kInstallLocation, &previous.location },          { kDisplayVersion, &previous.displayVersion },
        { kSharedFiles, &previous.sharedFiles },           { kUninstallSubdir, &previous.uninstallSubdir },
        { kProductFonts, &previous.productFonts },         { kProductRegistry, &previous.productRegistry },
        { kCreatedMachineKey, &previous.createdKeys[0] }, { kCreatedUserKey, &previous.createdKeys[1] },
    };
    for (const Field& field : fields)
        *field.text = key.ReadText(field.name);
    previous.knowsCreatedKeys = key.ValueExists(kCreatedMachineKey) && key.ValueExists(kCreatedUserKey);
    // A product whose folder is gone has nothing left to reinstall over.
    if (previous.location.IsEmpty() || !DirectoryExists(previous.location))
        previous.location.Clear();
    return StepResult::GoOn;
}
