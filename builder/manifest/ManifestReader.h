#pragma once
#include "builder/Diagnostics.h"
#include "builder/Manifest.h"
#include "builder/manifest/TableReader.h"
#include <filesystem>
#include <optional>
#include <string>
#include <toml++/toml.h>

// What the readers of the manifest's tables share: the manifest they fill, where their
// problems go, and the helpers more than one table needs. Each table has its reader in a
// file of this folder (Tables.h); builder/Manifest.cpp runs them in order.
class ManifestReader {
public:
    ManifestReader(Manifest& manifest, Diagnostics& diagnostics) : m_manifest(manifest), m_diagnostics(diagnostics) {}

    Manifest& Result() { return m_manifest; }
    Settings& Stored() { return m_manifest.settings; }

    void Error(int line, const std::string& table, const std::string& field, const std::string& message)
    {
        m_diagnostics.Add({ m_manifest.path.string(), line, table, field, message });
    }
    void Warn(int line, const std::string& table, const std::string& field, const std::string& message)
    {
        m_diagnostics.Warn({ m_manifest.path.string(), line, table, field, message });
    }
    int CodePage() const { return m_manifest.layout.codePage; }
    const std::filesystem::path& Directory() const { return m_manifest.directory; }

    // The table `[name]` of the root; a reader over nothing when the manifest has none.
    TableReader Table(const toml::table& root, const char* name);
    // The list `[[name]]` of the root, or null when it is missing or not a list of tables
    // (then reported); `line` is set to its line.
    const toml::array* ArrayOfTables(const toml::table& root, const char* name, int& line);
    // A file's whole content, or nothing (the error is then reported).
    std::optional<std::string> ReadFile(TableReader& table, const char* key, const std::filesystem::path& path);
    // Reports `name` when it is not a plain file name.
    void CheckFileName(TableReader& t, const char* key, const std::string& name);

    // [product] display_icon waits for [[uninstall_values]], whose own DisplayIcon it must
    // not contradict.
    void KeepDisplayIcon(std::string path, int line)
    {
        m_displayIcon = std::move(path);
        m_displayIconLine = line;
    }
    const std::optional<std::string>& DisplayIcon() const { return m_displayIcon; }
    int DisplayIconLine() const { return m_displayIconLine; }

private:
    Manifest& m_manifest;
    Diagnostics& m_diagnostics;
    std::optional<std::string> m_displayIcon;
    int m_displayIconLine = 0;
};

// Texts shown in edit boxes and message boxes need Windows line ends.
std::string WindowsLineEnds(const std::string& text);
