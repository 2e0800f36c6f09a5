// [[uninstall_values]]: extra values of the product's Uninstall entry, and the DisplayIcon
// value that [product] asks for.
#include "builder/ByteText.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"
#include "payload/PayloadLayout.h"

namespace {

void ReadListedValues(ManifestReader& reader, const toml::table& root)
{
    int line = 0;
    const toml::array* list = reader.ArrayOfTables(root, "uninstall_values", line);
    if (!list)
        return;
    if (static_cast<int>(list->size()) > kMaxRecords) {
        reader.Error(line, "", "[[uninstall_values]]", std::to_string(list->size()) + " values; a package holds at most " +
                                                    std::to_string(kMaxRecords));
        return;
    }
    int index = 0;
    for (const toml::node& node : *list) {
        ++index;
        TableReader t(reader, node.as_table(), "[[uninstall_values]] #" + std::to_string(index),
                      static_cast<int>(node.source().begin.line));
        UninstallData record;
        std::optional<std::string> name = t.Text("name");
        if (!name || name->empty())
            t.Error(name ? "name" : nullptr, name ? "must not be empty" : "name: missing");
        else
            record.name = ToString(*name);
        record.type = static_cast<uint8_t>(t.Name("type", UninstallValueTypeNames(), "value type").value_or(1));
        if (record.type == 4) {
            if (std::optional<int64_t> number = t.Integer("value", INT32_MIN, UINT32_MAX))
                record.value = String(*number);
            else if (!t.Node("value"))
                t.Error(nullptr, "value: missing");
        } else if (std::optional<std::string> value = t.Text("value")) {
            record.value = ToString(*value);
        } else if (!t.Node("value")) {
            t.Error(nullptr, "value: missing");
        }
        t.Finish();
        reader.Result().settings.uninstallData.Append(record);
    }
}

// The list of installed programs shows a product with the icon its entry's DisplayIcon
// names: the installed uninstaller, which keeps the installer's icon, or a file the
// manifest names (relative to the installation directory unless it is a full path or
// starts with a path variable). An uninstall value of that name in the manifest is
// left as it is.
void AddDisplayIcon(ManifestReader& reader)
{
    Settings& s = reader.Result().settings;
    const std::optional<std::string>& displayIcon = reader.DisplayIcon();
    bool listed = false;
    for (int32_t i = 0; i < s.uninstallData.Count(); ++i)
        listed = listed || s.uninstallData[i].name.Compare("DisplayIcon", false) == 0;
    if (listed) {
        if (displayIcon)
            reader.Error(reader.DisplayIconLine(), "[product]", "display_icon",
                         "[[uninstall_values]] sets DisplayIcon as well; keep one of the two");
        return;
    }
    // Joined as the installer joins its paths.
    auto join = [](std::string directory, const std::string& name) {
        if (name.empty())
            return directory;
        if (name[0] == '\\')
            return directory + name;
        return directory + "\\" + name;
    };
    std::string path;
    if (displayIcon) {
        const std::string& name = *displayIcon;
        bool full = name.rfind("\\\\", 0) == 0 || (name.size() > 1 && name[1] == ':') || name.rfind("%", 0) == 0;
        path = full ? name : join("%InstallDir%", name);
    } else if (!reader.Result().program.icon.empty()) {
        path = join(join("%InstallDir%", std::string(s.uninstallSubdir.Text())), std::string(s.uninstallerFileName.Text()));
    } else {
        return;
    }
    if (s.uninstallData.Count() >= kMaxRecords) {
        reader.Error(0, "", "[[uninstall_values]]", "no room for DisplayIcon: a package holds at most " +
                                                        std::to_string(kMaxRecords) + " uninstall values");
        return;
    }
    UninstallData record;
    record.name = "DisplayIcon";
    record.type = 1;
    record.value = ToString(path);
    s.uninstallData.Append(record);
}

}

void ReadUninstallValuesList(ManifestReader& reader, const toml::table& root)
{
    ReadListedValues(reader, root);
    AddDisplayIcon(reader);
}
