#pragma once
#include "builder/Diagnostics.h"
#include "builder/FileData.h"
#include "builder/Manifest.h"
#include <cstdint>
#include <string>
#include <vector>

// Turns a checked manifest and its files into an installer: the stub with a `.quox`
// section appended that holds the header, the size table, the settings block and the
// file data (or its first part), the file data's tail after the image with the
// external-data flag, and numbered volume files for what does not fit.
//
// The result depends only on the inputs: the settings key is the settings stream's own
// checksum, the volume tag comes from the file data's checksum unless the manifest sets
// it, and nothing reads the clock. The installer's PE checksum is set last, over the
// whole file; the stub checksum of the header is taken with it (and the certificate
// table's entry) cleared, so that signing the installer afterwards keeps it valid.

struct VolumeFile {
    std::string name;   // "<base><n>.QOX", to be written next to the installer
    std::string bytes;  // the 4-byte tag, then the data
};

struct BuiltPackage {
    std::string installer;
    std::vector<VolumeFile> volumes;
    // Figures for the report.
    int64_t stubBytes = 0;            // with the installer's resources: the uninstaller's size
    int64_t settingsStreamBytes = 0;
    int64_t settingsBlockBytes = 0;
    int64_t fileDataBytes = 0;        // entries before compression
    int64_t storedFileDataBytes = 0;  // as stored (compressed or not)
};

// The file data for BuildPackage: the entries (AssembleFileData) with their size table,
// and the block they make when the package is compressed.
struct PackedFileData {
    const std::string* entries = nullptr;
    std::vector<int32_t> sizes;
    const std::string* block = nullptr;   // null: stored as they are
};

// The installer's names as the package uses them.
struct InstallerNames {
    std::string volumeStem;   // the default volume base name: the installer's name without
                              // its extension, in the package's code page
    std::string fileName;     // the installer's file name (UTF-8), for its version information
};

// `level` is the package's compression; the settings block is compressed at that level,
// or at the fast one when the file data is not compressed. The stub gets the installer's
// resources (manifest, icon, version information) before the payload section is added,
// so that the uninstaller keeps them. Problems the manifest could not show before the
// sizes were known (an oversized settings block, an uninstaller patch beyond the stub, a
// stub that cannot take the sections) go to `diagnostics`.
bool BuildPackage(const Manifest& manifest, const PackedFileData& fileData, const std::string& stub,
                  const InstallerNames& names, Compression level, BuiltPackage& out, Diagnostics& diagnostics);
