/*
 * Works out where each collected file will land on the installing machine and reports clashes
 * before any file is read. LandingKey reduces an entry's destination, target and name to a
 * case-folded key that begins with a base folder name, so entries Windows would treat as one path
 * get equal keys. CheckInstalledPaths fills a map of keys reserved for the installer's own files,
 * then walks the files in order. It remembers the first file for each key and warns about long
 * paths, measured against TypicalInstallFolder.
 */
#include "builder/InstalledPaths.h"
#include "builder/ByteText.h"
#include "builder/TextEncoding.h"
#include "payload/FileEntry.h"
#include <cstring>
#include <map>

namespace {

// Windows compares names without regard to case; in code page 1252 that takes in the
// accented capitals as well.
std::string Folded(const std::string& text, int codePage)
{
    // Works byte by byte: A–Z are lowered for every code page, and 0xC0–0xDE except 0xD7 only for
    // 1252. So 0xC9 becomes 0xE9, while code page 0 folds ASCII only.
    std::string out = text;
    for (char& c : out) {
        unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (codePage == 1252 && u >= 0xC0 && u <= 0xDE && u != 0xD7))
            c = static_cast<char>(u + 0x20);
    }
    return out;
}

// The base folder a path starting with one of the installer's folder variables lands in,
// with the same name LandingKey gives that folder otherwise.
std::string BaseOfVariable(const std::string& path)
{
    // The prefix is matched without case, folded with code page 0, but the rest is taken from the
    // original. So "%InstallDir%\bin\a.dll" becomes "install\bin\a.dll". An unknown variable
    // leaves the whole path unchanged, so its key keeps the variable.
    static const std::pair<const char*, const char*> kKnown[] = {
        { "%installdir%", "install" }, { "%shareddir%", "shared" }, { "%systemdir%", "system" }, { "%fontdir%", "fonts" },
    };
    std::string lower = Folded(path, 0);
    for (const auto& [variable, base] : kKnown) {
        size_t length = strlen(variable);
        if (lower.compare(0, length, variable) == 0)
            return base + path.substr(length);
    }
    return path;
}

std::string LastPart(const std::string& name)
{
    // Gives the text after the last backslash, or the whole name when it has none.
    size_t slash = name.rfind('\\');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string Joined(const std::string& folder, const std::string& name)
{
    // No backslash is added when either side is empty, so an empty uninstall subdirectory gives
    // "install\a.txt", not a doubled separator.
    if (folder.empty() || name.empty())
        return folder + name;
    return folder + "\\" + name;
}

std::string Printable(const std::string& codePageText, int codePage)
{
    return FromCodePage(codePageText, codePage);
}

}

// The rules are taken in order. First, a target without a backslash renames the file. Then an
// empty target places the name by flag or destination. Otherwise the target is a folder path under
// a base.
std::string LandingKey(const PackedFile& file, const Settings& settings, int codePage)
{
    std::string name = file.name;
    std::string target = file.target;
    if (!target.empty() && target.find('\\') == std::string::npos) {
        name = target; // a rename: the target replaces the whole name
        target.clear();
    }
    std::string key;
    if (target.empty()) {
        // The UninstallDirectory flag takes precedence over the destination.
        if (file.flags & kEntryUninstallDirectory) {
            key = Joined("install", Joined(FromString(settings.uninstallSubdir), name));
        } else {
            switch (file.destination) {
            case kDestinationShared: key = "shared\\" + name; break;
            case kDestinationFonts: key = "fonts\\" + name; break;
            case kDestinationSystem:
            case kDestinationSystemCom:
            case kDestinationSystemTypeLibrary: key = "system\\" + name; break;
            // Any destination not listed above, such as startup, target or install-versioned, is
            // keyed under install.
            default: key = "install\\" + name; break;
            }
        }
    } else {
        // A target starting with % is mapped through BaseOfVariable. Any other target goes under
        // shared for the shared destination and under install for every other destination. A
        // target ending in a backslash gets the last part of the name: name "docs\a.txt" with
        // target "help\" gives "install\help\a.txt".
        key = target[0] == '%' ? BaseOfVariable(target)
                               : (file.destination == kDestinationShared ? "shared\\" : "install\\") + target;
        if (key.back() == '\\')
            key += LastPart(name);
    }
    // Folding comes last, after the variable mapping, so a difference of case anywhere in the path
    // still gives equal keys.
    return Folded(key, codePage);
}

// Handles four cases. An empty default gives Program Files joined with the product name. A path
// with a drive letter such as "D:\Tools" is kept as it is. A leading %…% variable is replaced by
// Program Files. Any other path is joined under Program Files.
std::string TypicalInstallFolder(const Settings& settings)
{
    const std::string kProgramFiles = "C:\\Program Files";
    std::string folder = FromString(settings.defaultDirectory);
    if (folder.empty())
        return Joined(kProgramFiles, FromString(settings.productName));
    if (folder.size() >= 2 && folder[1] == ':')
        return folder;
    // "%ProgramFiles%\Acme" becomes "C:\Program Files\Acme". A % with no closing % falls through
    // to the join below.
    if (folder[0] == '%') {
        size_t close = folder.find('%', 1);
        if (close != std::string::npos)
            return kProgramFiles + folder.substr(close + 1);
    }
    return Joined(kProgramFiles, folder);
}

void CheckInstalledPaths(const Manifest& manifest, const std::vector<PackedFile>& files,
                         const std::vector<const FileGroup*>& groups, Diagnostics& diagnostics)
{
    const Settings& s = manifest.settings;
    int codePage = manifest.layout.codePage;
    std::string where = manifest.path.string();

    // The installer's own files in the uninstall folder come first: an entry there would
    // be overwritten by them, or overwrite them.
    std::map<std::string, std::string> reserved;
    std::string uninstallFolder = Joined("install", FromString(s.uninstallSubdir));
    // The uninstaller's own name is reserved only with uninstall support, while the two record
    // files are always reserved.
    if (s.Has(kFlagUninstallSupport))
        reserved[Folded(Joined(uninstallFolder, FromString(s.uninstallerFileName)), codePage)] =
            "the uninstaller's path ([uninstaller] file_name)";
    reserved[Folded(Joined(uninstallFolder, "Uninstall.DAT"), codePage)] = "the path of the uninstall record Uninstall.DAT";
    reserved[Folded(Joined(uninstallFolder, "Install.LOG"), codePage)] = "the path of the install log Install.LOG";

    std::map<std::string, size_t> first;
    std::string typical = TypicalInstallFolder(s);
    for (size_t i = 0; i < files.size(); ++i) {
        const PackedFile& f = files[i];
        const FileGroup& group = *groups[i];
        std::string label = "[files." + group.name + "]";
        std::string name = "\"" + Printable(f.name, codePage) + "\"";
        std::string key = LandingKey(f, s, codePage);
        // A file on a reserved path is reported and skipped. It never enters `first`, so it is not
        // also reported as a duplicate.
        auto other = reserved.find(key);
        if (other != reserved.end()) {
            diagnostics.Add({ where, group.sourceLine, label, "source", name + " lands on " + other->second });
            continue;
        }
        // emplace keeps the index of the first file with this key. Each later file with the same
        // key is reported together with that first file and its group.
        auto [earlier, added] = first.emplace(key, i);
        if (!added) {
            const FileGroup& firstGroup = *groups[earlier->second];
            diagnostics.Add({ where, group.sourceLine, label, "source",
                              name + " (from \"" + PrintableName(f.source.string()) +
                                  "\") lands on the same Windows path as \"" + Printable(files[earlier->second].name, codePage) +
                                  "\" of [files." + firstGroup.name + "] at line " + std::to_string(firstGroup.sourceLine) +
                                  " (from \"" + PrintableName(files[earlier->second].source.string()) +
                                  "\"); leave one out with exclude, or give it another subdir or target" });
            continue;
        }
        // Windows paths hold at most 259 characters; the person may still choose a
        // shorter folder, so this is a warning.
        if (key.compare(0, 8, "install\\") == 0) {
            // The key's "install" (7 characters) stands for the typical folder, and its backslash
            // is kept. Folder "C:\Program Files\Acme" (21) and key "install\a.txt" (13) give 21 +
            // 13 − 7 = 27. That is the length of "C:\Program Files\Acme\a.txt".
            size_t length = typical.size() + key.size() - 7;
            if (length > 259)
                diagnostics.Warn({ where, group.sourceLine, label, "source",
                                   name + " would be installed as a path of " + std::to_string(length) +
                                       " characters under \"" + Printable(typical, codePage) +
                                       "\", more than the 259 Windows allows; shorten its name or the default folder" });
        }
    }
}
