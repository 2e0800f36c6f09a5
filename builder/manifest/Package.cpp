// [package]: how the file data is laid out, the code page of every text, and the command
// that signs the finished installer.
#include "builder/ByteText.h"
#include "builder/TextEncoding.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"
#include "payload/PayloadLayout.h"

// Most keys here keep the layout's existing value when they are missing or rejected.
// installer_data is the exception: it is assigned even when absent, so leaving it out clears it.
void ReadPackageTable(ManifestReader& reader, const toml::table& root)
{
    TableReader t = reader.Table(root, "package");
    PackageLayout& layout = reader.Result().layout;
    // The range 1 to 65535 only makes the cast to int sound. A number inside it can still be
    // refused as an unknown code page.
    if (std::optional<int64_t> codePage = t.Integer("codepage", 1, 65535)) {
        if (IsSupportedCodePage(static_cast<int>(*codePage)))
            layout.codePage = static_cast<int>(*codePage);
        else
            t.Error("codepage", "code page " + std::to_string(*codePage) + " is not known");
    }
    if (std::optional<uint64_t> compression = t.Name("compression", CompressionNames(), "compression"))
        layout.compression = static_cast<Compression>(*compression);
    if (std::optional<uint64_t> data = t.Name("data", DataPlacementNames(), "data placement"))
        layout.external = *data == 1;
    // Volumes hold at least one byte of data after their 4-byte tag.
    if (std::optional<int64_t> size = t.Integer("volume_size", kVolumeTagSize + 1, INT32_MAX))
        layout.volumeSize = *size;
    layout.installerData = t.Integer("installer_data", 0, INT32_MAX);
    // volumeSize is read as it stands after the key above, so a value set before this reader also
    // counts.
    if (layout.installerData && !layout.volumeSize)
        t.Error("installer_data", "only means something with volume_size");
    if (std::optional<int64_t> tag = t.Integer("volume_tag", INT32_MIN, INT32_MAX))
        layout.volumeTag = static_cast<int32_t>(*tag);
    if (std::optional<std::string> base = t.Text("volume_base")) {
        reader.CheckFileName(t, "volume_base", *base);
        if (base->empty())
            t.Error("volume_base", "must not be empty");
        // The name is stored even after either error above has been reported.
        reader.Result().settings.volumeBaseName = ToString(*base);
        reader.Result().volumeBaseGiven = true;
    }
    // The command is kept as written in UTF-8, with no code-page conversion, unlike the texts
    // above.
    if (std::optional<std::string> command = t.Text("sign", false)) {
        if (command->find("{file}") == std::string::npos)
            t.Error("sign", "the command must name the installer as {file}");
        reader.Result().signCommand = *command;
    }
    // Runs after every getter, so each key asked for above counts as known.
    t.Finish();
}
