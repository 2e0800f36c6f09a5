/*
 * Checks the helpers that vet names taken from install records: the paths a record may act on,
 * folder names built from product names, the program path in an uninstall command, and the
 * registry key a product may claim. Each helper is a function of String arguments, driven here by
 * tables of accepted and refused cases.
 */
#include "records/ProductKey.h"
#include "records/RecordPath.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Copies by Length, so an embedded zero byte survives and is compared.
std::string Str(const String& s)
{
    return std::string(s.Text(), static_cast<size_t>(s.Length()));
}

// What a record may name as a place to act on ------------------------------------------

struct PathCase {
    const char* name;
    std::string path;
    bool recordPath;  // IsSoundRecordPath
    bool subfolder;   // IsSoundSubfolder
};

class RecordPathSoundness : public testing::TestWithParam<PathCase> {};

TEST_P(RecordPathSoundness, Cases)
{
    const PathCase& c = GetParam();
    String path(c.path.data(), static_cast<int32_t>(c.path.size()));
    EXPECT_EQ(IsSoundRecordPath(path), c.recordPath);
    EXPECT_EQ(IsSoundSubfolder(path), c.subfolder);
}

// A record path must be absolute, on a drive or below a server share, and name something under the
// root; a subfolder must be relative and may be empty. Parts that are empty, only dots and blanks,
// or that hold wildcards, slashes, a second colon, quotes or control characters fail both checks,
// while a name merely ending in a dot passes.
INSTANTIATE_TEST_SUITE_P(, RecordPathSoundness,
    testing::Values(
        PathCase{ "DrivePath", "C:\\Program Files\\Quox\\a.dll", true, false },
        PathCase{ "OneTrailingBackslash", "C:\\App\\Data\\", true, false },
        PathCase{ "NetworkPath", "\\\\server\\share\\app", true, false },
        PathCase{ "NetworkRoot", "\\\\server\\share", false, false },
        PathCase{ "NetworkRootWithBackslash", "\\\\server\\share\\", false, false },
        PathCase{ "DriveRoot", "C:\\", false, false },
        PathCase{ "Relative", "App\\a.dll", false, true },
        PathCase{ "RelativeOneName", "Uninstall", false, true },
        PathCase{ "Empty", "", false, true },
        PathCase{ "DriveRelative", "C:App", false, false },
        PathCase{ "RootRelative", "\\Windows", false, false },
        PathCase{ "ParentPart", "C:\\App\\..\\Windows", false, false },
        PathCase{ "ParentPartRelative", "..\\..\\Windows", false, false },
        PathCase{ "DotPart", "C:\\App\\.\\a.dll", false, false },
        PathCase{ "DotsAndBlanksPart", "C:\\App\\. .\\a.dll", false, false },
        PathCase{ "NameEndingInADotIsAName", "C:\\App\\v1.\\a.dll", true, false },
        PathCase{ "EmptyPart", "C:\\App\\\\a.dll", false, false },
        PathCase{ "Wildcard", "C:\\App\\*.dll", false, false },
        PathCase{ "QuestionMark", "Sub?", false, false },
        PathCase{ "ForwardSlash", "C:\\App/../Windows", false, false },
        PathCase{ "SecondColon", "C:\\App\\a:b", false, false },
        PathCase{ "ControlCharacter", "C:\\App\\a\tb", false, false },
        PathCase{ "ZeroByte", std::string("C:\\App\\a\0b", 10), false, false },
        PathCase{ "Quote", "C:\\App\\\"a\"", false, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordPaths, DriveRootIsExactlyThreeCharacters)
{
    // A digit is not a drive letter, and anything after the backslash makes the path more than a
    // root.
    EXPECT_TRUE(IsDriveRoot(String("d:\\")));
    EXPECT_FALSE(IsDriveRoot(String("d:")));
    EXPECT_FALSE(IsDriveRoot(String("d:\\x")));
    EXPECT_FALSE(IsDriveRoot(String("1:\\")));
}

TEST(RecordPaths, FolderNameForAProduct)
{
    struct Row {
        const char* name;
        const char* expected;
    } rows[] = {
        { "Quox Add-On", "Quox Add-On" },
        { "Quox: Tools/Extras \\ 2", "Quox_ Tools_Extras _ 2" },
        { "  Spaced.  ", "Spaced" },
        { "..", "Uninstall" },
        { "", "Uninstall" },
        { "a*b?c\"d<e>f|g\th", "a_b_c_d_e_f_g_h" },
    };
    // Characters a file name cannot hold become '_', surrounding blanks and the trailing dot are
    // trimmed, and ".." or an empty name gives "Uninstall".
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Str(FolderNameFor(String(row.name))), row.expected);
    }
}

TEST(RecordPaths, UninstallerOfTheCommand)
{
    struct Row {
        const char* command;
        const char* expected;
    } rows[] = {
        { "\"C:\\Program Files\\Quox\\Uninstall.exe\" /u:\"Quox\"", "C:\\Program Files\\Quox\\Uninstall.exe" },
        { "  \"C:\\Q\\Un.exe\" /a /u:\"Q\"", "C:\\Q\\Un.exe" },
        { "C:\\Q\\Un.exe /u:\"Q\"", "C:\\Q\\Un.exe" },
        { "C:\\Q\\Un.exe", "C:\\Q\\Un.exe" },
        { "\"C:\\Q\\never closed", "" },
        { "", "" },
    };
    // A quoted program path is read up to its closing quote after any leading blanks, and an
    // unquoted one up to the first blank; an unclosed quote or an empty command yields an empty
    // path.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        EXPECT_EQ(Str(UninstallerOfCommand(String(row.command))), row.expected);
    }
}

// The product's registry key -----------------------------------------------------------

struct KeyCase {
    const char* name;
    const char* key;
    bool refused;
};

class ProductKeyRefusal : public testing::TestWithParam<KeyCase> {};

TEST_P(ProductKeyRefusal, Cases)
{
    // ProductKeyProblem returns null for an acceptable key and a non-null value otherwise, so only
    // the pointer is compared.
    EXPECT_EQ(ProductKeyProblem(String(GetParam().key)) != nullptr, GetParam().refused);
}

// A key may name a vendor with a product below it, or the product's own vendor alone; the
// platform's own top-level keys, a known vendor alone in any letter case, and parts that are
// empty, dots, wildcards or control characters are refused. A trailing backslash is trimmed first.
INSTANTIATE_TEST_SUITE_P(, ProductKeyRefusal,
    testing::Values(
        KeyCase{ "VendorAndProduct", "Quox Vendor\\Demo", false },
        KeyCase{ "OwnVendorAlone", "Quox Vendor", false },
        KeyCase{ "TrailingBackslashTrimmed", "Quox Vendor\\Demo\\", false },
        KeyCase{ "KnownVendorsProduct", "Adobe\\Quox Plug-in", false },
        KeyCase{ "Empty", "", true },
        KeyCase{ "Blank", " \\ ", true },
        KeyCase{ "Microsoft", "Microsoft", true },
        KeyCase{ "BelowMicrosoft", "microsoft\\Windows\\CurrentVersion", true },
        KeyCase{ "Classes", "Classes", true },
        KeyCase{ "Policies", "Policies\\Quox", true },
        KeyCase{ "Wow6432Node", "Wow6432Node\\Quox", true },
        KeyCase{ "KnownVendorAlone", "Google", true },
        KeyCase{ "KnownVendorAloneOtherCase", "ADOBE", true },
        KeyCase{ "EmptyPart", "Quox\\\\Demo", true },
        KeyCase{ "ParentPart", "Quox\\..\\Microsoft", true },
        KeyCase{ "DotPart", "Quox\\.", true },
        KeyCase{ "Wildcard", "Quox\\*", true },
        KeyCase{ "ControlCharacter", "Quox\nDemo", true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProductKeys, KeyOrParentGoesByWholeParts)
{
    struct Row {
        const char* outer;
        const char* key;
        bool holds;
    } rows[] = {
        { "Vendor", "Vendor\\Product", true },
        { "vendor\\PRODUCT", "Vendor\\Product", true },
        { "Vendor\\Product\\", "Vendor\\Product", true },
        { "Vendor", "Vendors\\Product", false },
        { "Vendor\\Product\\Sub", "Vendor\\Product", false },
        { "Other", "Vendor\\Product", false },
        { "", "Vendor\\Product", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.outer) + " / " + row.key);
        // outer holds key when it equals key or is a whole-part prefix of it, ignoring case and a
        // trailing backslash; "Vendor" is not a parent of "Vendors\Product", and an empty outer
        // holds nothing.
        EXPECT_EQ(IsKeyOrParent(String(row.outer), String(row.key)), row.holds);
    }
}

}
