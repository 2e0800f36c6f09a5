/*
 * Paths and links shared by the shortcut steps: the uninstaller's path and its /u: arguments, the
 * product's Start Menu folder, and a link saved after its folder is made. A save that fails is
 * logged with the system's reason.
 */
#include "install/Shortcuts.h"
#include "install/InstallerState.h"
#include "records/InstallLog.h"
#include "system/Directory.h"
#include "system/Path.h"
#include "system/ShellLink.h"
#include "system/SystemError.h"
#include "system/SystemFolders.h"

String UninstallerPath(const InstallerState& state)
{
    return JoinPath(state.UninstallDirectory(), state.PackageSettings().uninstallerFileName);
}

String UninstallerArguments(const InstallerState& state)
{
    String arguments("/u:");
    String name(state.UninstallName());
    // Quoted so that a name with spaces reaches the uninstaller as one argument.
    name.Quote();
    arguments += name;
    return arguments;
}

String ProductProgramsFolder(const InstallerState& state)
{
    const Settings& settings = state.PackageSettings();
    // Any shortcutMode other than 1 uses the current user's programs folder.
    return JoinPath(FolderPath(settings.shortcutMode == 1 ? SystemFolder::CommonPrograms : SystemFolder::Programs),
                    settings.productStartMenu);
}

bool SaveShortcut(InstallerState& state, InstallLog& log, const String& link, const String& target,
                  const String& arguments, const String& workdir, const String& icon)
{
    // A folder that cannot be made fails the save, which says why.
    (void)CreateDirectories(DirectoryPart(link), &state.lists.madeFolders);
    if (CreateLink(link.Text(), target.Text(), arguments.Text(), workdir.Text(), icon.Text()))
        return true;
    // Read straight after CreateLink fails, before the log call can change the last error.
    String reason = LastErrorText();
    log.FileNotWritten(state.Text(31), link, reason);
    return false;
}
