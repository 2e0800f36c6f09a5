#include "builder/Manifest.h"
#include "builder/TextEncoding.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"
#include <algorithm>
#include <fstream>
#include <sstream>

// The manifest is read table by table, each by its reader in builder/manifest/. A reader
// wraps its table in a TableReader that hands out typed values, reports a wrong type or
// an unknown name at the key's line, and at the end names every key nobody asked for.
// Checks that the installer would make at run time (counts, limits, texts it cannot
// show) are made here, so that a package the installer refuses is never written.

namespace {

struct ManifestTable {
    const char* name;
    void (*read)(ManifestReader& reader, const toml::table& root);
};

// In the order they are read: the code page first, since every text is converted with
// it; the languages before the associations that name them.
const ManifestTable kTables[] = {
    { "package", ReadPackageTable },
    { "product", ReadProductTable },
    { "directories", ReadDirectoriesTable },
    { "install", ReadInstallTable },
    { "uninstaller", ReadUninstallerTable },
    { "look", ReadLookTable },
    { "scripts", ReadScriptsTable },
    { "files", ReadFilesTables },
    { "deletions", ReadDeletionsList },
    { "strings", ReadStringsTables },
    { "associations", ReadAssociationsList },
    { "uninstall_values", ReadUninstallValuesList },
};

void ReadTables(ManifestReader& reader, const toml::table& root)
{
    std::vector<std::string> known;
    for (const ManifestTable& table : kTables)
        known.push_back(table.name);
    for (auto&& [key, node] : root) {
        std::string name(key.str());
        if (std::find(known.begin(), known.end(), name) == known.end())
            reader.Error(static_cast<int>(key.source().begin.line), "", name, "unknown table" + Suggest(name, known));
    }
    for (const ManifestTable& table : kTables)
        table.read(reader, root);
}

}

bool ParseManifest(const std::string& text, const std::filesystem::path& path, Manifest& manifest,
                   Diagnostics& diagnostics)
{
    manifest = Manifest();
    manifest.path = path;
    manifest.directory = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    toml::table root;
    try {
        root = toml::parse(text, path.string());
    } catch (const toml::parse_error& error) {
        diagnostics.Add({ path.string(), static_cast<int>(error.source().begin.line), "", "",
                          "not valid TOML: " + std::string(error.description()) });
        return false;
    }
    size_t before = diagnostics.ErrorCount();
    ManifestReader reader(manifest, diagnostics);
    ReadTables(reader, root);
    return diagnostics.ErrorCount() == before;
}

bool LoadManifest(const std::filesystem::path& path, Manifest& manifest, Diagnostics& diagnostics)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        diagnostics.Add({ path.string(), 0, "", "", "cannot open the manifest" });
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    std::string problem;
    std::optional<std::string> text = DecodeTextFile(content.str(), problem);
    if (!text) {
        diagnostics.Add({ path.string(), 0, "", "", "the manifest " + problem });
        return false;
    }
    return ParseManifest(*text, path, manifest, diagnostics);
}
