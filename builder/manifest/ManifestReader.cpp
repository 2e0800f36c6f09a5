/*
 * Gives the manifest readers their shared helpers. These read a source file whole, open a named
 * table or list of tables with the line it starts on, check a plain file name, and turn lone LF
 * line ends into CR LF. A key of the wrong kind is reported at its line. Table then returns a
 * TableReader over no table, the same as for an absent key, while ArrayOfTables returns null.
 */
#include "builder/manifest/ManifestReader.h"
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kFileNameForbidden = "\\/:*?\"<>|";

}

std::optional<std::string> ManifestReader::ReadFile(TableReader& table, const char* key, const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    // Copying an empty buffer sets failbit on the output stream, so the size test tells an empty
    // file apart from one that cannot be read.
    if (!in || !(content << in.rdbuf())) {
        // An empty file reads as a failed stream copy; that is not an error.
        if (in && std::filesystem::file_size(path) == 0)
            return std::string();
        table.Error(key, "cannot read " + Quote(path.string()));
        return std::nullopt;
    }
    return content.str();
}

TableReader ManifestReader::Table(const toml::table& root, const char* name)
{
    const toml::node* node = root.get(name);
    std::string label = std::string("[") + name + "]";
    if (!node)
        return TableReader(*this, nullptr, label, 0);
    int line = static_cast<int>(node->source().begin.line);
    if (!node->is_table()) {
        Error(line, "", name, "expected a table [" + std::string(name) + "]");
        return TableReader(*this, nullptr, label, line);
    }
    return TableReader(*this, node->as_table(), label, line);
}

const toml::array* ManifestReader::ArrayOfTables(const toml::table& root, const char* name, int& line)
{
    const toml::node* node = root.get(name);
    if (!node)
        return nullptr;
    // line is written only when the key exists, so callers set it to 0 beforehand.
    line = static_cast<int>(node->source().begin.line);
    const toml::array* array = node->as_array();
    if (!array || !array->is_array_of_tables()) {
        Error(line, "", name, std::string("expected a list of tables, written [[") + name + "]]");
        return nullptr;
    }
    return array;
}

void ManifestReader::CheckFileName(TableReader& t, const char* key, const std::string& name)
{
    // Example: "a:b" and ".." are reported, while "readme.txt" passes.
    if (name.find_first_of(kFileNameForbidden) != std::string::npos || name == "." || name == "..")
        t.Error(key, Quote(name) + " is not a plain file name (none of \\ / : * ? \" < > | may appear)");
}

std::string WindowsLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        // An LF that already follows a CR is copied unchanged, so CR LF text comes out the same.
        // The reserve allows one added CR per 32 bytes.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

