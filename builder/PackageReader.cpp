/*
 * Reads a built installer back into a Package and checks every layer on the way. It finds the
 * payload section, reads its header, unscrambles and decompresses the settings block, and checks
 * the block against its key before parsing the settings. It then assembles the file data from the
 * section or the file's tail plus any numbered volumes, checks its checksum, decompresses it and
 * parses the file entries. Each failed step sets `problem` through Fail with an error code and
 * returns false; `package` is reset first, so on failure it holds only what earlier steps filled
 * in.
 */
#include "builder/PackageReader.h"
#include "builder/ByteText.h"
#include "core/Checksum.h"
#include "core/LittleEndian.h"
#include "core/Memory.h"
#include "core/MemoryReader.h"
#include "payload/Decompressor.h"
#include "payload/ErrorCodes.h"
#include "payload/FileEntry.h"
#include "payload/SettingsReader.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

// The inspector settles nothing outside the stream, but knows the file's size.
class InspectHost final : public SettingsHost {
public:
    // Settings reading may ask the host for the installer's own size; the inspector answers with
    // the image's length and settles nothing else.
    explicit InspectHost(int64_t fileSize) : m_fileSize(fileSize) {}
    int64_t OwnFileSize() override { return m_fileSize; }

private:
    int64_t m_fileSize;
};

// Always returns false, so a caller can write `return Fail(...)`; the message reads like "corrupt
// installer, error 7: what".
bool Fail(std::string& problem, int code, const std::string& what)
{
    problem = "corrupt installer, error " + std::to_string(code) + ": " + what;
    return false;
}

// The reads of LocatePayloadSection only read.
void* ReadContext(const std::string& image)
{
    return const_cast<std::string*>(&image);
}

}

// Returns an empty string when no section is found or its offset lies past the image; substr
// clamps the length, so a rawSize running past the end yields only the bytes that exist.
std::string PayloadSectionBytes(const std::string& image)
{
    PayloadSection section;
    if (LocatePayloadSection(ReadAtInString, ReadContext(image), section) != 0 || section.rawOffset < 0 ||
        static_cast<size_t>(section.rawOffset) > image.size())
        return std::string();
    return image.substr(static_cast<size_t>(section.rawOffset), static_cast<size_t>(section.rawSize));
}

bool ReadPackage(const std::string& image, const VolumeLoader& loadVolume, Package& package, std::string& problem,
                 const ReadOptions& options)
{
    package = Package();
    int code = LocatePayloadSection(ReadAtInString, ReadContext(image), package.section);
    // A missing section gets its own message because the file is then not an installer at all,
    // rather than a damaged one.
    if (code == kNoPayloadSection) {
        problem = "there is no .quox section: this is not an installer";
        return false;
    }
    if (code)
        return Fail(problem, code, "the PE headers cannot be walked");
    const PayloadSection& section = package.section;
    // The sum is done in int64_t so a large offset plus size cannot overflow before the
    // comparison.
    if (section.rawSize < 0 || static_cast<int64_t>(section.rawOffset) + section.rawSize > static_cast<int64_t>(image.size()))
        return Fail(problem, kCodeCannotSeekPayload, "the section's raw data lies past the end of the file");

    // The header and the settings are read from the section as the loader maps it.
    PayloadCursor cursor(image.data() + section.rawOffset, section.rawSize);
    code = ReadPayloadHeader(cursor, package.header);
    if (code == kHeaderVersionMismatch) {
        problem = VersionMismatchText(package.header.header.builderVersion).Text();
        return false;
    }
    if (code)
        return Fail(problem, code, "the payload header is not valid");
    const PayloadHeader& h = package.header.header;
    String block;
    code = DecodeSettingsBlock(cursor, h, block);
    if (code == kCodePayloadOverrun)
        return Fail(problem, code, "the settings block runs past the end of the section");
    if (code)
        return Fail(problem, code, "the settings block does not decompress");
    // The key is the checksum of the decoded stream, as BuildPackage stores it, so a wrong key or
    // damaged bytes both end here.
    if (Checksum(block) != h.settingsKey)
        return Fail(problem, kCodeSettingsChecksum, "the settings block does not match its key");
    package.settingsStream.assign(block.Text(), static_cast<size_t>(block.Length()));
    MemoryReader stream(block);
    InspectHost host(static_cast<int64_t>(image.size()));
    code = ReadSettings(stream, package.settings, host);
    if (code)
        return Fail(problem, code, "the settings stream is not valid");
    const Settings& s = package.settings;

    // The file data: the first part from the section or the file's tail, then volumes.
    // Without volumes it lies in one piece in the image and is read there.
    int64_t total = h.fileDataLength;
    int64_t offset = package.header.fileDataOffset;
    int64_t firstStart = 0;
    int64_t firstLength = 0;
    if (s.externalData) {
        // Up to the signature, when the installer is signed.
        int64_t end = ProgramEnd(section, static_cast<int64_t>(image.size()));
        // Both ends are clamped to the program's end. With end 5000, start 4800 and total 1000,
        // firstLength is 200, and the other 800 bytes must come from volumes.
        firstStart = std::min<int64_t>(section.rawOffset + offset, end);
        firstLength = std::min(end - firstStart, total);
    } else {
        // The stored end must lie between the data's start and the section's end, or the view
        // below would run outside the section.
        if (h.fileDataEnd < offset || h.fileDataEnd > section.rawSize)
            return Fail(problem, kCodePayloadOverrun, "the file data's end offset lies outside the section");
        firstStart = section.rawOffset + offset;
        firstLength = std::min<int64_t>(h.fileDataEnd - offset, total);
    }
    // A short first part is only acceptable when the package says it has volumes.
    if (firstLength < total && !s.Has(kFlagVolumes))
        return Fail(problem, kCodeFileDataMissing, "the file data is longer than the installer holds, and the package has "
                                                   "no volumes");
    package.firstPartBytes = static_cast<int32_t>(firstLength);
    std::string joined;
    std::string_view stored(image.data() + firstStart, static_cast<size_t>(firstLength));
    if (firstLength < total) {
        joined.assign(stored);
        uint32_t tag = static_cast<uint32_t>(s.volumeTag);
        // Volume numbers and tags rise together from the first volume, as SplitIntoVolumes writes
        // them. With total 1000, first part 200 and 500 data bytes per volume, the first volume
        // brings the data to 700 and the second adds only the 300 still missing.
        for (int number = kFirstVolumeNumber; static_cast<int64_t>(joined.size()) < total; ++number, ++tag) {
            char name[300];
            snprintf(name, sizeof name, kVolumeNameFormat, s.volumeBaseName.Text(), number);
            std::optional<std::string> volume = loadVolume ? loadVolume(name) : std::nullopt;
            if (!volume)
                return Fail(problem, kCodeVolumeRead, std::string("volume file ") + name + " is missing");
            // A volume must hold more than its 4-byte tag, and the tag must be the one expected
            // for its position in the sequence.
            if (volume->size() <= 4 || LoadLittleEndian32(reinterpret_cast<const uint8_t*>(volume->data())) != tag)
                return Fail(problem, kCodeVolumeRead,
                            std::string("volume file ") + name + " is too short or has the wrong tag");
            size_t missing = static_cast<size_t>(total) - joined.size();
            joined.append(*volume, 4, std::min(missing, volume->size() - 4));
            ++package.volumeCount;
        }
        stored = joined;
    }
    if (options.keepFileBytes)
        package.storedFileData.assign(stored);
    // The checksum covers the bytes as stored, which are compressed when the flag is set, matching
    // the writer's fileDataChecksum.
    if (Checksum(stored.data(), static_cast<int32_t>(stored.size())) != h.fileDataChecksum)
        return Fail(problem, kCodeFileDataChecksum, "the file data's checksum differs");
    // Decoded into a large block of its own: the file data may be gigabytes, and the
    // builder reads back every package it makes.
    std::unique_ptr<char, FreeBlock> decoded;
    std::string_view fileData = stored;
    // Empty file data is not decompressed; it stays an empty view.
    if (s.Has(kFlagCompressedFileData) && total > 0) {
        int32_t storedLength = static_cast<int32_t>(stored.size());
        int32_t length = DecodedLength(stored.data(), storedLength);
        // A negative decoded length leaves `decoded` null, so it is reported as a failure to
        // decompress.
        if (length >= 0)
            decoded.reset(static_cast<char*>(TryAllocateLarge(static_cast<uint64_t>(length))));
        if (!decoded || !DecompressInto(stored.data(), storedLength, decoded.get(), length))
            return Fail(problem, kCodeFileDataDecompress, "the file data does not decompress");
        fileData = std::string_view(decoded.get(), static_cast<size_t>(length));
    }
    // Used when the caller has the entries it packed and wants the round trip confirmed byte for
    // byte.
    if (options.expectedFileData && fileData != *options.expectedFileData)
        return Fail(problem, kCodeFileDataDecompress, "the file data does not decode to the files' entries");
    if (options.keepFileBytes)
        package.fileData.assign(fileData);

    std::vector<int32_t> sizes;
    for (int32_t i = 0; i < package.header.sizes.Count(); ++i)
        sizes.push_back(package.header.sizes[i]);
    std::string entryProblem;
    // On failure ParseFileEntries sets both `code` and `entryProblem`, and they are passed on to
    // Fail.
    if (!ParseFileEntries(fileData.data(), fileData.size(), sizes, package.files, options.keepFileBytes, entryProblem,
                          code))
        return Fail(problem, code, entryProblem);
    return true;
}
