/*
 * Unit tests for how the builder reads a manifest and gathers its files, judged by the diagnostics
 * it writes. The ManifestErrors fixture builds one temporary folder of sample files per suite, and
 * every manifest is read as if it lay in that folder. Problems runs parsing and then file
 * collection, as the build does, and strips the folder from the output. Each row of the error
 * table must produce one expected line and an exact number of diagnostics. Separate tests check
 * values that sit exactly on their limits, the order in which files are collected, the default
 * English texts and the printf-style conversion rules for messages.
 */
#include "builder/DefaultStrings.h"
#include "builder/FileData.h"
#include "builder/Manifest.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Set by SetUpTestSuite and read by Problems and the fixture tests, which all treat it as the
// manifest's folder; the two tests that do not use the fixture never touch it.
std::filesystem::path g_directory;

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Parent folders are created first, so nested names such as "texts/latin1.txt" or
    // "tree/b/2.txt" can be written in one call.
    std::filesystem::create_directories(path.parent_path());
    // Binary mode writes the bytes unchanged, with no newline translation; opening the stream
    // truncates any file already at that path.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A BMP file with a bitmap header of `headerSize` bytes.
std::string Bitmap(uint32_t headerSize)
{
    // "BM" plus 12 zero bytes makes the 14-byte file header; nothing in it beyond the signature is
    // filled in.
    std::string bmp = "BM" + std::string(12, '\0');
    // The info header block is 16 bytes longer than the size it declares, so Bitmap(124) yields a
    // file of 14 + 140 = 154 bytes.
    std::string header(headerSize + 16, '\0');
    // The declared size is the block's first four bytes, copied in host byte order.
    memcpy(&header[0], &headerSize, 4);
    return bmp + header;
}

class ManifestErrors : public testing::Test {
public:
    // Runs once before the fixture's tests, including every row of ManifestErrorTable, which
    // derives from this fixture.
    static void SetUpTestSuite()
    {
        // The process id in the folder name keeps two test processes that run at once from writing
        // into the same folder.
        g_directory = std::filesystem::temp_directory_path() / ("quox-manifest-test-" + std::to_string(getpid()));
        // a.txt and b.txt give the "*.txt" glob something to match; LICENSE.txt is the third
        // match, which is why RenameManyFilesToOne expects a group of 3 files.
        WriteFile(g_directory / "a.txt", "a");
        WriteFile(g_directory / "b.txt", "bb");
        WriteFile(g_directory / "LICENSE.txt", "licence\n");
        // 124 bytes is the size of the V5 bitmap header, which PictureWithNewHeader expects the
        // builder to refuse.
        WriteFile(g_directory / "v5.bmp", Bitmap(124));
        // Sixty-four 'x' bytes, so the file starts with neither "BM" nor an icon header;
        // PictureNotBmp and IconThatIsNotOne both read it.
        WriteFile(g_directory / "not.bmp", std::string(64, 'x'));
        // A file name and a text written in Latin-1 instead of UTF-8, and a broken UTF-16 text.
        WriteFile(g_directory / "latin1" / "caf\xE9.txt", "x");
        // Byte 0xE9 sits at offset 3 in both this text and the file name written above it, which
        // is the offset that FileNameNotInUtf8 and LicenceInLatin1 expect to be reported.
        WriteFile(g_directory / "texts" / "latin1.txt", "Caf\xE9 au lait\n");
        // The literal is split so that the hex escape stops at \xFE; written as "\xFE" followed
        // directly by a, the 'a' would be read as another hex digit. The result is a byte-order
        // mark and one byte, so the length is odd.
        WriteFile(g_directory / "texts" / "odd.txt", std::string("\xFF\xFE" "a", 3));
    }
    // Removes the whole tree, including any files that individual tests added.
    static void TearDownTestSuite() { std::filesystem::remove_all(g_directory); }
};

// Reads the manifest and collects its files, as `quox build` does, and answers every
// message with the directory taken out so that rows can name files plainly.
std::string Problems(const std::string& text, size_t& count)
{
    // A fresh Manifest and Diagnostics for each call, so rows cannot see one another's messages.
    Manifest manifest;
    Diagnostics diagnostics;
    // Collection only runs when parsing succeeds, so a manifest that does not parse reports only
    // its parse errors, as in the NotToml row.
    if (ParseManifest(text, g_directory / "manifest.toml", manifest, diagnostics)) {
        // The collected files are thrown away; only the diagnostics that collection adds are of
        // interest.
        std::vector<PackedFile> files;
        CollectFiles(manifest, files, diagnostics);
    }
    // Warnings count as well; each warning row expects a count of 1.
    count = diagnostics.Items().size();
    std::string all = diagnostics.Text();
    // The prefix uses "/", matching how the path is written on POSIX systems, where this test
    // includes unistd.h.
    std::string prefix = g_directory.string() + "/";
    // Each pass searches from the start again, because an erase shifts everything after it. For
    // example, "/tmp/quox-manifest-test-42/manifest.toml:3: ..." becomes "manifest.toml:3: ...".
    for (size_t at; (at = all.find(prefix)) != std::string::npos;)
        all.erase(at, prefix.size());
    return all;
}

// One row of the error table; the name becomes the test's name, so it must be unique and use only
// letters, digits and underscores.
struct ErrorCase {
    const char* name;
    std::string manifest;
    // Matched as a substring anywhere in the output, so a row can give only the start of a long
    // message (as in UnknownTitlePosition or NotToml), and rows that leave out "manifest.toml:N:"
    // do not tie the message to a line.
    std::string message; // one line of the output
    // The exact number of diagnostics expected. DeletionDateMissing and TwoProblemsBothNamed
    // expect 2 because their manifests hold two faults, and only one of those messages is checked.
    size_t count;
};

// Gives an empty string when times is 0 or less.
std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

const std::string kProduct = "[product]\nname = \"P\"\n";

// Each limit is exceeded here by exactly one (step_delay 10000, 21 licences, picture_size 101,
// 1002 deletion rules, 101 languages); LimitsAreAcceptedAtTheirEdges checks the values just below.
const ErrorCase kErrorCases[] = {
    { "UnknownKey", kProduct + "versoin = \"1\"\n",
      "manifest.toml:3: [product] versoin: unknown key (did you mean \"version\"?)", 1 },
    { "UnknownTable", kProduct + "[look]\n[scirpts]\n", "manifest.toml:4: scirpts: unknown table (did you mean \"scripts\"?)", 1 },
    { "MissingProductName", "[product]\npublisher = \"X\"\n",
      "manifest.toml:1: [product] name: missing: every package needs a product name", 1 },
    { "UnknownFlag", kProduct + "flags = [\"AskDirectory\", \"UninstalSupport\"]\n",
      "manifest.toml:3: [product] flags: unknown flag \"UninstalSupport\" (did you mean \"UninstallSupport\"?)", 1 },
    { "FlagTheBuilderSets", kProduct + "flags = [\"CompressedFileData\"]\n",
      "manifest.toml:3: [product] flags: \"CompressedFileData\" is set by [package] compression, not in the flag list", 1 },
    { "RunTimeFlag", kProduct + "flags = [\"RestartRequired\"]\n",
      "[product] flags: \"RestartRequired\" is set by the installer while it runs, not in the flag list", 1 },
    { "FlagTheBuilderSetsFromExitCodes", kProduct + "flags = [\"StandardExitCodes\"]\n",
      "manifest.toml:3: [product] flags: \"StandardExitCodes\" is set by [product] exit_codes, not in the flag list", 1 },
    { "UnknownExitCodes", kProduct + "exit_codes = \"msi\"\n",
      "manifest.toml:3: [product] exit_codes: unknown exit codes \"msi\" (expected one of: one, standard)", 1 },
    { "UnknownWindowsVersion", kProduct + "excluded_windows = [\"Win95\", \"Vista\"]\n",
      "manifest.toml:3: [product] excluded_windows: unknown Windows version \"Vista\"", 1 },
    { "WrongType", kProduct + "[install]\nstep_delay = \"slow\"\n",
      "manifest.toml:4: [install] step_delay: expected an integer, found a text", 1 },
    { "StepDelayOverLimit", kProduct + "[install]\nstep_delay = 10000\n",
      "manifest.toml:4: [install] step_delay: 10000 is out of range (0 to 9999)", 1 },
    { "TwentyOneLicences", kProduct + "[install]\nlicenses = [" + Repeat("\"LICENSE.txt\", ", 20) + "\"LICENSE.txt\"]\n",
      "manifest.toml:4: [install] licenses: 21 texts; a package holds at most 20", 1 },
    { "MissingLicenceFile", kProduct + "[install]\nreadmes = [\"LICENSE.txt\", \"NOTES.txt\"]\n",
      "manifest.toml:4: [install] readmes: no such file: \"NOTES.txt\"", 1 },
    { "PictureSizeOverLimit", kProduct + "[look]\npicture_size = 101\n",
      "manifest.toml:4: [look] picture_size: 101 is out of range (0 to 100)", 1 },
    { "PictureWithNewHeader", kProduct + "[look]\npicture = \"v5.bmp\"\n",
      "manifest.toml:4: [look] picture: \"v5.bmp\" has a 124-byte bitmap header", 1 },
    { "PictureNotBmp", kProduct + "[look]\npicture = \"not.bmp\"\n",
      "manifest.toml:4: [look] picture: \"not.bmp\" is not a BMP file", 1 },
    { "BadColour", kProduct + "[look]\ntop_color = \"navy\"\n",
      "manifest.toml:4: [look] top_color: expected a colour as \"#RRGGBB\"", 1 },
    { "UnknownTitlePosition", kProduct + "[look]\ntitle_position = \"middle\"\n",
      "manifest.toml:4: [look] title_position: unknown title position \"middle\" (expected one of: none, top-left", 1 },
    { "UnknownDestination", kProduct + "[files.docs]\nsource = \"a.txt\"\ndestination = \"sytem\"\n",
      "manifest.toml:5: [files.docs] destination: unknown destination \"sytem\" (expected one of: install, shared, "
      "target, fonts, startup, system, system-com, system-typelib, install-versioned)",
      1 },
    { "SourceMatchesNothing", kProduct + "[files.docs]\nsource = [\"a.txt\", \"docs/*.txt\"]\n",
      "manifest.toml:4: [files.docs] source: \"docs/*.txt\" matches no file", 1 },
    { "MissingSource", kProduct + "[files.docs]\ndestination = \"install\"\n",
      "manifest.toml:3: [files.docs] source: missing", 1 },
    { "UnknownFileFlag", kProduct + "[files.docs]\nsource = \"a.txt\"\nflags = [\"Desktop\"]\n",
      "manifest.toml:5: [files.docs] flags: unknown file flag \"Desktop\"", 1 },
    { "RenameManyFilesToOne", kProduct + "[files.docs]\nsource = \"*.txt\"\ntarget = \"one.txt\"\n",
      "[files.docs] target: renames every file of the group to \"one.txt\", but the group has 3 files", 1 },
    { "TargetDestinationWithoutPath", kProduct + "[files.x]\nsource = \"a.txt\"\ndestination = \"target\"\n",
      "[files.x] target: the destination \"target\" needs a target path with a backslash", 1 },
    { "FontWithoutFaceName", kProduct + "[files.x]\nsource = \"a.txt\"\ndestination = \"fonts\"\n",
      "[files.x] font: missing: a file installed into the fonts folder needs its font's face name", 1 },
    { "VersionOnInstallDestination", kProduct + "[files.x]\nsource = \"a.txt\"\nversion = \"1.0\"\n",
      "manifest.toml:5: [files.x] version: only the destinations system, system-com, system-typelib and "
      "install-versioned use it",
      1 },
    { "IconWithoutShortcut", kProduct + "[files.x]\nsource = \"a.txt\"\nicon = \"a.ico\"\n",
      "manifest.toml:5: [files.x] icon: only a DesktopShortcut or StartMenuShortcut uses an icon", 1 },
    { "TooManyDeletionRules", kProduct + Repeat("[[deletions]]\npath = \"*.tmp\"\n", 1002),
      "manifest.toml:3: [[deletions]]: 1002 rules; a package holds at most 1001", 1 },
    { "DeletionDateMissing", kProduct + "[[deletions]]\npath = \"*.old\"\nwhen = \"date-not-later\"\nsize = 3\n",
      "[[deletions]] #1 date: this condition compares with a date", 2 },
    { "DeletionSearchingSubfolders", kProduct + "[[deletions]]\npath = \"old\\\\*.dll; *.tmp /S\"\n",
      "manifest.toml:4: [[deletions]] #1 path: \"*.tmp /S\" asks for subfolders with \" /s\"", 1 },
    { "RegistryKeyOfTheSystem", kProduct + "registry_key = \"Microsoft\"\n",
      "manifest.toml:3: [product] registry_key: \"Software\\Microsoft\" lies in a key of the system", 1 },
    { "RegistryKeyOfAWholeVendor", kProduct + "registry_key = \"Adobe\"\n",
      "[product] registry_key: \"Software\\Adobe\" is a whole vendor's key", 1 },
    { "RegistryKeyWithParentPart", kProduct + "registry_key = \"Quox\\\\..\\\\Microsoft\"\n",
      "[product] registry_key: \"Software\\Quox\\..\\Microsoft\" has an empty, \".\" or \"..\" part", 1 },
    { "UninstallSubdirOutsideTheInstallDirectory", kProduct + "[directories]\nuninstall_subdir = \"..\\\\Other\"\n",
      "manifest.toml:4: [directories] uninstall_subdir: must be a folder below the install directory", 1 },
    { "StartMenuFolderWithDrive", kProduct + "[directories]\nstart_menu = \"C:\\\\Menu\"\n",
      "manifest.toml:4: [directories] start_menu: must be a folder below the Start Menu's programs", 1 },
    { "DeletionEndMarkerAsPath", kProduct + "[[deletions]]\npath = \"~~THE END~~\"\n",
      "manifest.toml:4: [[deletions]] #1 path: \"~~THE END~~\" ends the rule list", 1 },
    { "AssociationInUnknownLanguage",
      kProduct + "[[associations]]\nextension = \"x\"\nverb = \"open\"\ncommand = \"c\"\nlanguage = \"Deutsch\"\n",
      "manifest.toml:7: [[associations]] #1 language: \"Deutsch\" is not one of the package's languages", 1 },
    { "AssociationWithoutVerb", kProduct + "[[associations]]\nextension = \"x\"\ncommand = \"c\"\n",
      "manifest.toml:3: [[associations]] #1 verb: missing", 1 },
    { "UninstallNumberNotANumber", kProduct + "[[uninstall_values]]\nname = \"Size\"\ntype = \"number\"\nvalue = \"big\"\n",
      "manifest.toml:6: [[uninstall_values]] #1 value: expected an integer, found a text", 1 },
    { "HundredAndOneLanguages", kProduct + "[strings]\nlanguages = [" + [] {
          // Builds the list "L0" through "L100", which is 101 names, one more than the limit of
          // 100 in the expected message.
          std::string list;
          // Only the first name goes without the leading comma and space, so the TOML array stays
          // valid.
          for (int i = 0; i < 101; ++i)
              list += (i ? ", \"L" : "\"L") + std::to_string(i) + "\"";
          return list;
      }() + "]\n",
      "manifest.toml:4: [strings] languages: 101 languages; a package holds 1 to 100", 1 },
    { "LanguageTwice", kProduct + "[strings]\nlanguages = [\"English\", \"English\"]\n",
      "[strings] languages: \"English\" is named twice", 1 },
    { "StringNumberOverLimit", kProduct + "[strings.English]\n10000 = \"x\"\n",
      "manifest.toml:4: [strings.English] 10000: unknown string number: keys are message numbers 0 to 9999", 1 },
    { "StringsOfUnlistedLanguage", kProduct + "[strings.Deutsch]\n1 = \"Hallo\"\n",
      "manifest.toml:3: [strings] Deutsch: not one of the package's languages (English)", 1 },
    { "ConversionThatDoesNotFit", kProduct + "[strings.English]\n16 = \"Drive %s is not ready\"\n",
      "manifest.toml:4: [strings.English] 16: \"%s\" does not fit: message 16 is formatted with %c", 1 },
    { "ConversionInUnformattedCodeMessage", kProduct + "[strings.English]\n13 = \"Broken: %s\"\n",
      "[strings.English] 13: \"%s\" does not fit: message 13 is formatted with %d", 1 },
    { "CharacterOutsideCodePage", "[product]\nname = \"\xCE\xA9mega\"\n",
      "manifest.toml:2: [product] name: the character U+03A9 cannot be written in code page 1252", 1 },
    { "ZeroByteInText", kProduct + "publisher = \"a\\u0000b\"\n",
      "manifest.toml:3: [product] publisher: contains a zero byte", 1 },
    { "PatchWithoutUninstallSupport", kProduct + "[uninstaller]\npatch = \"a.txt\"\npatch_offset = 64\n",
      "[uninstaller] patch: an uninstaller patch needs the UninstallSupport flag", 1 },
    { "VolumeBaseWithFolder", kProduct + "[package]\nvolume_base = \"disks\\\\setup\"\n",
      "manifest.toml:4: [package] volume_base: \"disks\\setup\" is not a plain file name", 1 },
    { "TwoProblemsBothNamed", kProduct + "[install]\nstep_delay = -1\n[look]\ntitle_shadow = 300\n",
      "manifest.toml:6: [look] title_shadow: 300 is out of range (0 to 255)", 2 },
    { "NotToml", "[product\nname = \"P\"\n", "manifest.toml:1: not valid TOML: ", 1 },
    { "UnknownExecutionLevel", kProduct + "execution_level = \"root\"\n",
      "manifest.toml:3: [product] execution_level: unknown execution level \"root\" (expected one of: admin, highest, "
      "user)",
      1 },
    { "MissingIcon", kProduct + "icon = \"app.ico\"\n", "manifest.toml:3: [product] icon: no such file: \"app.ico\"", 1 },
    { "IconThatIsNotOne", kProduct + "icon = \"not.bmp\"\n",
      "manifest.toml:3: [product] icon: \"not.bmp\": not an icon file (it does not start with an icon file's header)", 1 },
    { "SignWithoutTheFile", kProduct + "[package]\nsign = \"signtool sign /a setup.exe\"\n",
      "manifest.toml:4: [package] sign: the command must name the installer as {file}", 1 },
    { "DisplayIconTwice", kProduct + "display_icon = \"app.exe\"\n[[uninstall_values]]\nname = \"displayicon\"\nvalue = \"x\"\n",
      "manifest.toml:3: [product] display_icon: [[uninstall_values]] sets DisplayIcon as well; keep one of the two", 1 },

    // Installed names that would leave their folder, or that Windows cannot make.
    { "SubdirLeavesTheInstallFolder", kProduct + "[files.x]\nsource = \"a.txt\"\nsubdir = \"..\\\\..\\\\Windows\"\n",
      "manifest.toml:5: [files.x] subdir: \"..\\..\\Windows\" holds a \"..\" part, which leads out of the folder the "
      "name belongs in",
      1 },
    { "SubdirWithADrive", kProduct + "[files.x]\nsource = \"a.txt\"\nsubdir = \"C:\\\\Windows\"\n",
      "manifest.toml:5: [files.x] subdir: \"C:\\Windows\" names a drive (\"C:\"); give a name relative to its folder", 1 },
    { "SubdirFromTheRoot", kProduct + "[files.x]\nsource = \"a.txt\"\nsubdir = \"/Windows\"\n",
      "manifest.toml:5: [files.x] subdir: \"\\Windows\" starts with a backslash", 1 },
    { "TargetWithADrive", kProduct + "[files.x]\nsource = \"a.txt\"\ntarget = \"C:\\\\Windows\\\\a.txt\"\n",
      "manifest.toml:5: [files.x] target: \"C:\\Windows\\a.txt\" names a drive (\"C:\"); start the path with a "
      "%Variable% such as %WinDir%",
      1 },
    { "TargetUpFromAVariable", kProduct + "[files.x]\nsource = \"a.txt\"\ntarget = \"%WinDir%\\\\..\\\\a.txt\"\n",
      "manifest.toml:5: [files.x] target: \"%WinDir%\\..\\a.txt\" holds a \"..\" part", 1 },
    { "ShortcutGroupLeavesTheStartMenu",
      kProduct + "[files.x]\nsource = \"a.txt\"\nflags = [\"StartMenuShortcut\"]\nshortcut = \"..\\\\Startup\\\\Run\"\n",
      "manifest.toml:6: [files.x] shortcut: \"..\\Startup\\Run\" holds a \"..\" part", 1 },
    { "ShortcutWithAForbiddenCharacter", kProduct + "[files.x]\nsource = \"a.txt\"\nshortcut = \"Run?\"\n",
      "manifest.toml:5: [files.x] shortcut: \"Run?\" holds the character '?', which Windows does not allow in names", 1 },
    { "StartMenuFolderLeavesTheStartMenu", kProduct + "[directories]\nstart_menu = \"..\\\\Startup\"\n",
      "manifest.toml:4: [directories] start_menu: must be a folder below the Start Menu's programs", 1 },
    { "DesktopFolderWithAForbiddenCharacter", kProduct + "[directories]\ndesktop_folder = \"A|B\"\n",
      "manifest.toml:4: [directories] desktop_folder: \"A|B\" holds the character '|'", 1 },
    { "UninstallSubdirNamedAfterADevice", kProduct + "[directories]\nuninstall_subdir = \"con\"\n",
      "manifest.toml:4: [directories] uninstall_subdir: \"con\" holds \"con\", a device name in Windows", 1 },
    { "FileNameNotInUtf8", kProduct + "[files.x]\nsource = \"latin1/*\"\n",
      "manifest.toml:4: [files.x] source: \"latin1/caf\\xE9.txt\": its name: the text is not valid UTF-8 (byte 0xE9 at "
      "offset 3; was it written in another encoding, such as Latin-1? Save it as UTF-8)",
      1 },

    // Two entries on one Windows path, and entries on the uninstaller's own files.
    { "SameFileInTwoGroups", kProduct + "[files.one]\nsource = \"a.txt\"\n[files.all]\nsource = \"*.txt\"\n",
      "manifest.toml:6: [files.all] source: \"a.txt\" (from \"a.txt\") lands on the same Windows path as \"a.txt\" of "
      "[files.one] at line 4 (from \"a.txt\"); leave one out with exclude, or give it another subdir or target",
      1 },
    { "SamePathInAnotherCase",
      kProduct + "[files.one]\nsource = \"a.txt\"\nsubdir = \"Docs\"\n[files.two]\nsource = \"b.txt\"\ntarget = \"DOCS\\\\A.TXT\"\n",
      "manifest.toml:7: [files.two] source: \"b.txt\" (from \"b.txt\") lands on the same Windows path as \"Docs\\a.txt\"",
      1 },
    { "FileOnTheUninstallersPath",
      "[product]\nname = \"P\"\nflags = [\"UninstallSupport\"]\n[uninstaller]\nfile_name = \"a.txt\"\n[files.x]\nsource = "
      "\"a.txt\"\n",
      "manifest.toml:7: [files.x] source: \"a.txt\" lands on the uninstaller's path ([uninstaller] file_name)", 1 },
    { "FileOnTheUninstallRecord", kProduct + "[files.x]\nsource = \"a.txt\"\ntarget = \"uninstall.dat\"\n",
      "manifest.toml:4: [files.x] source: \"a.txt\" lands on the path of the uninstall record Uninstall.DAT", 1 },

    // An Uninstall entry the installer could not make.
    { "UninstallNameBlank", kProduct + "uninstall_name = \"  \"\n",
      "manifest.toml:3: [product] uninstall_name: is blank; leave it out to name the Uninstall entry after the product",
      1 },
    { "UninstallNameWithABackslash", kProduct + "uninstall_name = \"Vendor\\\\Product\"\n",
      "manifest.toml:3: [product] uninstall_name: \"Vendor\\Product\" holds a backslash", 1 },
    { "ProductNameWithABackslashNamesTheEntry",
      "[product]\nname = \"A\\\\B\"\nflags = [\"UninstallSupport\"]\n",
      "manifest.toml:2: [product] name: \"A\\B\" holds a backslash, and the Uninstall entry is named after the product", 1 },

    // Texts that are not UTF-8.
    { "LicenceInLatin1", kProduct + "[install]\nlicenses = [\"texts/latin1.txt\"]\n",
      "manifest.toml:4: [install] licenses: \"texts/latin1.txt\": the text is not valid UTF-8 (byte 0xE9 at offset 3", 1 },
    { "LicenceInBrokenUtf16", kProduct + "[install]\nreadmes = [\"texts/odd.txt\"]\n",
      "manifest.toml:4: [install] readmes: \"texts/odd.txt\" is UTF-16 (it starts with the byte-order mark) but has an "
      "odd number of bytes",
      1 },

    // Messages by name.
    { "UnknownMessageName", kProduct + "[strings.English]\nopening_questoin = \"Go?\"\n",
      "manifest.toml:4: [strings.English] opening_questoin: unknown message name (did you mean \"opening_question\"?)", 1 },
    { "MessageByNumberAndByName", kProduct + "[strings.English]\n1 = \"Go?\"\nopening_question = \"Really?\"\n",
      "manifest.toml:5: [strings.English] opening_question: message 1 is given twice (as 1 and as opening_question)", 1 },
    { "NamedMessageWithAConversionThatDoesNotFit", kProduct + "[strings.English]\ndrive_not_ready = \"Drive %s\"\n",
      "manifest.toml:4: [strings.English] drive_not_ready: \"%s\" does not fit: message 16 is formatted with %c", 1 },

    // Warnings: the package is built, but the vendor should know.
    { "LongInstalledPath",
      kProduct + "[directories]\ndefault = \"" + std::string(150, 'D') + "\"\n[files.x]\nsource = \"a.txt\"\nsubdir = \"" +
          std::string(100, 'S') + "\"\n",
      "manifest.toml:6: warning: [files.x] source: \"" + std::string(100, 'S') +
          "\\a.txt\" would be installed as a path of 274 characters under \"C:\\Program Files\\" + std::string(150, 'D') +
          "\", more than the 259 Windows allows",
      1 },
    { "ExcludeThatLeavesNothingOut", kProduct + "[files.x]\nsource = \"a.txt\"\nexclude = [\"b.txt\"]\n",
      "manifest.toml:5: warning: [files.x] exclude: leaves out no file of the group's sources", 1 },
    { "LanguageLeftInEnglish", kProduct + "[strings]\nlanguages = [\"English\", \"Nederlands\"]\n",
      "manifest.toml:4: warning: [strings] languages: \"Nederlands\" has no shipped texts, and 66 of its messages are "
      "left in English: 1-19, 21-37, 39-59, 61-62, 65-71; give them in [strings.Nederlands]",
      1 },
};

// Joins the fixture, which supplies the temporary tree, with the parameter interface that supplies
// each ErrorCase.
class ManifestErrorTable : public ManifestErrors, public testing::WithParamInterface<ErrorCase> {};

TEST_P(ManifestErrorTable, NamesFileLineTableAndField)
{
    const ErrorCase& c = GetParam();
    size_t count = 0;
    // Problems sets count; it starts at 0 only so it is never read uninitialised.
    std::string problems = Problems(c.manifest, count);
    // The whole output is streamed on failure, so a changed wording shows what was actually
    // written.
    EXPECT_NE(problems.find(c.message), std::string::npos) << problems;
    // Checking the count catches extra messages that a substring match alone would miss.
    EXPECT_EQ(count, c.count) << problems;
}

// The prefix is empty, and each row's name is used as its test name through the lambda.
INSTANTIATE_TEST_SUITE_P(, ManifestErrorTable, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// Each value sits on its limit and must pass: step_delay 9999, 20 licences, picture_size 100 and
// 1001 deletion rules.
TEST_F(ManifestErrors, LimitsAreAcceptedAtTheirEdges)
{
    size_t count = 0;
    // Nineteen repeats plus the final entry make 20 licence entries, all naming the same file.
    std::string problems = Problems(kProduct + "[install]\nstep_delay = 9999\nlicenses = [" +
                                        Repeat("\"LICENSE.txt\", ", 19) + "\"LICENSE.txt\"]\n[look]\npicture_size = 100\n" +
                                        Repeat("[[deletions]]\npath = \"*.tmp\"\n", 1001),
                                    count);
    // A count of zero also rules out warnings, not only errors.
    EXPECT_EQ(count, 0u) << problems;
}

TEST_F(ManifestErrors, GroupsKeepManifestOrderAndGlobsSortedPaths)
{
    // The files are written in an order unlike their sorted order, so the expected list cannot
    // come from creation order.
    WriteFile(g_directory / "tree/b/2.txt", "2");
    WriteFile(g_directory / "tree/a/1.txt", "1");
    WriteFile(g_directory / "tree/0.txt", "0");
    Manifest manifest;
    Diagnostics diagnostics;
    // Group zz comes before group aa in the text; the expected result keeps that order instead of
    // sorting groups by name.
    ASSERT_TRUE(ParseManifest(kProduct + "[files.zz]\nsource = \"b.txt\"\n[files.aa]\nsource = \"tree/**/*.txt\"\nsubdir = \"t\"\n",
                              g_directory / "manifest.toml", manifest, diagnostics))
        << diagnostics.Text();
    std::vector<PackedFile> files;
    // Collection succeeding here shows that a recursive "**" glob and a subdir are accepted
    // together.
    ASSERT_TRUE(CollectFiles(manifest, files, diagnostics)) << diagnostics.Text();
    std::vector<std::string> names;
    for (const PackedFile& f : files)
        names.push_back(f.name);
    // Glob matches come back sorted by path ("0.txt" before "a", "a" before "b"), joined with
    // backslashes under subdir "t", while b.txt of the earlier group stays first.
    EXPECT_EQ(names, (std::vector<std::string>{ "b.txt", "t\\0.txt", "t\\a\\1.txt", "t\\b\\2.txt" }));
    // Removing the tree restores the folder that SetUpTestSuite made, for the tests that run
    // afterwards.
    std::filesystem::remove_all(g_directory / "tree");
}

TEST(DefaultStrings, EveryMessageHasASoundEnglishTextThatFitsItsArguments)
{
    // Every message number with a default English text; 60, 63 and 64 are left out, and 63 and 64
    // are checked separately below.
    const int used[] = { 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                         24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                         48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 61, 62, 65, 66, 67, 68, 69, 70, 71 };
    for (int number : used) {
        const char* text = DefaultEnglishString(number);
        // ASSERT stops at the first missing text, since strlen would otherwise be called on a null
        // pointer.
        ASSERT_NE(text, nullptr) << number;
        // At least two characters, so a text that is empty or a single placeholder character
        // fails.
        EXPECT_GT(strlen(text), 1u) << number;
        // An empty string from CheckMessageConversions means the text's conversions fit the
        // arguments the installer passes for that number.
        EXPECT_EQ(CheckMessageConversions(number, text), "") << number;
        // Each number must fall inside the table's row count.
        EXPECT_LT(number, kDefaultStringRows);
    }
    // The licence and readme held in the table are empty unless a package gives one, or
    // every installer would show them.
    EXPECT_STREQ(DefaultEnglishString(63), "");
    EXPECT_STREQ(DefaultEnglishString(64), "");
}

// accepted means that CheckMessageConversions returns an empty string for this number and text.
struct ConversionCase {
    const char* name;
    int number;
    const char* text;
    bool accepted;
};

class MessageConversions : public testing::TestWithParam<ConversionCase> {};

TEST_P(MessageConversions, MatchTheInstallersArguments)
{
    const ConversionCase& c = GetParam();
    EXPECT_EQ(CheckMessageConversions(c.number, c.text).empty(), c.accepted);
}

// Message 19's conversions may be used in order or only as a leading part; "%%" is a literal
// percent sign; width fields, a trailing lone "%", or one conversion more than message 12 takes
// are refused; message 1, which is not formatted, accepts any text.
INSTANTIATE_TEST_SUITE_P(, MessageConversions,
    testing::Values(ConversionCase{ "AllInOrder", 19, "%s on %c: (%s free)", true },
                    ConversionCase{ "FewerIsFine", 19, "not enough space on %s", true },
                    ConversionCase{ "NoneIsFine", 26, "Insert the next disk", true },
                    ConversionCase{ "PercentSign", 22, "100%% sure about %s?", true },
                    ConversionCase{ "WrongOrder", 26, "drive %c, disk %d", false },
                    ConversionCase{ "OneTooMany", 12, "%s and %s", false },
                    ConversionCase{ "WidthNotAllowed", 12, "%20s", false },
                    ConversionCase{ "LonePercentAtEnd", 12, "50%", false },
                    ConversionCase{ "UnformattedMessageIsFree", 1, "50% off: %s", true }),
    [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

}
