// [product]: the product's names, its flags, the Windows versions it refuses, and what the
// installer program shows of itself (execution level, icon, copyright, DisplayIcon).
#include "builder/ByteText.h"
#include "builder/IconFile.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"
#include "records/ProductKey.h"

void ReadProductTable(ManifestReader& reader, const toml::table& root)
{
    TableReader t = reader.Table(root, "product");
    Settings& s = reader.Result().settings;
    // Node only marks "name" as asked for. A missing name has no line of its own, so the table's
    // line and a written-out label are used.
    if (!t.Node("name"))
        reader.Error(t.Line(), "[product]", "name", "missing: every package needs a product name");
    // An empty name is reported but still stored.
    if (std::optional<std::string> name = t.Text("name")) {
        if (name->empty())
            t.Error("name", "must not be empty");
        s.productName = ToString(*name);
    }
    if (std::optional<std::string> text = t.Text("publisher"))
        s.publisher = ToString(*text);
    if (std::optional<std::string> text = t.Text("version"))
        s.displayVersion = ToString(*text);
    // The Uninstall entry is a registry key of this name (the product's, when none is
    // given): a backslash would make it a path of keys, and a blank one no key at all, so
    // the product could never be removed.
    std::optional<std::string> uninstallName = t.Text("uninstall_name");
    if (uninstallName) {
        const std::string& text = *uninstallName;
        // npos here means the text is empty or only spaces and tabs, as with "  ".
        if (text.find_first_not_of(" \t") == std::string::npos)
            t.Error("uninstall_name", "is blank; leave it out to name the Uninstall entry after the product");
        else if (text.find('\\') != std::string::npos)
            t.Error("uninstall_name", Quote(text) + " holds a backslash, which no Uninstall entry's name may hold");
        s.uninstallName = ToString(text);
    }
    if (std::optional<std::string> text = t.Text("registry_key")) {
        s.productRegistry = ToString(*text);
        // The check runs on the converted text that is stored. The message shows it as written,
        // after "Software\".
        if (const char* problem = ProductKeyProblem(s.productRegistry))
            t.Error("registry_key", "\"Software\\" + *text + "\" " + problem +
                                        " (the uninstaller deletes the product's key with everything in it)");
    }
    // The name is kept in an optional so that, after the flag list, its presence can still add
    // kFlagRequiresMaster.
    std::optional<std::string> masterName = t.Text("master");
    if (masterName)
        s.masterName = ToString(*masterName);
    if (std::optional<uint64_t> mask = t.Names("excluded_windows", WindowsVersionNames(), "Windows version"))
        s.excludedVersions = static_cast<int32_t>(*mask);
    // The exit-code name's value is ORed into productFlags, so it adds to bits set by other keys
    // rather than replacing them.
    if (std::optional<uint64_t> codes = t.Name("exit_codes", ExitCodeNames(), "exit codes"))
        s.productFlags |= *codes;

    // Each listed name is looked up on its own. An unknown one gets a hint drawn from every flag's
    // name. A flag with a setBy text is refused, since another key sets it. Only the rest OR in
    // their bit, so a bad name does not stop the others.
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
    // Set after the flag list so that giving master always adds this bit.
    if (masterName)
        s.productFlags |= kFlagRequiresMaster;
    // This runs after the flags because uninstall support may come from the flag list. It applies
    // only without uninstall_name, when the Uninstall entry takes the product's name; Find answers
    // -1 when there is no backslash.
    if (!uninstallName && s.Has(kFlagUninstallSupport) && s.productName.Find("\\") >= 0)
        t.Error("name", Quote(FromString(s.productName)) +
                            " holds a backslash, and the Uninstall entry is named after the product; give "
                            "uninstall_name without one");

    ProgramIdentity& program = reader.Result().program;
    if (std::optional<uint64_t> level = t.Name("execution_level", ExecutionLevelNames(), "execution level"))
        program.executionLevel = static_cast<ExecutionLevel>(*level);
    if (std::optional<std::string> text = t.Text("copyright"))
        program.copyright = *text;
    // The icon's name is not converted because it names a file beside the manifest. Its bytes are
    // stored whole, and only when IconResources can take them apart; images is scratch.
    if (std::optional<std::string> name = t.Text("icon", false)) {
        if (std::optional<std::filesystem::path> path = t.SourceFile("icon", *name)) {
            if (std::optional<std::string> bytes = reader.ReadFile(t, "icon", *path)) {
                std::vector<Resource> images;
                std::string problem;
                if (IconResources(*bytes, images, problem))
                    program.icon = *bytes;
                else
                    t.Error("icon", Quote(*name) + ": " + problem);
            }
        }
    }
    // The text is kept converted, with its own line, so a clash found by the [[uninstall_values]]
    // reader can be reported there.
    if (std::optional<std::string> displayIcon = t.Text("display_icon"))
        reader.KeepDisplayIcon(*displayIcon, t.LineOf("display_icon"));
    // Reports any key of [product] that none of the getters above asked for.
    t.Finish();
}
