#pragma once
#include <toml++/toml.h>

// One reader per manifest table, each in its own file of this folder. They run in the
// order of builder/Manifest.cpp's list: [package] first, since its code page converts
// every text, and [strings] before [[associations]], which name its languages.

class ManifestReader;

void ReadPackageTable(ManifestReader& reader, const toml::table& root);
void ReadProductTable(ManifestReader& reader, const toml::table& root);
void ReadDirectoriesTable(ManifestReader& reader, const toml::table& root);
void ReadInstallTable(ManifestReader& reader, const toml::table& root);
void ReadUninstallerTable(ManifestReader& reader, const toml::table& root);
void ReadLookTable(ManifestReader& reader, const toml::table& root);
void ReadScriptsTable(ManifestReader& reader, const toml::table& root);
void ReadFilesTables(ManifestReader& reader, const toml::table& root);
void ReadDeletionsList(ManifestReader& reader, const toml::table& root);
void ReadStringsTables(ManifestReader& reader, const toml::table& root);
void ReadAssociationsList(ManifestReader& reader, const toml::table& root);
void ReadUninstallValuesList(ManifestReader& reader, const toml::table& root);
