/*
 * Turns a manifest's file groups into packed file entries and builds the block of file data a
 * package carries. CollectFiles expands each group's source globs, drops excluded and repeated
 * files, checks names, sizes and readability, and records every problem in Diagnostics.
 * FileDataAssembly then lays out each entry's head, data and tail from their sizes and reserves
 * the block once; ReadFiles fills it in the same order, setting checksums and reporting progress
 * to an optional InputGate. PutHead and PutTail are the single definition of an entry's bytes,
 * used for sizing and for writing alike. ParseFileEntries goes the other way, reading entries back
 * and checking them.
 */
#include "builder/FileData.h"
#include "builder/ByteText.h"
#include "builder/InstalledPaths.h"
#include "builder/manifest/InstalledName.h"
#include "builder/TextEncoding.h"
#include "core/Checksum.h"
#include "core/Platform.h"
#include "payload/ErrorCodes.h"
#include "payload/FileEntry.h"
#include "payload/PayloadLayout.h"
#include "builder/ThreadedEncoder.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fnmatch.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only components holding *, ? or [ go through fnmatch; the others are taken as plain folder or
// file names.
bool HasWildcard(const std::string& component)
{
    return component.find_first_of("*?[") != std::string::npos;
}

// Empty components from doubled, leading or trailing slashes are dropped, so "/a//b/" gives {"a",
// "b"}; ExpandGlob looks for the leading slash itself.
std::vector<std::string> SplitComponents(const std::string& pattern)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : pattern) {
        if (c == '/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// Sorting by file name makes the matches come in the same order on every file system; a folder
// that cannot be opened leaves the iterator at its end and gives an empty list.
std::vector<std::filesystem::directory_entry> SortedEntries(const std::filesystem::path& directory)
{
    std::vector<std::filesystem::directory_entry> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error))
        entries.push_back(entry);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename().string() < b.path().filename().string(); });
    return entries;
}

// Matches parts[index..] below `directory`; `relative` is the slash-separated path from the base,
// which becomes the installed name. Only the last component selects regular files, and every
// earlier one only descends into folders.
void Match(const std::filesystem::path& directory, const std::string& relative, const std::vector<std::string>& parts,
           size_t index, std::vector<GlobMatch>& out)
{
    if (index == parts.size())
        return;
    const std::string& part = parts[index];
    bool last = index + 1 == parts.size();
    std::error_code error;
    if (part == "**") {
        // Zero folders, then every folder below, depth first in sorted order.
        Match(directory, relative, parts, index + 1, out);
        for (const auto& entry : SortedEntries(directory)) {
            if (entry.is_directory(error))
                Match(entry.path(), relative + entry.path().filename().string() + "/", parts, index, out);
        }
        return;
    }
    for (const auto& entry : SortedEntries(directory)) {
        std::string name = entry.path().filename().string();
        // With flags 0 a wildcard also matches names that start with a dot.
        if (fnmatch(part.c_str(), name.c_str(), 0) != 0)
            continue;
        if (last) {
            if (entry.is_regular_file(error))
                out.push_back({ entry.path(), relative + name });
        } else if (entry.is_directory(error)) {
            Match(entry.path(), relative + name + "/", parts, index + 1, out);
        }
    }
}

// The file's modification time as a stamp in UTC, so that the same sources give the same
// package wherever it is built.
FileStampFields ModificationStamp(const std::filesystem::path& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return kNoFileStamp;
    struct tm fields {};
    time_t seconds = info.st_mtime;
    gmtime_r(&seconds, &fields);
    // struct tm counts years from 1900 and months from 0, hence the additions.
    return { fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec };
}

// Appending c_str stops at the first NUL, so a text holding one is cut there; each text takes its
// length plus one terminating byte.
void PutText(std::string& out, const std::string& text)
{
    out.append(text.c_str());
    out += '\0';
}

}

std::vector<GlobMatch> ExpandGlob(const std::filesystem::path& directory, const std::string& pattern)
{
    std::vector<GlobMatch> out;
    std::vector<std::string> parts = SplitComponents(pattern);
    // A trailing "**" means every file below.
    if (!parts.empty() && parts.back() == "**")
        parts.push_back("*");
    // A pattern starting with '/' is taken from the root instead of the manifest directory.
    std::filesystem::path base = !pattern.empty() && pattern[0] == '/' ? std::filesystem::path("/") : directory;
    size_t index = 0;
    // The fixed leading folders are the base; the last component always names files.
    while (index + 1 < parts.size() && !HasWildcard(parts[index]))
        base /= parts[index++];
    // A pattern without any wildcard names one file; it is returned only when it is a regular
    // file, and its relative name is only its last component, so "a/b.txt" gives "b.txt".
    if (index < parts.size() && !HasWildcard(parts[index]) && index + 1 == parts.size()) {
        std::error_code error;
        std::filesystem::path file = base / parts[index];
        if (std::filesystem::is_regular_file(file, error))
            out.push_back({ file, parts[index] });
        return out;
    }
    Match(base, "", parts, index, out);
    return out;
}

namespace {

// Declared ahead because its definition follows PutHead and PutTail, which CollectFiles needs for
// its total.
size_t BytesAroundData(const PackedFile& f);

// The files of the sources matched by the group's exclude globs.
std::set<std::filesystem::path> Excluded(const Manifest& manifest, const FileGroup& group)
{
    // Canonical paths, so that an excluded file compares equal to the same file reached by another
    // spelling in the sources.
    std::set<std::filesystem::path> excluded;
    for (const std::string& pattern : group.excludes) {
        for (const GlobMatch& match : ExpandGlob(manifest.directory, pattern))
            excluded.insert(std::filesystem::weakly_canonical(match.path));
    }
    return excluded;
}

}

bool CollectFiles(const Manifest& manifest, std::vector<PackedFile>& files, Diagnostics& diagnostics)
{
    // Errors already held before this call do not count against it; the answer tells only whether
    // this call added errors, and warnings never make it fail.
    size_t before = diagnostics.ErrorCount();
    std::string file = manifest.path.string();
    // Kept the same length as `files`, with one group pointer per entry.
    std::vector<const FileGroup*> groups; // the group of each entry, for the checks of where they land
    for (const FileGroup& group : manifest.groups) {
        std::string label = "[files." + group.name + "]";
        size_t first = files.size();
        // Reset for each group: a file matched by two sources of one group is packed once, and
        // nothing here drops a file named by two groups.
        std::set<std::filesystem::path> seen;
        std::set<std::filesystem::path> excluded = Excluded(manifest, group);
        size_t leftOut = 0;
        for (const std::string& source : group.sources) {
            std::vector<GlobMatch> matches = ExpandGlob(manifest.directory, source);
            // Every source that matches nothing is an error; a folder gets a hint, because a bare
            // folder name matches regular files only.
            if (matches.empty()) {
                std::error_code error;
                bool folder = std::filesystem::is_directory(manifest.directory / source, error);
                diagnostics.Add({ file, group.sourceLine, label, "source",
                                  folder ? "\"" + source + "\" is a folder; name its files, such as \"" + source + "/**\""
                                         : "\"" + source + "\" matches no file" });
                continue;
            }
            for (const GlobMatch& match : matches) {
                std::filesystem::path canonical = std::filesystem::weakly_canonical(match.path);
                if (excluded.count(canonical)) {
                    ++leftOut;
                    continue;
                }
                // A repeat within the group is skipped without a message.
                if (!seen.insert(canonical).second)
                    continue;
                PackedFile entry;
                std::string relative = match.relative;
                // The name is checked in its Windows form, with backslashes.
                std::replace(relative.begin(), relative.end(), '/', '\\');
                std::string where = "\"" + PrintableName(match.path.string()) + "\"";
                // A backslash in a Linux file name would become a folder on Windows.
                std::string problem = match.relative.find('\\') != std::string::npos
                                          ? "holds a backslash, which Windows takes for a folder separator"
                                          : InstalledNameProblem(relative, NameRules::Relative);
                if (!problem.empty()) {
                    diagnostics.Add({ file, group.sourceLine, label, "source", where + ": its name " + problem });
                    continue;
                }
                // The subdir is in the code page already; the name below it is converted alone.
                std::optional<std::string> converted = ToCodePage(relative, manifest.layout.codePage, problem);
                if (!converted) {
                    diagnostics.Add({ file, group.sourceLine, label, "source", where + ": its name: " + problem });
                    continue;
                }
                // The subdirectory and the converted name are joined with a backslash.
                entry.name = group.subdirectory.empty() ? *converted : group.subdirectory + "\\" + *converted;
                std::error_code error;
                uintmax_t size = std::filesystem::file_size(match.path, error);
                // Read later, straight into the package; whether it can be is known now, so
                // that one run names every file that cannot.
                if (!error && access(match.path.c_str(), R_OK) != 0)
                    error = std::error_code(errno, std::generic_category());
                // A file that failed file_size or the access check, or that is over kMaxFileSize,
                // is one error and is left out.
                if (error || size > static_cast<uintmax_t>(kMaxFileSize)) {
                    diagnostics.Add({ file, group.sourceLine, label, "source",
                                      where + " " + (error ? "cannot be read" : "is larger than the 1 GiB a package file may have") });
                    continue;
                }
                entry.size = static_cast<int64_t>(size);
                entry.destination = group.destination;
                entry.flags = group.flags;
                entry.attributes = group.attributes;
                // A date set on the group wins over each file's modification time.
                entry.date = group.date ? *group.date : ModificationStamp(match.path);
                entry.text1 = group.text1;
                entry.icon = group.icon;
                entry.arguments = group.arguments;
                entry.target = group.target;
                entry.workdir = group.workdir;
                entry.source = match.path;
                files.push_back(std::move(entry));
                groups.push_back(&group);
            }
        }
        if (!group.excludes.empty() && leftOut == 0)
            diagnostics.Warn({ file, group.excludeLine, label, "exclude", "leaves out no file of the group's sources" });
        // A target without a backslash counts as a new name for the file; a group with more than
        // one file then gives this one error, and all of the group's entries are removed.
        bool rename = !group.target.empty() && group.target.find('\\') == std::string::npos;
        if (rename && files.size() - first > 1) {
            diagnostics.Add({ file, group.line, label, "target",
                              "renames every file of the group to \"" + group.target + "\", but the group has " +
                                  std::to_string(files.size() - first) + " files" });
            // Its files would all land on the one name; that is this error, not one more
            // for each of them.
            files.resize(first);
            // Trimmed with `files` so the two stay in step.
            groups.resize(first);
        }
    }
    // Runs once, after every group, over all entries at once.
    CheckInstalledPaths(manifest, files, groups, diagnostics);

    // The format counts the file data in a signed 32-bit length. Known from the sizes
    // alone, so a package that cannot be made is refused before a byte is read or a
    // block of memory taken for it.
    uint64_t total = 0;
    // Only entries that survived the checks are counted, each with its data and its head and tail
    // bytes.
    for (const PackedFile& f : files)
        total += static_cast<uint64_t>(f.size) + BytesAroundData(f);
    if (total > static_cast<uint64_t>(INT32_MAX))
        diagnostics.Add({ file, 0, "[files]", "",
                          "the files make " + std::to_string(total) + " bytes of file data; a package holds at most " +
                              std::to_string(INT32_MAX) + " (2 GiB - 1): split the product into packages, or leave "
                              "files out" });
    // True when this call added no error, including the size check.
    return diagnostics.ErrorCount() == before;
}

namespace {

// The bytes of an entry before and after its data (payload/FileEntry.h's field order).
void PutHead(std::string& out, const PackedFile& f)
{
    // Four texts and numbers in order: the name with its terminator, then destination, flags and
    // attributes as 32-bit little-endian values.
    PutText(out, f.name);
    AppendLittleEndian32(out, static_cast<uint32_t>(f.destination));
    AppendLittleEndian32(out, static_cast<uint32_t>(f.flags));
    AppendLittleEndian32(out, static_cast<uint32_t>(f.attributes));
}

void PutTail(std::string& out, const PackedFile& f)
{
    // The icon text is written only when kEntryHasIcon is set, so the tail's length depends on the
    // flags.
    AppendLittleEndian32(out, f.checksum);
    for (int32_t field : f.date)
        AppendLittleEndian32(out, static_cast<uint32_t>(field));
    PutText(out, f.text1);
    if (f.flags & kEntryHasIcon)
        PutText(out, f.icon);
    PutText(out, f.arguments);
    PutText(out, f.target);
    PutText(out, f.workdir);
}

// The size comes from writing a scratch head and tail, so it follows PutHead and PutTail exactly;
// the checksum's value does not matter, since it is always four bytes.
size_t BytesAroundData(const PackedFile& f)
{
    std::string text;
    PutHead(text, f);
    PutTail(text, f);
    return text.size();
}

// Reads the file's `size` bytes into `into`, a part of a growing block at a time, and
// tells the gate after each part. Answers a problem, or empty when all went well.
std::string ReadInto(const std::filesystem::path& path, char* into, int64_t size, uint64_t offset, InputGate* gate)
{
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return "cannot be read (" + std::string(strerror(errno)) + ")";
    // Big files are handed on in parts, so that compressing can start on them.
    constexpr int64_t kPart = int64_t(1) << 20;
    int64_t done = 0;
    std::string problem;
    while (problem.empty() && done < size) {
        // Each read asks for at most 1 MiB: a 2.5 MiB file takes reads of 1, 1 and 0.5 MiB, or
        // more when read returns less.
        size_t want = static_cast<size_t>(std::min(kPart, size - done));
        ssize_t got = read(descriptor, into + done, want);
        // A read cut short by a signal is retried without counting anything.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            problem = "cannot be read (" + std::string(strerror(errno)) + ")";
        else if (got == 0)
            problem = "became shorter while it was read (" + std::to_string(done) + " bytes instead of " +
                      std::to_string(size) + ")";
        // A failed read adds nothing; the gate is told the absolute position in the block,
        // `offset` plus what was read.
        done += got > 0 ? got : 0;
        if (gate)
            gate->Advance(offset + static_cast<uint64_t>(done));
    }
    char extra;
    // A one-byte read past `size` tells whether the file grew after it was measured.
    if (problem.empty() && read(descriptor, &extra, 1) > 0)
        problem = "grew while it was read (beyond " + std::to_string(size) + " bytes)";
    close(descriptor);
    return problem;
}

}

// Lays out the block: for each entry the head, then the data starting at m_dataOffsets[i], then
// the tail; m_sizes keeps each data length, which CollectFiles has capped to fit 32 bits.
FileDataAssembly::FileDataAssembly(std::vector<PackedFile>& files) : m_files(files)
{
    size_t total = 0;
    std::string text;
    for (const PackedFile& f : files) {
        text.clear();
        PutHead(text, f);
        total += text.size();
        m_dataOffsets.push_back(total);
        total += static_cast<size_t>(f.size);
        text.clear();
        // The tail is sized before the checksum is known, which is sound because the checksum is
        // always four bytes.
        PutTail(text, f);
        total += text.size();
        m_sizes.push_back(static_cast<int32_t>(f.size));
    }
    // The reserved block is passed to PlatformAdviseLargeBlock before resize zero-fills it.
    m_bytes.reserve(total);
    PlatformAdviseLargeBlock(m_bytes.data(), m_bytes.capacity());
    m_bytes.resize(total);
}

// Writes in the constructor's order; `at` walks head, data and tail, and must meet m_dataOffsets
// after each head.
bool FileDataAssembly::ReadFiles(Diagnostics& diagnostics, const std::string& manifestPath, InputGate* gate)
{
    std::string text;
    size_t at = 0;
    for (size_t i = 0; i < m_files.size(); ++i) {
        PackedFile& f = m_files[i];
        text.clear();
        PutHead(text, f);
        memcpy(m_bytes.data() + at, text.data(), text.size());
        at = m_dataOffsets[i];
        // The data's offset in the block is passed on, so the gate sees progress through the whole
        // block.
        std::string problem = ReadInto(f.source, m_bytes.data() + at, f.size, at, gate);
        if (!problem.empty()) {
            diagnostics.Add({ manifestPath, 0, "", "", "\"" + f.source.string() + "\" " + problem });
            // The first file that fails stops the run; the gate is abandoned and the entries after
            // it stay zero.
            if (gate)
                gate->Abandon();
            return false;
        }
        // The checksum covers the bytes just read, and the tail written next carries it.
        f.checksum = Checksum(m_bytes.data() + at, static_cast<int32_t>(f.size));
        at += static_cast<size_t>(f.size);
        text.clear();
        PutTail(text, f);
        memcpy(m_bytes.data() + at, text.data(), text.size());
        at += text.size();
        if (gate)
            gate->Advance(at);
    }
    return true;
}

namespace {

// Any code other than the three named ones is reported as running past the end of the file data.
const char* EntryFault(int code)
{
    switch (code) {
    case kCodeEmptyName:
        return "empty name";
    case kCodeNegativeSize:
        return "its size is negative";
    case kCodeSizeTooLarge:
        return "its size is above the 1 GiB a file may have";
    default:
        return "it runs past the end of the file data";
    }
}

}

// `sizes` gives each entry's data length in order; `files` is cleared first, so after a failure it
// holds the entries read before the faulty one.
bool ParseFileEntries(const char* data, size_t length, const std::vector<int32_t>& sizes,
                      std::vector<PackedFile>& files, bool keepBytes, std::string& problem, int& code)
{
    PayloadCursor cursor(data, static_cast<int32_t>(length));
    files.clear();
    files.reserve(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        FileEntry entry;
        code = ReadFileEntry(cursor, sizes[i], entry);
        if (code) {
            problem = "file entry " + std::to_string(i + 1) + " of " + std::to_string(sizes.size()) + ": " +
                      EntryFault(code);
            return false;
        }
        PackedFile f;
        f.name = entry.name;
        f.destination = entry.destination;
        f.flags = entry.flags;
        f.attributes = entry.attributes;
        f.size = entry.dataLength;
        // Without keepBytes only the size is kept, not the data.
        if (keepBytes)
            f.data.assign(reinterpret_cast<const char*>(entry.data), static_cast<size_t>(entry.dataLength));
        f.checksum = entry.checksum;
        std::copy(std::begin(entry.date), std::end(entry.date), f.date.begin());
        f.text1 = entry.text1;
        f.icon = entry.icon;
        f.arguments = entry.arguments;
        f.target = entry.target;
        f.workdir = entry.workdir;
        // Checked after the fields are copied, so the message can name the file.
        if (Checksum(entry.data, entry.dataLength) != f.checksum) {
            code = kCodeFileChecksum;
            problem = "the checksum of " + f.name + " differs";
            return false;
        }
        if (!FileEntryHasPlace(f.destination, f.flags, f.target.c_str())) {
            code = kCodeUnknownGroup;
            problem = f.name + " has destination " + std::to_string(f.destination) + " without a target path";
            return false;
        }
        files.push_back(std::move(f));
    }
    // Bytes left after the last entry are an error, so `sizes` must account for the whole of the
    // data.
    if (cursor.Remaining() != 0) {
        code = kCodePayloadOverrun;
        problem = std::to_string(cursor.Remaining()) + " bytes after the last file entry";
        return false;
    }
    return true;
}
