#pragma once
#include "core/String.h"
#include <cstdint>

// The few PE operations that an installer's payload section needs: finding the section
// in the program's own file, removing it again to get the plain stub back (the
// uninstaller), and, in the builder, adding it and the resource section to the stub.
// A vendor may sign the finished installer: the signature is a certificate table
// appended to the file, which the installer must tell apart from its own bytes.

// Where the payload section lies, as found in the PE headers.
struct PayloadSection {
    int32_t peHeader = 0;         // file offset of "PE\0\0"
    int32_t sectionCount = 0;
    int32_t sectionTable = 0;     // file offset of the section table
    int32_t slot = 0;             // index of the payload's entry in the table
    uint32_t virtualAddress = 0;
    uint32_t virtualSize = 0;     // what is mapped; bounds reads in the image
    int32_t rawSize = 0;
    int32_t rawOffset = 0;
    int32_t certificateEntry = 0; // file offset of the certificate table's header entry; 0: none
    uint32_t signatureOffset = 0; // file offset of the certificate table; 0: unsigned
    uint32_t signatureSize = 0;
};

// Reads `count` bytes at `offset` of the program's file; true only when all arrived.
using ReadAtFunction = bool (*)(void* context, int64_t offset, void* destination, int32_t count);

// Answered when the file has no section named ".quox".
constexpr int kNoPayloadSection = -1;

// Walks the PE headers with positioned reads. Answers 0, kNoPayloadSection or a
// corrupt-installer code (43, 44, 9). A certificate table that cannot be read is taken
// as none: the signature is Windows' business, not the payload's.
[[nodiscard]] int LocatePayloadSection(ReadAtFunction readAt, void* context, PayloadSection& section);

// Where the program's own bytes end in its file of `fileSize` bytes: where its signature
// begins when one follows the payload section, else at the end of the file. File data
// after the image ends there too.
int64_t ProgramEnd(const PayloadSection& section, int64_t fileSize);

// Clears the two header fields of `image` (the program's file from its start) that
// signing the program changes: the file checksum and the certificate table's entry. The
// stub checksum of the payload header is taken over the stub with both cleared, so that
// signing the installer does not change it; the uninstaller is written with both cleared
// (it carries no signature).
void ClearSignatureFields(String& image, const PayloadSection& section);

// The PE file checksum of `length` bytes whose checksum field is at `checksumOffset`:
// 16-bit words summed with their carries folded back in, the field itself counted as
// zero, plus the length.
uint32_t PeChecksum(const char* bytes, int32_t length, int32_t checksumOffset);

// Stores the image's own PE checksum in its header, whose "PE\0\0" is at `peHeader`.
bool UpdatePeChecksum(String& image, int32_t peHeader);

// Turns `image` - the first rawOffset bytes of the program's file followed by what came
// after the payload section's raw data - into the plain stub: the section's entry is
// taken out of the table, the later entries move up with their file offsets reduced,
// and the section count, the size of initialized data and the size of image shrink.
// False when the headers do not fit in `image` or give no section alignment.
[[nodiscard]] bool RemovePayloadSection(String& image, const PayloadSection& section);

// The builder's side: appends a section named `name` holding `data` to a PE image
// whose last section ends the file. With `wholePages` the raw size is padded to a whole
// number of section-alignment units, so that taking the section out again restores the
// image's sizes exactly (the payload section); without, to the file alignment. False
// when `image` is not a PE image this can extend.
[[nodiscard]] bool AppendSection(String& image, const char* name, const String& data, uint32_t characteristics,
                                 bool wholePages = true);

// The virtual address that AppendSection would give a new section; 0 when `image` has
// no headers to say.
uint32_t NextSectionAddress(const String& image);

// Takes the last section out of the table and its raw data off the end of the file;
// false unless that section is the last both in memory and in the file.
[[nodiscard]] bool RemoveLastSection(String& image);

// One entry of the data directory table; false when the image has no such entry.
bool ReadDataDirectory(const String& image, int index, uint32_t& address, uint32_t& size);
bool WriteDataDirectory(String& image, int index, uint32_t address, uint32_t size);

// Recomputes the size of image from the section table (the end of the last section in
// memory, rounded up to the section alignment).
[[nodiscard]] bool FixSizeOfImage(String& image);
