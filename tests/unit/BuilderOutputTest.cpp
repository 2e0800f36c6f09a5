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
        // 50 MB in the 2 s since the first report: 25 MB/s, 2 s for the other 50 MB.
        ProgressCase{ "SlowBuild",
                      true,
                      { { 0, 100000000, 0.5 }, { 50000000, 100000000, 2.5 } },
                      "\rcompressing [############............] 50.0 of 100.0 MB, 25.0 MB/s, 2 s left\033[K"
                      "\r\033[K" },
        // The first report past the delay has no rate yet; nothing is promised then.
        ProgressCase{ "NoRateYet",
                      true,
                      { { 30000000, 60000000, 1.5 } },
                      "\rcompressing [############............] 30.0 of 60.0 MB, 0.0 MB/s\033[K\r\033[K" }),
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

    // Runs quox build with `options`; answers its exit status.
    int Build(const std::string& options)
    {
        std::string command = std::string("'") + QUOX_PROGRAM + "' build '" + (m_directory / "manifest.toml").string() +
                              "' -o '" + (m_directory / "setup.exe").string() + "' --stub '" +
                              (m_directory / "stub.exe").string() + "' " + options + " >'" +
                              (m_directory / "out").string() + "' 2>'" + (m_directory / "err").string() + "'";
        int status = std::system(command.c_str());
        m_out = ReadText(m_directory / "out");
        m_err = ReadText(m_directory / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path m_directory;
    std::string m_out;
    std::string m_err;
};

TEST_F(BuildCommand, NotATerminalGetsOneSummaryLine)
{
    ASSERT_EQ(Build(""), 0) << m_err;
    EXPECT_EQ(m_err, "");
    std::regex summary(".*setup\\.exe: (\\d+) bytes, 2 files of 20003 bytes \\(\\d+\\.\\d %\\), fast, \\d+\\.\\d\\d s\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(m_out, match, summary)) << m_out;
    EXPECT_EQ(std::stoull(match[1]), fs::file_size(m_directory / "setup.exe"));
}

TEST_F(BuildCommand, QuietPrintsNothingButErrors)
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

} // namespace
