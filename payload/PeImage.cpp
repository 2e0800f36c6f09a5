/*
 * Reads and edits the headers of a PE program image. LocatePayloadSection walks a file through a
 * caller-supplied positioned-read callback to fill a PayloadSection, while every other function
 * works on an image held whole in a String. The filled PayloadSection is then handed to
 * ProgramEnd, ClearSignatureFields and RemovePayloadSection. The builder side extends an image
 * with AppendSection and stores the checksum afterwards with UpdatePeChecksum.
 * RemovePayloadSection and RemoveLastSection both finish through FixSizeOfImage, which recomputes
 * the size of image from the section table that remains.
 */
#include "payload/PeImage.h"
#include "core/LittleEndian.h"
#include "payload/ErrorCodes.h"
#include "payload/PayloadLayout.h"
#include <cstring>

namespace {

// Stores an unsigned 16-bit value (0 to 65535) in an int32_t, so callers can compare it with
// signed limits without casts. On a failed read `value` is left untouched.
bool ReadU16(ReadAtFunction readAt, void* context, int64_t offset, int32_t& value)
{
    uint8_t bytes[2];
    if (!readAt(context, offset, bytes, 2))
        return false;
    value = LoadLittleEndian16(bytes);
    return true;
}

bool ReadU32(ReadAtFunction readAt, void* context, int64_t offset, uint32_t& value)
{
    uint8_t bytes[4];
    if (!readAt(context, offset, bytes, 4))
        return false;
    value = LoadLittleEndian32(bytes);
    return true;
}

// Reinterprets the signed 32-bit field as unsigned, so sizes and addresses at or above 0x80000000
// compare and add as unsigned values.
uint32_t U32At(const String& image, int32_t offset)
{
    return static_cast<uint32_t>(image.GetInt32At(offset));
}

// `alignment` must be nonzero, and the result is narrowed to 32 bits. For example, 0x1801 with
// alignment 0x1000 gives (0x1801 + 0xFFF) / 0x1000 * 0x1000 = 0x2000.
int32_t AlignUp(int64_t value, int64_t alignment)
{
    return static_cast<int32_t>((value + alignment - 1) / alignment * alignment);
}

// The file offset of "PE\0\0", or -1 when `image` does not hold one where the DOS
// header points.
int32_t PeHeader(const String& image)
{
    int32_t pe = image.GetUInt16At(Pe::kHeaderPointerOffset);
    // A pointer of 0xFFFF is rejected just like a pointer whose four bytes are not the signature.
    return pe != 0xFFFF && image.GetInt32At(pe) == 0x00004550 ? pe : -1;
}

// The offset of data directory entry `index` in a 32-bit program's headers, or -1.
int32_t DirectoryEntry(const String& image, int index)
{
    int32_t pe = PeHeader(image);
    // Only the 32-bit optional header kind is accepted here.
    if (pe < 0 || image.GetUInt16At(pe + Pe::kOptionalMagicOffset) != Pe::kOptionalMagic32)
        return -1;
    int32_t entry = pe + Pe::kDirectoriesOffset + index * Pe::kDirectoryEntrySize;
    // The optional header ends where the section table begins. An entry past the header's declared
    // size is therefore refused even when the directory count would allow it.
    int32_t optionalEnd = pe + Pe::kSectionTableOffset + image.GetUInt16At(pe + Pe::kOptionalHeaderSizeOffset);
    // The index must be below the declared directory count, and the whole entry must end inside
    // both the optional header and the image.
    if (U32At(image, pe + Pe::kDirectoryCountOffset) <= static_cast<uint32_t>(index) ||
        entry + Pe::kDirectoryEntrySize > optionalEnd || entry + Pe::kDirectoryEntrySize > image.Length())
        return -1;
    return entry;
}

}

// Fills `s` step by step, so after an error return the fields read up to that point stay set. The
// header pointer and the section count are range-checked before they are used to compute any
// further offset.
int LocatePayloadSection(ReadAtFunction readAt, void* context, PayloadSection& s)
{
    if (!ReadU16(readAt, context, Pe::kHeaderPointerOffset, s.peHeader) || s.peHeader < Pe::kMinHeaderPointer ||
        s.peHeader > Pe::kMaxHeaderPointer)
        return kCodePeHeader;
    if (!ReadU16(readAt, context, s.peHeader + Pe::kSectionCountOffset, s.sectionCount) ||
        s.sectionCount < Pe::kMinSections || s.sectionCount > Pe::kMaxSections)
        return kCodeSectionCount;
    int32_t optionalSize = 0;
    if (!ReadU16(readAt, context, s.peHeader + Pe::kOptionalHeaderSizeOffset, optionalSize))
        return kCodeSectionCount;
    // The section table follows the optional header, and its position comes from the header's
    // declared size, which is read rather than assumed.
    s.sectionTable = s.peHeader + Pe::kSectionTableOffset + optionalSize;

    // A signature's place, from a 32-bit optional header that has its entry.
    int32_t entry = s.peHeader + Pe::kDirectoriesOffset + Pe::kCertificateDirectory * Pe::kDirectoryEntrySize;
    int32_t magic = 0;
    uint32_t directories = 0;
    uint8_t place[Pe::kDirectoryEntrySize];   // offset, size
    s.certificateEntry = 0;
    s.signatureOffset = 0;
    s.signatureSize = 0;
    // The entry is read only when it lies before the section table, the header is the 32-bit kind,
    // and enough directories are declared. Any failed check or read leaves all three signature
    // fields at zero instead of failing the search.
    if (entry + Pe::kDirectoryEntrySize <= s.sectionTable &&
        ReadU16(readAt, context, s.peHeader + Pe::kOptionalMagicOffset, magic) && magic == Pe::kOptionalMagic32 &&
        ReadU32(readAt, context, s.peHeader + Pe::kDirectoryCountOffset, directories) &&
        directories > Pe::kCertificateDirectory && readAt(context, entry, place, sizeof place)) {
        s.certificateEntry = entry;
        s.signatureSize = LoadLittleEndian32(place + 4);
        // A zero size counts as unsigned, so the offset stays 0 whatever the entry holds.
        if (s.signatureSize)
            s.signatureOffset = LoadLittleEndian32(place);
    }

    // The loop counter is s.slot itself, so on success it names the matching entry. When no name
    // matches, it ends equal to sectionCount.
    for (s.slot = 0; s.slot < s.sectionCount; ++s.slot) {
        int64_t entry = s.sectionTable + static_cast<int64_t>(s.slot) * Pe::kSectionEntrySize;
        // The buffer is one byte longer than the name field and zeroed, so strcmp always finds a
        // terminator, even when all name bytes are used.
        char name[Pe::kSectionNameSize + 1] = {};
        // An entry whose name cannot be read is skipped rather than treated as an error.
        if (!readAt(context, entry, name, Pe::kSectionNameSize))
            continue;
        if (strcmp(name, kPayloadSectionName) != 0)
            continue;
        uint32_t rawSize = 0, rawOffset = 0;
        // Only the first matching entry is used. A failed field read or a zero raw offset ends the
        // search with kCodeNoRawData.
        if (!ReadU32(readAt, context, entry + Pe::kSectionVirtualSizeOffset, s.virtualSize) ||
            !ReadU32(readAt, context, entry + Pe::kSectionVirtualAddressOffset, s.virtualAddress) ||
            !ReadU32(readAt, context, entry + Pe::kSectionRawSizeOffset, rawSize) ||
            !ReadU32(readAt, context, entry + Pe::kSectionRawDataOffset, rawOffset) || rawOffset == 0)
            return kCodeNoRawData;
        s.rawSize = static_cast<int32_t>(rawSize);
        s.rawOffset = static_cast<int32_t>(rawOffset);
        return 0;
    }
    return kNoPayloadSection;
}

int64_t ProgramEnd(const PayloadSection& s, int64_t fileSize)
{
    // A table that claims to start inside the sections is not a signature this program
    // can have been given; the whole file is then the program's.
    uint32_t sectionEnd = static_cast<uint32_t>(s.rawOffset) + static_cast<uint32_t>(s.rawSize);
    // Example: rawOffset 0x400 and rawSize 0x2000 give sectionEnd 0x2400. A signature at 0x3000 in
    // a 0x3800-byte file yields 0x3000. A table at 0x1000, or an unsigned file (offset 0), yields
    // 0x3800.
    if (s.signatureOffset >= sectionEnd && s.signatureOffset < fileSize)
        return s.signatureOffset;
    return fileSize;
}

void ClearSignatureFields(String& image, const PayloadSection& s)
{
    // The checksum is always zeroed. The certificate entry's two words are zeroed only when
    // LocatePayloadSection found that entry.
    image.SetInt32At(s.peHeader + Pe::kChecksumOffset, 0);
    if (s.certificateEntry) {
        image.SetInt32At(s.certificateEntry, 0);
        image.SetInt32At(s.certificateEntry + 4, 0);
    }
}

uint32_t PeChecksum(const char* bytes, int32_t length, int32_t checksumOffset)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes);
    // Byte by byte, each the low or high half of its word, the carry folded back in each
    // time: the same sum as word by word, in less code.
    uint32_t sum = 0;
    for (int32_t i = 0; i < length; ++i) {
        // The four checksum bytes count as zero. For i below checksumOffset the difference wraps
        // to a large unsigned value, so only offsets checksumOffset through checksumOffset + 3 are
        // skipped.
        uint32_t byte = static_cast<uint32_t>(i - checksumOffset) < 4 ? 0 : p[i];
        // A byte at an even offset adds as the low byte of its 16-bit word; a byte at an odd
        // offset is shifted up by 8 as the high byte.
        sum += byte << (8 * (i & 1));
        // The carry out of bit 16 is added back after every byte: 0xFFFF plus 0x01 gives 0x10000,
        // which folds to 0x0001.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    // The byte count, not the word count, is added last.
    return sum + static_cast<uint32_t>(length);
}

bool UpdatePeChecksum(String& image, int32_t peHeader)
{
    int32_t field = peHeader + Pe::kChecksumOffset;
    // Passing the field's own offset means the value stored there does not matter, so the checksum
    // can be recomputed over an image that already holds one.
    return image.SetInt32At(field, static_cast<int32_t>(PeChecksum(image.Text(), image.Length(), field)));
}

// The size of image the section table gives: the end of the last section in memory,
// rounded up to the section alignment; -1 when the headers do not say.
static int64_t ImageEnd(const String& image)
{
    int32_t pe = image.GetUInt16At(Pe::kHeaderPointerOffset);
    int32_t count = image.GetUInt16At(pe + Pe::kSectionCountOffset);
    int32_t optionalSize = image.GetUInt16At(pe + Pe::kOptionalHeaderSizeOffset);
    int32_t table = pe + Pe::kSectionTableOffset + optionalSize;
    uint32_t alignment = U32At(image, pe + Pe::kSectionAlignmentOffset);
    // A zero alignment would divide by zero in AlignUp. The whole section table must lie inside
    // the image before any entry is read; the PE signature is not checked here.
    if (alignment == 0 || alignment == 0xFFFFFFFF || table + count * Pe::kSectionEntrySize > image.Length())
        return -1;
    // The headers' size is the floor, so the result covers the headers even when every section
    // ends below them.
    int64_t end = U32At(image, pe + Pe::kSizeOfHeadersOffset);
    for (int32_t i = 0; i < count; ++i) {
        int32_t entry = table + i * Pe::kSectionEntrySize;
        int64_t sectionEnd = static_cast<int64_t>(U32At(image, entry + Pe::kSectionVirtualAddressOffset)) +
                             U32At(image, entry + Pe::kSectionVirtualSizeOffset);
        if (sectionEnd > end)
            end = sectionEnd;
    }
    // Example: headers of 0x400 and sections ending at 0x3200, with alignment 0x1000, give 0x4000.
    return AlignUp(end, alignment);
}

bool FixSizeOfImage(String& image)
{
    int64_t end = ImageEnd(image);
    // Nothing is written when ImageEnd answers -1.
    return end >= 0 &&
           image.SetInt32At(image.GetUInt16At(Pe::kHeaderPointerOffset) + Pe::kSizeOfImageOffset, static_cast<int32_t>(end));
}

bool RemovePayloadSection(String& image, const PayloadSection& s)
{
    // The table needs room for one entry past the last real one, because the shift below copies
    // those bytes into the freed last slot.
    int32_t tableEnd = s.sectionTable + (s.sectionCount + 1) * Pe::kSectionEntrySize;
    if (s.sectionTable <= s.peHeader || tableEnd > image.Length() || s.slot < 0 || s.slot >= s.sectionCount)
        return false;
    char* bytes = image.Buffer();
    // The counts in `s` keep their old values throughout; only the header fields change.
    image.SetInt16At(s.peHeader + Pe::kSectionCountOffset, static_cast<int16_t>(s.sectionCount - 1));
    image.SetInt32At(s.peHeader + Pe::kSizeOfInitializedDataOffset,
                     static_cast<int32_t>(U32At(image, s.peHeader + Pe::kSizeOfInitializedDataOffset) - s.rawSize));
    // Each slot from the payload's on takes the entry after it; the last real entry's slot
    // takes the 40 bytes that followed the table.
    for (int32_t slot = s.slot; slot < s.sectionCount; ++slot) {
        int32_t entry = s.sectionTable + slot * Pe::kSectionEntrySize;
        memmove(bytes + entry, bytes + entry + Pe::kSectionEntrySize, Pe::kSectionEntrySize);
        if (slot < s.sectionCount - 1) {
            uint32_t rawOffset = U32At(image, entry + Pe::kSectionRawDataOffset);
            // The image no longer holds the payload's bytes, so sections whose data lay at or
            // beyond it moved down by rawSize. The slot filled from past the table is not
            // adjusted. Example: with the payload in slot 2 of 5, slots 2 and 3 take entries 3 and
            // 4 with adjusted offsets, and slot 4 takes the bytes after the table.
            if (rawOffset >= static_cast<uint32_t>(s.rawOffset))
                image.SetInt32At(entry + Pe::kSectionRawDataOffset, static_cast<int32_t>(rawOffset - s.rawSize));
        }
    }
    // The size of image is worked out from the sections that remain rather than reduced
    // by the raw size: a payload that was not the last section leaves later sections at
    // their addresses, and the image must still cover them.
    return FixSizeOfImage(image);
}

bool AppendSection(String& image, const char* name, const String& data, uint32_t characteristics, bool wholePages)
{
    int32_t pe = image.GetUInt16At(Pe::kHeaderPointerOffset);
    if (pe == 0xFFFF || image.GetInt32At(pe) != 0x00004550)
        return false;
    int32_t count = image.GetUInt16At(pe + Pe::kSectionCountOffset);
    int32_t optionalSize = image.GetUInt16At(pe + Pe::kOptionalHeaderSizeOffset);
    int32_t table = pe + Pe::kSectionTableOffset + optionalSize;
    int32_t entry = table + count * Pe::kSectionEntrySize;
    uint32_t fileAlignment = U32At(image, pe + Pe::kFileAlignmentOffset);
    uint32_t sectionAlignment = U32At(image, pe + Pe::kSectionAlignmentOffset);
    uint32_t headersSize = U32At(image, pe + Pe::kSizeOfHeadersOffset);
    // At least one section must exist, and the section alignment must be a whole multiple of a
    // nonzero file alignment.
    if (count < 1 || fileAlignment == 0 || sectionAlignment < fileAlignment || sectionAlignment % fileAlignment)
        return false;
    // The new entry must fit in the header area before the first section's data.
    if (entry + Pe::kSectionEntrySize > static_cast<int32_t>(headersSize))
        return false;
    // Any nonzero byte where the new entry would go makes the append fail instead of overwriting
    // it. RemoveLastSection zeroes the slot it frees, so that slot passes this check.
    for (int32_t i = 0; i < Pe::kSectionEntrySize; ++i) {
        if (image.CharAt(entry + i) != 0)
            return false;
    }

    // The last section in memory decides the new virtual address; its raw data must end
    // the file so that the new data can follow it.
    uint32_t virtualEnd = 0;
    // rawEnd starts at the headers' size. Sections with no raw data are ignored, so their offsets
    // cannot move it.
    uint32_t rawEnd = headersSize;
    for (int32_t i = 0; i < count; ++i) {
        int32_t e = table + i * Pe::kSectionEntrySize;
        uint32_t end = U32At(image, e + Pe::kSectionVirtualAddressOffset) + U32At(image, e + Pe::kSectionVirtualSizeOffset);
        if (end > virtualEnd)
            virtualEnd = end;
        uint32_t raw = U32At(image, e + Pe::kSectionRawDataOffset) + U32At(image, e + Pe::kSectionRawSizeOffset);
        if (U32At(image, e + Pe::kSectionRawSizeOffset) && raw > rawEnd)
            rawEnd = raw;
    }
    // Any bytes past the last section's raw data make the append fail.
    if (rawEnd != static_cast<uint32_t>(image.Length()))
        return false;

    int32_t rawOffset = AlignUp(image.Length(), fileAlignment);
    // Empty data is treated as one byte long, so the new section never has zero sizes.
    int32_t length = data.Length() ? data.Length() : 1;
    // Example: 0x1234 bytes with file alignment 0x200 and section alignment 0x1000 give raw and
    // virtual size 0x2000 with wholePages. Without it, raw size is 0x1400 and virtual size 0x1234.
    int32_t rawSize = AlignUp(length, wholePages ? sectionAlignment : fileAlignment);
    int32_t virtualSize = wholePages ? rawSize : length;
    // Example: virtualEnd 0x5100 with alignment 0x1000 places the section at 0x6000.
    uint32_t virtualAddress = static_cast<uint32_t>(AlignUp(virtualEnd, sectionAlignment));

    char header[Pe::kSectionEntrySize] = {};
    // The entry starts zeroed, so a shorter name is padded with zeros. A name of kSectionNameSize
    // characters or more fills the field with no terminator.
    strncpy(header, name, Pe::kSectionNameSize);
    String record(header, Pe::kSectionEntrySize);
    record.SetInt32At(Pe::kSectionVirtualSizeOffset, virtualSize);
    record.SetInt32At(Pe::kSectionVirtualAddressOffset, static_cast<int32_t>(virtualAddress));
    record.SetInt32At(Pe::kSectionRawSizeOffset, rawSize);
    record.SetInt32At(Pe::kSectionRawDataOffset, rawOffset);
    record.SetInt32At(Pe::kSectionCharacteristicsOffset, static_cast<int32_t>(characteristics));
    memcpy(image.Buffer() + entry, record.Text(), Pe::kSectionEntrySize);

    image.SetInt16At(pe + Pe::kSectionCountOffset, static_cast<int16_t>(count + 1));
    image.SetInt32At(pe + Pe::kSizeOfInitializedDataOffset,
                     static_cast<int32_t>(U32At(image, pe + Pe::kSizeOfInitializedDataOffset) + rawSize));
    // The size of image is taken straight from the new section's end, since that section has the
    // highest address.
    image.SetInt32At(pe + Pe::kSizeOfImageOffset, AlignUp(static_cast<int64_t>(virtualAddress) + virtualSize,
                                                          sectionAlignment));
    // The PE checksum is left as it was: the builder sets it once the whole file is known.

    int32_t oldLength = image.Length();
    image.SetLength(rawOffset + rawSize);
    // Everything from the old end to the new end is zeroed before the data is copied. This covers
    // any alignment gap before rawOffset and the padding after the data.
    memset(image.Buffer() + oldLength, 0, static_cast<size_t>(rawOffset + rawSize - oldLength));
    if (data.Length())
        memcpy(image.Buffer() + rawOffset, data.Text(), static_cast<size_t>(data.Length()));
    return true;
}

uint32_t NextSectionAddress(const String& image)
{
    // ImageEnd does not check the signature, so it is checked here first. An image that fails
    // either check gives 0.
    int64_t end = PeHeader(image) < 0 ? -1 : ImageEnd(image);
    return end < 0 ? 0 : static_cast<uint32_t>(end);
}

bool RemoveLastSection(String& image)
{
    int32_t pe = PeHeader(image);
    if (pe < 0)
        return false;
    int32_t count = image.GetUInt16At(pe + Pe::kSectionCountOffset);
    int32_t table = pe + Pe::kSectionTableOffset + image.GetUInt16At(pe + Pe::kOptionalHeaderSizeOffset);
    // At least one section must remain after the removal.
    if (count < 2 || table + count * Pe::kSectionEntrySize > image.Length())
        return false;
    int32_t last = table + (count - 1) * Pe::kSectionEntrySize;
    uint32_t address = U32At(image, last + Pe::kSectionVirtualAddressOffset);
    uint32_t rawSize = U32At(image, last + Pe::kSectionRawSizeOffset);
    uint32_t rawOffset = U32At(image, last + Pe::kSectionRawDataOffset);
    // The last table entry must also be last in the file: its raw data ends the image and starts
    // after the table.
    if (static_cast<int64_t>(rawOffset) + rawSize != image.Length() || rawOffset < static_cast<uint32_t>(table))
        return false;
    // No other section may sit at or above its virtual address, so it is also last in memory.
    for (int32_t i = 0; i < count - 1; ++i) {
        int32_t e = table + i * Pe::kSectionEntrySize;
        if (U32At(image, e + Pe::kSectionVirtualAddressOffset) >= address)
            return false;
    }
    image.SetInt16At(pe + Pe::kSectionCountOffset, static_cast<int16_t>(count - 1));
    image.SetInt32At(pe + Pe::kSizeOfInitializedDataOffset,
                     static_cast<int32_t>(U32At(image, pe + Pe::kSizeOfInitializedDataOffset) - rawSize));
    // The freed entry is zeroed so that AppendSection's empty-slot check accepts it again.
    memset(image.Buffer() + last, 0, Pe::kSectionEntrySize);
    // Truncating at rawOffset drops the section's data. FixSizeOfImage then recomputes the size of
    // image from the sections that remain.
    image.SetLength(static_cast<int32_t>(rawOffset));
    return FixSizeOfImage(image);
}

bool ReadDataDirectory(const String& image, int index, uint32_t& address, uint32_t& size)
{
    int32_t entry = DirectoryEntry(image, index);
    if (entry < 0)
        return false;
    address = U32At(image, entry);
    size = U32At(image, entry + 4);
    return true;
}

bool WriteDataDirectory(String& image, int index, uint32_t address, uint32_t size)
{
    int32_t entry = DirectoryEntry(image, index);
    // Reading and writing both go through DirectoryEntry, so the same bounds apply to each. The
    // size is not written if storing the address fails.
    return entry >= 0 && image.SetInt32At(entry, static_cast<int32_t>(address)) &&
           image.SetInt32At(entry + 4, static_cast<int32_t>(size));
}
