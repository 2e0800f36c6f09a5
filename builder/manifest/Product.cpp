// [product]: the product's names, its flags and the Windows versions it refuses.
#include "builder/ByteText.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"

void ReadProductTable(ManifestReader& reader, const toml::table& root)
{
    TableReader t = reader.Table(root, "product");
    Settings& s = reader.Result().settings;
    if (!t.Node("name"))
        reader.Error(t.Line(), "[product]", "name", "missing: every package needs a product name");
    if (std::optional<std::string> name = t.Text("name")) {
        if (name->empty())
            t.Error("name", "must not be empty");
        s.productName = ToString(*name);
    }
    if (std::optional<std::string> text = t.Text("publisher"))
        s.publisher = ToString(*text);
    if (std::optional<std::string> text = t.Text("version"))
        s.displayVersion = ToString(*text);
    if (std::optional<std::string> text = t.Text("uninstall_name"))
        s.uninstallName = ToString(*text);
    if (std::optional<std::string> text = t.Text("registry_key"))
        s.productRegistry = ToString(*text);
    std::optional<std::string> masterName = t.Text("master");
    if (masterName)
        s.masterName = ToString(*masterName);
    if (std::optional<uint64_t> mask = t.Names("excluded_windows", WindowsVersionNames(), "Windows version"))
        s.excludedVersions = static_cast<int32_t>(*mask);

    if (std::optional<std::vector<std::string>> names = t.TextList("flags", false)) {
        std::vector<std::string> known;
        for (const ProductFlagName& flag : ProductFlagNames())
            known.push_back(flag.name);
        for (const std::string& name : *names) {
            const ProductFlagName* flag = FindProductFlag(name);
            if (!flag) {
                t.Error("flags", "unknown flag " + Quote(name) + Suggest(name, known));
            } else if (flag->setBy) {
                t.Error("flags", Quote(name) + " is set by " + flag->setBy + ", not in the flag list");
            } else {
                s.productFlags |= flag->bit;
            }
        }
    }
    if (masterName)
        s.productFlags |= kFlagRequiresMaster;
    t.Finish();
}
