#pragma once
#include "builder/Diagnostics.h"
#include "builder/FileData.h"
#include "builder/Manifest.h"
#include <string>
#include <vector>

// Checks of where the collected files will land on the installing machine, made before
// any file is read: two entries on one Windows path (one would silently replace the
// other, and the uninstaller would remove it twice), an entry on the path of the
// uninstaller or its records, and paths longer than Windows allows under a typical
// install folder (a warning: the person may choose a shorter folder).

// `groups[i]` is the group `files[i]` came from.
void CheckInstalledPaths(const Manifest& manifest, const std::vector<PackedFile>& files,
                         const std::vector<const FileGroup*>& groups, Diagnostics& diagnostics);

// Where an entry lands, as a key that compares equal for the same Windows path: the base
// folder ("install", "shared", "fonts", "system", or a %Variable%), a backslash and the
// path below it, letters folded as Windows folds them in the package's code page.
std::string LandingKey(const PackedFile& file, const Settings& settings, int codePage);

// The install folder as a person who keeps the default gets it, with a typical Program
// Files folder ("C:\Program Files\Publisher\Product").
std::string TypicalInstallFolder(const Settings& settings);
