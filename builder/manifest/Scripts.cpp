// [scripts]: the command scripts run before, after and at the end of installing and
// uninstalling.
#include "builder/ByteText.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"

void ReadScriptsTable(ManifestReader& reader, const toml::table& root)
{
    TableReader t = reader.Table(root, "scripts");
    Settings& s = reader.Result().settings;
    // Each key is paired with the Settings field it fills, so one loop reads all five. A missing
    // key leaves its field untouched.
    struct Script {
        const char* key;
        String* text;
    } scripts[] = {
        { "pre_install", &s.preInstallScript },   { "post_install", &s.postInstallScript },
        { "closing", &s.closingScript },          { "uninstall_first", &s.uninstallBatch1 },
        { "uninstall_last", &s.uninstallBatch2 },
    };
    for (const Script& script : scripts) {
        // Windows line ends are applied to the text after it has been converted to the code page.
        if (std::optional<std::string> text = t.Text(script.key))
            *script.text = ToString(WindowsLineEnds(*text));
    }
    t.Finish();
}
