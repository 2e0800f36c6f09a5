// [directories]: the default install folder and the folders of shared files, the
// Start menu, the desktop and the uninstaller.
#include "builder/ByteText.h"
#include "builder/manifest/InstalledName.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"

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
    struct Folder {
        const char* key;
        String* text;
    } folders[] = {
        { "start_menu", &s.productStartMenu },
        { "desktop_folder", &s.desktopFolder },
        { "uninstall_subdir", &s.uninstallSubdir },
    };
    for (const Folder& folder : folders) {
        if (std::optional<std::string> text = t.Text(folder.key)) {
            CheckInstalledName(t, folder.key, *text, NameRules::Relative);
            *folder.text = ToString(*text);
        }
    }
    t.Finish();
}
