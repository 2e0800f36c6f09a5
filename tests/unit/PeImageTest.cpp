/*
 * Builds small PE images in memory and checks the functions that find, add and remove a payload
 * section, clear its signature fields and compute the PE checksum. MakeImage writes the headers, a
 * section table with room for one more entry, and raw data filled with one letter per section so
 * that moved bytes can be traced. ReadAt lets LocatePayloadSection read such an image through its
 * callback. Several tests call LocatePayloadSection first and pass the PayloadSection it fills to
 * RemovePayloadSection, ProgramEnd or ClearSignatureFields, so locating must come before those
 * calls. The editing functions work on a String copy, which the test turns back into std::string
 * to inspect.
 */
#include "payload/ErrorCodes.h"
#include "payload/PayloadLayout.h"
#include "payload/PeImage.h"
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// A small PE image: DOS header, "PE\0\0" at `peOffset`, an optional header of 224 bytes,
// and `sections` sections of 0x200 raw bytes each, named ".s0", ".s1", ... unless a
// name is given for the slot.
struct ImageSpec {
    // Written at 0x3C as the offset of the "PE\0\0" signature; the locate cases move it to 63,
    // 4096 and 4097 to probe the accepted range.
    int32_t peOffset = 0x80;
    int sections = 4;
    int payloadSlot = -1; // the slot named ".quox", or none
};

// Stores v low byte first, so 0x12345678 becomes 78 56 34 12; std::string's operator[] checks
// nothing, so offset + 4 must lie inside s.
void Put32(std::string& s, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[offset + i] = static_cast<char>(v >> (8 * i));
}

void Put16(std::string& s, size_t offset, uint16_t v)
{
    s[offset] = static_cast<char>(v);
    s[offset + 1] = static_cast<char>(v >> 8);
}

// Reads the four bytes back low byte first; each byte goes through uint8_t, so a byte such as 0xFF
// adds 0xFF rather than a sign-extended value.
uint32_t Get32(const std::string& s, size_t offset)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(s[offset + i])) << (8 * i);
    return v;
}

// Written as the optional header's size at pe + 20, so the section table starts 24 + 224 bytes
// after the signature: 4 signature bytes plus the 20-byte file header, then this header.
constexpr int kOptional = 224;
// The file alignment sizes each section's raw data; the section alignment spaces their virtual
// addresses, so section i sits at 0x1000 * (i + 1), after the headers' first page.
constexpr uint32_t kFileAlign = 0x200, kSectionAlign = 0x1000;

std::string MakeImage(const ImageSpec& spec)
{
    // The headers start at 0x400 and grow by 0x200 until they hold everything plus one spare table
    // entry; the default needs 0x80 + 248 + 40 * 5 = 576 bytes and fits, while 100 sections need
    // 4416 bytes and get 0x1200.
    uint32_t headers = 0x400;
    while (spec.peOffset + 24 + kOptional + 40 * (spec.sections + 1) > static_cast<int32_t>(headers))
        headers += kFileAlign;
    // In the default layout, 0x400 bytes of headers and four 0x200-byte sections make 0xC00 bytes
    // in all.
    std::string image(headers + kFileAlign * spec.sections, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    Put32(image, 0x3C, static_cast<uint32_t>(spec.peOffset));
    memcpy(&image[spec.peOffset], "PE\0\0", 4);
    size_t pe = static_cast<size_t>(spec.peOffset);
    Put16(image, pe + 6, static_cast<uint16_t>(spec.sections));
    Put16(image, pe + 20, kOptional);
    Put32(image, pe + Pe::kSectionAlignmentOffset, kSectionAlign);
    Put32(image, pe + Pe::kFileAlignmentOffset, kFileAlign);
    Put32(image, pe + Pe::kSizeOfHeadersOffset, headers);
    Put32(image, pe + Pe::kSizeOfInitializedDataOffset, kFileAlign * spec.sections);
    // One alignment unit for the headers plus one per section gives 0x5000 for the default four.
    Put32(image, pe + Pe::kSizeOfImageOffset, kSectionAlign * (spec.sections + 1));
    size_t table = pe + 24 + kOptional;
    for (int i = 0; i < spec.sections; ++i) {
        // Each 40-byte entry gets a virtual size and raw size of 0x200 at +8 and +16, its address
        // at +12 and its raw offset at +20; in the default image, slot 3 therefore lies at 0x4000
        // in memory and at 0xA00 in the file.
        size_t entry = table + 40 * static_cast<size_t>(i);
        std::string name = i == spec.payloadSlot ? ".quox" : ".s" + std::to_string(i);
        memcpy(&image[entry], name.data(), name.size());
        Put32(image, entry + 8, kFileAlign);
        Put32(image, entry + 12, kSectionAlign * static_cast<uint32_t>(i + 1));
        Put32(image, entry + 16, kFileAlign);
        Put32(image, entry + 20, headers + kFileAlign * static_cast<uint32_t>(i));
        // Each section's bytes say which section they are.
        memset(&image[headers + kFileAlign * static_cast<size_t>(i)], 'a' + i, kFileAlign);
    }
    return image;
}

// Read callback for LocatePayloadSection: the context is the std::string image, and a read that
// would start before it or run past its end fails instead of copying.
bool ReadAt(void* context, int64_t offset, void* destination, int32_t count)
{
    auto* image = static_cast<const std::string*>(context);
    if (offset < 0 || offset + count > static_cast<int64_t>(image->size()))
        return false;
    memcpy(destination, image->data() + offset, static_cast<size_t>(count));
    return true;
}

struct LocateCase {
    const char* name;
    int32_t peOffset;
    int sections;
    int payloadSlot;
    // 0 for success, or the error code that LocatePayloadSection should return.
    int expected;
};

class PeLocate : public testing::TestWithParam<LocateCase> {};

TEST_P(PeLocate, Headers)
{
    const LocateCase& c = GetParam();
    ImageSpec spec;
    spec.peOffset = c.peOffset;
    spec.sections = c.sections;
    spec.payloadSlot = c.payloadSlot;
    std::string image = MakeImage(spec);
    PayloadSection section;
    // On success, the slot and both sizes must be the ones MakeImage wrote for payloadSlot: 0x200
    // raw bytes at 0x1000 * (slot + 1).
    EXPECT_EQ(LocatePayloadSection(ReadAt, &image, section), c.expected);
    if (c.expected == 0) {
        EXPECT_EQ(section.slot, c.payloadSlot);
        EXPECT_EQ(section.rawSize, static_cast<int32_t>(kFileAlign));
        EXPECT_EQ(section.virtualAddress, kSectionAlign * static_cast<uint32_t>(c.payloadSlot + 1));
    }
}

// With these images, four and five sections pass while three and a hundred are refused, and
// signature offsets of 4096 pass while 63 and 4097 are refused; the last argument names each test
// after its name field.
INSTANTIATE_TEST_SUITE_P(, PeLocate,
    testing::Values(LocateCase{ "FourSectionsAccepted", 0x80, 4, 3, 0 },
                    LocateCase{ "ThreeSectionsRefused", 0x80, 3, 2, kCodeSectionCount },
                    LocateCase{ "HundredSectionsRefused", 0x80, 100, 2, kCodeSectionCount },
                    LocateCase{ "HeaderAt4096Accepted", 4096, 4, 1, 0 },
                    LocateCase{ "HeaderAt4097Refused", 4097, 4, 1, kCodePeHeader },
                    LocateCase{ "HeaderAt63Refused", 63, 4, 1, kCodePeHeader },
                    LocateCase{ "FirstSectionFound", 0x80, 5, 0, 0 },
                    LocateCase{ "NoPayloadSection", 0x80, 5, -1, kNoPayloadSection }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PeLocateFile, UnreadableFileIsNotAPackage)
{
    // Two bytes cannot hold the offset at 0x3C, so the header code comes back; cutting at 0x84
    // keeps the signature but not the count at pe + 6, so the count's code comes back.
    std::string tiny("MZ");
    PayloadSection section;
    EXPECT_EQ(LocatePayloadSection(ReadAt, &tiny, section), kCodePeHeader);
    std::string image = MakeImage({});
    image.resize(0x80 + 4); // the section count lies beyond the end
    EXPECT_EQ(LocatePayloadSection(ReadAt, &image, section), kCodeSectionCount);
}

TEST(PeImage, RemovingAMiddleSectionKeepsTheLaterOnes)
{
    ImageSpec spec;
    spec.sections = 6;
    spec.payloadSlot = 2;
    std::string file = MakeImage(spec);
    PayloadSection section;
    // ASSERT stops the test here because the section's offsets drive the slicing below.
    ASSERT_EQ(LocatePayloadSection(ReadAt, &file, section), 0);

    // The image as the installer assembles it: everything but the payload's raw data.
    std::string assembled = file.substr(0, static_cast<size_t>(section.rawOffset)) +
                            file.substr(static_cast<size_t>(section.rawOffset + section.rawSize));
    // With six sections the headers stay at 0x400, so slot 2's raw data ran from 0x800 to 0xA00;
    // without it, .s3 to .s5 sit 0x200 below the offsets their entries still hold, and
    // RemovePayloadSection must lower those offsets and move the entries up one slot.
    String image(assembled.data(), static_cast<int32_t>(assembled.size()));
    ASSERT_TRUE(RemovePayloadSection(image, section));
    std::string stub(image.Text(), static_cast<size_t>(image.Length()));

    size_t pe = 0x80, table = pe + 24 + kOptional;
    // Six sections become five, and initialized data drops from 0xC00 to 0xA00.
    EXPECT_EQ(static_cast<uint8_t>(stub[pe + 6]), 5);
    EXPECT_EQ(Get32(stub, pe + Pe::kSizeOfInitializedDataOffset), kFileAlign * 5);
    // The later sections keep their addresses, so the image must still reach the last.
    EXPECT_EQ(Get32(stub, pe + Pe::kSizeOfImageOffset), kSectionAlign * 7);
    // Slots 2 to 4 now hold .s3 to .s5; slot 2's raw offset, 0xA00 before, must now be 0x800,
    // where the letter 'd' lies.
    for (int slot = 2; slot < 5; ++slot) {
        size_t entry = table + 40 * static_cast<size_t>(slot);
        EXPECT_EQ(stub.substr(entry, 3), ".s" + std::to_string(slot + 1));
        uint32_t raw = Get32(stub, entry + 20);
        EXPECT_EQ(stub[raw], 'a' + slot + 1) << "section " << slot + 1 << " data moved down with its offset";
    }
    // The slot after the table takes what followed the table (zeros here).
    EXPECT_EQ(stub.substr(table + 40 * 5, 40), std::string(40, '\0'));
}

TEST(PeImage, AppendThenRemoveGivesTheImageBack)
{
    std::string original = MakeImage({});
    String image(original.data(), static_cast<int32_t>(original.size()));
    String data("payload bytes that are not a whole alignment unit");
    // The payload goes on as a fifth section in slot 4; its text is shorter than either alignment
    // unit, so the rounding shows in rawSize.
    ASSERT_TRUE(AppendSection(image, kPayloadSectionName, data, 0x40000040));
    std::string built(image.Text(), static_cast<size_t>(image.Length()));

    PayloadSection section;
    ASSERT_EQ(LocatePayloadSection(ReadAt, &built, section), 0);
    EXPECT_EQ(section.slot, 4);
    // With this call the raw size is rounded to a multiple of the section alignment, not just the
    // file alignment, and SizeOfImage must end exactly where that memory ends.
    EXPECT_EQ(section.rawSize % static_cast<int32_t>(kSectionAlign), 0);
    EXPECT_EQ(built.substr(static_cast<size_t>(section.rawOffset), static_cast<size_t>(data.Length())), data.Text());
    EXPECT_EQ(Get32(built, 0x80 + Pe::kSizeOfImageOffset), section.virtualAddress + static_cast<uint32_t>(section.rawSize));

    // Cutting the built file at the payload's raw offset leaves the bytes that precede the
    // payload; removing the section must then restore every header field, so that the result
    // equals the unappended image byte for byte.
    String stub(built.data(), section.rawOffset);
    ASSERT_TRUE(RemovePayloadSection(stub, section));
    EXPECT_EQ(std::string(stub.Text(), static_cast<size_t>(stub.Length())), original);
}

TEST(PeImage, AppendRefusesWhatItCannotExtend)
{
    String notPe("MZ this is not a program");
    // Text after "MZ" does not make a PE image, so nothing can be appended.
    EXPECT_FALSE(AppendSection(notPe, ".quox", String("x"), 0));
    // Data after the last section (an overlay) would end up inside the new section.
    std::string original = MakeImage({});
    original += "overlay";
    String withOverlay(original.data(), static_cast<int32_t>(original.size()));
    EXPECT_FALSE(AppendSection(withOverlay, ".quox", String("x"), 0));
    // A refused append leaves the String at its old length.
    EXPECT_EQ(withOverlay.Length(), static_cast<int32_t>(original.size()));
}

// Gives an image the optional header's magic and data directories, with a certificate
// table entry of (offset, size) when `entries` reaches it.
void SetCertificateEntry(std::string& image, uint32_t entries, uint32_t offset, uint32_t size)
{
    // The offset of the PE signature, read back from 0x3C.
    size_t pe = Get32(image, 0x3C);
    // The magic goes in as 0x10B, low byte first.
    image[pe + Pe::kOptionalMagicOffset] = 0x0B;
    image[pe + Pe::kOptionalMagicOffset + 1] = 0x01;
    // The directory count decides whether LocatePayloadSection reads the certificate entry at all;
    // the cases below show that 4 is too few to reach it.
    Put32(image, pe + Pe::kDirectoryCountOffset, entries);
    // Each directory entry is 8 bytes: the file offset of the table first, and its size 4 bytes
    // later.
    Put32(image, pe + Pe::kDirectoriesOffset + 8 * Pe::kCertificateDirectory, offset);
    Put32(image, pe + Pe::kDirectoriesOffset + 8 * Pe::kCertificateDirectory + 4, size);
}

struct SignatureCase {
    const char* name;
    uint32_t entries;      // data directories the header has
    int64_t offset;        // from the end of the payload section's raw data
    uint32_t size;
    int64_t expectedOffset; // as found, from the same end; -1: none
    int64_t expectedEnd;    // ProgramEnd, from the same end
};

class PeSignature : public testing::TestWithParam<SignatureCase> {};

TEST_P(PeSignature, TheProgramEndsWhereItsSignatureBegins)
{
    const SignatureCase& c = GetParam();
    ImageSpec spec;
    spec.payloadSlot = 3;
    std::string image = MakeImage(spec);
    // This is 0xC00: slot 3 is the last section, so its raw data ends where the file does until
    // the tail is added.
    int64_t end = static_cast<int64_t>(image.size());   // the payload section is the last
    image += std::string(0x108, 's');                   // padding and a certificate table
    SetCertificateEntry(image, c.entries, static_cast<uint32_t>(end + c.offset), c.size);
    PayloadSection section;
    ASSERT_EQ(LocatePayloadSection(ReadAt, &image, section), 0);
    // A signatureOffset of 0 means none was found and maps to -1; otherwise the entry's offset is
    // recorded even when ProgramEnd does not trust it.
    EXPECT_EQ(section.signatureOffset ? section.signatureOffset - end : -1, c.expectedOffset);
    EXPECT_EQ(ProgramEnd(section, static_cast<int64_t>(image.size())) - end, c.expectedEnd);
}

// An unsigned image, or an entry the header lacks, leaves the whole 0x108-byte tail in the
// program; a table that fills the tail ends the program where the table begins, padding included;
// tables inside the sections or past the file's end are reported, but the program still runs to
// the file's end.
INSTANTIATE_TEST_SUITE_P(, PeSignature,
    testing::Values(SignatureCase{ "Unsigned", 16, 0, 0, -1, 0x108 },
                    SignatureCase{ "SignedRightAfterTheSection", 16, 0, 0x108, 0, 0 },
                    SignatureCase{ "SignedAfterPadding", 16, 8, 0x100, 8, 8 },
                    // A table inside the sections cannot be a signature the program was given.
                    SignatureCase{ "ClaimsToLieInsideTheSections", 16, -0x200, 0x100, -0x200, 0x108 },
                    SignatureCase{ "PastTheEndOfTheFile", 16, 0x200, 0x100, 0x200, 0x108 },
                    SignatureCase{ "HeaderWithoutThatDirectory", 4, 0, 0x108, -1, 0x108 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PeSignatureFields, ClearingTakesOutTheChecksumAndTheCertificateEntryOnly)
{
    ImageSpec spec;
    spec.payloadSlot = 3;
    std::string original = MakeImage(spec);
    SetCertificateEntry(original, 16, 0x1234, 0x56);
    Put32(original, 0x80 + Pe::kChecksumOffset, 0xABCDEF);
    PayloadSection section;
    ASSERT_EQ(LocatePayloadSection(ReadAt, &original, section), 0);
    // The +32 here is the same word that SetCertificateEntry wrote at 8 * kCertificateDirectory,
    // so certificateEntry is that word's file offset.
    EXPECT_EQ(section.certificateEntry, 0x80 + Pe::kDirectoriesOffset + 32);
    String image(original.data(), static_cast<int32_t>(original.size()));
    ClearSignatureFields(image, section);
    std::string cleared(image.Text(), static_cast<size_t>(image.Length()));
    // Those three words are zero, and nothing else changed.
    for (size_t at : { 0x80 + Pe::kChecksumOffset, 0x80 + Pe::kDirectoriesOffset + 32, 0x80 + Pe::kDirectoriesOffset + 36 })
        Put32(original, at, 0);
    EXPECT_EQ(cleared, original);

    // A header without the entry keeps what lies where it would be.
    SetCertificateEntry(original, 4, 0x1234, 0x56);
    ASSERT_EQ(LocatePayloadSection(ReadAt, &original, section), 0);
    EXPECT_EQ(section.certificateEntry, 0);
    String without(original.data(), static_cast<int32_t>(original.size()));
    ClearSignatureFields(without, section);
    EXPECT_EQ(Get32(std::string(without.Text(), static_cast<size_t>(without.Length())), 0x80 + Pe::kDirectoriesOffset + 32),
              0x1234u);
}

struct ChecksumCase {
    const char* name;
    std::string bytes;
    int32_t field;
    uint32_t expected;
};

class PeChecksumTable : public testing::TestWithParam<ChecksumCase> {};

TEST_P(PeChecksumTable, WordsWithCarriesFoldedPlusTheLength)
{
    const ChecksumCase& c = GetParam();
    // field is the offset of four bytes counted as zero: at 2 in eight bytes, 0x0201 + 0x0807 + 8
    // = 0x0A10; at 1 in six bytes, only 0x0001 and 0x0600 remain, giving 0x0607; field 100 lies
    // beyond the data, so nothing is excluded.
    EXPECT_EQ(PeChecksum(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), c.field), c.expected);
}

// Bytes pair into little-endian words: 0x0201 + 0x0403 = 0x0604, plus a length of 4, is 0x0608;
// 0xFFFF + 0x0002 folds its carry back to 0x0002, then becomes 0x0006; 0xFFFF + 0xFFFF folds to
// 0xFFFF, and adding the length carries it to 0x10003; a lone last byte adds as a low byte.
INSTANTIATE_TEST_SUITE_P(, PeChecksumTable,
    testing::Values(ChecksumCase{ "WordsAddUp", std::string("\x01\x02\x03\x04", 4), 100, 0x0608 },
                    ChecksumCase{ "CarryFoldsBack", std::string("\xFF\xFF\x02\x00", 4), 100, 0x0006 },
                    ChecksumCase{ "LengthGoesPastSixteenBits", std::string("\xFF\xFF\xFF\xFF", 4), 100, 0x10003 },
                    ChecksumCase{ "FieldCountsAsZero", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8), 2, 0x0A10 },
                    ChecksumCase{ "FieldAtAnOddOffset", std::string("\x01\x02\x03\x04\x05\x06", 6), 1, 0x0607 },
                    ChecksumCase{ "OddLengthEndsWithAByte", std::string("\x01\x02\x03", 3), 100, 0x0207 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PeImage, LastSectionComesOffAndASmallSectionGoesOn)
{
    std::string original = MakeImage({});
    String image(original.data(), static_cast<int32_t>(original.size()));
    // The last section's 0x200 raw bytes come off the end and its entry is zeroed; a count of 3, a
    // SizeOfImage of 0x4000 and initialized data of 0x600 follow from the three sections that
    // remain.
    ASSERT_TRUE(RemoveLastSection(image));
    std::string three(image.Text(), static_cast<size_t>(image.Length()));
    EXPECT_EQ(three.size(), original.size() - kFileAlign);
    EXPECT_EQ(static_cast<uint8_t>(three[0x80 + 6]), 3);
    EXPECT_EQ(Get32(three, 0x80 + Pe::kSizeOfImageOffset), kSectionAlign * 4);
    EXPECT_EQ(Get32(three, 0x80 + Pe::kSizeOfInitializedDataOffset), kFileAlign * 3);
    EXPECT_EQ(three.substr(0x80 + 24 + kOptional + 3 * 40, 40), std::string(40, '\0'));

    // Where it went, a section of 300 bytes goes on: one file-alignment unit in the file,
    // its own size in memory.
    EXPECT_EQ(NextSectionAddress(image), kSectionAlign * 4);
    std::string data(300, 'r');
    // The 300 bytes are rounded up to 0x200 in the file, so the file is back to 0xC00, while the
    // virtual size stays 300 and SizeOfImage rounds 0x4000 + 300 up to 0x5000.
    ASSERT_TRUE(AppendSection(image, ".rsrc", String(data.data(), 300), 0x40000040, false));
    std::string four(image.Text(), static_cast<size_t>(image.Length()));
    size_t entry = 0x80 + 24 + kOptional + 3 * 40;
    EXPECT_EQ(four.substr(entry, 6), std::string(".rsrc\0", 6));
    EXPECT_EQ(Get32(four, entry + 8), 300u);
    EXPECT_EQ(Get32(four, entry + 12), kSectionAlign * 4);
    EXPECT_EQ(Get32(four, entry + 16), kFileAlign);
    EXPECT_EQ(four.size(), original.size());
    EXPECT_EQ(Get32(four, 0x80 + Pe::kSizeOfImageOffset), kSectionAlign * 5);

    // Data after the last section is not its raw data: it stays, and so does the section.
    std::string withOverlay = original + "overlay";
    String overlaid(withOverlay.data(), static_cast<int32_t>(withOverlay.size()));
    // The refusal leaves the length unchanged.
    EXPECT_FALSE(RemoveLastSection(overlaid));
    EXPECT_EQ(overlaid.Length(), static_cast<int32_t>(withOverlay.size()));
}

} // namespace
