// quox: the host tool that turns a manifest into an installer, shows what an installer
// holds, and writes a starter manifest for a folder.
//
// Exit status: 0 success; 1 the manifest, its files or the package have errors (or the
// machine ran out of memory); 2 the command line is wrong. `quox test` answers the Wine
// driver's status: 1 also for a failed or unclean installation, 2 also for a machine
// that lacks what Wine needs.
#include "builder/Builder.h"
#include "builder/Inspect.h"
#include "builder/OutOfMemory.h"
#include "builder/PackageReader.h"
#include "builder/ProgramResources.h"
#include "builder/ProgressBar.h"
#include "builder/StarterManifest.h"
#include "builder/TextEncoding.h"
#include "builder/ThreadedEncoder.h"
#include "builder/WineCheck.h"
#include "payload/PayloadLayout.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Exit codes shared by the commands; TestCommand can also return the driver's own status
// unchanged.
constexpr int kSuccess = 0;
constexpr int kErrors = 1;
constexpr int kUsageError = 2;

const char kUsage[] =
    "usage: quox <command> [options]\n"
    "\n"
    "  build <manifest.toml> -o <setup.exe>   make an installer from a manifest\n"
    "  inspect <setup.exe>                    print what an installer holds\n"
    "  init <folder>                          write a starter manifest for the files of a folder\n"
    "  test <setup.exe | manifest.toml>       install and uninstall under Wine, report what stays\n"
    "  help [<command>]                       print this, or a command's options\n"
    "\n"
    "  --help      print this\n"
    "  --version   print quox's version\n"
    "\n"
    "Exit status: 0 success, 1 the manifest or the package has errors, 2 the command line is wrong.\n"
    "The manifest's tables and keys: docs/manifest.md.\n";

const char kBuildUsage[] =
    "usage: quox build <manifest.toml> -o <setup.exe> [options]\n"
    "\n"
    "Makes an installer from a manifest; volume files, if any, go next to it. Every problem\n"
    "of the manifest is listed at once (file:line), and nothing is written while there are any.\n"
    "\n"
    "  -o, --output <setup.exe>     the installer to write\n"
    "  --stub <quoxstub.exe>        the installer program (default: the one beside quox,\n"
    "                               else the one of the build tree)\n"
    "  --compression none|fast|best overrides [package] compression\n"
    "  --threads <n>                threads that compress, 1 to 256 (default: one per\n"
    "                               processor; the installer is the same whatever the number)\n"
    "  --sign \"<command>\"           run a signing command on the finished installer; {file}\n"
    "                               stands for it (overrides [package] sign)\n"
    "  --strict                     warnings are errors\n"
    "  -q, --quiet                  print nothing but errors and warnings\n";

const char kInspectUsage[] =
    "usage: quox inspect <setup.exe> [options]\n"
    "\n"
    "Reads an installer the way it reads itself and prints its header, settings and files,\n"
    "then the program's resources (application manifest, icon, version information) and\n"
    "whether it is signed.\n"
    "\n"
    "  --strings                    list the string table too\n"
    "  --json                       print one JSON document instead of text\n"
    "  --codepage <n>               the package's code page, for its texts (default 1252)\n"
    "  --dump-payload <prefix>      write <prefix>.section and <prefix>.settings\n";

const char kInitUsage[] =
    "usage: quox init <folder> [-o <manifest.toml>] [--force]\n"
    "\n"
    "Writes a commented manifest that packs every file of the folder, with a Start-menu\n"
    "shortcut for the first program (.exe) it finds. It builds as it is written.\n"
    "\n"
    "  -o, --output <manifest.toml> where to write it (default: manifest.toml)\n"
    "  --force                      replace an existing file\n";

const char kTestUsage[] =
    "usage: quox test <setup.exe | manifest.toml> [options]\n"
    "\n"
    "Installs the installer in automatic mode (/a) in a fresh 32-bit Wine prefix for each\n"
    "Windows version, removes it with the command of its Uninstall entry, and prints the\n"
    "files, shortcuts and registry values it installed, its Uninstall entry, the time\n"
    "taken, and what the uninstallation left behind. A manifest is built first.\n"
    "Needs Wine (Debian: wine, wine32:i386), Xvfb (xvfb) and /usr/bin/python3.\n"
    "\n"
    "  --windows <v1,v2>            Windows versions (default: win98,winxp; known: win95,\n"
    "                               win98, winme, nt40, win2k, winxp, win7)\n"
    "  --json <report.json>         also write the facts as JSON\n"
    "  --keep                       keep the prefixes and print where they are\n"
    "  --interactive                answer the dialogs instead of /a (not available yet)\n"
    "\n"
    "Exit status: 0 installed and nothing left behind, 1 a failure or a leftover (named),\n"
    "2 the command line is wrong or the machine lacks what Wine needs (named).\n";

// Reports a command-line mistake on stderr, with the command's usage below it, and yields status
// 2. The complaint line is left out when it is empty.
int Usage(const char* usage, const std::string& complaint = std::string())
{
    if (!complaint.empty())
        fprintf(stderr, "quox: %s\n\n", complaint.c_str());
    fputs(usage, stderr);
    return kUsageError;
}

// Help asked for on purpose goes to stdout with status 0, unlike Usage.
int Help(const char* usage)
{
    fputs(usage, stdout);
    return kSuccess;
}

bool IsHelp(const std::string& argument)
{
    return argument == "--help" || argument == "-h";
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Parses the options after "build" in any order, then runs BuildInstaller with a progress
// callback. It prints the diagnostics and, unless quiet, a summary. start is taken first, so the
// times shown include parsing and the whole build.
int Build(int argc, char** argv)
{
    Clock::time_point start = Clock::now();
    BuildRequest request;
    // Set before parsing so that a --threads option overrides it.
    request.options.threads = DefaultThreadCount();
    bool quiet = false;
    for (int i = 2; i < argc; ++i) {
        std::string argument = argv[i];
        // An option that needs a value but comes last fails its test and falls through to the
        // unknown-option branch, which is why that message mentions a missing value.
        bool hasValue = i + 1 < argc;
        if (IsHelp(argument)) {
            return Help(kBuildUsage);
        } else if ((argument == "-o" || argument == "--output") && hasValue) {
            request.output = argv[++i];
        } else if (argument == "--stub" && hasValue) {
            request.stub = argv[++i];
        } else if (argument == "--compression" && hasValue) {
            std::string level = argv[++i];
            if (level == "none")
                request.compression = Compression::None;
            else if (level == "fast")
                request.compression = Compression::Fast;
            else if (level == "best")
                request.compression = Compression::Best;
            else
                return Usage(kBuildUsage, "unknown compression \"" + level + "\" (none, fast or best)");
        } else if (argument == "--threads" && hasValue) {
            std::string count = argv[++i];
            char* end = nullptr;
            long threads = strtol(count.c_str(), &end, 10);
            // strtol stops at the first non-digit, so "4x" leaves end on 'x' and is rejected. An
            // empty text is rejected too, as are values outside 1 to 256, including the LONG_MAX
            // that strtol gives on overflow.
            if (count.empty() || *end != '\0' || threads < 1 || threads > 256)
                return Usage(kBuildUsage, "--threads takes a number from 1 to 256, not \"" + count + "\"");
            request.options.threads = static_cast<unsigned>(threads);
        } else if (argument == "--sign" && hasValue) {
            std::string command = argv[++i];
            // A command without {file} could not be handed the installer, so it is refused before
            // anything is built.
            if (command.find("{file}") == std::string::npos)
                return Usage(kBuildUsage, "--sign takes a command that names the installer as {file}");
            request.signCommand = command;
        } else if (argument == "--quiet" || argument == "-q") {
            quiet = true;
        } else if (argument == "--strict") {
            request.strict = true;
        } else if (!argument.empty() && argument[0] == '-') {
            return Usage(kBuildUsage, "unknown option " + argument + (hasValue ? "" : " (or its value is missing)"));
        } else if (request.manifest.empty()) {
            request.manifest = argument;
        } else {
            return Usage(kBuildUsage, "more than one manifest");
        }
    }
    if (request.manifest.empty() || request.output.empty())
        return Usage(kBuildUsage, "build needs a manifest and -o <setup.exe>");
    // The stub is looked up only when --stub was not given.
    if (request.stub.empty())
        request.stub = DefaultStubPath(argv[0]);

    // The bar draws only when stderr is a terminal and --quiet is off, so redirected output gets
    // no bar lines.
    ProgressBar progress(stderr, !quiet && isatty(STDERR_FILENO));
    // The callback captures progress and start by reference; both live until this function
    // returns, which is after BuildInstaller has finished.
    request.options.progress = [&](uint64_t done, uint64_t total) { progress.Update(done, total, SecondsSince(start)); };
    BuildReport report;
    Diagnostics diagnostics;
    bool built = BuildInstaller(request, report, diagnostics);
    // The bar is ended before the diagnostics are written to the same stream.
    progress.Finish();
    // Warnings are shown also when the build goes on.
    fputs(diagnostics.Text().c_str(), stderr);
    if (!built)
        return kErrors;
    // Errors and warnings were already printed. Only the summary obeys --quiet, and it goes to
    // stdout.
    if (!quiet)
        fputs(SummaryText(request.output, report, SecondsSince(start)).c_str(), stdout);
    return kSuccess;
}

// Reads the installer and any volume files, optionally dumps its payload, then prints a text or
// JSON report. A file that cannot be read, or a package that does not parse, gives status 1.
int InspectCommand(int argc, char** argv)
{
    std::string path;
    std::string dump;
    bool strings = false;
    bool json = false;
    // Texts are decoded as code page 1252 unless --codepage names another one that
    // IsSupportedCodePage accepts.
    int codePage = 1252;
    for (int i = 2; i < argc; ++i) {
        std::string argument = argv[i];
        if (IsHelp(argument)) {
            return Help(kInspectUsage);
        } else if (argument == "--strings") {
            strings = true;
        } else if (argument == "--json") {
            json = true;
        } else if (argument == "--codepage" && i + 1 < argc) {
            std::string text = argv[++i];
            char* end = nullptr;
            long number = strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || number < 1 || number > 65535 || !IsSupportedCodePage(static_cast<int>(number)))
                return Usage(kInspectUsage, "--codepage takes a Windows code page such as 1252, not \"" + text + "\"");
            codePage = static_cast<int>(number);
        } else if (argument == "--dump-payload" && i + 1 < argc) {
            dump = argv[++i];
        } else if (!argument.empty() && argument[0] == '-') {
            return Usage(kInspectUsage, "unknown option " + argument);
        } else if (path.empty()) {
            path = argument;
        } else {
            return Usage(kInspectUsage, "more than one installer");
        }
    }
    if (path.empty())
        return Usage(kInspectUsage, "inspect needs an installer");
    Package package;
    std::string problem;
    std::optional<std::string> image = ReadWholeFile(path);
    if (!image) {
        fprintf(stderr, "quox: cannot read %s\n", path.c_str());
        return kErrors;
    }
    // Volume files are looked up in the installer's folder, by the names ReadPackage asks for. A
    // bare file name has an empty parent, so volumes are then read relative to the current folder.
    std::filesystem::path directory = std::filesystem::path(path).parent_path();
    auto loadVolume = [&](const std::string& name) { return ReadWholeFile(directory / name); };
    bool ok = ReadPackage(*image, loadVolume, package, problem);
    // The dump is written before the parse result is checked, so an installer that fails to read
    // can still be dumped. The settings file then holds whatever ReadPackage stored.
    if (!dump.empty()) {
        WriteWholeFile(dump + ".section", PayloadSectionBytes(*image));
        WriteWholeFile(dump + ".settings", package.settingsStream);
    }
    if (!ok) {
        fprintf(stderr, "quox: %s: %s\n", path.c_str(), problem.c_str());
        return kErrors;
    }
    Report report = DescribePackage(package, strings, codePage);
    // DescribeProgram adds the program's resources, taken from the whole image, to the same
    // report.
    DescribeProgram(*image, report);
    fputs((json ? report.AsJson() : report.AsText()).c_str(), stdout);
    return kSuccess;
}

// Writes a starter manifest for a folder; an existing output file is kept unless --force is given.
int InitCommand(int argc, char** argv)
{
    std::string folder;
    std::filesystem::path output = "manifest.toml";
    bool force = false;
    for (int i = 2; i < argc; ++i) {
        std::string argument = argv[i];
        if (IsHelp(argument))
            return Help(kInitUsage);
        else if ((argument == "-o" || argument == "--output") && i + 1 < argc)
            output = argv[++i];
        else if (argument == "--force")
            force = true;
        else if (!argument.empty() && argument[0] == '-')
            return Usage(kInitUsage, "unknown option " + argument);
        else if (folder.empty())
            folder = argument;
        else
            return Usage(kInitUsage, "more than one folder");
    }
    if (folder.empty())
        return Usage(kInitUsage, "init needs a folder");
    std::error_code error;
    // exists reports false when it fails, so an output whose existence cannot be checked is
    // treated as absent and written.
    if (!force && std::filesystem::exists(output, error)) {
        fprintf(stderr, "quox: %s exists already (--force replaces it)\n", output.string().c_str());
        return kErrors;
    }
    std::string problem;
    // StarterManifest receives the output path as well as the folder. Nothing is written when it
    // returns no text.
    std::optional<std::string> text = StarterManifest(folder, output, problem);
    if (!text) {
        fprintf(stderr, "quox: %s\n", problem.c_str());
        return kErrors;
    }
    if (!WriteWholeFile(output, *text)) {
        fprintf(stderr, "quox: cannot write %s\n", output.string().c_str());
        return kErrors;
    }
    printf("%s: written; build it with: quox build %s -o setup.exe\n", output.string().c_str(), output.string().c_str());
    return kSuccess;
}

// Compares the last five characters case-insensitively: "Setup.TOML" matches, while "a.tom" and
// paths shorter than five characters do not.
bool EndsWithToml(const std::string& path)
{
    if (path.size() < 5)
        return false;
    std::string tail = path.substr(path.size() - 5);
    for (char& c : tail)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return tail == ".toml";
}

// Checks its arguments and the machine, and builds a manifest into a temporary folder when one is
// given. It then runs the Wine driver under /usr/bin/python3 and returns the driver's exit status
// as its own.
int TestCommand(int argc, char** argv)
{
    std::string target;
    std::vector<std::string> passed;
    for (int i = 2; i < argc; ++i) {
        std::string argument = argv[i];
        bool hasValue = i + 1 < argc;
        if (IsHelp(argument)) {
            return Help(kTestUsage);
        } else if ((argument == "--windows" || argument == "--json") && hasValue) {
            std::string value = argv[++i];
            if (value.empty())
                return Usage(kTestUsage, argument + " needs a value");
            passed.push_back(argument);
            passed.push_back(value);
        } else if (argument == "--keep" || argument == "--interactive") {
            passed.push_back(argument);
        } else if (!argument.empty() && argument[0] == '-') {
            return Usage(kTestUsage, "unknown option " + argument + (hasValue ? "" : " (or its value is missing)"));
        } else if (target.empty()) {
            target = argument;
        } else {
            return Usage(kTestUsage, "more than one installer or manifest");
        }
    }
    if (target.empty())
        return Usage(kTestUsage, "test needs an installer or a manifest");
    std::error_code error;
    if (!std::filesystem::is_regular_file(target, error)) {
        fprintf(stderr, "quox: cannot read %s\n", target.c_str());
        return kErrors;
    }
    // A missing interpreter or driver gives status 2, the status for a machine that lacks what
    // Wine needs; a missing target gives 1.
    if (!std::filesystem::is_regular_file(kWinePython, error)) {
        fprintf(stderr, "quox: %s is missing; quox test runs Wine through it (Debian package python3)\n", kWinePython);
        return kUsageError;
    }
    std::filesystem::path driver = WineDriverPath(argv[0]);
    if (driver.empty()) {
        fputs("quox: winedrive/quoxtest.py is neither beside quox nor in the source tree it was built from\n", stderr);
        return kUsageError;
    }

    // A manifest is built first, into a folder of its own that goes when the test ends.
    std::filesystem::path folder;
    std::string installer = target;
    // The choice rests on the name alone: "app.toml" is built first, and anything else is handed
    // to the driver as an installer.
    if (EndsWithToml(target)) {
        folder = MakeTemporaryFolder("quox-test");
        if (folder.empty()) {
            fputs("quox: cannot make a temporary folder for the installer\n", stderr);
            return kErrors;
        }
        BuildRequest request;
        request.manifest = target;
        request.output = folder / "setup.exe";
        // Only the manifest, output, default stub and thread count are set, so the options of quox
        // build do not apply to this build.
        request.stub = DefaultStubPath(argv[0]);
        request.options.threads = DefaultThreadCount();
        BuildReport report;
        Diagnostics diagnostics;
        bool built = BuildInstaller(request, report, diagnostics);
        fputs(diagnostics.Text().c_str(), stderr);
        if (!built) {
            // The folder goes on failure as well, so nothing built is left behind.
            std::filesystem::remove_all(folder, error);
            fprintf(stderr, "quox: %s: the build failed; nothing was tested\n", target.c_str());
            return kErrors;
        }
        installer = request.output.string();
    }
    // The driver script comes first, then the installer, then the forwarded options. RunAndWait
    // adds the interpreter's path as argv[0].
    std::vector<std::string> arguments{driver.string(), installer};
    arguments.insert(arguments.end(), passed.begin(), passed.end());
    int status = RunAndWait(kWinePython, arguments);
    // The built installer is removed whatever the driver's status, before that status is looked
    // at.
    if (!folder.empty())
        std::filesystem::remove_all(folder, error);
    if (status < 0) {
        fprintf(stderr, "quox: %s %s did not run to its end\n", kWinePython, driver.string().c_str());
        return kErrors;
    }
    // A status from the driver, including its own 1 and 2, is passed through unchanged.
    return status;
}

// Dispatches on the first argument; each command parses argv from index 2 itself. With no command,
// the general usage is printed with status 2.
int Run(int argc, char** argv)
{
    if (argc < 2)
        return Usage(kUsage);
    std::string command = argv[1];
    if (command == "build")
        return Build(argc, argv);
    if (command == "inspect")
        return InspectCommand(argc, argv);
    if (command == "init")
        return InitCommand(argc, argv);
    if (command == "test")
        return TestCommand(argc, argv);
    // help, -h and --help take an optional command name; an unknown name is a usage error.
    if (IsHelp(command) || command == "help") {
        std::string topic = argc > 2 ? argv[2] : "";
        if (topic == "build")
            return Help(kBuildUsage);
        if (topic == "inspect")
            return Help(kInspectUsage);
        if (topic == "init")
            return Help(kInitUsage);
        if (topic == "test")
            return Help(kTestUsage);
        if (!topic.empty())
            return Usage(kUsage, "no help on \"" + topic + "\"");
        return Help(kUsage);
    }
    if (command == "--version" || command == "version") {
        // Both version parts are derived from kBuilderVersion. A value of 215 would print "quox
        // 2.1 (package format 215)", since 215 / 100 = 2 and 15 / 10 = 1.
        printf("quox %d.%d (package format %d)\n", kBuilderVersion / 100, kBuilderVersion % 100 / 10, kBuilderVersion);
        return kSuccess;
    }
    return Usage(kUsage, "unknown command \"" + command + "\"");
}

}

int main(int argc, char** argv)
{
    // std::bad_alloc derives from std::exception, so it must be caught first to get the
    // out-of-memory message. Any other exception is reported by its text, and both cases give
    // status 1.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        fputs(kOutOfMemoryMessage, stderr);
        return kErrors;
    } catch (const std::exception& error) {
        fprintf(stderr, "quox: %s\n", error.what());
        return kErrors;
    }
}
