/*
 * Table-driven tests for the backslash-separated path helpers: splitting into directory, name and
 * extension, joining, making a path absolute against a base, validating, reading the drive, and
 * comparing directories. Each case struct's name field becomes the test name suffix through the
 * lambda passed to INSTANTIATE_TEST_SUITE_P. The Split test also checks that StripToName leaves in
 * place the same text FileNamePart returns.
 */
#include "system/Path.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// One row per path: how each splitting rule takes it apart.
struct SplitCase {
    const char* name;
    const char* path;
    // Index of the last backslash, or of the drive colon when there is none, and -1 otherwise. For
    // "c:f" that is the colon at index 1.
    int32_t lastSeparator;
    const char* directory;
    const char* directoryWithSeparator;
    const char* fileName;
    // Index of the dot that starts the file name's extension, counted in the whole text, or -1.
    // For "c:\f.txt" the dot is at index 4.
    int32_t extension;
};

class PathSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(PathSplit, Parts)
{
    const SplitCase& c = GetParam();
    String path(c.path);
    EXPECT_EQ(LastSeparator(path), c.lastSeparator);
    EXPECT_STREQ(DirectoryPart(path).Text(), c.directory);
    EXPECT_STREQ(DirectoryPartWithSeparator(path).Text(), c.directoryWithSeparator);
    EXPECT_STREQ(FileNamePart(path).Text(), c.fileName);
    EXPECT_EQ(ExtensionIndex(path), c.extension);
    // Must leave exactly the text FileNamePart returned, including an empty name.
    StripToName(path);
    EXPECT_STREQ(path.Text(), c.fileName);
}

// A root keeps its backslash in the directory ("c:\f.txt" gives "c:\"), other directories lose it.
// A dot before the last separator is no extension. "\f" has an empty directory but "\" with the
// separator. In "PathList", index 6 comes from the first entry, while the extension index 19 comes
// from the dot in the last "*.dll".
INSTANTIATE_TEST_SUITE_P(, PathSplit,
    testing::Values(
        SplitCase{ "FileInDirectory", "c:\\dir\\f", 6, "c:\\dir", "c:\\dir\\", "f", -1 },
        SplitCase{ "FileInRoot", "c:\\f.txt", 2, "c:\\", "c:\\", "f.txt", 4 },
        SplitCase{ "DriveRelative", "c:f", 1, "c:", "c:", "f", -1 },
        SplitCase{ "NameOnly", "readme.txt", -1, "", "", "readme.txt", 6 },
        SplitCase{ "Empty", "", -1, "", "", "", -1 },
        SplitCase{ "DotInDirectoryOnly", "c:\\a.b\\file", 6, "c:\\a.b", "c:\\a.b\\", "file", -1 },
        SplitCase{ "TrailingBackslash", "c:\\dir\\", 6, "c:\\dir", "c:\\dir\\", "", -1 },
        SplitCase{ "Network", "\\\\srv\\share\\x.dll", 11, "\\\\srv\\share", "\\\\srv\\share\\", "x.dll", 13 },
        SplitCase{ "RootedNoDrive", "\\f", 0, "", "\\", "f", -1 },
        // Only the part before the first ";" decides the directory; the file name is
        // taken after the last backslash of the whole text.
        SplitCase{ "PathList", "c:\\app\\*.exe;d:\\x\\*.dll", 6, "c:\\app", "c:\\app\\", "*.dll", 19 },
        SplitCase{ "ListWithRelativeFirst", "*.exe;d:\\x\\*.dll", -1, "", "", "*.dll", 12 }),
    [](const auto& info) { return std::string(info.param.name); });

struct JoinCase {
    const char* name;
    const char* directory;
    const char* file;
    const char* joined;
};

class PathJoin : public testing::TestWithParam<JoinCase> {};

TEST_P(PathJoin, Joined)
{
    const JoinCase& c = GetParam();
    EXPECT_STREQ(JoinPath(c.directory, c.file).Text(), c.joined);
}

// One backslash is added only when the directory neither ends in a backslash or colon nor is
// empty. A leading backslash on the name merges with one from the directory, and an empty name
// returns the directory unchanged.
INSTANTIATE_TEST_SUITE_P(, PathJoin,
    testing::Values(
        JoinCase{ "Root", "c:\\", "x", "c:\\x" },
        JoinCase{ "DriveRelative", "c:", "x", "c:x" },
        JoinCase{ "BothSlashes", "c:\\a\\", "\\b", "c:\\a\\b" },
        JoinCase{ "LeadingSlashOnly", "c:\\a", "\\b", "c:\\a\\b" },
        JoinCase{ "Plain", "c:\\windows", "command.com", "c:\\windows\\command.com" },
        JoinCase{ "EmptyDirectory", "", "b", "b" },
        JoinCase{ "EmptyName", "c:\\a", "", "c:\\a" },
        JoinCase{ "BothEmpty", "", "", "" }),
    [](const auto& info) { return std::string(info.param.name); });

struct AbsoluteCase {
    const char* name;
    const char* path;
    const char* base; // null: no base
    // The expected return value. Every false row also expects the path text left as it was.
    bool made;
    const char* result; // the path afterwards
};

class PathMakeAbsolute : public testing::TestWithParam<AbsoluteCase> {};

TEST_P(PathMakeAbsolute, Result)
{
    const AbsoluteCase& c = GetParam();
    String path(c.path);
    EXPECT_EQ(MakeAbsolute(path, c.base), c.made);
    EXPECT_STREQ(path.Text(), c.result);
}

// The path is trimmed of blanks and tabs before joining, and a base's leading blanks are dropped
// too. A rooted path borrows only the base's drive. A drive-relative path on another drive keeps
// the base's directory under its own drive: "d:x" with "c:\app" gives "d:\app\x". Nothing is
// changed for absolute, empty or blank paths, a relative or null base, or a rooted or
// drive-relative path against a network base with no drive to take.
INSTANTIATE_TEST_SUITE_P(, PathMakeAbsolute,
    testing::Values(
        AbsoluteCase{ "Relative", "sub\\f.txt", "c:\\app", true, "c:\\app\\sub\\f.txt" },
        AbsoluteCase{ "BaseEndsInSlash", "f", "c:\\", true, "c:\\f" },
        AbsoluteCase{ "Trimmed", "  f \t", "c:\\app", true, "c:\\app\\f" },
        AbsoluteCase{ "RootedTakesDrive", "\\x\\f", "c:\\app", true, "c:\\x\\f" },
        AbsoluteCase{ "OtherDriveRelative", "d:x", "c:\\app", true, "d:\\app\\x" },
        AbsoluteCase{ "OtherDriveRootBase", "d:x", "c:\\", true, "d:\\x" },
        AbsoluteCase{ "NetworkBase", "f", "\\\\srv\\share", true, "\\\\srv\\share\\f" },
        AbsoluteCase{ "BaseWithLeadingBlanks", "f", "  c:\\app", true, "c:\\app\\f" },
        AbsoluteCase{ "AlreadyAbsolute", "c:\\dir\\f", "c:\\app", false, "c:\\dir\\f" },
        AbsoluteCase{ "NetworkPath", "\\\\srv\\x", "c:\\app", false, "\\\\srv\\x" },
        AbsoluteCase{ "RelativeBase", "f", "app", false, "f" },
        AbsoluteCase{ "NoBase", "f", nullptr, false, "f" },
        AbsoluteCase{ "Empty", "", "c:\\app", false, "" },
        AbsoluteCase{ "Blank", "  ", "c:\\app", false, "  " },
        AbsoluteCase{ "RootedOnNetworkBase", "\\x", "\\\\srv\\share", false, "\\x" },
        AbsoluteCase{ "DriveRelativeOnNetworkBase", "d:x", "\\\\srv\\share", false, "d:x" }),
    [](const auto& info) { return std::string(info.param.name); });

struct ValidCase {
    const char* name;
    const char* path;
    // Takes the kPath* constants used below, with 0 for none.
    int32_t options;
    bool valid;
};

class PathValid : public testing::TestWithParam<ValidCase> {};

TEST_P(PathValid, Verdict)
{
    const ValidCase& c = GetParam();
    EXPECT_EQ(IsValidPath(c.path, c.options), c.valid);
}

// One surrounding pair of quotes is accepted, but an empty pair or an inner quote is not. A colon
// is allowed only right after a leading letter. ";", "|" and "/" are rejected. kPathAllowStar
// admits "*" but not "?", while kPathAllowWildcards admits "?". Leading blanks fail unless
// kPathTrim is given.
INSTANTIATE_TEST_SUITE_P(, PathValid,
    testing::Values(
        ValidCase{ "Plain", "c:\\Program Files\\App", 0, true },
        ValidCase{ "Network", "\\\\srv\\share\\dir", 0, true },
        ValidCase{ "Relative", "dir\\sub", 0, true },
        ValidCase{ "Quoted", "\"c:\\My App\"", 0, true },
        ValidCase{ "Empty", "", 0, false },
        ValidCase{ "Blank", "   ", 0, false },
        ValidCase{ "EmptyQuotes", "\"\"", 0, false },
        ValidCase{ "DigitBeforeColon", "1:\\x", 0, false },
        ValidCase{ "SecondColon", "c:\\a:b", 0, false },
        ValidCase{ "ColonFirst", ":x", 0, false },
        ValidCase{ "Semicolon", "c:\\a;b", 0, false },
        ValidCase{ "Pipe", "c:\\a|b", 0, false },
        ValidCase{ "ForwardSlash", "c:/a", 0, false },
        ValidCase{ "InnerQuote", "c:\\a\"b", 0, false },
        ValidCase{ "QuestionWithWildcards", "c:\\a?b", kPathAllowWildcards, true },
        ValidCase{ "QuestionWithoutWildcards", "c:\\a?b", 0, false },
        ValidCase{ "QuestionWithStarOnly", "c:\\a?b", kPathAllowStar, false },
        ValidCase{ "StarWithStarOnly", "c:\\*.txt", kPathAllowStar, true },
        ValidCase{ "StarPlain", "c:\\*.txt", 0, false },
        ValidCase{ "BlanksKeptWithoutTrim", " c:\\x", 0, false },
        ValidCase{ "BlanksTrimmed", " c:\\x ", kPathTrim, true }),
    [](const auto& info) { return std::string(info.param.name); });

// DriveRoot keeps the backslash when present and gives empty text for network paths or a digit
// before the colon.
TEST(PathDrive, Parts)
{
    EXPECT_STREQ(DriveRoot("c:\\dir").Text(), "c:\\");
    EXPECT_STREQ(DriveRoot("c:dir").Text(), "c:");
    EXPECT_STREQ(DriveRoot("\\\\srv\\share").Text(), "");
    EXPECT_STREQ(DriveRoot("1:\\").Text(), "");
    // The drive form of %InstallDrive% and "SET InstallDrive=": upper case, and only for
    // a letter followed by a colon.
    EXPECT_STREQ(DriveText("d:\\x").Text(), "D:");
    EXPECT_STREQ(DriveText("C:\\x").Text(), "C:");
    EXPECT_STREQ(DriveText("d").Text(), "");
    EXPECT_STREQ(DriveText("dx\\y").Text(), "");
    EXPECT_STREQ(DriveText("\\\\srv\\share\\app").Text(), "");
    EXPECT_STREQ(DriveText("\\x").Text(), "");
    // Upper case, with 0 when the text does not begin with a letter and a colon.
    EXPECT_EQ(DriveLetter("d:\\x"), 'D');
    EXPECT_EQ(DriveLetter("dx"), 0);
    EXPECT_EQ(DriveLetter(""), 0);
}

// Leading blanks are skipped. Only a drive followed by a backslash, or a leading double backslash,
// counts as absolute. A null pointer gives false.
TEST(PathAbsolute, Test)
{
    EXPECT_TRUE(IsAbsolutePath("c:\\"));
    EXPECT_TRUE(IsAbsolutePath("  \\\\srv\\x"));
    EXPECT_FALSE(IsAbsolutePath("c:x"));
    EXPECT_FALSE(IsAbsolutePath("\\x"));
    EXPECT_FALSE(IsAbsolutePath("x"));
    EXPECT_FALSE(IsAbsolutePath(""));
    EXPECT_FALSE(IsAbsolutePath(nullptr));
}

// AddExtension appends only when the file name has none; the dot in "dir.d" is ignored. A given
// leading dot is not doubled. Both functions return false and leave the text as it was when they
// change nothing.
TEST(PathExtension, AddAndStrip)
{
    String path("c:\\dir.d\\setup");
    EXPECT_TRUE(AddExtension(path, "exe"));
    EXPECT_STREQ(path.Text(), "c:\\dir.d\\setup.exe");
    EXPECT_FALSE(AddExtension(path, "bak"));
    EXPECT_TRUE(StripExtension(path));
    EXPECT_STREQ(path.Text(), "c:\\dir.d\\setup");
    EXPECT_FALSE(StripExtension(path));
    EXPECT_TRUE(AddExtension(path, ".log"));
    EXPECT_STREQ(path.Text(), "c:\\dir.d\\setup.log");

    String blank("  ");
    EXPECT_FALSE(AddExtension(blank, "txt"));
    EXPECT_STREQ(blank.Text(), "  ");
    String name("x");
    EXPECT_FALSE(AddExtension(name, nullptr));
    EXPECT_FALSE(AddExtension(name, ""));
    EXPECT_STREQ(name.Text(), "x");
}

TEST(PathCompare, SameDirectoryAndRoots)
{
    // Case and leading blanks are ignored, and one trailing backslash is ignored, but a doubled
    // one is not.
    EXPECT_TRUE(SameDirectory("C:\\Windows\\", " c:\\windows"));
    EXPECT_FALSE(SameDirectory("c:\\windows\\system", "c:\\windows"));
    EXPECT_FALSE(SameDirectory("c:\\windows\\\\", "c:\\windows"));

    // Empty text, a bare backslash, a drive with or without its backslash, and a server or share
    // with or without a trailing backslash all count as roots.
    for (const char* root : { "", "\\", "c:", "c:\\", " c:\\\\ ", "\\\\srv\\share", "\\\\srv\\share\\", "\\\\srv" })
        EXPECT_TRUE(IsRootPath(root)) << root;
    for (const char* tree : { "c:\\a", "\\\\srv\\share\\dir", "c:\\Program Files\\App\\" })
        EXPECT_FALSE(IsRootPath(tree)) << tree;
}

// Containment goes by whole path parts, ignoring case, and a directory holds itself. "c:\win" does
// not hold "c:\windows" despite the shared prefix, and an empty outer or blank inner gives false.
TEST(PathCompare, Holds)
{
    struct Row {
        const char* outer;
        const char* inner;
        bool holds;
    } rows[] = {
        { "c:\\", "C:\\Windows", true },
        { "c:\\windows", "C:\\WINDOWS\\System32", true },
        { "c:\\windows\\", "c:\\windows", true },
        { "c:\\win", "c:\\windows", false },
        { "c:\\windows\\system32", "c:\\windows", false },
        { "", "c:\\windows", false },
        { "c:\\windows", "  ", false },
    };
    for (const Row& row : rows)
        EXPECT_EQ(PathHolds(row.outer, row.inner), row.holds) << row.outer << " / " << row.inner;
}

} // namespace
