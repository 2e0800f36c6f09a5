/*
 * Writes a starter manifest (TOML text) for a folder: it lists every file below the folder except
 * the manifest itself, picks the shallowest .exe as the program, and emits a product table, a
 * default install folder, a file group for that program with a Start-menu shortcut and a group
 * taking every other file. Source patterns are written relative to the manifest's own folder, with
 * the fixed part glob-escaped so that it matches literally, and every string value goes through
 * TomlText.
 */
#include "builder/StarterManifest.h"
#include "builder/FileData.h"
#include <algorithm>
#include <cstdio>

namespace {

std::string TomlText(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\u%04X", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

bool IsProgram(const std::string& relative)
{
    if (relative.size() < 4)
        return false;
    std::string end = relative.substr(relative.size() - 4);
    // Case-insensitive, so "bin/App.EXE" counts as a program.
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
    return end == ".exe";
}

// A glob's fixed part must not be read as a pattern: brackets and wildcards in a folder's
// own name are put in brackets.
std::string GlobEscape(const std::string& path)
{
    // Example: "a[1]*" becomes "a[[]1][*]".
    std::string out;
    for (char c : path) {
        if (c == '*' || c == '?' || c == '[')
            out += std::string("[") + c + "]";
        else
            out += c;
    }
    return out;
}

}

std::optional<std::string> StarterManifest(const std::filesystem::path& folder, const std::filesystem::path& manifest,
                                           std::string& problem)
{
    std::error_code error;
    // Both path steps share `error`; a failure in either, or a path that is no folder, ends the
    // call.
    std::filesystem::path absolute = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, error), error);
    if (error || !std::filesystem::is_directory(absolute, error)) {
        problem = "\"" + folder.string() + "\" is not a folder";
        return std::nullopt;
    }
    std::vector<GlobMatch> files = ExpandGlob(absolute, "**");
    std::filesystem::path manifestPath =
        std::filesystem::weakly_canonical(std::filesystem::absolute(manifest, error), error);
    // The manifest is compared by its canonical path, so a manifest already inside the folder is
    // neither counted nor packed as a source.
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const GlobMatch& file) { return file.path == manifestPath; }),
                files.end());
    if (files.empty()) {
        problem = "\"" + folder.string() + "\" holds no files";
        return std::nullopt;
    }

    // The sources as the manifest's folder sees them.
    std::filesystem::path base = manifestPath.parent_path();
    // Example: manifest /p/setup.toml and folder /p/app give "app/"; the manifest's own folder
    // gives "." and so no prefix; when no relative path exists, the absolute one is used.
    std::string prefix = std::filesystem::relative(absolute, base, error).generic_string();
    if (error || prefix.empty())
        prefix = absolute.generic_string();
    prefix = prefix == "." ? std::string() : GlobEscape(prefix) + "/";

    const GlobMatch* program = nullptr;
    for (const GlobMatch& file : files) {
        auto depth = [](const std::string& relative) { return std::count(relative.begin(), relative.end(), '/'); };
        // Only a strictly smaller depth replaces the choice, so among equally shallow programs the
        // first in the list wins; "app.exe" (depth 0) beats "bin/x.exe" (depth 1).
        if (IsProgram(file.relative) && (!program || depth(file.relative) < depth(program->relative)))
            program = &file;
    }

    // A manifest inside the folder would pack itself (and the installer built beside it).
    std::string inside = std::filesystem::relative(manifestPath, absolute, error).generic_string();
    // Folder /p and manifest /p/setup.toml give "setup.toml", inside; manifest /q/setup.toml gives
    // "../q/setup.toml", outside.
    bool manifestInside = !error && !inside.empty() && inside.compare(0, 2, "..") != 0;

    std::string name = absolute.filename().string();
    // The file name of a root folder is empty.
    if (name.empty())
        name = "My Product";
    std::string text;
    text += "# The installer of " + name + ", written by `quox init`. Build it with\n";
    text += "#   quox build " + manifest.filename().string() + " -o setup.exe\n";
    text += "# Every table and key is described in quox's docs/manifest.md.\n\n";
    text += "[product]\n";
    text += "name = " + TomlText(name) + "\n";
    text += "version = \"1.0\"\n";
    text += "# publisher = \"Your Company\"     # shown in the list of installed programs\n";
    text += "# The installer makes an uninstaller with an entry in the list of installed programs\n";
    text += "# and a Start-menu shortcut to it, and asks for the install folder.\n";
    text += "flags = [\"UninstallSupport\", \"StartMenuUninstaller\", \"AskDirectory\"]\n\n";
    text += "[directories]\n";
    text += "# Under Program Files unless absolute.\n";
    text += "default = " + TomlText(name) + "\n\n";
    text += "# [strings]\n";
    text += "# languages = [\"English\", \"Deutsch\"]   # also Français, Español, Italiano, Português\n\n";
    std::string programSource;
    if (program) {
        // The same escaped pattern is the program group's source and an exclusion of the catch-all
        // group, so the program is not packed twice.
        programSource = prefix + GlobEscape(program->relative);
        std::string folderPart;
        // The program's folder becomes subdir, so it is installed where it was found:
        // "bin/app.exe" gives subdir "bin".
        size_t slash = program->relative.rfind('/');
        if (slash != std::string::npos)
            folderPart = program->relative.substr(0, slash);
        text += "# The program, with a shortcut in the Start menu.\n";
        text += "[files.program]\n";
        text += "source = " + TomlText(programSource) + "\n";
        if (!folderPart.empty())
            text += "subdir = " + TomlText(folderPart) + "\n";
        text += "flags = [\"StartMenuShortcut\"]\n";
        text += "shortcut = " + TomlText(name) + "\n\n";
    } else {
        text += "# No program (.exe) was found; give one a group of its own with\n";
        text += "# flags = [\"StartMenuShortcut\"] for a shortcut in the Start menu.\n\n";
    }
    text += "# Every other file of the folder, its subfolders kept.\n";
    if (manifestInside)
        text += "# Write the installer outside this folder, or the next build packs it too.\n";
    text += "[files.all]\n";
    text += "source = " + TomlText(prefix + "**") + "\n";
    std::vector<std::string> excluded;
    if (program)
        excluded.push_back(programSource);
    if (manifestInside)
        excluded.push_back(GlobEscape(manifestPath.filename().generic_string()));
    if (!excluded.empty()) {
        // Written as a TOML array, for example ["app.exe", "setup.toml"].
        text += "exclude = [";
        for (size_t i = 0; i < excluded.size(); ++i)
            text += (i ? ", " : "") + TomlText(excluded[i]);
        text += "]\n";
    }
    return text;
}
