/*
 * Builds installers in memory from TOML manifests over a temporary folder of source files, then
 * reads them back to check that each setting, file and resource survives. The fixture writes the
 * folder once per suite; Build parses a manifest, runs BuildInMemory against a stub and returns
 * the report; ReadPackage then decodes the installer, drawing any volume files through the lambda
 * that Loader returns. The tests cover the compression levels, volume splitting with tags,
 * external file data, installers signed after the build, PE section layout and payload removal for
 * two stubs, and errors that show up only at build time.
 */
#include "TestStub.h"
#include "builder/Builder.h"
#include "builder/Inspect.h"
#include "builder/PackageReader.h"
#include "builder/ResourceTree.h"
#include "builder/VersionResource.h"
#include "core/Checksum.h"
#include "payload/PayloadLayout.h"
#include "payload/PeImage.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The generator is seeded, so one seed always yields the same bytes; tests regenerate the expected
// contents by calling this again with the seed used in SetUpTestSuite, and each output word is cut
// down to its low byte.
std::string RandomBytes(size_t count, uint32_t seed)
{
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

// Reads four bytes at the offset in host byte order, which matches the little-endian PE and
// payload fields on the hosts these tests run on; memcpy avoids an unaligned load.
uint32_t U32(const std::string& bytes, size_t at)
{
    uint32_t value;
    memcpy(&value, bytes.data() + at, 4);
    return value;
}

uint16_t U16(const std::string& bytes, size_t at)
{
    uint16_t value;
    memcpy(&value, bytes.data() + at, 2);
    return value;
}

// Read callback for LocatePayloadSection; the context is the whole image as a std::string, and any
// read that starts before 0 or runs past the end returns false instead of copying.
bool ReadAt(void* context, int64_t offset, void* destination, int32_t count)
{
    const std::string& image = *static_cast<const std::string*>(context);
    if (offset < 0 || offset + count > static_cast<int64_t>(image.size()))
        return false;
    memcpy(destination, image.data() + offset, static_cast<size_t>(count));
    return true;
}

// Copies Length() bytes rather than stopping at a NUL, so embedded zero bytes and empty strings
// compare exactly.
std::string Str(const String& text)
{
    return std::string(text.Text(), static_cast<size_t>(text.Length()));
}

// A folder of source files for the manifests of these tests.
class BuilderPackage : public testing::Test {
public:
    // The folder name carries the process id, so test processes running at once each get their own
    // folder.
    static void SetUpTestSuite()
    {
        s_directory = fs::temp_directory_path() / ("quox-package-test-" + std::to_string(getpid()));
        WriteFile(s_directory / "app/app.exe", RandomBytes(3000, 1));
        WriteFile(s_directory / "app/readme.txt", std::string(5000, 'r'));
        WriteFile(s_directory / "sys.dll", RandomBytes(700, 2));
        WriteFile(s_directory / "f.ttf", "font bytes");
        WriteFile(s_directory / "empty.dat", "");
        WriteFile(s_directory / "lic1.txt", "First licence\nline two\n");
        WriteFile(s_directory / "lic2.txt", "Second licence");
        WriteFile(s_directory / "readme.txt", "Read me\r\nplease");
        WriteFile(s_directory / "patch.bin", "PATCH");
        // These two random files add up to 110,000 bytes and do not compress, which the volume
        // tests need in order to fill more than one volume.
        WriteFile(s_directory / "big/one.bin", RandomBytes(60000, 3));
        WriteFile(s_directory / "big/two.bin", RandomBytes(50000, 4));
        // The 2-byte signature plus 12 zero bytes make a 14-byte file header; the 40-byte info
        // header and 16 pixel bytes follow, 70 bytes in all.
        std::string bmp = "BM" + std::string(12, '\0');
        std::string info(40 + 16, '\x7F');
        uint32_t size = 40;
        memcpy(&info[0], &size, 4);
        WriteFile(s_directory / "pic.bmp", bmp + info);
        // An icon file of one 16x16 image.
        std::string image(40, '\0');
        // Header size 40, width 16 and height 32; an icon image records twice its height to make
        // room for the mask.
        uint32_t header[] = { 40, 16, 32 };
        memcpy(&image[0], header, sizeof header);
        // Planes is set to 1 at offset 12 and the bit count to 32 at offset 14.
        image[12] = 1;
        image[14] = 32;
        image += "pixels";
        std::string icon("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0", 14);
        // The directory entry ends with the image's size and its offset, 22, which is the 14 bytes
        // above plus these 8, so the image starts right after the directory.
        uint32_t place[] = { static_cast<uint32_t>(image.size()), 22 };
        icon.append(reinterpret_cast<const char*>(place), sizeof place);
        WriteFile(s_directory / "app.ico", icon + image);
    }
    // Removes the whole folder once every test in the suite has finished.
    static void TearDownTestSuite() { fs::remove_all(s_directory); }

    // Sources in the manifest resolve against s_directory, because the manifest is given a path
    // inside it; EXPECT_TRUE rather than ASSERT lets a failed parse still return its partly filled
    // manifest, and the diagnostics are printed.
    static Manifest Parse(const std::string& text)
    {
        Manifest manifest;
        Diagnostics diagnostics;
        EXPECT_TRUE(ParseManifest(text, s_directory / "manifest.toml", manifest, diagnostics)) << diagnostics.Text();
        return manifest;
    }

    // The stub defaults to MakeTestStub(); the pair of names gives the base name and the output
    // file name that BuildInMemory records.
    static BuildReport Build(const std::string& text, const std::string& stub = MakeTestStub())
    {
        BuildReport report;
        Diagnostics diagnostics;
        EXPECT_TRUE(BuildInMemory(Parse(text), stub, { "setup", "setup.exe" }, std::nullopt, report, diagnostics)) << diagnostics.Text();
        return report;
    }

    // The lambda captures built by reference, so the BuiltPackage must outlive every ReadPackage
    // call that uses this loader; an unknown volume name yields nullopt.
    static VolumeLoader Loader(const BuiltPackage& built)
    {
        return [&built](const std::string& name) -> std::optional<std::string> {
            for (const VolumeFile& volume : built.volumes) {
                if (volume.name == name)
                    return volume.bytes;
            }
            return std::nullopt;
        };
    }

    static fs::path s_directory;
};

// Out-of-class definition of the static folder path set in SetUpTestSuite.
fs::path BuilderPackage::s_directory;

// Sets almost every manifest section and key, so one round trip can check each field that the
// builder writes and the reader decodes.
const char kFullManifest[] = R"TOML(
[product]
name = "Full Product"
publisher = "Pub"
version = "2.15b"
uninstall_name = "FullUninstall"
registry_key = "Pub\\Full"
master = "Master Product"
excluded_windows = ["Win32s", "WinME"]
flags = ["UninstallSupport", "AskDirectory", "CheckStub", "FullScreen", "VerboseLog", "ConfirmDirectory"]

[directories]
default = "Pub\\Full"
shared = "Pub Shared"
start_menu = "Pub Menu\\Full"
desktop_folder = "Full Desk"
uninstall_subdir = "uninst"

[install]
step_delay = 1234
all_users = true
licenses = ["lic1.txt", "lic2.txt"]
readmes = "readme.txt"

[uninstaller]
file_name = "Remove Full.exe"
date = 2023-02-03T04:05:06
patch = "patch.bin"
patch_offset = 128

[look]
title_color = "#102030"
title_shadow = 3
title_position = "bottom-right"
top_color = "#405060"
bottom_color = 0x00112233
picture = "pic.bmp"
picture_size = 55

[scripts]
pre_install = "echo pre\n"
post_install = "echo post"
closing = "echo closing"
uninstall_first = "echo u1"
uninstall_last = "echo u2"

[package]
compression = "fast"
volume_base = "FULLDISK"
volume_tag = 77

[files.app]
source = "app/*"
subdir = "bin"
destination = "install"
flags = ["DesktopShortcut", "StartMenuShortcut", "Permanent"]
install_if = "missing"
attributes = ["ReadOnly", "Archive"]
shortcut = "Full App"
icon = "app.ico"
arguments = "/x"
workdir = "%InstallDir%\\work"
date = 2020-01-02T03:04:05

[files.sys]
source = "sys.dll"
destination = "system-com"
version = "1.2.3.4"
target = "%SystemDir%\\"
date = 2020-01-02

[files.font]
source = "f.ttf"
destination = "fonts"
font = "Full Font (TrueType)"
flags = ["UninstallDirectory"]
target = "full.ttf"
date = 10:11:12

[files.empty]
source = "empty.dat"
destination = "shared"
attributes = []

[[deletions]]
path = "old\\*.tmp"
when = "date-not-later"
date = 2019-05-06T07:08:09
at_restart = true

[[deletions]]
path = "*.bak"
when = "size-at-least"
size = 1024

[[associations]]
extension = ".full"
type = "Full.Document"
description = "Full document"
verb = "open"
caption = "&Open"
command = "\"%InstallDir%\\bin\\app.exe\" \"%1\""
language = "Deutsch"
icon = "%InstallDir%\\bin\\app.exe,0"
default_verb = true

[[uninstall_values]]
name = "HelpLink"
value = "http://example.invalid"

[[uninstall_values]]
name = "Path"
type = "expand"
value = "%InstallDir%"

[[uninstall_values]]
name = "EstimatedSize"
type = "number"
value = 42

[strings]
languages = ["Deutsch", "English"]

[strings.English]
0 = "Full Title"
100 = "extra"

[strings.Deutsch]
0 = "Voller Titel"
1 = "Über <product>"
)TOML";

// Builds the full manifest and reads it back, comparing each setting and file field against the
// parsed manifest or against fixed expected values.
TEST_F(BuilderPackage, InspectReadsBackEveryField)
{
    Manifest manifest = Parse(kFullManifest);
    BuildReport report = Build(kFullManifest);
    Package package;
    std::string problem;
    ASSERT_TRUE(ReadPackage(report.package.installer, Loader(report.package), package, problem)) << problem;

    const Settings& want = manifest.settings;
    const Settings& got = package.settings;
    // The builder adds two flags of its own: RequiresMaster because a master product is named, and
    // CompressedFileData because compression is "fast".
    EXPECT_EQ(got.productFlags, want.productFlags | kFlagRequiresMaster | kFlagCompressedFileData);
    EXPECT_EQ(got.productFlags & kFlagRequiresMaster, kFlagRequiresMaster);
    EXPECT_EQ(got.stepDelay, 1234);
    EXPECT_EQ(got.shortcutMode, 1);
    EXPECT_EQ(std::vector<int32_t>(got.uninstallerStamp, got.uninstallerStamp + 6),
              (std::vector<int32_t>{ 2023, 2, 3, 4, 5, 6 }));
    // Pairs each decoded text field with its expected text; displayName falls back to the product
    // name because the manifest sets no display name of its own.
    std::pair<const String*, const char*> texts[] = {
        { &got.publisher, "Pub" },
        { &got.productName, "Full Product" },
        { &got.displayName, "Full Product" },
        { &got.sharedDir, "Pub Shared" },
        { &got.productStartMenu, "Pub Menu\\Full" },
        { &got.defaultDirectory, "Pub\\Full" },
        { &got.displayVersion, "2.15b" },
        { &got.productRegistry, "Pub\\Full" },
        { &got.uninstallSubdir, "uninst" },
        { &got.volumeBaseName, "FULLDISK" },
        { &got.uninstallerFileName, "Remove Full.exe" },
        { &got.uninstallName, "FullUninstall" },
        { &got.masterName, "Master Product" },
        { &got.desktopFolder, "Full Desk" },
        { &got.preInstallScript, "echo pre\r\n" },
        { &got.postInstallScript, "echo post" },
        { &got.closingScript, "echo closing" },
        { &got.uninstallBatch1, "echo u1" },
        { &got.uninstallBatch2, "echo u2" },
    };
    for (auto& [field, text] : texts)
        EXPECT_EQ(Str(*field), text);
    EXPECT_EQ(got.bitmapSize, 55);
    ASSERT_EQ(got.licenseTexts.Count(), 2);
    EXPECT_EQ(Str(got.licenseTexts[0]), "First licence\r\nline two\r\n");
    EXPECT_EQ(Str(got.licenseTexts[1]), "Second licence");
    ASSERT_EQ(got.readmeTexts.Count(), 1);
    EXPECT_EQ(Str(got.readmeTexts[0]), "Read me\r\nplease");
    EXPECT_EQ(got.titleColor, 0x302010);
    EXPECT_EQ(got.titleShadow, 3);
    EXPECT_EQ(got.titlePosition, 6);
    EXPECT_EQ(got.topColor, 0x605040);
    EXPECT_EQ(got.bottomColor, 0x112233);
    EXPECT_FALSE(got.monoColor);
    EXPECT_EQ(Str(got.backgroundPicture), Str(want.backgroundPicture));
    // 56 is the 70-byte bitmap file minus its 14-byte file header, so only the info header and
    // pixels are stored.
    EXPECT_EQ(got.backgroundPicture.Length(), 56);
    // Win32s and WinME combine to 2 | 16 = 18, which the printed form shows as "0x12".
    EXPECT_EQ(got.excludedVersions, 2 | 16);
    EXPECT_EQ(got.externalData, 0);
    EXPECT_EQ(got.volumeTag, 77);
    EXPECT_EQ(got.patchOffset, 128);
    EXPECT_EQ(Str(got.patch), "PATCH");

    ASSERT_EQ(got.deletions.Count(), 2);
    EXPECT_EQ(Str(got.deletions[0].path), "old\\*.tmp");
    // Deletion conditions and flags are stored as numeric codes; at_restart gives flags 2, and the
    // date and size conditions become text values.
    EXPECT_EQ(got.deletions[0].condition, 3);
    EXPECT_EQ(Str(got.deletions[0].value), "2019-05-06 07:08:09");
    EXPECT_EQ(got.deletions[0].flags, 2);
    EXPECT_EQ(got.deletions[1].condition, 5);
    EXPECT_EQ(Str(got.deletions[1].value), "1024");
    EXPECT_EQ(got.deletions[1].flags, 0);

    ASSERT_EQ(got.associations.Count(), 1);
    const FileAssociation& a = got.associations[0];
    // flags is 1 for this association, which sets default_verb.
    EXPECT_EQ(a.flags, 1);
    EXPECT_EQ(Str(a.extension), ".full");
    EXPECT_EQ(Str(a.typeName), "Full.Document");
    EXPECT_EQ(Str(a.description), "Full document");
    EXPECT_EQ(Str(a.verb), "open");
    EXPECT_EQ(Str(a.verbCaption), "&Open");
    EXPECT_EQ(Str(a.command), "\"%InstallDir%\\bin\\app.exe\" \"%1\"");
    EXPECT_EQ(Str(a.language), "Deutsch");
    EXPECT_EQ(Str(a.icon), "%InstallDir%\\bin\\app.exe,0");

    ASSERT_EQ(got.uninstallData.Count(), 3);
    EXPECT_EQ(Str(got.uninstallData[0].name), "HelpLink");
    // Value types follow the registry codes: 1 for a plain string (the default when no type is
    // given), 2 for "expand" and 4 for "number"; a number is stored as its decimal text.
    EXPECT_EQ(got.uninstallData[0].type, 1);
    EXPECT_EQ(Str(got.uninstallData[1].value), "%InstallDir%");
    EXPECT_EQ(got.uninstallData[1].type, 2);
    EXPECT_EQ(got.uninstallData[2].type, 4);
    EXPECT_EQ(Str(got.uninstallData[2].value), "42");

    ASSERT_EQ(got.languages.Count(), 2);
    // English is index 1 because it comes second in the languages list; StringAt takes the row
    // first and the language index second.
    EXPECT_EQ(got.englishLanguage, 1);
    // Rows run from 0 to the highest number used, 100, so there are 101.
    EXPECT_EQ(got.stringRows, 101);
    EXPECT_EQ(Str(got.StringAt(0, 0)), "Voller Titel");
    EXPECT_EQ(Str(got.StringAt(0, 1)), "Full Title");
    EXPECT_EQ(Str(got.StringAt(1, 0)), "\xDC" "ber <product>"); // in code page 1252
    EXPECT_EQ(Str(got.StringAt(100, 1)), "extra");
    // A row that only English defines stays empty in German instead of falling back to English,
    // unlike the built-in messages below.
    EXPECT_EQ(Str(got.StringAt(100, 0)), "");
    // A language without its own text of a message gets the English default.
    EXPECT_EQ(Str(got.StringAt(48, 0)), "OK");
    EXPECT_EQ(Str(got.StringAt(2, 1)), "<product> Is Already Installed");

    // The files, in manifest order of the groups and sorted order within a glob.
    ASSERT_EQ(package.files.size(), 5u);
    const PackedFile& exe = package.files[0];
    EXPECT_EQ(exe.name, "bin\\app.exe");
    EXPECT_EQ(exe.destination, 0);
    // The three listed flags plus the value 12, with install_if = "missing", are all packed into
    // one flags word.
    EXPECT_EQ(exe.flags, 0x1 | 0x2 | 0x20 | 12);
    // ReadOnly (0x01) and Archive (0x20) are the standard Windows file attribute bits.
    EXPECT_EQ(exe.attributes, 0x21);
    EXPECT_EQ(exe.data, RandomBytes(3000, 1));
    EXPECT_EQ(exe.checksum, Checksum(exe.data.data(), 3000));
    EXPECT_EQ(std::vector<int32_t>(exe.date.begin(), exe.date.end()), (std::vector<int32_t>{ 2020, 1, 2, 3, 4, 5 }));
    EXPECT_EQ(exe.text1, "Full App");
    EXPECT_EQ(exe.icon, "app.ico");
    EXPECT_EQ(exe.arguments, "/x");
    EXPECT_EQ(exe.target, "");
    EXPECT_EQ(exe.workdir, "%InstallDir%\\work");
    EXPECT_EQ(package.files[1].name, "bin\\readme.txt");
    const PackedFile& dll = package.files[2];
    EXPECT_EQ(dll.destination, 7);
    EXPECT_EQ(dll.text1, "1.2.3.4");
    EXPECT_EQ(dll.target, "%SystemDir%\\");
    EXPECT_EQ(dll.icon, "");
    EXPECT_EQ(std::vector<int32_t>(dll.date.begin(), dll.date.end()), (std::vector<int32_t>{ 2020, 1, 2, -1, 0, 0 }));
    const PackedFile& font = package.files[3];
    EXPECT_EQ(font.destination, 4);
    EXPECT_EQ(font.flags, 0x40);
    EXPECT_EQ(font.text1, "Full Font (TrueType)");
    EXPECT_EQ(font.target, "full.ttf");
    EXPECT_EQ(std::vector<int32_t>(font.date.begin(), font.date.end()), (std::vector<int32_t>{ 0, 0, 0, 10, 11, 12 }));
    const PackedFile& empty = package.files[4];
    EXPECT_EQ(empty.destination, 1);
    EXPECT_EQ(empty.attributes, 0);
    EXPECT_EQ(empty.data, "");
    // The size table has one entry per file, in file order: sizes[0] is app.exe's 3000 bytes and
    // sizes[4] is the empty file.
    EXPECT_EQ(package.header.header.sizeCount, 5);
    EXPECT_EQ(package.header.sizes[0], 3000);
    EXPECT_EQ(package.header.sizes[4], 0);

    // The printed form names the same things.
    std::string text = DescribePackage(package, true).AsText();
    for (const char* expected :
         { "  product flags:\n    value: \"0x101801100A4\"\n    names: \"UninstallSupport CompressedFileData AskDirectory",
           "RequiresMaster VerboseLog ConfirmDirectory CheckStub FullScreen",
           "  excluded windows:\n    value: \"0x12\"\n    names: \"Win32s WinME\"\n", "  volume tag: \"0x0000004D\"\n",
           "      name: \"bin\\\\app.exe\"\n", "      install if: \"missing\"\n", "      destination: \"system-com\"\n",
           "  deletions:\n    1:\n      path: \"old\\\\*.tmp\"\n      when: \"date-not-later\"\n"
           "      value: \"2019-05-06 07:08:09\"\n      at restart: yes\n",
           "      number: 100\n      language: \"English\"\n      text: \"extra\"\n",
           "  uninstaller patch:\n    offset: 128\n    bytes: 5\n" })
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// Builds the same manifest twice, with the large random files added, and requires byte-for-byte
// equal installers.
TEST_F(BuilderPackage, SameInputsGiveTheSameBytes)
{
    std::string manifest = std::string(kFullManifest) + "[files.big]\nsource = \"big/*\"\n";
    BuildReport first = Build(manifest);
    BuildReport second = Build(manifest);
    EXPECT_EQ(first.package.installer, second.package.installer);
    // And the settings key is the decoded stream's own checksum.
    Package package;
    std::string problem;
    // A null loader is enough here because this manifest asks for no volumes.
    ASSERT_TRUE(ReadPackage(first.package.installer, nullptr, package, problem)) << problem;
    EXPECT_EQ(package.header.header.settingsKey,
              Checksum(package.settingsStream.data(), static_cast<int32_t>(package.settingsStream.size())));
}

// Builds the same four files at each compression level and records how many bytes of file data
// were stored, so the levels can be compared after the loop.
TEST_F(BuilderPackage, CompressionLevelsAllReadBack)
{
    std::map<std::string, int64_t> stored;
    for (const char* level : { "none", "fast", "best" }) {
        std::string manifest = std::string("[product]\nname = \"P\"\n[package]\ncompression = \"") + level +
                               "\"\n[files.all]\nsource = [\"app/*\", \"big/*\"]\n";
        BuildReport report = Build(manifest);
        Package package;
        std::string problem;
        ASSERT_TRUE(ReadPackage(report.package.installer, nullptr, package, problem)) << level << ": " << problem;
        EXPECT_EQ(package.files.size(), 4u);
        // Only "none" leaves the CompressedFileData flag clear.
        EXPECT_EQ((package.settings.productFlags & kFlagCompressedFileData) != 0, std::string(level) != "none");
        stored[level] = report.package.storedFileDataBytes;
    }
    // The readme of 5000 equal bytes compresses; the random files do not grow much.
    EXPECT_LT(stored["fast"], stored["none"]);
    EXPECT_LE(stored["best"], stored["fast"]);
}

// With compression off, the 110,000 bytes of random data cannot fit in 40,000-byte pieces, so the
// builder must write at least two volume files besides the installer.
TEST_F(BuilderPackage, VolumesSplitTheFileDataWithConsecutiveTags)
{
    const int64_t volumeSize = 40000;
    BuildReport report = Build("[product]\nname = \"P\"\n[package]\ncompression = \"none\"\nvolume_size = 40000\n"
                               "volume_base = \"DISK\"\nvolume_tag = -2\n[files.big]\nsource = \"big/*\"\n");
    const BuiltPackage& built = report.package;
    EXPECT_LE(static_cast<int64_t>(built.installer.size()), volumeSize);
    ASSERT_GE(built.volumes.size(), 2u);
    int64_t spread = 0;
    for (size_t i = 0; i < built.volumes.size(); ++i) {
        const VolumeFile& volume = built.volumes[i];
        // Volume numbering starts at 2, because the installer itself counts as the first disk,
        // giving DISK2.QOX, DISK3.QOX and so on.
        EXPECT_EQ(volume.name, "DISK" + std::to_string(i + 2) + ".QOX");
        EXPECT_LE(static_cast<int64_t>(volume.bytes.size()), volumeSize);
        // Each volume starts with a 4-byte tag that counts up from volume_tag by one per volume;
        // the cast keeps negative tags comparable.
        EXPECT_EQ(static_cast<int32_t>(U32(volume.bytes, 0)), static_cast<int32_t>(-2 + i)); // -2, -1, 0, ...
        // Only the bytes after the 4-byte tag are file data; added to the installer's own part,
        // they must equal the whole file data length.
        spread += static_cast<int64_t>(volume.bytes.size()) - 4;
    }
    Package package;
    std::string problem;
    ASSERT_TRUE(ReadPackage(built.installer, Loader(built), package, problem)) << problem;
    EXPECT_EQ(package.volumeCount, static_cast<int>(built.volumes.size()));
    EXPECT_EQ(package.firstPartBytes + spread, package.header.header.fileDataLength);
    ASSERT_EQ(package.files.size(), 2u);
    EXPECT_EQ(package.files[0].data, RandomBytes(60000, 3));
    EXPECT_EQ(package.files[1].data, RandomBytes(50000, 4));

    // A volume that is missing or carries another tag stops the installation.
    BuiltPackage missing = built;
    // Dropping the last volume makes the loader return nullopt for it, which the reader reports as
    // error 50.
    missing.volumes.pop_back();
    EXPECT_FALSE(ReadPackage(missing.installer, Loader(missing), package, problem));
    EXPECT_NE(problem.find("error 50"), std::string::npos) << problem;
    BuiltPackage retagged = built;
    // Flipping the low bit of the second volume's tag changes -1 into -2, so that volume no longer
    // carries the tag expected at its place.
    retagged.volumes[1].bytes[0] ^= 1;
    EXPECT_FALSE(ReadPackage(retagged.installer, Loader(retagged), package, problem));
    EXPECT_NE(problem.find("wrong tag"), std::string::npos) << problem;
}

// Runs once without volumes and once with 50,000-byte volumes; with data = "external", the file
// data sits in the file after the mapped payload section instead of inside it.
TEST_F(BuilderPackage, ExternalDataFollowsTheImageAndStaysOutOfIt)
{
    for (const char* volumes : { "", "volume_size = 50000\n" }) {
        BuildReport report = Build(std::string("[product]\nname = \"P\"\n[package]\ncompression = \"none\"\n"
                                               "data = \"external\"\n") +
                                   volumes + "[files.big]\nsource = \"big/*\"\n");
        const BuiltPackage& built = report.package;
        std::string image = built.installer;
        PayloadSection section;
        ASSERT_EQ(LocatePayloadSection(ReadAt, &image, section), 0);
        // The mapped section holds the header and settings only; the data lies in the file.
        EXPECT_LT(section.rawSize, 0x2000);
        Package package;
        std::string problem;
        ASSERT_TRUE(ReadPackage(built.installer, Loader(built), package, problem)) << volumes << problem;
        EXPECT_EQ(package.settings.externalData, 1);
        EXPECT_EQ(package.files.size(), 2u);
        // The installer ends exactly where its share of the file data ends: the section's raw
        // offset, plus the data offset within the payload, plus the bytes kept in the installer.
        EXPECT_EQ(built.installer.size(),
                  static_cast<size_t>(section.rawOffset + package.header.fileDataOffset + package.firstPartBytes));
        EXPECT_EQ(built.volumes.empty(), *volumes == '\0');
        EXPECT_EQ((package.settings.productFlags & kFlagVolumes) != 0, *volumes != '\0');
        // Cut short, a package without volumes is damaged: no disk could bring the rest.
        if (*volumes == '\0') {
            // Cutting the last 1000 bytes leaves the file data short; with no volumes to supply
            // the rest, the reader fails with error 49.
            std::string cut = built.installer.substr(0, built.installer.size() - 1000);
            EXPECT_FALSE(ReadPackage(cut, Loader(built), package, problem));
            EXPECT_NE(problem.find("error 49"), std::string::npos) << problem;
        }
    }
}

// What a signing tool does to a file: pad it to a multiple of 8 bytes, append the
// certificate table, point the header's entry at it and set the file checksum anew.
std::string Signed(std::string image)
{
    // The PE header's offset is stored at 0x3C.
    uint32_t pe = U32(image, 0x3C);
    // Rounds the size up to a multiple of 8, e.g. 4605 bytes become 4608, before the table is
    // appended.
    image.resize((image.size() + 7) / 8 * 8, '\0');
    uint32_t offset = static_cast<uint32_t>(image.size());
    std::string table(0x200, 's');
    uint32_t fields[] = { 0x200, 0x00020200 };   // length; revision 2.0, type PKCS #7
    memcpy(&table[0], fields, sizeof fields);
    image += table;
    uint32_t entry[] = { offset, 0x200 };
    // pe + 120 + 32 is the certificate table entry among the data directories of a 32-bit optional
    // header; it takes the table's file offset and length.
    memcpy(&image[pe + 120 + 32], entry, sizeof entry);
    // A signing tool rewrites the checksum at pe + 88; any new value will do, since the reader
    // must tolerate the change.
    uint32_t checksum = 0x13579BDF;
    memcpy(&image[pe + 88], &checksum, 4);
    return image;
}

// Builds each layout with CheckStub set, signs the result, and requires the signed installer to
// give the same files and the same share of data as the unsigned one.
TEST_F(BuilderPackage, SignedInstallersReadBackInEveryLayout)
{
    struct Layout {
        const char* name;
        const char* package;
    } layouts[] = {
        { "section", "" },
        { "section and volumes", "volume_size = 50000\n" },
        { "external", "data = \"external\"\n" },
        // The installer's part of the data ends where a signature would begin.
        { "external and volumes", "data = \"external\"\nvolume_size = 50001\n" },
        { "external, volumes, a part of odd size", "data = \"external\"\nvolume_size = 80000\ninstaller_data = 30001\n" },
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        BuildReport report = Build(std::string("[product]\nname = \"P\"\nflags = [\"CheckStub\"]\n[package]\n"
                                               "compression = \"none\"\n") +
                                   layout.package + "[files.big]\nsource = \"big/*\"\n");
        BuiltPackage built = report.package;
        Package unsigned_, signed_;
        std::string problem;
        ASSERT_TRUE(ReadPackage(built.installer, Loader(built), unsigned_, problem)) << problem;
        if (!built.volumes.empty()) {
            // When volumes exist the installer is already a multiple of 8 bytes long, so the
            // padding in Signed adds nothing and the data's end stays where the signature begins.
            EXPECT_EQ(built.installer.size() % 8, 0u);
        }
        built.installer = Signed(built.installer);
        ASSERT_TRUE(ReadPackage(built.installer, Loader(built), signed_, problem)) << problem;
        EXPECT_EQ(signed_.firstPartBytes, unsigned_.firstPartBytes);
        // The reader finds the certificate table from the header entry, which Signed places at the
        // end of the file.
        EXPECT_EQ(signed_.section.signatureOffset + 0x200, static_cast<int64_t>(built.installer.size()));
        ASSERT_EQ(signed_.files.size(), 2u);
        EXPECT_EQ(signed_.files[0].data, RandomBytes(60000, 3));
        EXPECT_EQ(signed_.files[1].data, RandomBytes(50000, 4));
        // The stub checksum still holds for the stub the installer rebuilds from itself.
        String stub(built.installer.data(), signed_.section.rawOffset);
        ClearSignatureFields(stub, signed_.section);
        EXPECT_EQ(Checksum(stub), signed_.header.header.stubChecksum);
    }
}

TEST_F(BuilderPackage, ProgramResourcesComeFromTheManifest)
{
    BuildReport report = Build("[product]\nname = \"Full Product\"\npublisher = \"Pub\"\nversion = \"2.15b\"\n"
                               "copyright = \"\u00A9 2024 Pub\"\nicon = \"app.ico\"\nexecution_level = \"highest\"\n"
                               "flags = [\"UninstallSupport\"]\n[directories]\nuninstall_subdir = \"uninst\"\n"
                               "[uninstaller]\nfile_name = \"Remove Full.exe\"\n");
    std::vector<Resource> resources;
    std::string problem;
    ASSERT_TRUE(ReadResources(report.package.installer, resources, problem)) << problem;
    std::map<uint16_t, std::vector<const Resource*>> byType;
    for (const Resource& r : resources)
        byType[r.type.id].push_back(&r);
    // Resource type ids are the standard Win32 ones: 24 is the manifest, 3 an icon image, 14 an
    // icon group and 16 the version information.
    ASSERT_EQ(byType[24].size(), 1u);
    EXPECT_NE(byType[24][0]->data.find("level=\"highestAvailable\""), std::string::npos);
    ASSERT_EQ(byType[3].size(), 1u);
    // The icon image resource holds the image part of app.ico, which ends with the text "pixels"
    // written by SetUpTestSuite.
    EXPECT_EQ(byType[3][0]->data.substr(byType[3][0]->data.size() - 6), "pixels");
    ASSERT_EQ(byType[14].size(), 1u);
    ASSERT_EQ(byType[16].size(), 1u);
    VersionInfo info;
    ASSERT_TRUE(ReadVersionResource(byType[16][0]->data, info));
    // The numeric versions take 2.15 from "2.15b" and fill the rest with zeros, while the text
    // entries keep "2.15b" as written.
    EXPECT_EQ(info.fileVersion, (std::array<uint16_t, 4>{ 2, 15, 0, 0 }));
    EXPECT_EQ(info.productVersion, (std::array<uint16_t, 4>{ 2, 15, 0, 0 }));
    std::vector<std::pair<std::u16string, std::u16string>> texts = {
        { u"CompanyName", u"Pub" },           { u"FileDescription", u"Full Product Setup" },
        { u"FileVersion", u"2.15b" },         { u"LegalCopyright", u"\u00A9 2024 Pub" },
        { u"OriginalFilename", u"setup.exe" }, { u"ProductName", u"Full Product" },
        { u"ProductVersion", u"2.15b" },
    };
    // FileDescription appends " Setup" to the product name, and OriginalFilename comes from the
    // output name passed to BuildInMemory.
    EXPECT_EQ(info.texts, texts);

    // The list of installed programs takes the icon from the installed uninstaller.
    Package package;
    ASSERT_TRUE(ReadPackage(report.package.installer, Loader(report.package), package, problem)) << problem;
    ASSERT_EQ(package.settings.uninstallData.Count(), 1);
    EXPECT_EQ(Str(package.settings.uninstallData[0].name), "DisplayIcon");
    // The DisplayIcon path is built from the install directory, uninstall_subdir and the
    // uninstaller's file_name.
    EXPECT_EQ(Str(package.settings.uninstallData[0].value), "%InstallDir%\\uninst\\Remove Full.exe");

    // Without an icon there is no icon and no DisplayIcon; a named file is taken from the
    // installation directory unless it is a full path.
    for (auto [line, expected] : { std::pair<const char*, const char*>{ "", nullptr },
                                   { "display_icon = \"bin\\\\app.exe,0\"\n", "%InstallDir%\\bin\\app.exe,0" },
                                   { "display_icon = \"%SystemDir%\\\\shell32.dll,3\"\n", "%SystemDir%\\shell32.dll,3" } }) {
        BuildReport plain = Build(std::string("[product]\nname = \"P\"\n") + line);
        ASSERT_TRUE(ReadPackage(plain.package.installer, Loader(plain.package), package, problem)) << problem;
        ASSERT_EQ(package.settings.uninstallData.Count(), expected ? 1 : 0) << line;
        if (expected) {
            EXPECT_EQ(Str(package.settings.uninstallData[0].value), expected);
        }
        ASSERT_TRUE(ReadResources(plain.package.installer, resources, problem));
        // No manifest here names an icon, so no icon group resource may appear.
        EXPECT_FALSE(std::any_of(resources.begin(), resources.end(), [](const Resource& r) { return r.type.id == 14; }));
    }
}

// One stub to test against, with a name used in the generated test names; an empty stub means the
// stub was not available.
struct StubCase {
    const char* name;
    std::string stub;
};

// Runs the PE layout test once for each stub given by INSTANTIATE_TEST_SUITE_P.
class BuilderPeImage : public BuilderPackage, public testing::WithParamInterface<StubCase> {};

TEST_P(BuilderPeImage, SectionsAreAddedAsAValidPeAndThePayloadRemovesCleanly)
{
    const std::string& stub = GetParam().stub;
    if (stub.empty())
        GTEST_SKIP() << "the stub is not built in this tree";
    BuildReport report = Build(std::string(kFullManifest) + "[files.big]\nsource = \"big/*\"\n", stub);
    const std::string& installer = report.package.installer;

    uint32_t pe = U32(stub, 0x3C);
    // The section table starts 24 bytes after the PE header's offset (signature plus file header),
    // then past an optional header whose size is stored at pe + 20.
    uint32_t table = pe + 24 + U16(stub, pe + 20);
    uint32_t fileAlignment = U32(stub, pe + 60), sectionAlignment = U32(stub, pe + 56);
    // The stub's sections, then its resources (in place of its own resource section, or
    // added when it had none), then the payload.
    uint16_t count = U16(installer, pe + 6);
    uint32_t resources = table + (count - 2) * 40, entry = table + (count - 1) * 40;
    EXPECT_EQ(installer.substr(resources, 8), std::string(".rsrc\0\0\0", 8));
    // The resource data directory entry at pe + 120 + 16 must point at the .rsrc section's virtual
    // address.
    EXPECT_EQ(U32(installer, pe + 120 + 16), U32(installer, resources + 12)); // the resource directory
    EXPECT_EQ(installer.substr(entry, 8), std::string(".quox\0\0\0", 8));
    uint32_t virtualSize = U32(installer, entry + 8), virtualAddress = U32(installer, entry + 12);
    uint32_t rawSize = U32(installer, entry + 16), rawOffset = U32(installer, entry + 20);
    uint32_t lastEnd = 0;
    for (uint16_t i = 0; i + 1 < count; ++i)
        lastEnd = std::max(lastEnd, U32(installer, table + i * 40 + 12) + U32(installer, table + i * 40 + 8));
    // The payload section's address is the highest end among the other sections, rounded up to the
    // section alignment; for example, an end of 0x5200 with 0x1000 alignment gives 0x6000.
    EXPECT_EQ(virtualAddress, (lastEnd + sectionAlignment - 1) / sectionAlignment * sectionAlignment);
    EXPECT_EQ(rawOffset % fileAlignment, 0u);
    // The payload's raw data begins right where the resource section's raw data ends.
    EXPECT_EQ(rawOffset, U32(installer, resources + 20) + U32(installer, resources + 16));
    EXPECT_EQ(rawSize % sectionAlignment, 0u);
    EXPECT_EQ(virtualSize, rawSize);
    EXPECT_EQ(U32(installer, entry + 36), 0x40000040u); // initialized, readable data
    // SizeOfImage at pe + 80 must end exactly at the payload section's end, which holds only if
    // the payload is the last section.
    EXPECT_EQ(U32(installer, pe + 80), virtualAddress + rawSize);              // size of image
    EXPECT_EQ(installer.size(), static_cast<size_t>(rawOffset) + rawSize);
    EXPECT_EQ(U32(installer, rawOffset), kPayloadMagic);
    // The stub checksum covers every byte before the section, its header entry included,
    // but the two fields that signing changes (the file checksum and the certificate
    // table's entry).
    std::string before = installer.substr(0, rawOffset);
    for (uint32_t field : { pe + 88, pe + 120 + 32, pe + 120 + 36 })
        memset(&before[field], 0, 4);
    // The stub checksum is stored 16 bytes into the payload.
    EXPECT_EQ(U32(installer, rawOffset + 16), Checksum(before.data(), static_cast<int32_t>(rawOffset)));

    // Taking the section out gives the uninstaller: the stub's code and data where they
    // were, byte for byte, and the installer's resources.
    std::string copy = installer;
    PayloadSection section;
    // LocatePayloadSection may read from copy through ReadAt, which leaves installer untouched for
    // the comparisons below.
    ASSERT_EQ(LocatePayloadSection(ReadAt, &copy, section), 0);
    String plain(installer.data(), section.rawOffset);
    ASSERT_TRUE(RemovePayloadSection(plain, section));
    std::string back = Str(plain);
    EXPECT_EQ(static_cast<int64_t>(back.size()), report.package.stubBytes);
    EXPECT_EQ(U16(back, pe + 6), count - 1);
    // Each section of the stub except its resource section must keep its header entry and its raw
    // bytes at the same offsets.
    for (uint16_t i = 0; i < U16(stub, pe + 6); ++i) {
        uint32_t e = table + i * 40;
        if (stub.compare(e, 8, std::string(".rsrc\0\0\0", 8)) == 0)
            continue;
        EXPECT_EQ(back.substr(e, 40), stub.substr(e, 40)) << "section " << i;
        EXPECT_EQ(back.substr(U32(stub, e + 20), U32(stub, e + 16)), stub.substr(U32(stub, e + 20), U32(stub, e + 16)))
            << "section " << i;
    }
    std::vector<Resource> stubResources, backResources;
    std::string problem;
    ASSERT_TRUE(ReadResources(stub, stubResources, problem)) << problem;
    ASSERT_TRUE(ReadResources(back, backResources, problem)) << problem;
    // The stub's resources plus two more; kFullManifest names no product icon, so no icon
    // resources are added.
    EXPECT_EQ(backResources.size(), stubResources.size() + 2);   // the manifest and the version information
    for (const Resource& own : stubResources) {
        EXPECT_TRUE(std::any_of(backResources.begin(), backResources.end(), [&](const Resource& r) {
            return r.type == own.type && r.name == own.name && r.language == own.language && r.data == own.data;
        }));
    }
}

// Reads the stub built in this tree from QUOX_TEST_STUB; if it cannot be read, the empty string
// makes the parameterized test skip.
std::string RealStub()
{
    std::optional<std::string> stub = ReadWholeFile(QUOX_TEST_STUB);
    return stub.value_or(std::string());
}

// Named instantiation is left empty, so the test names carry only each StubCase's name.
INSTANTIATE_TEST_SUITE_P(, BuilderPeImage,
                         testing::Values(StubCase{ "TestStub", MakeTestStub() }, StubCase{ "RealStub", RealStub() }),
                         [](const testing::TestParamInfo<StubCase>& info) { return std::string(info.param.name); });

// Each case parses fine but fails in BuildInMemory, and the diagnostics must contain the given
// message.
TEST_F(BuilderPackage, ProblemsKnownOnlyAtBuildTimeAreReported)
{
    struct Case {
        const char* manifest;
        std::string stub;
        const char* message;
    } cases[] = {
        { "[product]\nname = \"P\"\nflags = [\"UninstallSupport\"]\n[uninstaller]\npatch = \"patch.bin\"\n"
          "patch_offset = 4605\n",
          MakeTestStub(),
          // The stub of 2,560 bytes with the installer's resources (2,048 bytes here).
          "[uninstaller] patch_offset: the patch (5 bytes at 4605) reaches past the end of the uninstaller (4608 bytes)" },
        { "[product]\nname = \"P\"\n", MakeTestStub(2), "the stub has 2 sections; it needs 3 to 98" },
        { "[product]\nname = \"P\"\n", "MZ not a program", "the stub is not a 32-bit Windows program quox can extend" },
    };
    for (const Case& c : cases) {
        BuildReport report;
        Diagnostics diagnostics;
        EXPECT_FALSE(BuildInMemory(Parse(c.manifest), c.stub, { "setup", "setup.exe" }, std::nullopt, report, diagnostics));
        EXPECT_NE(diagnostics.Text().find(c.message), std::string::npos) << diagnostics.Text();
    }
}

// The shipped example manifest, loaded from the source tree, must build against the test stub and
// yield three files.
TEST_F(BuilderPackage, TheExamplePackageBuilds)
{
    Manifest manifest;
    Diagnostics diagnostics;
    ASSERT_TRUE(LoadManifest(fs::path(QUOX_SOURCE_DIR) / "examples/hello/manifest.toml", manifest, diagnostics))
        << diagnostics.Text();
    BuildReport report;
    ASSERT_TRUE(BuildInMemory(manifest, MakeTestStub(), { "hello-setup", "hello-setup.exe" }, std::nullopt, report, diagnostics))
        << diagnostics.Text();
    EXPECT_EQ(report.fileCount, 3u);
}

}
