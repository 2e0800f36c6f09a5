/*
 * Reads a PE image's resource directory into a flat list of resources, and writes such a list back
 * as a new resource section. AddressMap turns image addresses into file offsets using the section
 * table. DirectoryReader walks the three table levels recursively, checks each offset against the
 * directory's bytes, and copies each leaf's data out. ResourceSectionBytes sorts the resources and
 * lays out tables, data entries, names and data in one buffer whose data addresses start at a
 * given section address. ReplaceResources chains the two: it reads, swaps in the new types, takes
 * off the old section when it is last, and appends the rebuilt one.
 */
#include "builder/ResourceTree.h"
#include "builder/ByteText.h"
#include "core/LittleEndian.h"
#include "payload/PayloadLayout.h"
#include "payload/PeImage.h"
#include <algorithm>
#include <map>

// A resource directory is three levels of tables - types, names, languages - whose
// entries point at the next table or, at the last level, at a data entry (an address
// and a size). Offsets of tables and names count from the directory's start; the data
// entries' addresses are relative to the image base.

namespace {

// The high bit of an entry: on the key it marks a name offset, on the target a child table offset.
constexpr uint32_t kSubdirectory = 0x80000000;
constexpr size_t kTableHeaderSize = 16;
constexpr size_t kEntrySize = 8;
constexpr size_t kDataEntrySize = 16;
// More than any program carries; a directory that claims more is damaged or hostile
// (tables may share children, so a small directory can claim very many).
constexpr size_t kMaxResources = 10000;
// Counts every entry visited across all tables, so a shared table is charged each time it is
// reached.
constexpr size_t kMaxEntries = 100000;
// IMAGE_SCN_CNT_INITIALIZED_DATA | IMAGE_SCN_MEM_READ.
constexpr uint32_t kResourceSectionCharacteristics = 0x40000040;

// These helpers read and write without bounds checks; the callers check first.
uint32_t Load32(const std::string& bytes, size_t at)
{
    return LoadLittleEndian32(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
}

uint16_t Load16(const std::string& bytes, size_t at)
{
    return LoadLittleEndian16(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
}

void Store32(std::string& bytes, size_t at, uint32_t value)
{
    StoreLittleEndian32(reinterpret_cast<uint8_t*>(bytes.data()) + at, value);
}

void Store16(std::string& bytes, size_t at, uint16_t value)
{
    StoreLittleEndian16(reinterpret_cast<uint8_t*>(bytes.data()) + at, value);
}

// E.g. AlignUp(13, 8) is 16 and AlignUp(16, 8) stays 16. The alignment must not be 0.
size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

struct SectionView {
    uint32_t address = 0;
    uint32_t virtualSize = 0;
    uint32_t rawOffset = 0;
    uint32_t rawSize = 0;
};

// The image's sections, enough to turn an address into a file offset.
class AddressMap {
public:
    // Only the first 64 KiB are parsed. Without a valid PE header the map stays empty, so every
    // lookup fails.
    explicit AddressMap(const std::string& image)
    {
        String view = ToString(image.substr(0, std::min<size_t>(image.size(), 64 * 1024)));
        int32_t pe = view.GetUInt16At(Pe::kHeaderPointerOffset);
        if (pe == 0xFFFF || view.GetInt32At(pe) != 0x00004550)
            return;
        int32_t count = view.GetUInt16At(pe + Pe::kSectionCountOffset);
        int32_t table = pe + Pe::kSectionTableOffset + view.GetUInt16At(pe + Pe::kOptionalHeaderSizeOffset);
        // Stops at the stated count or at the first entry that would run past the parsed bytes.
        for (int32_t i = 0; i < count && table + (i + 1) * Pe::kSectionEntrySize <= view.Length(); ++i) {
            int32_t e = table + i * Pe::kSectionEntrySize;
            SectionView s;
            s.virtualSize = static_cast<uint32_t>(view.GetInt32At(e + Pe::kSectionVirtualSizeOffset));
            s.address = static_cast<uint32_t>(view.GetInt32At(e + Pe::kSectionVirtualAddressOffset));
            s.rawSize = static_cast<uint32_t>(view.GetInt32At(e + Pe::kSectionRawSizeOffset));
            s.rawOffset = static_cast<uint32_t>(view.GetInt32At(e + Pe::kSectionRawDataOffset));
            m_sections.push_back(s);
        }
    }

    // The file offset of `length` bytes at `address`, when they lie in one section's
    // raw data inside the file; `rest` is what that section's raw data holds from there.
    bool Offset(uint32_t address, uint32_t length, size_t fileSize, size_t& offset, size_t& rest) const
    {
        for (const SectionView& s : m_sections) {
            // Only the section's raw bytes count: an address in its virtual-only tail, beyond
            // rawSize, is not found. The first section that starts at or below the address and
            // holds it in its raw bytes decides.
            if (address < s.address || address - s.address >= s.rawSize)
                continue;
            uint64_t start = address - s.address;
            uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(s.rawOffset) + s.rawSize, fileSize);
            // E.g. a section at 0x1000 with raw offset 0x400 and raw size 0x200: address 0x1010 of
            // length 0x10 maps to offset 0x410, with rest 0x1F0 when the file holds all of it.
            if (start + length > s.rawSize || s.rawOffset + start + length > end)
                return false;
            offset = static_cast<size_t>(s.rawOffset + start);
            rest = static_cast<size_t>(end - offset);
            return true;
        }
        return false;
    }

    // Whether the section holding `address` is the last one, in memory and in the file.
    bool IsInLastSection(uint32_t address) const
    {
        if (m_sections.empty())
            return false;
        const SectionView& last = m_sections.back();
        // The last section spans the larger of its virtual and raw sizes.
        if (address < last.address || address >= last.address + std::max(last.virtualSize, last.rawSize))
            return false;
        for (size_t i = 0; i + 1 < m_sections.size(); ++i) {
            // Every other section must start earlier in memory and no later in the file, so the
            // last table entry is last both ways.
            if (m_sections[i].address >= last.address || m_sections[i].rawOffset > last.rawOffset)
                return false;
        }
        return true;
    }

private:
    std::vector<SectionView> m_sections;
};

class DirectoryReader {
public:
    DirectoryReader(const std::string& image, const AddressMap& map, size_t root, size_t size)
        : m_image(image), m_map(map), m_root(root), m_size(size)
    {
    }

    bool Read(std::vector<Resource>& out, std::string& problem)
    {
        Resource resource;
        // The walk starts at the root table, level 0. One Resource is reused: each level
        // overwrites its own key as the recursion descends.
        return Table(0, 0, resource, out, problem);
    }

private:
    bool Fail(std::string& problem, const std::string& what)
    {
        problem = "the resource directory is damaged: " + what;
        return false;
    }

    // Written as `length <= m_size - offset` so that `offset + length` cannot overflow.
    bool Inside(size_t offset, size_t length) const { return offset <= m_size && length <= m_size - offset; }

    bool Key(uint32_t field, ResourceKey& key, std::string& problem)
    {
        key = ResourceKey();
        // Without the high bit, the low 16 bits are a numeric id. With it, the rest is an offset
        // to a UTF-16 name with a 16-bit length in front.
        if (!(field & kSubdirectory)) {
            key.id = static_cast<uint16_t>(field);
            return true;
        }
        size_t at = field & ~kSubdirectory;
        if (!Inside(at, 2))
            return Fail(problem, "a name lies outside it");
        size_t length = Load16(m_image, m_root + at);
        // A zero-length name is rejected as well as one that runs past the directory.
        if (length == 0 || !Inside(at + 2, 2 * length))
            return Fail(problem, "a name lies outside it or is empty");
        for (size_t i = 0; i < length; ++i)
            key.name += static_cast<char16_t>(Load16(m_image, m_root + at + 2 + 2 * i));
        return true;
    }

    bool Table(size_t at, int level, Resource& resource, std::vector<Resource>& out, std::string& problem)
    {
        if (!Inside(at, kTableHeaderSize))
            return Fail(problem, "a table lies outside it");
        // The header's last two 16-bit fields count named entries and id entries; their sum is the
        // table's entry count.
        size_t count = static_cast<size_t>(Load16(m_image, m_root + at + 12)) + Load16(m_image, m_root + at + 14);
        if (!Inside(at + kTableHeaderSize, count * kEntrySize))
            return Fail(problem, "a table's entries lie outside it");
        for (size_t i = 0; i < count; ++i) {
            if (++m_entries > kMaxEntries)
                return Fail(problem, "it has more than " + std::to_string(kMaxEntries) + " entries");
            size_t entry = m_root + at + kTableHeaderSize + i * kEntrySize;
            uint32_t keyField = Load32(m_image, entry);
            uint32_t target = Load32(m_image, entry + 4);
            ResourceKey key;
            // Language keys are plain ids, so Key is not called at level 2.
            if (level < 2 && !Key(keyField, key, problem))
                return false;
            if (level == 0)
                resource.type = key;
            else if (level == 1)
                resource.name = key;
            else
                resource.language = static_cast<uint16_t>(keyField);
            bool isTable = (target & kSubdirectory) != 0;
            // Levels 0 and 1 must point at tables and level 2 at data entries. This also keeps the
            // recursion to three levels, even when tables share children or point back.
            if (isTable != (level < 2))
                return Fail(problem, "an entry is at the wrong level");
            if (isTable) {
                if (!Table(target & ~kSubdirectory, level + 1, resource, out, problem))
                    return false;
                continue;
            }
            if (!Inside(target, kDataEntrySize))
                return Fail(problem, "a data entry lies outside it");
            uint32_t address = Load32(m_image, m_root + target);
            uint32_t size = Load32(m_image, m_root + target + 4);
            size_t offset = 0, rest = 0;
            // The data entry's address is image-relative and is mapped through the sections,
            // unlike the directory's own offsets.
            if (!m_map.Offset(address, size, m_image.size(), offset, rest))
                return Fail(problem, "a resource's data lies outside the file");
            if (out.size() >= kMaxResources)
                return Fail(problem, "it holds more than " + std::to_string(kMaxResources) + " resources");
            // push_back copies the resource, so the next leaf's overwrites leave this one as it
            // is.
            resource.codePage = Load32(m_image, m_root + target + 8);
            resource.data = m_image.substr(offset, size);
            out.push_back(resource);
        }
        return true;
    }

    const std::string& m_image;
    const AddressMap& m_map;
    size_t m_root;
    size_t m_size;
    size_t m_entries = 0;
};

// The data directory is read from the headers in the first 64 KiB only.
bool ResourceDirectory(const std::string& image, uint32_t& address, uint32_t& size)
{
    String headers = ToString(image.substr(0, std::min<size_t>(image.size(), 64 * 1024)));
    return ReadDataDirectory(headers, Pe::kResourceDirectory, address, size);
}

// One table of the directory being written: its keys in order, each leading to a child
// table or (at the language level) to a data entry.
struct TableNode {
    std::vector<std::pair<ResourceKey, size_t>> entries;   // key, index of child or resource
    size_t offset = 0;
};

}

// Named keys sort before numeric ids, names by UTF-16 code units and ids numerically. So each
// written table lists its named entries before its id entries, as its two header counts expect.
bool ResourceKey::operator<(const ResourceKey& other) const
{
    if (IsName() != other.IsName())
        return IsName();
    return IsName() ? name < other.name : id < other.id;
}

// An image with no resource directory (or address 0) is not an error: the answer is true with an
// empty list.
bool ReadResources(const std::string& image, std::vector<Resource>& resources, std::string& problem)
{
    resources.clear();
    uint32_t address = 0, statedSize = 0;
    if (!ResourceDirectory(image, address, statedSize) || address == 0)
        return true;
    AddressMap map(image);
    size_t root = 0, rest = 0;
    // The root must map to a whole table header. `rest`, what its section holds from there, bounds
    // every read of the directory.
    if (!map.Offset(address, kTableHeaderSize, image.size(), root, rest)) {
        problem = "the resource directory lies outside the file";
        return false;
    }
    // The directory's stated size is often loose; its tables and names must lie within
    // its section's bytes.
    DirectoryReader reader(image, map, root, rest);
    return reader.Read(resources, problem);
}

std::string ResourceSectionBytes(std::vector<Resource> resources, uint32_t address)
{
    // Stable, so resources with equal type, name and language keep their input order.
    std::stable_sort(resources.begin(), resources.end(), [](const Resource& a, const Resource& b) {
        if (!(a.type == b.type))
            return a.type < b.type;
        if (!(a.name == b.name))
            return a.name < b.name;
        return a.language < b.language;
    });

    // The tables: the root (types), one per type (names), one per name (languages).
    std::vector<TableNode> tables(1);
    // The level of each table: 0 for the root, 1 for a type's names, 2 for a name's languages.
    std::vector<size_t> levelOf(1, 0);
    for (size_t i = 0; i < resources.size(); ++i) {
        const Resource& r = resources[i];
        // The list is sorted, so comparing with the last entry added is enough to tell when a new
        // type or name begins.
        if (tables[0].entries.empty() || !(tables[0].entries.back().first == r.type)) {
            tables.emplace_back();
            levelOf.push_back(1);
            tables[0].entries.push_back({ r.type, tables.size() - 1 });
        }
        size_t typeTable = tables[0].entries.back().second;
        if (tables[typeTable].entries.empty() || !(tables[typeTable].entries.back().first == r.name)) {
            tables.emplace_back();
            levelOf.push_back(2);
            tables[typeTable].entries.push_back({ r.name, tables.size() - 1 });
        }
        size_t nameTable = tables[typeTable].entries.back().second;
        ResourceKey language;
        language.id = r.language;
        // A leaf's entry holds the resource's index, which later picks its data entry.
        tables[nameTable].entries.push_back({ language, i });
    }

    // Layout: tables, data entries, names, then the data, each piece 8-aligned.
    size_t at = 0;
    // E.g. one resource makes three tables of one entry each, 24 bytes apiece, so the data entries
    // start at 72. Its 16-byte entry ends at 88, and with no names its data starts at 88.
    for (TableNode& table : tables) {
        table.offset = at;
        at += kTableHeaderSize + kEntrySize * table.entries.size();
    }
    size_t dataEntries = at;
    at += kDataEntrySize * resources.size();
    // Each distinct name is stored once, and every entry with that name points at the same offset.
    std::map<std::u16string, size_t> nameOffsets;
    for (const TableNode& table : tables) {
        for (const auto& [key, child] : table.entries) {
            if (key.IsName() && !nameOffsets.count(key.name)) {
                nameOffsets[key.name] = at;
                // A 2-byte length, then the UTF-16 units.
                at += 2 + 2 * key.name.size();
            }
        }
    }
    std::vector<size_t> dataOffsets;
    for (const Resource& r : resources) {
        // Only the start of each resource's data is aligned here.
        at = AlignUp(at, 8);
        dataOffsets.push_back(at);
        at += r.data.size();
    }

    // Zero-filled, so the header fields other than the two counts stay zero.
    std::string bytes(at, '\0');
    for (size_t t = 0; t < tables.size(); ++t) {
        const TableNode& table = tables[t];
        uint16_t named = static_cast<uint16_t>(
            std::count_if(table.entries.begin(), table.entries.end(), [](const auto& e) { return e.first.IsName(); }));
        Store16(bytes, table.offset + 12, named);
        Store16(bytes, table.offset + 14, static_cast<uint16_t>(table.entries.size() - named));
        for (size_t e = 0; e < table.entries.size(); ++e) {
            const auto& [key, child] = table.entries[e];
            size_t entry = table.offset + kTableHeaderSize + e * kEntrySize;
            // A named key is stored as the high bit plus its name's offset, an id key as the id
            // itself.
            Store32(bytes, entry, key.IsName() ? kSubdirectory | static_cast<uint32_t>(nameOffsets[key.name]) : key.id);
            bool leaf = levelOf[t] == 2;
            // Language-level entries point at their data entry; the others point at the child
            // table with the high bit set.
            Store32(bytes, entry + 4, leaf ? static_cast<uint32_t>(dataEntries + kDataEntrySize * child)
                                           : kSubdirectory | static_cast<uint32_t>(tables[child].offset));
        }
    }
    for (const auto& [name, offset] : nameOffsets) {
        Store16(bytes, offset, static_cast<uint16_t>(name.size()));
        for (size_t i = 0; i < name.size(); ++i)
            Store16(bytes, offset + 2 + 2 * i, static_cast<uint16_t>(name[i]));
    }
    for (size_t i = 0; i < resources.size(); ++i) {
        size_t entry = dataEntries + kDataEntrySize * i;
        // The data entry's address is image-relative: the section's address plus the data's offset
        // in the section.
        Store32(bytes, entry, address + static_cast<uint32_t>(dataOffsets[i]));
        Store32(bytes, entry + 4, static_cast<uint32_t>(resources[i].data.size()));
        Store32(bytes, entry + 8, resources[i].codePage);
        bytes.replace(dataOffsets[i], resources[i].data.size(), resources[i].data);
    }
    return bytes;
}

// Every existing resource whose type appears among `added` is dropped, whatever its name or
// language. E.g. adding a version resource removes all earlier version resources.
bool ReplaceResources(std::string& image, const std::vector<Resource>& added, std::string& problem)
{
    std::vector<Resource> resources;
    if (!ReadResources(image, resources, problem))
        return false;
    resources.erase(std::remove_if(resources.begin(), resources.end(),
                                   [&](const Resource& r) {
                                       return std::any_of(added.begin(), added.end(),
                                                          [&](const Resource& a) { return a.type == r.type; });
                                   }),
                    resources.end());
    resources.insert(resources.end(), added.begin(), added.end());

    String extended = ToString(image);
    uint32_t oldAddress = 0, oldSize = 0;
    // The old section is taken off only when it is last in memory and in the file. Otherwise it
    // stays in the image, no longer named by the data directory, and the new section goes after
    // it.
    if (ResourceDirectory(image, oldAddress, oldSize) && oldAddress && AddressMap(image).IsInLastSection(oldAddress) &&
        !RemoveLastSection(extended)) {
        problem = "the stub's resource section cannot be taken off its end";
        return false;
    }
    // The address is fixed before the bytes are built, because the data entries hold
    // image-relative addresses.
    uint32_t address = NextSectionAddress(extended);
    std::string bytes = ResourceSectionBytes(std::move(resources), address);
    // An address of 0 from NextSectionAddress is treated as failure.
    if (address == 0 || !AppendSection(extended, ".rsrc", ToString(bytes), kResourceSectionCharacteristics, false) ||
        !WriteDataDirectory(extended, Pe::kResourceDirectory, address, static_cast<uint32_t>(bytes.size()))) {
        problem = "the stub cannot take a resource section (no room in its section table, or data after its last "
                  "section)";
        return false;
    }
    // `image` changes only once every step has succeeded.
    image = FromString(extended);
    return true;
}
