#include "TestStub.h"
#include "builder/ProgressBar.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Report {
    uint64_t done;
    uint64_t total;
    double elapsed;
};

struct ProgressCase {
    const char* name;
    bool terminal;
    std::vector<Report> reports;
    const char* expected; // all the bar writes, Finish included
};

class ProgressBarOutput : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressBarOutput, DrawsOnlyOnATerminalAfterASecond)
{
    const ProgressCase& c = GetParam();
    FILE* out = tmpfile();
    ASSERT_NE(out, nullptr);
    ProgressBar bar(out, c.terminal);
    for (const Report& r : c.reports)
        bar.Update(r.done, r.total, r.elapsed);
    bar.Finish();
    std::string written(4096, '\0');
    rewind(out);
    written.resize(fread(written.data(), 1, written.size(), out));
    fclose(out);
    EXPECT_EQ(written, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Builder, ProgressBarOutput,
    testing::Values(
        ProgressCase{ "NotATerminal", false, { { 0, 100000000, 0.2 }, { 50000000, 100000000, 5.0 } }, "" },
        ProgressCase{ "QuickBuild", true, { { 0, 100000000, 0.2 }, { 90000000, 100000000, 0.9 } }, "" },
        // 50 MB in the 3 s since the first report: 16.7 MB/s, 3 s for the other 50 MB.
        ProgressCase{ "SlowBuild",
                      true,
                      { { 0, 100000000, 0.5 }, { 50000000, 100000000, 3.5 } },
                      "\rcompressing [############............] 50.0 of 100.0 MB, 16.7 MB/s, 3 s left\033[K"
                      "\r\033[K" },
        // The first report past the delay has no rate yet; nothing is promised then.
        ProgressCase{ "NoRateYet",
                      true,
                      { { 30000000, 60000000, 1.5 } },
                      "\rcompressing [############............] 30.0 of 60.0 MB, 0.0 MB/s\033[K\r\033[K" },
        // A quick start is not a promise: no time left in the first seconds, and when the
        // pace drops (4 MB in the last 2 s) the time left follows the recent pace, 56 MB
        // at 2 MB/s, not the average's 5 s.
        ProgressCase{ "SlowingBuild",
                      true,
                      { { 0, 100000000, 0.5 }, { 40000000, 100000000, 2.5 }, { 44000000, 100000000, 4.5 } },
                      "\rcompressing [#########...............] 40.0 of 100.0 MB, 20.0 MB/s\033[K"
                      "\rcompressing [##########..............] 44.0 of 100.0 MB, 11.0 MB/s, 28 s left\033[K"
                      "\r\033[K" }),
    [](const testing::TestParamInfo<ProgressCase>& info) { return info.param.name; });

// `quox build` itself, with its output going to files (not a terminal).
class BuildCommand : public testing::Test {
protected:
    void SetUp() override
    {
        m_directory = fs::temp_directory_path() / ("quox-command-test-" + std::to_string(getpid()));
        fs::create_directories(m_directory / "files");
        std::ofstream(m_directory / "files/a.txt") << std::string(20000, 'a');
        std::ofstream(m_directory / "files/b.txt") << "bee";
        std::ofstream(m_directory / "manifest.toml")
            << "[product]\nname = \"Output\"\n[package]\ncompression = \"fast\"\n[files.all]\nsource = \"files/*\"\n";
        std::string stub = MakeTestStub();
        std::ofstream(m_directory / "stub.exe", std::ios::binary).write(stub.data(), static_cast<std::streamsize>(stub.size()));
    }
    void TearDown() override { fs::remove_all(m_directory); }

    // Runs `program` (quox) with `arguments` (quoted by the caller where needed), after
    // the shell commands of `before` (such as a ulimit); answers its exit status, or -1
    // when it did not exit (a signal, an abort).
    int Quox(const std::string& arguments, const char* program = QUOX_PROGRAM, const std::string& before = "")
    {
        std::string command = before + (before.empty() ? "" : "; ") + "exec '" + program + "' " + arguments + " >'" +
                              (m_directory / "out").string() + "' 2>'" + (m_directory / "err").string() + "'";
        int status = std::system(command.c_str()); // sh -c: the limit stays in its shell
        m_out = ReadText(m_directory / "out");
        m_err = ReadText(m_directory / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs quox build with `options`; answers its exit status.
    int Build(const std::string& options)
    {
        return Quox("build '" + (m_directory / "manifest.toml").string() + "' -o '" + (m_directory / "setup.exe").string() +
                    "' --stub '" + (m_directory / "stub.exe").string() + "' " + options);
    }

    void WriteManifest(const std::string& text) { std::ofstream(m_directory / "manifest.toml") << text; }

    fs::path m_directory;
    std::string m_out;
    std::string m_err;
};

TEST_F(BuildCommand, NotATerminalGetsOneSummaryLine)
{
    ASSERT_EQ(Build(""), 0) << m_err;
    EXPECT_EQ(m_err, "");
    std::regex summary(".*setup\\.exe: (\\d+) bytes, 2 files of 20003 bytes compressed to (\\d+\\.\\d) % \\(fast\\), "
                       "\\d+\\.\\d\\d s\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(m_out, match, summary)) << m_out;
    EXPECT_EQ(std::stoull(match[1]), fs::file_size(m_directory / "setup.exe"));
    // 20,000 equal bytes pack to very little.
    EXPECT_LT(std::stod(match[2]), 5.0) << m_out;
}

// The ratio is the file data's, not the installer program's: a small input is not
// reported as hundreds of times its size.
TEST_F(BuildCommand, SummaryRatioOfASmallInputIsItsOwn)
{
    fs::remove(m_directory / "files/a.txt");
    std::string text = "A small product's only file, of a hundred and fifty-one bytes: "
                       "enough to see that its ratio is a ratio of its own bytes";
    text.resize(151, '.');
    std::ofstream(m_directory / "files/b.txt") << text;
    ASSERT_EQ(fs::file_size(m_directory / "files/b.txt"), 151u);
    ASSERT_EQ(Build(""), 0) << m_err;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(m_out, match, std::regex("1 files of 151 bytes compressed to (\\d+\\.\\d) %"))) << m_out;
    EXPECT_GT(std::stod(match[1]), 30.0) << m_out;
    EXPECT_LT(std::stod(match[1]), 110.0) << m_out;
}

TEST_F(BuildCommand, QuietPrintsNothingButProblems)
{
    ASSERT_EQ(Build("--quiet --compression best"), 0) << m_err;
    EXPECT_EQ(m_out, "");
    EXPECT_EQ(m_err, "");
    EXPECT_TRUE(fs::exists(m_directory / "setup.exe"));

    fs::remove(m_directory / "files/b.txt");
    std::ofstream(m_directory / "manifest.toml", std::ios::app) << "[files.gone]\nsource = \"missing.txt\"\n";
    EXPECT_EQ(Build("--quiet"), 1);
    EXPECT_EQ(m_out, "");
    EXPECT_NE(m_err.find("missing.txt"), std::string::npos) << m_err;
}

TEST_F(BuildCommand, ThreadCountIsChecked)
{
    for (const char* bad : { "--threads 0", "--threads x", "--threads 257" }) {
        EXPECT_EQ(Build(bad), 2) << bad;
        EXPECT_NE(m_err.find("--threads takes a number from 1 to 256"), std::string::npos) << m_err;
    }
}

// A stand-in for a signing tool: pads the file to 8 bytes, appends a certificate table
// and points the header at it; with "damage", it also breaks the payload's magic.
const char kFakeSigner[] = R"PY(
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
if len(sys.argv) > 2:
    at = data.find(struct.pack("<I", 0xA4F23DE5))
    data[at] ^= 0xFF
pe = struct.unpack_from("<I", data, 0x3C)[0]
while len(data) % 8:
    data.append(0)
offset = len(data)
data += struct.pack("<IHH", 0x108, 0x200, 2) + b"s" * 0x100
struct.pack_into("<II", data, pe + 152, offset, 0x108)
open(path, "wb").write(data)
)PY";

struct SignCase {
    const char* name;
    const char* command;   // after --sign
    int status;
    const char* message;   // in the error output
};

class SignOption : public BuildCommand, public testing::WithParamInterface<SignCase> {};

TEST_P(SignOption, SignsOrWritesNothing)
{
    std::ofstream(m_directory / "signer.py") << kFakeSigner;
    const SignCase& c = GetParam();
    std::string command = c.command;
    for (size_t at; (at = command.find("SIGNER")) != std::string::npos;)
        command.replace(at, 6, "/usr/bin/python3 " + (m_directory / "signer.py").string());
    ASSERT_EQ(Build("--quiet --sign \"" + command + "\""), c.status) << m_err;
    EXPECT_NE(m_err.find(c.message), std::string::npos) << m_err;
    EXPECT_FALSE(fs::exists(m_directory / "setup.signing.exe"));
    EXPECT_EQ(fs::exists(m_directory / "setup.exe"), c.status == 0);
    if (c.status == 0) {
        std::string signedInstaller = ReadText(m_directory / "setup.exe");
        EXPECT_EQ(signedInstaller.substr(signedInstaller.size() - 0x100), std::string(0x100, 's'));
    }
}

INSTANTIATE_TEST_SUITE_P(, SignOption,
    testing::Values(SignCase{ "Signed", "SIGNER {file}", 0, "" },
                    SignCase{ "CommandFails", "false {file}", 1, "the signing command ended with status 1; nothing was written" },
                    SignCase{ "CommandMissing", "no-such-signer-program {file}", 1, "(command not found)" },
                    SignCase{ "NoSignatureAdded", "true {file}", 1,
                              "the signing command left the installer without a signature; nothing was written" },
                    SignCase{ "PayloadDamaged", "SIGNER {file} damage", 1,
                              "the signed installer does not read back: corrupt installer, error 20" },
                    SignCase{ "NoFilePlaceholder", "true", 2, "--sign takes a command that names the installer as {file}" }),
    [](const auto& info) { return std::string(info.param.name); });

struct CommandCase {
    const char* name;
    const char* arguments;
    int status;
    const char* out;  // a part of stdout ("" for none at all)
    const char* err;  // a part of stderr ("" for none at all)
};

class QuoxCommandLine : public BuildCommand, public testing::WithParamInterface<CommandCase> {};

// Help goes to stdout with status 0, so that `quox --help | less` works; a wrong command
// line goes to stderr with status 2, apart from the errors of a manifest (1).
TEST_P(QuoxCommandLine, HelpVersionAndUsageErrors)
{
    const CommandCase& c = GetParam();
    EXPECT_EQ(Quox(c.arguments), c.status) << m_err;
    if (*c.out)
        EXPECT_NE(m_out.find(c.out), std::string::npos) << m_out;
    else
        EXPECT_EQ(m_out, "");
    if (*c.err)
        EXPECT_NE(m_err.find(c.err), std::string::npos) << m_err;
    else
        EXPECT_EQ(m_err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Builder, QuoxCommandLine,
    testing::Values(
        CommandCase{ "Help", "--help", 0, "usage: quox <command> [options]", "" },
        CommandCase{ "HelpCommand", "help", 0, "Exit status: 0 success, 1 the manifest or the package has errors, 2", "" },
        CommandCase{ "HelpOnBuild", "help build", 0, "usage: quox build <manifest.toml> -o <setup.exe>", "" },
        CommandCase{ "BuildHelp", "build --help", 0, "--strict                     warnings are errors", "" },
        CommandCase{ "InspectHelp", "inspect -h", 0, "--json                       print one JSON document", "" },
        CommandCase{ "InitHelp", "init --help", 0, "usage: quox init <folder>", "" },
        CommandCase{ "Version", "--version", 0, "quox 12.0 (package format 1200)\n", "" },
        CommandCase{ "NoCommand", "", 2, "", "usage: quox <command> [options]" },
        CommandCase{ "UnknownCommand", "biuld", 2, "", "quox: unknown command \"biuld\"" },
        CommandCase{ "HelpOnNothingKnown", "help frobnicate", 2, "", "quox: no help on \"frobnicate\"" },
        CommandCase{ "UnknownOption", "build m.toml -o s.exe --fast", 2, "", "quox: unknown option --fast" },
        CommandCase{ "BuildWithoutOutput", "build m.toml", 2, "", "build needs a manifest and -o <setup.exe>" },
        CommandCase{ "ManifestMissing", "build /nonexistent/m.toml -o s.exe", 1, "",
                     "/nonexistent/m.toml: cannot open the manifest" },
        CommandCase{ "InspectNoFile", "inspect /nonexistent/setup.exe", 1, "", "quox: cannot read /nonexistent/setup.exe" },
        CommandCase{ "InspectBadCodePage", "inspect s.exe --codepage 99999", 2, "",
                     "--codepage takes a Windows code page such as 1252" },
        CommandCase{ "TestHelp", "help test", 0, "usage: quox test <setup.exe | manifest.toml>", "" },
        CommandCase{ "TestWithoutInstaller", "test --keep", 2, "", "test needs an installer or a manifest" },
        CommandCase{ "TestUnknownOption", "test s.exe --window winxp", 2, "", "quox: unknown option --window" },
        CommandCase{ "TestTwoInstallers", "test a.exe b.exe", 2, "", "more than one installer or manifest" },
        CommandCase{ "TestNoFile", "test /nonexistent/setup.exe", 1, "", "quox: cannot read /nonexistent/setup.exe" }),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// `quox test` builds a manifest before anything runs under Wine: a manifest with errors
// ends there, with its errors, and the Wine driver is never started.
TEST_F(BuildCommand, TestOfABrokenManifestStopsAtTheBuild)
{
    WriteManifest("[product]\nname = \"Output\"\n[files.all]\nsource = \"nothing/*\"\n");
    EXPECT_EQ(Quox("test '" + (m_directory / "manifest.toml").string() + "' --windows winxp"), 1);
    EXPECT_NE(m_err.find("manifest.toml:4:"), std::string::npos) << m_err;
    EXPECT_NE(m_err.find("the build failed; nothing was tested"), std::string::npos) << m_err;
    EXPECT_EQ(m_out, "");
}

// The options reach the Wine driver, and its status comes back: an unknown Windows
// version is a usage error there, found before Wine is looked for.
TEST_F(BuildCommand, TestHandsItsOptionsToTheWineDriver)
{
    EXPECT_EQ(Quox("test '" + (m_directory / "stub.exe").string() + "' --windows winxp,win99"), 2);
    EXPECT_NE(m_err.find("unknown Windows version win99"), std::string::npos) << m_err;
}

TEST_F(BuildCommand, WarningsGoOnUnlessStrict)
{
    WriteManifest("[product]\nname = \"Output\"\n[files.all]\nsource = \"files/*\"\nexclude = [\"files/none\"]\n");
    ASSERT_EQ(Build(""), 0) << m_err;
    EXPECT_EQ(m_err, (m_directory / "manifest.toml").string() +
                         ":5: warning: [files.all] exclude: leaves out no file of the group's sources\n");
    EXPECT_TRUE(fs::exists(m_directory / "setup.exe"));
    fs::remove(m_directory / "setup.exe");
    EXPECT_EQ(Build("--strict"), 1);
    EXPECT_NE(m_err.find("manifest.toml:5: [files.all] exclude: leaves out no file of the group's sources"),
              std::string::npos)
        << m_err;
    EXPECT_FALSE(fs::exists(m_directory / "setup.exe"));
}

TEST_F(BuildCommand, ErrorsComeInTheOrderOfTheLines)
{
    // [package] is read first and [files] before [product]'s later keys are of no
    // matter: the messages follow the lines.
    WriteManifest("[product]\nname = \"Output\"\nversoin = \"1\"\n[files.all]\nsource = \"nothing/*\"\n"
                  "[package]\ncompression = \"fastest\"\n");
    ASSERT_EQ(Build(""), 1);
    size_t product = m_err.find("manifest.toml:3: [product] versoin");
    size_t files = m_err.find("manifest.toml:5: [files.all] source");
    size_t package = m_err.find("manifest.toml:7: [package] compression");
    ASSERT_NE(product, std::string::npos) << m_err;
    ASSERT_NE(files, std::string::npos) << m_err;
    ASSERT_NE(package, std::string::npos) << m_err;
    EXPECT_LT(product, files);
    EXPECT_LT(files, package);
}

// A manifest as Windows' Notepad saves it: UTF-16 with its byte-order mark.
TEST_F(BuildCommand, Utf16ManifestBuilds)
{
    std::string text = "[product]\nname = \"Caf\xC3\xA9\"\n[files.all]\nsource = \"files/*\"\n";
    std::string utf16 = "\xFF\xFE";
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned value = static_cast<unsigned char>(text[i]);
        if (value == 0xC3) // the one two-byte character: U+00E9
            value = 0xE9, ++i;
        utf16 += static_cast<char>(value);
        utf16 += '\0';
    }
    std::ofstream(m_directory / "manifest.toml", std::ios::binary) << utf16;
    ASSERT_EQ(Build(""), 0) << m_err;
    // And inspect gives the name back in UTF-8, as text and as JSON.
    ASSERT_EQ(Quox("inspect '" + (m_directory / "setup.exe").string() + "'"), 0) << m_err;
    EXPECT_NE(m_out.find("product name: \"Caf\xC3\xA9\""), std::string::npos) << m_out;
    ASSERT_EQ(Quox("inspect --json --strings '" + (m_directory / "setup.exe").string() + "'"), 0) << m_err;
    std::ofstream(m_directory / "inspect.json") << m_out;
    ASSERT_EQ(Quox("-c 'import json, sys; d = json.load(open(sys.argv[1])); s = d[\"settings\"]; "
                   "print(s[\"product_name\"], len(d[\"files\"][\"entries\"]), s[\"strings\"][1][\"number\"])' '" +
                       (m_directory / "inspect.json").string() + "'",
                   "/usr/bin/python3"),
              0)
        << m_err;
    EXPECT_EQ(m_out, "Caf\xC3\xA9 2 1\n");
}

// `quox init` writes a manifest that builds as it is: the program found gets its own group
// with a Start-menu shortcut, and is left out of the group of everything else.
TEST_F(BuildCommand, InitWritesAManifestThatBuilds)
{
    fs::create_directories(m_directory / "dist/bin");
    std::ofstream(m_directory / "dist/bin/viewer.exe") << "MZ program";
    std::ofstream(m_directory / "dist/bin/zeta.exe") << "MZ another";
    std::ofstream(m_directory / "dist/readme.txt") << "read me";
    fs::path manifest = m_directory / "viewer.toml";
    ASSERT_EQ(Quox("init '" + (m_directory / "dist").string() + "' -o '" + manifest.string() + "'"), 0) << m_err;
    std::string text = ReadText(manifest);
    EXPECT_NE(text.find("name = \"dist\""), std::string::npos) << text;
    EXPECT_NE(text.find("[files.program]\nsource = \"dist/bin/viewer.exe\"\nsubdir = \"bin\"\n"
                        "flags = [\"StartMenuShortcut\"]\nshortcut = \"dist\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("source = \"dist/**\"\nexclude = [\"dist/bin/viewer.exe\"]\n"), std::string::npos) << text;

    ASSERT_EQ(Quox("build --strict '" + manifest.string() + "' -o '" + (m_directory / "setup.exe").string() + "' --stub '" +
                   (m_directory / "stub.exe").string() + "'"),
              0)
        << m_err << text;
    ASSERT_EQ(Quox("inspect --json '" + (m_directory / "setup.exe").string() + "'"), 0) << m_err;
    for (const char* name : { "\"bin\\\\viewer.exe\"", "\"bin\\\\zeta.exe\"", "\"readme.txt\"", "\"StartMenuShortcut\"" })
        EXPECT_NE(m_out.find(name), std::string::npos) << name << "\n" << m_out;

    // It does not overwrite, and an empty folder has nothing to pack.
    EXPECT_EQ(Quox("init '" + (m_directory / "dist").string() + "' -o '" + manifest.string() + "'"), 1);
    EXPECT_NE(m_err.find("exists already (--force replaces it)"), std::string::npos) << m_err;
    fs::create_directories(m_directory / "empty");
    EXPECT_EQ(Quox("init '" + (m_directory / "empty").string() + "' -o '" + (m_directory / "e.toml").string() + "'"), 1);
    EXPECT_NE(m_err.find("holds no files"), std::string::npos) << m_err;
}

// Sparse files: their sizes are what the builder looks at, and they take no disk.
void MakeSparseFile(const fs::path& path, uint64_t size)
{
    std::ofstream(path, std::ios::binary).close();
    fs::resize_file(path, size);
}

// Under a limit of the address space far below the package, the refusal comes from the
// files' sizes before anything is read or allocated: the builder neither aborts nor runs
// out of memory. The limit applies to the builder alone (a shell of its own).
TEST_F(BuildCommand, OverLimitPackageRefusedFromTheSizesUnderAMemoryLimit)
{
    fs::create_directories(m_directory / "huge");
    for (const char* name : { "one.bin", "two.bin", "three.bin" })
        MakeSparseFile(m_directory / "huge" / name, uint64_t(900) << 20);
    WriteManifest("[product]\nname = \"Huge\"\n[files.all]\nsource = \"huge/*\"\n");
    int status = Quox("build '" + (m_directory / "manifest.toml").string() + "' -o '" + (m_directory / "setup.exe").string() +
                          "' --stub '" + (m_directory / "stub.exe").string() + "'",
                      QUOX_PLAIN_PROGRAM, "ulimit -v 262144");
    EXPECT_EQ(status, 1) << m_err;
    EXPECT_NE(m_err.find("[files] the files make 2831155"), std::string::npos) << m_err;
    EXPECT_NE(m_err.find("bytes of file data; a package holds at most 2147483647 (2 GiB - 1)"), std::string::npos)
        << m_err;
    EXPECT_EQ(m_err.find("out of memory"), std::string::npos) << m_err;
    EXPECT_FALSE(fs::exists(m_directory / "setup.exe"));
}

// A package within the format's limits that the memory does not hold: a message and the
// errors' status, not std::bad_alloc's abort.
TEST_F(BuildCommand, OutOfMemoryIsAnErrorNotAnAbort)
{
    fs::create_directories(m_directory / "big");
    MakeSparseFile(m_directory / "big" / "data.bin", uint64_t(600) << 20);
    WriteManifest("[product]\nname = \"Big\"\n[files.all]\nsource = \"big/*\"\n");
    for (const char* level : { "none", "fast" }) {
        int status = Quox("build '" + (m_directory / "manifest.toml").string() + "' -o '" +
                              (m_directory / "setup.exe").string() + "' --stub '" + (m_directory / "stub.exe").string() +
                              "' --compression " + level,
                          QUOX_PLAIN_PROGRAM, "ulimit -v 262144");
        EXPECT_EQ(status, 1) << level << ": " << m_err;
        EXPECT_NE(m_err.find("quox: out of memory"), std::string::npos) << level << ": " << m_err;
        EXPECT_FALSE(fs::exists(m_directory / "setup.exe")) << level;
    }
}

} // namespace
