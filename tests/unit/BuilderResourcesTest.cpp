/*
 * Tests the builder's resource code through its public calls on a stub executable from
 * MakeTestStub and on hand-built icon, version and manifest data. ReplaceResources writes a
 * resource list into the image, ReadResources parses it back, and each result is compared as one
 * Listing string. Le16 and Le32 build little-endian bytes, while U32 and Put32 read or patch
 * 32-bit words at file offsets taken from the PE layout: the signature at kPe, then the section
 * table after the 0xE0-byte optional header. Table-driven cases are gtest parameters, each named
 * by its row's name field.
 */
#include "TestStub.h"
#include "builder/AppManifest.h"
#include "builder/IconFile.h"
#include "builder/ResourceTree.h"
#include "builder/Signing.h"
#include "builder/VersionResource.h"
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Reads four bytes at `at` in the host's byte order. Put32 writes them back the same way, in place
// and without growing the string, so `at + 4` must stay within its size.
uint32_t U32(const std::string& bytes, size_t at)
{
    uint32_t value;
    memcpy(&value, bytes.data() + at, 4);
    return value;
}

void Put32(std::string& bytes, size_t at, uint32_t value)
{
    memcpy(&bytes[at], &value, 4);
}

// Low byte first, so Le16(1033) gives 0x09 then 0x04. Le32 joins two halves, the low one first, so
// Le32(0x00010002) gives 02 00 01 00.
std::string Le16(uint16_t value)
{
    return std::string{ static_cast<char>(value & 0xFF), static_cast<char>(value >> 8) };
}

std::string Le32(uint32_t value)
{
    return Le16(static_cast<uint16_t>(value)) + Le16(static_cast<uint16_t>(value >> 16));
}

// The keys and data are moved in, so callers pass temporaries built by Id and Name.
Resource Make(ResourceKey type, ResourceKey name, uint16_t language, std::string data)
{
    Resource r;
    r.type = std::move(type);
    r.name = std::move(name);
    r.language = language;
    r.data = std::move(data);
    return r;
}

// Id sets only the number and Name sets only the UTF-16 name. Listing tells the two apart with
// IsName().
ResourceKey Id(uint16_t id)
{
    ResourceKey key;
    key.id = id;
    return key;
}

ResourceKey Name(const std::u16string& name)
{
    ResourceKey key;
    key.name = name;
    return key;
}

// "type/name/language=data" for each resource, in order.
std::string Listing(const std::vector<Resource>& resources)
{
    // Each UTF-16 unit of a name is narrowed to one char, which prints the ASCII names of these
    // tests as written. Numbers print in decimal.
    auto key = [](const ResourceKey& k) {
        return k.IsName() ? std::string(k.name.begin(), k.name.end()) : std::to_string(k.id);
    };
    // Every entry ends with a space, so each expected listing ends with one too.
    std::string out;
    for (const Resource& r : resources)
        out += key(r.type) + "/" + key(r.name) + "/" + std::to_string(r.language) + "=" + r.data + " ";
    return out;
}

constexpr uint32_t kPe = 0x80;
// The resource entry of the data directories: these start 120 bytes after the PE signature (4
// bytes of signature, 20 of file header, 96 of optional header fields) and take 8 bytes each, and
// the resource entry has index 2. That gives 0x80 + 120 + 16 = 0xA8.
constexpr uint32_t kResourceEntry = kPe + 120 + 8 * 2;

TEST(ResourceTree, WrittenResourcesReadBackInDirectoryOrder)
{
    std::string image = MakeTestStub();
    // Six resources are given out of order, mixing numbered and named types, two names under type
    // 5 and two languages under CUSTOM/7, so the read-back order shows every level of the sorting.
    std::vector<Resource> resources = {
        Make(Id(5), Name(u"ZDLG"), 1033, "zed dialog"),
        Make(Id(3), Id(2), 1033, "icon two"),
        Make(Name(u"CUSTOM"), Id(7), 1031, "german"),
        Make(Id(5), Name(u"ADLG"), 1033, "a dialog"),
        Make(Id(3), Id(1), 1033, "icon one, odd length"),
        Make(Name(u"CUSTOM"), Id(7), 1033, "english"),
    };
    std::string problem;
    ASSERT_TRUE(ReplaceResources(image, resources, problem)) << problem;
    // A fourth section, ".rsrc", where the stub ended; the directory entry points at it.
    EXPECT_EQ(U32(image, kPe + 4) >> 16, 4u);
    // The fourth section header lies after the 4-byte signature, the 20-byte file header and the
    // 0xE0-byte optional header, at 40 bytes per header: 0x80 + 24 + 224 + 120 = 0x1F0.
    uint32_t entry = kPe + 24 + 0xE0 + 3 * 40;
    EXPECT_EQ(image.substr(entry, 8), std::string(".rsrc\0\0\0", 8));
    // The directory's address must equal the section's virtual address (the field at +12), so the
    // tree starts at the section's first byte.
    EXPECT_EQ(U32(image, kResourceEntry), U32(image, entry + 12));
    // The field at +20 holds the section's file offset, which is expected at 0xA00.
    EXPECT_EQ(U32(image, entry + 20), 0x400u + 3 * 0x200);

    std::vector<Resource> back;
    ASSERT_TRUE(ReadResources(image, back, problem)) << problem;
    // Named types before numbered ones, names before numbers within a type, languages
    // in ascending order: the order Windows' lookups search in.
    EXPECT_EQ(Listing(back), "CUSTOM/7/1031=german CUSTOM/7/1033=english 3/1/1033=icon one, odd length "
                             "3/2/1033=icon two 5/ADLG/1033=a dialog 5/ZDLG/1033=zed dialog ");

    // Replacing the icons keeps the rest and takes the place of the last section.
    size_t length = image.size();
    // Only type 3 is passed. The listing that follows keeps every other type and loses both old
    // icons, so a type's resources are replaced as a whole, and language 0 sorts like any other.
    ASSERT_TRUE(ReplaceResources(image, { Make(Id(3), Id(9), 0, "new icon") }, problem)) << problem;
    EXPECT_EQ(U32(image, kPe + 4) >> 16, 4u);
    // The section count and file length stay the same, so the rebuilt .rsrc overwrites the fourth
    // section rather than being added as a fifth.
    EXPECT_EQ(image.size(), length);
    ASSERT_TRUE(ReadResources(image, back, problem)) << problem;
    EXPECT_EQ(Listing(back), "CUSTOM/7/1031=german CUSTOM/7/1033=english 3/9/0=new icon 5/ADLG/1033=a dialog "
                             "5/ZDLG/1033=zed dialog ");
}

// A resource section of one resource (type 5, name 1, language 1033), edited by each row.
struct DamageCase {
    const char* name;
    // Gets the .rsrc section's file offset and the directory's virtual address. Rows patch table
    // fields by file offset and compute data addresses relative to the section.
    void (*damage)(std::string& image, size_t section, uint32_t address);
    // A substring the reported problem must contain.
    const char* problem;
};

class ResourceDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(ResourceDamage, IsRefusedWithItsReason)
{
    std::string image = MakeTestStub();
    std::string problem;
    // One resource fixes the layout that the rows below patch.
    ASSERT_TRUE(ReplaceResources(image, { Make(Id(5), Id(1), 1033, "template") }, problem));
    uint32_t address = U32(image, kResourceEntry);
    size_t section = 0x400 + 3 * 0x200;
    // Byte 14 is the low byte of the root's numbered-entry count, so 0xFF claims 255 entries of 8
    // bytes, far past the section. Offset 20 is the root entry's offset, here pointed at the data
    // entry at 72 without the table bit. Offset 44 points the name entry back at offset 0, the
    // root, with the table bit set. Offset 40 marks the name entry as named, with its string at
    // 0xF00. Offset 72 holds the data's address.
    GetParam().damage(image, section, address);
    std::vector<Resource> back;
    EXPECT_FALSE(ReadResources(image, back, problem));
    // Only a substring is compared, so the reason may carry more detail around it.
    EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
}

// The section's layout: root table at 0 (one entry, at 16), the name table at 24, the
// language table at 48, the data entry at 72.
INSTANTIATE_TEST_SUITE_P(, ResourceDamage,
    testing::Values(
        DamageCase{ "DirectoryOutsideEverySection",
                    [](std::string& image, size_t, uint32_t) { Put32(image, kResourceEntry, 0x90000); },
                    "the resource directory lies outside the file" },
        DamageCase{ "TooManyEntriesForTheSection",
                    [](std::string& image, size_t section, uint32_t) { image[section + 14] = '\xFF'; },
                    "a table's entries lie outside it" },
        DamageCase{ "DataOutsideTheFile",
                    [](std::string& image, size_t section, uint32_t) { Put32(image, section + 72, 0x7000000); },
                    "a resource's data lies outside the file" },
        DamageCase{ "DataEntryWhereATableBelongs",
                    [](std::string& image, size_t section, uint32_t) { Put32(image, section + 20, 72); },
                    "an entry is at the wrong level" },
        DamageCase{ "TableThatLeadsBackToTheRoot",
                    [](std::string& image, size_t section, uint32_t) { Put32(image, section + 44, 0x80000000); },
                    "an entry is at the wrong level" },
        DamageCase{ "NameOutsideTheSection",
                    [](std::string& image, size_t section, uint32_t) { Put32(image, section + 40, 0x80000F00); },
                    "a name lies outside it" },
        // The root lists its one type 300 times, the type table its one name 300 times:
        // 90,000 resources from a few kilobytes.
        DamageCase{ "SharedTablesThatMultiply",
                    [](std::string& image, size_t section, uint32_t address) {
                        // The root table: a 16-byte header whose last field counts 300 numbered
                        // entries, each naming type 5 and pointing, with the high bit set, at a
                        // table at 0x1000. That is 16 + 300 * 8 = 2416 bytes, so the padding below
                        // fits before 0x1000.
                        std::string tables = Le32(0) + Le32(0) + Le32(0) + Le16(0) + Le16(300);
                        for (int i = 0; i < 300; ++i)
                            tables += Le32(5) + Le32(0x80000000u | 0x1000);
                        tables += std::string(0x1000 - tables.size(), '\0');
                        // One type table of 300 entries for name 1, all pointing at the single
                        // language table at 0x1A00. Every root entry reaches this table, so the
                        // tree describes 300 * 300 = 90,000 resources.
                        tables += Le32(0) + Le32(0) + Le32(0) + Le16(0) + Le16(300);
                        for (int i = 0; i < 300; ++i)
                            tables += Le32(1) + Le32(0x80000000u | 0x1A00);
                        // Then the language table and its data entry.
                        tables += std::string(0x1A00 - tables.size(), '\0');
                        // One entry for language 1033 points, without the high bit, at a data
                        // entry at 0x1A18: right after this table's 16-byte header and 8-byte
                        // entry.
                        tables += Le32(0) + Le32(0) + Le32(0) + Le16(0) + Le16(1) + Le32(1033) + Le32(0x1A18);
                        // The data entry gives an address 0x1B00 into the section and a length of
                        // 4, both inside the enlarged section.
                        tables += Le32(address + 0x1B00) + Le32(4) + Le32(0) + Le32(0);
                        // Grows the file so the section holds 0x2000 bytes, then overwrites its
                        // start with the tables.
                        image.resize(section + 0x2000, '\0');
                        image.replace(section, tables.size(), tables);
                        uint32_t entry = kPe + 24 + 0xE0 + 3 * 40;
                        // Raises the raw size (+16) and the virtual size (+8) to 0x2000, so every
                        // table and the data lie inside the section and only the multiplication is
                        // left to refuse.
                        Put32(image, entry + 16, 0x2000);
                        Put32(image, entry + 8, 0x2000);
                    },
                    "more than" }),
    [](const auto& info) { return std::string(info.param.name); });

// An icon file: header, entries, then the images.
std::string IconFile(const std::vector<std::pair<std::string, std::string>>& images)
{
    // Reserved 0, type 1, then the image count.
    std::string header = Le16(0) + Le16(1) + Le16(static_cast<uint16_t>(images.size()));
    std::string body;
    // Images start after the 6-byte header and 16 bytes per entry. With two images, the first lies
    // at 38 and the second at 38 plus the first's size.
    size_t offset = 6 + 16 * images.size();
    for (const auto& [entry, image] : images) {
        // Each entry is the caller's 8 bytes followed by the image's size and file offset.
        header += entry + Le32(static_cast<uint32_t>(image.size())) + Le32(static_cast<uint32_t>(offset + body.size()));
        body += image;
    }
    return header + body;
}

// A 16x16 DIB's header (40 bytes: 1 plane, 32 bits) and some pixels.
const std::string kDib = Le32(40) + Le32(16) + Le32(32) + Le16(1) + Le16(32) + std::string(24, '\0') + "pixels";
// The eight-byte PNG signature followed by filler. Images are told apart by their content, as the
// last bad-icon row shows.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of a png";
// Width, height, colours, reserved, planes, bits: 16x16 with planes and bits left 0, and
// 256x256 (written 0x0).
const std::string kEntry16 = std::string("\x10\x10\0\0", 4) + Le16(0) + Le16(0);
// An icon entry stores 256 as 0 in its width and height bytes, and DescribeIconGroup reads this
// back as 256x256.
const std::string kEntry256 = std::string(4, '\0') + Le16(0) + Le16(0);

TEST(IconFile, ImagesBecomeIconsListedByTheGroup)
{
    std::vector<Resource> resources;
    std::string problem;
    ASSERT_TRUE(IconResources(IconFile({ { kEntry16, kDib }, { kEntry256, kPng } }), resources, problem)) << problem;
    // Each image becomes an icon (type 3), numbered from 1 in file order with language 1033, and
    // the group (named 1) comes last.
    ASSERT_EQ(resources.size(), 3u);
    EXPECT_EQ(Listing({ resources[0], resources[1] }), "3/1/1033=" + kDib + " 3/2/1033=" + kPng + " ");
    EXPECT_EQ(resources[2].type.id, kResourceTypeGroupIcon);
    EXPECT_EQ(resources[2].name.id, 1);
    // The group: the header, then per image its entry with planes and bits filled in
    // (from the bitmap header, or 1 and 32 for PNG), its size and its resource number.
    std::string group = Le16(0) + Le16(1) + Le16(2) +
                        std::string("\x10\x10\0\0", 4) + Le16(1) + Le16(32) + Le32(static_cast<uint32_t>(kDib.size())) + Le16(1) +
                        std::string(4, '\0') + Le16(1) + Le16(32) + Le32(static_cast<uint32_t>(kPng.size())) + Le16(2);
    // Group entries take 14 bytes rather than the file's 16, because a 2-byte resource number
    // replaces the 4-byte file offset. The 1 and 32 of the DIB's entry come from its header, even
    // though kEntry16 left them 0.
    EXPECT_EQ(resources[2].data, group);
    EXPECT_EQ(DescribeIconGroup(resources), (std::vector<std::string>{ "16x16, 32 bits", "256x256, 32 bits" }));
}

struct BadIconCase {
    const char* name;
    std::string file;
    const char* problem;
};

class BadIcons : public testing::TestWithParam<BadIconCase> {};

TEST_P(BadIcons, AreRefusedWithTheReason)
{
    std::vector<Resource> resources;
    std::string problem;
    // The rows cover a header of the wrong type (2 marks a cursor), a count of 0, entries cut
    // short (2 listed, room for 1), and an image placed at 22 with the file cut at 40, which keeps
    // 18 of kDib's 46 bytes. The last row is an image with neither a bitmap header nor a PNG
    // signature.
    EXPECT_FALSE(IconResources(GetParam().file, resources, problem));
    // Unlike the resource damage rows, the whole problem must match exactly.
    EXPECT_EQ(problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(, BadIcons,
    testing::Values(
        BadIconCase{ "Empty", "", "not an icon file (it does not start with an icon file's header)" },
        BadIconCase{ "ABitmapFile", "BM" + std::string(60, '\0'), "not an icon file (it does not start with an icon file's header)" },
        BadIconCase{ "ACursor", Le16(0) + Le16(2) + Le16(1), "a cursor file, not an icon file" },
        BadIconCase{ "NoImages", Le16(0) + Le16(1) + Le16(0), "the icon file holds no image" },
        BadIconCase{ "EntriesCutShort", Le16(0) + Le16(1) + Le16(2) + std::string(16, '\0'),
                     "the icon file is cut short: it lists 2 images" },
        BadIconCase{ "ImagePastTheEnd", IconFile({ { kEntry16, kDib } }).substr(0, 40), "image 1 lies outside the icon file" },
        BadIconCase{ "ImageNeitherBitmapNorPng", IconFile({ { kEntry16, kDib }, { kEntry16, std::string(50, 'x') } }),
                     "image 2 is neither a bitmap nor a PNG picture" }),
    [](const auto& info) { return std::string(info.param.name); });

struct NumbersCase {
    const char* name;
    const char* text;
    std::array<uint16_t, 4> expected;
};

class VersionNumberTable : public testing::TestWithParam<NumbersCase> {};

TEST_P(VersionNumberTable, AreTheLeadingNumbers)
{
    EXPECT_EQ(VersionNumbers(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(, VersionNumberTable,
    testing::Values(NumbersCase{ "FourParts", "1.2.3.4", { 1, 2, 3, 4 } },
                    NumbersCase{ "LettersEndThem", "2.15b", { 2, 15, 0, 0 } },
                    NumbersCase{ "OnePart", "3", { 3, 0, 0, 0 } },
                    NumbersCase{ "FifthPartIgnored", "1.2.3.4.5", { 1, 2, 3, 4 } },
                    NumbersCase{ "TrailingPoint", "7.", { 7, 0, 0, 0 } },
                    NumbersCase{ "LargestPart", "65535.1", { 65535, 1, 0, 0 } },
                    NumbersCase{ "PartTooLargeEndsThem", "1.65536.2", { 1, 0, 0, 0 } },
                    NumbersCase{ "NoLeadingDigit", "v2.0", { 0, 0, 0, 0 } },
                    NumbersCase{ "Empty", "", { 0, 0, 0, 0 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VersionResource, WrittenBlocksReadBack)
{
    VersionInfo info;
    info.fileVersion = { 1, 2, 3, 4 };
    info.productVersion = { 5, 6, 7, 8 };
    info.texts = { { u"CompanyName", u"Quox Examples" }, { u"FileDescription", u"Caf\u00e9 Setup" }, { u"ProductName", u"x" } };
    // The block layout checked below is read back afterwards with ReadVersionResource.
    std::string bytes = VersionResourceBytes(info);
    // The root block: its whole length, the fixed part's 52 bytes, binary, its key; the
    // fixed part starts with its signature on the next 4-byte boundary (6 + 32 bytes of
    // key, then 2 of padding).
    EXPECT_EQ(bytes.substr(0, 6), Le16(static_cast<uint16_t>(bytes.size())) + Le16(52) + Le16(0));
    EXPECT_EQ(bytes.substr(6, 32), std::string("V\0S\0_\0V\0E\0R\0S\0I\0O\0N\0_\0I\0N\0F\0O\0\0\0", 32));
    EXPECT_EQ(U32(bytes, 40), 0xFEEF04BDu);
    EXPECT_EQ(U32(bytes, 48), 0x00010002u);   // file version, high half: 1.2
    // The low half of the file version: parts 3 and 4.
    EXPECT_EQ(U32(bytes, 52), 0x00030004u);
    VersionInfo back;
    ASSERT_TRUE(ReadVersionResource(bytes, back));
    EXPECT_EQ(back.fileVersion, info.fileVersion);
    EXPECT_EQ(back.productVersion, info.productVersion);
    // The texts, including the accented one, must come back equal to those written.
    EXPECT_EQ(back.texts, info.texts);
    // 60 bytes end inside the 52-byte fixed part, which runs from 40 to 92, so reading fails.
    EXPECT_FALSE(ReadVersionResource(bytes.substr(0, 60), back));
}

struct LevelCase {
    const char* name;
    ExecutionLevel level;
    // The attribute value the level must produce in the XML.
    const char* written;
};

class ManifestLevels : public testing::TestWithParam<LevelCase> {};

TEST_P(ManifestLevels, AskForTheirLevelAndTheSameRest)
{
    std::string xml = ApplicationManifest(GetParam().level);
    EXPECT_NE(xml.find(std::string("<requestedExecutionLevel level=\"") + GetParam().written + "\" uiAccess=\"false\"/>"),
              std::string::npos) << xml;
    ManifestSummary summary = SummariseManifest(xml);
    EXPECT_EQ(summary.executionLevel, GetParam().written);
    // The rest of the summary is the same for every row, so only requestedExecutionLevel depends
    // on the level.
    EXPECT_EQ(summary.supportedOs, 5);
    EXPECT_TRUE(summary.dpiAware);
    EXPECT_TRUE(summary.commonControls6);
}

INSTANTIATE_TEST_SUITE_P(, ManifestLevels,
    testing::Values(LevelCase{ "Admin", ExecutionLevel::Admin, "requireAdministrator" },
                    LevelCase{ "Highest", ExecutionLevel::Highest, "highestAvailable" },
                    LevelCase{ "User", ExecutionLevel::User, "asInvoker" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SignCommand, FileStandsForTheQuotedPathEverywhere)
{
    // Each {file} becomes the path in single quotes. A quote inside the path is closed, escaped
    // and reopened as '\'', so the shell sees one word despite the space and apostrophe, and text
    // like ".signed" stays attached to it.
    EXPECT_EQ(SignCommandLine("sign -in {file} -out {file}.signed && mv {file}.signed {file}", "/tmp/a b/set'up.exe"),
              "sign -in '/tmp/a b/set'\\''up.exe' -out '/tmp/a b/set'\\''up.exe'.signed && "
              "mv '/tmp/a b/set'\\''up.exe'.signed '/tmp/a b/set'\\''up.exe'");
    // Adjacent placeholders each get their own pair of quotes.
    EXPECT_EQ(SignCommandLine("{file}{file}", "x"), "'x''x'");
    // Only the exact "{file}" is replaced, so a misspelt or unclosed placeholder is left as
    // written.
    EXPECT_EQ(SignCommandLine("{fil} {file", "x"), "{fil} {file");
}

} // namespace
