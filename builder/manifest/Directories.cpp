// [directories]: the default install folder and the folders of shared files, the
// Start menu, the desktop and the uninstaller.
#include "builder/ByteText.h"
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
    if (std::optional<std::string> text = t.Text("start_menu"))
        s.productStartMenu = ToString(*text);
    if (std::optional<std::string> text = t.Text("desktop_folder"))
        s.desktopFolder = ToString(*text);
    if (std::optional<std::string> text = t.Text("uninstall_subdir"))
        s.uninstallSubdir = ToString(*text);
    t.Finish();
}
