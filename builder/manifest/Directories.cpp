// [directories]: the default install folder and the folders of shared files, the
// Start menu, the desktop and the uninstaller.
#include "builder/ByteText.h"
#include "builder/manifest/InstalledName.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"
#include "records/RecordPath.h"

void ReadDirectoriesTable(ManifestReader& reader, const toml::table& root)
{
    TableReader t = reader.Table(root, "directories");
    Settings& s = reader.Result().settings;
    if (std::optional<std::string> text = t.Text("default"))
        s.defaultDirectory = ToString(*text);
    if (std::optional<std::string> text = t.Text("shared"))
        s.sharedDir = ToString(*text);
    // Folders below the Start menu's programs, the desktop and the install folder: each
    // must stay inside the folder it is joined to.
    // The uninstaller takes no record whose folder could lie outside the install directory
    // (it would refuse to remove the product), nor a Start-menu folder outside the Start
    // menu's programs; those two are held to the records' own test of a sound subfolder.
    struct Folder {
        const char* key;
        String* text;
        const char* unsound; // the message when the records would refuse it, or null
    } folders[] = {
        { "start_menu", &s.productStartMenu,
          "must be a folder below the Start Menu's programs: names separated by backslashes, none of them "
          "\".\" or \"..\", no drive and no wildcard" },
        { "desktop_folder", &s.desktopFolder, nullptr },
        { "uninstall_subdir", &s.uninstallSubdir,
          "must be a folder below the install directory: names separated by backslashes, none of them \".\" or "
          "\"..\", no drive and no wildcard" },
    };
    for (const Folder& folder : folders) {
        if (std::optional<std::string> text = t.Text(folder.key)) {
            *folder.text = ToString(*text);
            if (folder.unsound && !IsSoundSubfolder(*folder.text))
                t.Error(folder.key, folder.unsound);
            else
                CheckInstalledName(t, folder.key, *text, NameRules::Relative);
        }
    }
    t.Finish();
}
