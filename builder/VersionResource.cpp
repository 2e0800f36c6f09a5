/*
 * Writes and reads back the block tree described below. VersionResourceBytes builds blocks
 * innermost first with Block, so each parent's length is known when it is stored, and it puts
 * every text into one table. ReadVersionResource walks the tree with ReadBlock and Children. These
 * check each length against the enclosing block's end before reading inside it, and the walk
 * collects the fixed version numbers and the texts of every table. High, Low and Numbers convert
 * between four 16-bit parts and the two 32-bit halves of the fixed part.
 */
#include "builder/VersionResource.h"
#include "builder/ByteText.h"
#include "core/LittleEndian.h"

// A version resource is a tree of blocks. Each block is its length (children included),
// the length of its value, its kind (1 text, 0 binary), its key as NUL-terminated UTF-16,
// then its value and its children, each of these starting on a 4-byte boundary. The
// root, "VS_VERSION_INFO", holds the fixed numbers (VS_FIXEDFILEINFO); its children are
// "StringFileInfo", with one table per language and code page holding the texts, and
// "VarFileInfo", whose "Translation" lists that language and code page.

namespace {

constexpr uint32_t kFixedSignature = 0xFEEF04BD;
constexpr uint32_t kFixedStructureVersion = 0x00010000;
constexpr uint32_t kFileFlagsMask = 0x3F;
constexpr uint32_t kOsWindows32 = 0x4;   // VOS__WINDOWS32: both families
constexpr uint32_t kFileTypeApplication = 1;
// Thirteen 32-bit values, as VersionResourceBytes writes them: 13 × 4 = 52.
constexpr size_t kFixedSize = 52;
constexpr uint16_t kText = 1;
constexpr uint16_t kBinary = 0;
// US English, Unicode.
constexpr uint16_t kLanguage = 0x0409;
constexpr uint16_t kCodePage = 1200;
constexpr char16_t kTableKey[] = u"040904B0";

void Pad(std::string& out)
{
    while (out.size() % 4)
        out += '\0';
}

void AppendText(std::string& out, const std::u16string& text)
{
    for (char16_t c : text)
        AppendLittleEndian16(out, static_cast<uint16_t>(c));
    AppendLittleEndian16(out, 0);
}

// The six header bytes are reserved first and filled last, once the key, value and children fix
// the size. Padding goes before the value and before each child, but not after the last one. For
// example, "Translation" with 4 value bytes is 6 + 24 key bytes = 30, padded to 32, plus 4 = 36.
std::string Block(const std::u16string& key, uint16_t kind, const std::string& value, uint16_t valueLength,
                  const std::vector<std::string>& children)
{
    std::string out(6, '\0');
    AppendText(out, key);
    Pad(out);
    out += value;
    for (const std::string& child : children) {
        Pad(out);
        out += child;
    }
    StoreLittleEndian16(reinterpret_cast<uint8_t*>(out.data()), static_cast<uint16_t>(out.size()));
    StoreLittleEndian16(reinterpret_cast<uint8_t*>(out.data()) + 2, valueLength);
    StoreLittleEndian16(reinterpret_cast<uint8_t*>(out.data()) + 4, kind);
    return out;
}

// {1, 2, 3, 4} gives 0x00010002 here and 0x00030004 from Low; Numbers reverses both.
uint32_t High(const std::array<uint16_t, 4>& v)
{
    return static_cast<uint32_t>(v[0]) << 16 | v[1];
}

uint32_t Low(const std::array<uint16_t, 4>& v)
{
    return static_cast<uint32_t>(v[2]) << 16 | v[3];
}

std::array<uint16_t, 4> Numbers(uint32_t high, uint32_t low)
{
    return { static_cast<uint16_t>(high >> 16), static_cast<uint16_t>(high), static_cast<uint16_t>(low >> 16),
             static_cast<uint16_t>(low) };
}

// One block read in place: its key, value and the span of its children.
struct BlockView {
    std::u16string key;
    size_t valueAt = 0;
    size_t valueBytes = 0;
    size_t childrenAt = 0;
    size_t end = 0;
    uint16_t kind = 0;
    uint16_t valueLength = 0;
};

size_t AlignUp(size_t value)
{
    return (value + 3) / 4 * 4;
}

// Rejects three kinds of block: one shorter than its six-byte header, one that reaches past limit,
// and one whose key has no NUL unit before its end. This keeps every later offset inside the
// parent.
bool ReadBlock(const std::string& bytes, size_t at, size_t limit, BlockView& block)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    if (at + 6 > limit)
        return false;
    size_t length = LoadLittleEndian16(p + at);
    block.valueLength = LoadLittleEndian16(p + at + 2);
    block.kind = LoadLittleEndian16(p + at + 4);
    if (length < 6 || at + length > limit)
        return false;
    block.end = at + length;
    block.key.clear();
    size_t i = at + 6;
    for (;; i += 2) {
        if (i + 2 > block.end)
            return false;
        char16_t c = static_cast<char16_t>(LoadLittleEndian16(p + i));
        if (c == 0)
            break;
        block.key += c;
    }
    block.valueAt = AlignUp(i + 2);
    // A text value's length counts UTF-16 units, a binary one's bytes.
    block.valueBytes = block.kind == kText ? 2 * static_cast<size_t>(block.valueLength) : block.valueLength;
    // Rounding up can push valueAt past end when the key fills the block. That is accepted only
    // for an empty value, which is then placed at end.
    if (block.valueAt + block.valueBytes > block.end) {
        if (block.valueLength != 0)
            return false;
        block.valueAt = block.end;
    }
    block.childrenAt = AlignUp(block.valueAt + block.valueBytes);
    return true;
}

// Calls `each` for every child of `parent`; false when one does not read.
template<typename Each>
bool Children(const std::string& bytes, const BlockView& parent, Each each)
{
    // Siblings are padded to 4-byte boundaries, hence AlignUp on each child's end. Padding that
    // runs past the parent's end simply stops the loop.
    for (size_t at = parent.childrenAt; at < parent.end; ) {
        BlockView child;
        if (!ReadBlock(bytes, at, parent.end, child) || !each(child))
            return false;
        at = AlignUp(child.end);
    }
    return true;
}

}

// A '.' moves on to the next part only when a character follows it, so "1.2." gives 1, 2, 0, 0 and
// "1.2.3.4.5" stops after four parts. The inner loop stops once value passes 0xFFFF, so a long run
// of digits cannot overflow; "70000.1" gives all zeros.
std::array<uint16_t, 4> VersionNumbers(const std::string& text)
{
    std::array<uint16_t, 4> numbers = {};
    size_t i = 0;
    for (size_t part = 0; part < numbers.size(); ++part) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            break;
        uint32_t value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value <= 0xFFFF)
            value = value * 10 + static_cast<uint32_t>(text[i++] - '0');
        if (value > 0xFFFF)
            break;
        numbers[part] = static_cast<uint16_t>(value);
        if (i + 1 >= text.size() || text[i] != '.')
            break;
        ++i;
    }
    return numbers;
}

std::string VersionResourceBytes(const VersionInfo& info)
{
    std::string fixed;
    for (uint32_t value : { kFixedSignature, kFixedStructureVersion, High(info.fileVersion), Low(info.fileVersion),
                            High(info.productVersion), Low(info.productVersion), kFileFlagsMask, 0u, kOsWindows32,
                            kFileTypeApplication, 0u, 0u, 0u })
        AppendLittleEndian32(fixed, value);

    std::vector<std::string> texts;
    for (const auto& [key, value] : info.texts) {
        std::string text;
        AppendText(text, value);
        // The length counts UTF-16 units including the NUL, so "1.0" is stored as 4.
        texts.push_back(Block(key, kText, text, static_cast<uint16_t>(value.size() + 1), {}));
    }
    std::string table = Block(kTableKey, kText, "", 0, texts);
    std::string strings = Block(u"StringFileInfo", kText, "", 0, { table });
    std::string translation;
    AppendLittleEndian16(translation, kLanguage);
    AppendLittleEndian16(translation, kCodePage);
    std::string var = Block(u"Translation", kBinary, translation, 4, {});
    std::string vars = Block(u"VarFileInfo", kText, "", 0, { var });
    return Block(u"VS_VERSION_INFO", kBinary, fixed, kFixedSize, { strings, vars });
}

bool ReadVersionResource(const std::string& bytes, VersionInfo& info)
{
    info = VersionInfo();
    BlockView root;
    // For a 52-byte value, ReadBlock has already checked that it ends inside bytes, so the reads
    // from p through p + 23 stay in range. Offsets 8 to 20 match the order in which
    // VersionResourceBytes writes the values.
    if (!ReadBlock(bytes, 0, bytes.size(), root) || root.key != u"VS_VERSION_INFO" || root.valueBytes != kFixedSize)
        return false;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + root.valueAt;
    if (LoadLittleEndian32(p) != kFixedSignature)
        return false;
    info.fileVersion = Numbers(LoadLittleEndian32(p + 8), LoadLittleEndian32(p + 12));
    info.productVersion = Numbers(LoadLittleEndian32(p + 16), LoadLittleEndian32(p + 20));
    // Other children, such as VarFileInfo, are skipped, and every table is read whatever its key.
    // A false from any nested read ends the walk; texts gathered before it stay in info.
    return Children(bytes, root, [&](const BlockView& child) {
        if (child.key != u"StringFileInfo")
            return true;
        return Children(bytes, child, [&](const BlockView& table) {
            return Children(bytes, table, [&](const BlockView& text) {
                std::u16string value;
                const auto* v = reinterpret_cast<const uint8_t*>(bytes.data()) + text.valueAt;
                for (size_t i = 0; i + 1 < text.valueBytes; i += 2) {
                    char16_t c = static_cast<char16_t>(LoadLittleEndian16(v + i));
                    if (c == 0)
                        break;
                    value += c;
                }
                info.texts.emplace_back(text.key, value);
                return true;
            });
        });
    });
}
