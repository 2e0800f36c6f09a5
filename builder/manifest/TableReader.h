#pragma once
#include "builder/Manifest.h"
#include "builder/NamedValues.h"
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <toml++/toml.h>
#include <vector>

// One manifest table as its reader sees it: typed values handed out by key, a wrong type
// or an unknown name reported at the key's line, and at the end every key nobody asked
// for named, with a "did you mean" when one is close.

class ManifestReader;

class TableReader {
public:
    TableReader(ManifestReader& owner, const toml::table* table, std::string label, int line)
        : m_owner(owner), m_table(table), m_label(std::move(label)), m_line(line)
    {
    }

    const std::string& Label() const { return m_label; }
    int Line() const { return m_line; }
    const toml::node* Node(const char* key);
    int LineOf(const char* key);
    void Error(const char* key, const std::string& message);
    void Warn(const char* key, const std::string& message);

    std::optional<std::string> Text(const char* key, bool convert = true);
    std::optional<int64_t> Integer(const char* key, int64_t minimum, int64_t maximum);
    std::optional<bool> Bool(const char* key);
    std::optional<uint64_t> Name(const char* key, const std::vector<NamedValue>& table, const char* what);
    // One name or a list of names; the values ORed.
    std::optional<uint64_t> Names(const char* key, const std::vector<NamedValue>& table, const char* what);
    std::optional<std::vector<std::string>> TextList(const char* key, bool convert = true);
    std::optional<FileStampFields> Stamp(const char* key);
    std::optional<int32_t> Color(const char* key);
    // A file named relative to the manifest; it must exist.
    std::optional<std::filesystem::path> SourceFile(const char* key, const std::string& name);

    // Reports every key that no getter asked for.
    void Finish(const std::vector<std::string>& subtables = {});

private:
    std::optional<std::string> Convert(const char* key, const std::string& utf8);

    ManifestReader& m_owner;
    const toml::table* m_table;
    std::string m_label;
    int m_line;
    std::set<std::string> m_asked;
};

// " (did you mean \"x\"?)" for the candidate closest to `name`, or empty when none is
// close enough to be a likely typo.
std::string Suggest(const std::string& name, const std::vector<std::string>& candidates);
std::vector<std::string> NamesOf(const std::vector<NamedValue>& table);
std::string Quote(const std::string& text);
