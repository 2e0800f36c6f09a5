// [files.<group>]: each group's sources and what every file it matches gets.
#include "builder/manifest/InstalledName.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"
#include <algorithm>

namespace {

// Reads one [files.<name>] table into a FileGroup and appends it to the result's groups. The line
// given is the group key's line, used in messages.
void ReadFileGroup(ManifestReader& reader, const std::string& name, const toml::table& table, int line)
{
    TableReader t(reader, &table, "[files." + name + "]", line);
    FileGroup group;
    group.name = name;
    group.line = line;

    if (!t.Node("source"))
        t.Error(nullptr, "source: missing: name the files of the group");
    group.sourceLine = t.LineOf("source");
    if (std::optional<std::vector<std::string>> sources = t.TextList("source", false)) {
        group.sources = *sources;
        // An empty list is kept in the group but reported. An absent list leaves the sources as
        // constructed.
        if (sources->empty())
            t.Error("source", "the list is empty");
    }
    if (std::optional<std::string> subdirectory = t.Text("subdir")) {
        std::string text = *subdirectory;
        // Slashes become backslashes and trailing backslashes are dropped before the name is
        // checked, so "bin/tools/" is stored as "bin\tools".
        std::replace(text.begin(), text.end(), '/', '\\');
        while (!text.empty() && text.back() == '\\')
            text.pop_back();
        CheckInstalledName(t, "subdir", text, NameRules::Relative);
        group.subdirectory = text;
    }
    // Files the sources match that the group leaves to another group (or out).
    if (std::optional<std::vector<std::string>> excludes = t.TextList("exclude", false)) {
        group.excludes = *excludes;
        group.excludeLine = t.LineOf("exclude");
    }
    // destination and install_if each take one name, while flags and attributes take lists of
    // names. install_if is OR-ed into the flags, so it must come after the flags assignment, which
    // would otherwise overwrite it.
    if (std::optional<uint64_t> destination = t.Name("destination", DestinationNames(), "destination"))
        group.destination = static_cast<int32_t>(*destination);
    if (std::optional<uint64_t> flags = t.Names("flags", FileFlagNames(), "file flag"))
        group.flags = static_cast<int32_t>(*flags);
    if (std::optional<uint64_t> condition = t.Name("install_if", InstallConditionNames(), "install condition"))
        group.flags |= static_cast<int32_t>(*condition);
    if (std::optional<uint64_t> attributes = t.Names("attributes", AttributeNames(), "attribute"))
        group.attributes = static_cast<int32_t>(*attributes);

    // Which of shortcut, version and font may appear depends on the destination read above.
    int32_t d = group.destination;
    bool shortcutDestination = d == kDestinationInstall || d == kDestinationStartup;
    bool versionDestination = d >= kDestinationSystem && d <= kDestinationInstallVersioned;
    // The one text field means a shortcut name, a version or a font face by destination.
    struct TextOne {
        const char* key;
        bool allowed;
        const char* where;
    } textOnes[] = {
        { "shortcut", shortcutDestination, "install and startup" },
        { "version", versionDestination, "system, system-com, system-typelib and install-versioned" },
        { "font", d == kDestinationFonts, "fonts" },
    };
    // All three keys write text1, so if more than one allowed key is given, the later one in this
    // list is kept. A key the destination does not allow is reported and not stored.
    for (const TextOne& one : textOnes) {
        std::optional<std::string> text = t.Text(one.key);
        if (!text)
            continue;
        if (!one.allowed)
            t.Error(one.key, std::string("only the destinations ") + one.where + " use it");
        else
            group.text1 = *text;
        // A shortcut's name may hold folders ("Tools\Viewer"), made in the Start menu.
        if (one.allowed && std::string(one.key) == "shortcut")
            CheckInstalledName(t, one.key, *text, NameRules::Relative);
    }
    // The fonts destination requires a face name, so an absent font key is reported here.
    if (d == kDestinationFonts && group.text1.empty())
        t.Error("font", "missing: a file installed into the fonts folder needs its font's face name");

    if (std::optional<std::string> icon = t.Text("icon")) {
        // This test uses the flags read above. The icon is stored even when it is reported.
        if (!(group.flags & kEntryHasIcon))
            t.Error("icon", "only a DesktopShortcut or StartMenuShortcut uses an icon");
        group.icon = *icon;
    }
    if (std::optional<std::string> text = t.Text("arguments"))
        group.arguments = *text;
    if (std::optional<std::string> text = t.Text("workdir"))
        group.workdir = *text;
    if (std::optional<std::string> text = t.Text("target")) {
        // target is checked under the TargetPath rules, which accept a leading %Variable% and a
        // trailing backslash.
        CheckInstalledName(t, "target", *text, NameRules::TargetPath);
        group.target = *text;
    }
    // A backslash anywhere counts, so "%WinDir%\" passes. A bare file name, or an absent target
    // (left empty), is reported for the target destination.
    bool targetIsPath = group.target.find('\\') != std::string::npos;
    if (d == kDestinationTarget && !targetIsPath)
        t.Error("target", "the destination \"target\" needs a target path with a backslash (such as \"%WinDir%\\\")");
    group.date = t.Stamp("date");
    t.Finish();
    reader.Result().groups.push_back(std::move(group));
}

}

// Reads every [files.<group>] table in the order its key appears in the manifest.
void ReadFilesTables(ManifestReader& reader, const toml::table& root)
{
    const toml::node* node = root.get("files");
    if (!node)
        return;
    const toml::table* files = node->as_table();
    if (!files) {
        reader.Error(static_cast<int>(node->source().begin.line), "", "files", "expected tables [files.<name>]");
        return;
    }
    // A TOML table keeps its keys sorted; the manifest's order is the order of the lines.
    struct Group {
        int line;
        std::string name;
        const toml::node* node;
    };
    std::vector<Group> groups;
    for (auto&& [key, value] : *files)
        groups.push_back({ static_cast<int>(key.source().begin.line), std::string(key.str()), &value });
    // stable_sort keeps the table's order for keys on the same line.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.line < b.line; });
    for (const Group& group : groups) {
        // An entry that is not a table is reported and skipped, and the remaining groups are still
        // read.
        if (!group.node->is_table()) {
            reader.Error(group.line, "[files]", group.name, "expected a table [files." + group.name + "]");
            continue;
        }
        ReadFileGroup(reader, group.name, *group.node->as_table(), group.line);
    }
}
