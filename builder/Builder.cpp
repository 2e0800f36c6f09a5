/*
 * Carries a build from the manifest to files on disk. BuildInstaller loads the manifest and
 * collects the files. MakePackage then totals the report, has PackFiles read and compress the file
 * data at once through an InputGate, builds the package, and has Verify read it back with
 * ReadPackage before anything is written. Only then does BuildInstaller write the installer,
 * through SignAndWrite when a sign command is set or WriteWholeFile otherwise, followed by each
 * volume file. BuildInMemory runs the same MakePackage without writing, and SummaryText,
 * ReadWholeFile, WriteWholeFile and DefaultStubPath serve the command around it.
 */
#include "builder/Builder.h"
#include "builder/ByteText.h"
#include "builder/FileData.h"
#include "builder/OutOfMemory.h"
#include "builder/PackageReader.h"
#include "builder/Signing.h"
#include "builder/TextEncoding.h"
#include "builder/ThreadedEncoder.h"
#include <cstdio>
#include <fstream>
#include <map>
#include <new>
#include <sstream>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// The builder refuses to hand over a package it cannot read back: the same checks the
// installer makes, in its order, over the bytes about to be written, and the file data
// must decode to exactly the entries that went in.
bool Verify(const Manifest& manifest, const BuiltPackage& built, const std::string& entries, size_t fileCount,
            Diagnostics& diagnostics, const char* what = "the package")
{
    // Volume bytes are looked up by name; the pointers stay good as long as built does, and built
    // outlives this call.
    std::map<std::string, const std::string*> volumes;
    for (const VolumeFile& volume : built.volumes)
        volumes[volume.name] = &volume.bytes;
    // The loader hands ReadPackage a copy of the named volume, or nullopt for a name the package
    // did not produce.
    auto load = [&](const std::string& name) -> std::optional<std::string> {
        auto found = volumes.find(name);
        if (found == volumes.end())
            return std::nullopt;
        return *found->second;
    };
    Package package;
    std::string problem;
    ReadOptions options;
    options.keepFileBytes = false;
    options.expectedFileData = &entries;
    if (!ReadPackage(built.installer, load, package, problem, options)) {
        diagnostics.Add({ manifest.path.string(), 0, "", "", std::string(what) + " does not read back: " + problem });
        return false;
    }
    // A read that succeeds can still hold the wrong number of files, and that is reported as its
    // own problem.
    if (package.files.size() != fileCount) {
        diagnostics.Add({ manifest.path.string(), 0, "", "",
                          std::string(what) + " reads back with " + std::to_string(package.files.size()) +
                              " files instead of " + std::to_string(fileCount) });
        return false;
    }
    return true;
}

// Signs the installer in `built` with the vendor's command: written beside the output,
// signed, read back as the installer reads itself (the signature must leave the
// package whole, and be there), then renamed to the output.
bool SignAndWrite(const Manifest& manifest, const std::string& command, const std::filesystem::path& output,
                  const std::string& entries, size_t fileCount, BuiltPackage& built, Diagnostics& diagnostics)
{
    // For an output dist/setup.exe this is dist/setup.signing.exe, kept in the same directory as
    // the output it is later renamed to.
    std::filesystem::path signing = output.parent_path() / (output.stem().string() + ".signing" + output.extension().string());
    // Every failure removes the file being signed and reports against the output path, so no
    // signing leftover stays behind.
    auto fail = [&](const std::string& message) {
        std::error_code ignored;
        std::filesystem::remove(signing, ignored);
        diagnostics.Add({ output.string(), 0, "", "", message });
        return false;
    };
    if (!WriteWholeFile(signing, built.installer))
        return fail("cannot write " + signing.string() + " to sign it");
    std::string problem;
    if (!RunSignCommand(SignCommandLine(command, signing), problem))
        return fail(problem + "; nothing was written");
    std::optional<std::string> signedBytes = ReadWholeFile(signing);
    if (!signedBytes)
        return fail("cannot read the signed installer back from " + signing.string());
    // From here on the signed bytes replace the unsigned ones, so Verify and the caller's report
    // both see the file that will be renamed into place.
    built.installer = std::move(*signedBytes);
    PayloadSection section;
    // A non-zero result means the payload section could not be located; a zero signatureOffset is
    // taken as no signature at all.
    if (LocatePayloadSection(ReadAtInString, &built.installer, section) != 0 || section.signatureOffset == 0)
        return fail("the signing command left the installer without a signature; nothing was written");
    if (!Verify(manifest, built, entries, fileCount, diagnostics, "the signed installer"))
        return fail("the signing command damaged the installer; nothing was written");
    std::error_code error;
    // The output is replaced only after the signed bytes have passed every check.
    std::filesystem::rename(signing, output, error);
    if (error)
        return fail("cannot rename " + signing.string() + " to the installer: " + error.message());
    return true;
}

// Reads the files into their entries and, for a compressed package, compresses them as
// they arrive: a thread reads while the encoder's threads work on what is there.
bool PackFiles(const Manifest& manifest, Compression level, const BuildOptions& options, FileDataAssembly& assembly, std::string& block, Diagnostics& diagnostics)
{
    std::string where = manifest.path.string();
    const std::string& entries = assembly.Bytes();
    // The limit also means the length cast to uint32_t for EncodeBlock below loses nothing.
    if (entries.size() > static_cast<size_t>(INT32_MAX)) {
        diagnostics.Add({ where, 0, "[files]", "",
                          "the file data is " + std::to_string(entries.size()) + " bytes; a package holds less than 2 GiB" });
        return false;
    }
    // Uncompressed files are read on this thread with no gate, and block stays empty.
    if (level == Compression::None)
        return assembly.ReadFiles(diagnostics, where);

    // The gate is sized to the whole file data; the reader fills it while EncodeBlock, given the
    // same gate, works on what has arrived.
    InputGate gate(entries.size());
    // The reader thread reports into its own Diagnostics so the shared one is never touched from
    // two threads; its items are copied over after the join.
    Diagnostics readProblems;
    bool read = false;
    std::thread reader;
    auto readFiles = [&] {
        // An exception may not leave a thread.
        try {
            read = assembly.ReadFiles(readProblems, where, &gate);
        } catch (const std::bad_alloc&) {
            ExitOutOfMemory();
        }
    };
    try {
        reader = std::thread(readFiles);
    } catch (const std::system_error&) {
        // When no thread can be started, the files are read here in full before EncodeBlock runs,
        // so the gate is already complete.
        readFiles();
    }
    EncodeOptions encode;
    encode.level = level == Compression::Best ? CompressionLevel::Best : CompressionLevel::Fast;
    // Zero threads is taken as one.
    encode.threads = options.threads ? options.threads : 1;
    encode.gate = &gate;
    encode.progress = options.progress;
    bool encoded = EncodeBlock(reinterpret_cast<const uint8_t*>(entries.data()), static_cast<uint32_t>(entries.size()),
                               encode, block);
    // The reader is joined before read and readProblems are looked at, since it writes both.
    if (reader.joinable())
        reader.join();
    for (const Diagnostic& problem : readProblems.Items())
        diagnostics.Add(problem);
    // A read failure returns before the compression result is looked at.
    if (!read)
        return false;
    if (!encoded) {
        diagnostics.Add({ where, 0, "[package]", "compression", "the file data could not be compressed (out of memory?)" });
        return false;
    }
    return true;
}

bool MakePackage(const Manifest& manifest, std::vector<PackedFile>& files, const std::string& stub,
                 const InstallerNames& names, Compression level, const BuildOptions& options, BuildReport& report,
                 Diagnostics& diagnostics, std::string* keptEntries = nullptr)
{
    // The report's counts are set before packing, so they are filled in even when the build fails
    // later.
    report.fileCount = files.size();
    report.compression = level;
    report.filesBytes = 0;
    for (const PackedFile& f : files)
        report.filesBytes += f.size;
    FileDataAssembly assembly(files);
    std::string block;
    if (!PackFiles(manifest, level, options, assembly, block, diagnostics))
        return false;
    PackedFileData fileData;
    fileData.entries = &assembly.Bytes();
    fileData.sizes = assembly.Sizes();
    // No block is passed for an uncompressed package or for empty file data.
    fileData.block = level == Compression::None || assembly.Bytes().empty() ? nullptr : &block;
    if (!BuildPackage(manifest, fileData, stub, names, level, report.package, diagnostics))
        return false;
    if (!Verify(manifest, report.package, assembly.Bytes(), files.size(), diagnostics))
        return false;
    // The entries are copied out only when the caller asks, and only after the package has
    // verified.
    if (keptEntries)
        *keptEntries = assembly.Bytes();
    return true;
}

}

std::string SummaryText(const std::filesystem::path& output, const BuildReport& report, double seconds)
{
    const BuiltPackage& p = report.package;
    // The ratio is the file data's, stored against unpacked (both with the entries' names
    // and dates): the installer program's own bytes would make a small product look many
    // times larger than its files.
    char packing[96] = ", not compressed";
    // For 1,000,000 bytes of file data stored in 400,000 at the best level, this gives "
    // compressed to 40.0 % (best)"; the fileDataBytes check keeps an empty package from dividing
    // by zero.
    if (report.compression != Compression::None && p.fileDataBytes > 0)
        snprintf(packing, sizeof packing, " compressed to %.1f %% (%s)",
                 100.0 * static_cast<double>(p.storedFileDataBytes) / static_cast<double>(p.fileDataBytes),
                 report.compression == Compression::Best ? "best" : "fast");
    char line[512];
    snprintf(line, sizeof line, "%s: %lld bytes, %zu files of %lld bytes%s, %.2f s\n", output.string().c_str(),
             static_cast<long long>(p.installer.size()), report.fileCount, static_cast<long long>(report.filesBytes),
             packing, seconds);
    std::string text = line;
    // Each volume is listed in the output's directory, which is where BuildInstaller writes it.
    for (const VolumeFile& volume : p.volumes)
        text += "  " + (output.parent_path() / volume.name).string() + ": " + std::to_string(volume.bytes.size()) +
                " bytes\n";
    return text;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    // Only a stream error counts as failure; an empty file gives an empty string.
    if (in.bad())
        return std::nullopt;
    return content.str();
}

bool WriteWholeFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Written beside the target and renamed over it, so that a failed write never leaves
    // half an installer behind.
    std::filesystem::path temporary = path;
    // The suffix goes after the whole name, so setup.exe becomes setup.exe.part.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // A failed open, write or flush removes the partial file, so nothing is left under either
        // name.
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    // std::filesystem::rename replaces a file already at path.
    std::filesystem::rename(temporary, path, error);
    return !error;
}

std::filesystem::path DefaultStubPath(const char* argv0)
{
    std::error_code error;
    // On Linux, /proc/self/exe names the running program; where it cannot be read, argv0 made
    // absolute stands in.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error && argv0)
        self = std::filesystem::absolute(argv0, error);
    std::filesystem::path beside = self.parent_path() / "quoxstub.exe";
    // When neither source gave a path, self is empty and beside is just a relative quoxstub.exe,
    // so it is not used here.
    if (!self.empty() && std::filesystem::is_regular_file(beside, error))
        return beside;
#ifdef QUOX_BUILD_TREE_STUB
    // When built with the build-tree path, that stub is used if none sits beside the program.
    // Without it, the beside path is returned even if missing, and reading it later reports the
    // problem.
    return QUOX_BUILD_TREE_STUB;
#else
    return beside;
#endif
}

bool BuildInMemory(const Manifest& manifest, const std::string& stub, const InstallerNames& names,
                   std::optional<Compression> compression, BuildReport& report, Diagnostics& diagnostics,
                   const BuildOptions& options)
{
    std::vector<PackedFile> files;
    if (!CollectFiles(manifest, files, diagnostics))
        return false;
    return MakePackage(manifest, files, stub, names, compression.value_or(manifest.layout.compression), options,
                       report, diagnostics);
}

bool BuildInstaller(const BuildRequest& request, BuildReport& report, Diagnostics& diagnostics)
{
    Manifest manifest;
    bool manifestOk = LoadManifest(request.manifest, manifest, diagnostics);
    // The files are looked for even when the manifest has other problems, so that one run
    // names them all.
    std::vector<PackedFile> files;
    bool filesOk = CollectFiles(manifest, files, diagnostics);
    // Strict mode is applied after both steps have added their warnings, so every warning counted
    // here becomes an error.
    if (request.strict)
        diagnostics.WarningsAsErrors();
    if (!manifestOk || !filesOk || diagnostics.ErrorCount() > 0)
        return false;
    std::optional<std::string> stub = ReadWholeFile(request.stub);
    if (!stub) {
        diagnostics.Add({ request.stub.string(), 0, "", "",
                          "cannot read the stub (build it, or name it with --stub <quoxstub.exe>)" });
        return false;
    }
    // The default volume base name is the installer's own name, in the package's code
    // page; a name the code page cannot hold falls back to "setup".
    std::string problem;
    std::string stem = ToCodePage(request.output.stem().string(), manifest.layout.codePage, problem).value_or("setup");
    // A stem holding a character Windows refuses in file names, such as ':' or '?', also falls
    // back to setup.
    if (stem.find_first_of("\\/:*?\"<>|") != std::string::npos)
        stem = "setup";
    // For an output MyApp.exe the names are MyApp and MyApp.exe.
    InstallerNames names { stem, request.output.filename().string() };
    // A command given on the request wins over the manifest's; an empty result means the installer
    // is not signed.
    std::string signCommand = request.signCommand.value_or(manifest.signCommand);
    // The entries are kept only to check the signed installer against them.
    std::string entries;
    if (!MakePackage(manifest, files, *stub, names, request.compression.value_or(manifest.layout.compression),
                     request.options, report, diagnostics, signCommand.empty() ? nullptr : &entries))
        return false;

    std::filesystem::path directory = request.output.parent_path();
    if (!signCommand.empty()) {
        if (!SignAndWrite(manifest, signCommand, request.output, entries, files.size(), report.package, diagnostics))
            return false;
    } else if (!WriteWholeFile(request.output, report.package.installer)) {
        diagnostics.Add({ request.output.string(), 0, "", "", "cannot write the installer" });
        return false;
    }
    // Volume files are written only after the installer, each into the output's directory under
    // the name the package gave it.
    for (const VolumeFile& volume : report.package.volumes) {
        if (!WriteWholeFile(directory / volume.name, volume.bytes)) {
            diagnostics.Add({ (directory / volume.name).string(), 0, "", "", "cannot write the volume file" });
            return false;
        }
    }
    return true;
}
