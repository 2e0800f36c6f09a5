// [install]: the step delay, shortcuts for all users, and the licence and readme texts
// shown before installing.
#include "builder/ByteText.h"
#include "builder/TextEncoding.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"
#include "payload/PayloadLayout.h"

// Reads [install]. The step delay must be from 0 to kMaxStepDelay and is narrowed to 16 bits.
void ReadInstallTable(ManifestReader& reader, const toml::table& root)
{
    TableReader t = reader.Table(root, "install");
    Settings& s = reader.Result().settings;
    if (std::optional<int64_t> delay = t.Integer("step_delay", 0, kMaxStepDelay))
        s.stepDelay = static_cast<uint16_t>(*delay);
    if (std::optional<bool> allUsers = t.Bool("all_users"))
        s.shortcutMode = *allUsers ? 1 : 0;

    // Each named file is read, decoded, checked for zero bytes, converted to the reader's code
    // page and appended with CR LF line ends. A file that fails any step is reported and skipped
    // while the rest are read. A list longer than limit is reported and none of its files are
    // read.
    auto readTexts = [&](const char* key, Vector<String>& texts, int limit) {
        std::optional<std::vector<std::string>> files = t.TextList(key, false);
        if (!files)
            return;
        if (static_cast<int>(files->size()) > limit) {
            t.Error(key, std::to_string(files->size()) + " texts; a package holds at most " + std::to_string(limit));
            return;
        }
        for (const std::string& name : *files) {
            std::optional<std::filesystem::path> path = t.SourceFile(key, name);
            if (!path)
                continue;
            std::optional<std::string> bytes = reader.ReadFile(t, key, *path);
            if (!bytes)
                continue;
            // Editors on Windows save UTF-8 with a byte-order mark, or UTF-16 ("Unicode").
            std::string problem;
            std::optional<std::string> content = DecodeTextFile(*bytes, problem);
            if (!content) {
                t.Error(key, Quote(name) + " " + problem);
                continue;
            }
            // This is checked only after decoding, because UTF-16 text holds zero bytes until it
            // is decoded.
            if (content->find('\0') != std::string::npos) {
                t.Error(key, Quote(name) + " holds a zero byte; a text file is expected");
                continue;
            }
            std::optional<std::string> converted = ToCodePage(*content, reader.CodePage(), problem);
            if (!converted) {
                t.Error(key, Quote(name) + ": " + problem);
                continue;
            }
            // Line ends are changed after conversion. A lone LF becomes CR LF, and existing CR LF
            // pairs stay as they are.
            texts.Append(ToString(WindowsLineEnds(*converted)));
        }
    };
    readTexts("licenses", s.licenseTexts, kMaxLicenseTexts);
    readTexts("readmes", s.readmeTexts, kMaxReadmeTexts);
    t.Finish();
}
