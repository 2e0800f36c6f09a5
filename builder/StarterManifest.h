#pragma once
#include <filesystem>
#include <optional>
#include <string>

// `quox init <folder>`: a commented manifest for the files of a folder, which builds as
// it is written - the product named after the folder, version 1.0, an uninstaller, and a
// Start-menu shortcut for the first program found (the shallowest .exe, in sorted order).
// `manifest` is where the manifest will be written; the sources are given relative to
// its folder. Nothing, with `problem` set, when the folder has no files.
std::optional<std::string> StarterManifest(const std::filesystem::path& folder, const std::filesystem::path& manifest,
                                           std::string& problem);
