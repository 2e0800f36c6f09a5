// [uninstaller]: the uninstaller's file name and date, and the bytes patched over it.
#include "builder/ByteText.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"

// The name stored here is what AddDisplayIcon joins after the uninstall subdirectory when
// [product] names no display_icon but the program has an icon.
void ReadUninstallerTable(ManifestReader& reader, const toml::table& root)
{
    TableReader t = reader.Table(root, "uninstaller");
    Settings& s = reader.Result().settings;
    // Set first, so a table without file_name still leaves the uninstaller a name.
    s.uninstallerFileName = "Uninstall.exe";
    if (std::optional<std::string> name = t.Text("file_name")) {
        if (name->empty())
            t.Error("file_name", "must not be empty");
        reader.CheckFileName(t, "file_name", *name);
        s.uninstallerFileName = ToString(*name);
    }
    // Without a date, every stamp field comes from kNoFileStamp.
    FileStampFields stamp = t.Stamp("date").value_or(kNoFileStamp);
    std::copy(stamp.begin(), stamp.end(), s.uninstallerStamp);

    // The 1 to INT32_MAX range makes the int32_t cast into patchOffset exact.
    std::optional<int64_t> offset = t.Integer("patch_offset", 1, INT32_MAX);
    std::optional<std::string> patchName = t.Text("patch", false);
    // One key without the other is an error, reported against the key that is present.
    if (offset.has_value() != patchName.has_value()) {
        t.Error(offset ? "patch_offset" : "patch", "patch and patch_offset go together");
    } else if (offset && !s.Has(kFlagUninstallSupport)) {
        t.Error("patch", "an uninstaller patch needs the UninstallSupport flag");
    } else if (offset) {
        if (std::optional<std::filesystem::path> path = t.SourceFile("patch", *patchName)) {
            if (std::optional<std::string> bytes = reader.ReadFile(t, "patch", *path)) {
                // An empty file is reported, yet its offset and bytes are still stored.
                if (bytes->empty())
                    t.Error("patch", Quote(*patchName) + " is empty");
                s.patchOffset = static_cast<int32_t>(*offset);
                s.patch = ToString(*bytes);
            }
        }
    }
    t.Finish();
}
