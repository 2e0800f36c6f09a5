#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A program's resources as the builder handles them: a flat list of (type, name,
// language) entries with their bytes, read from a PE image's resource directory and
// written back as a whole resource section. The stub brings its dialog templates; the
// builder adds the installer's manifest, icon and version information beside them.

// A resource type or name: a number, or a name as stored (UTF-16).
struct ResourceKey {
    uint16_t id = 0;
    std::u16string name;   // when not empty, the key is this name and `id` is unused

    bool IsName() const { return !name.empty(); }
    bool operator==(const ResourceKey& other) const { return IsName() ? name == other.name : !other.IsName() && id == other.id; }
    // The directory's order: names first, by their UTF-16 units, then numbers.
    bool operator<(const ResourceKey& other) const;
};

struct Resource {
    ResourceKey type;
    ResourceKey name;
    uint16_t language = 0;
    uint32_t codePage = 0;
    std::string data;
};

// The standard types the builder writes.
constexpr uint16_t kResourceTypeIcon = 3;
constexpr uint16_t kResourceTypeDialog = 5;
constexpr uint16_t kResourceTypeGroupIcon = 14;
constexpr uint16_t kResourceTypeVersion = 16;
constexpr uint16_t kResourceTypeManifest = 24;
// English (United States): the language of the stub's own templates.
constexpr uint16_t kResourceLanguage = 0x0409;

// Every resource of a PE file's image, in directory order; an image without a resource
// directory has none. False, with `problem` saying why, when the directory or an entry
// lies outside the file, nests wrongly or holds more than a program plausibly does.
bool ReadResources(const std::string& image, std::vector<Resource>& resources, std::string& problem);

// The bytes of a resource section holding `resources`, for a section mapped at
// `address` (the data entries hold addresses, not offsets).
std::string ResourceSectionBytes(std::vector<Resource> resources, uint32_t address);

// Gives the image the resources `added`: the image's own resources of the types that
// `added` holds are dropped, the rest kept. The new directory goes into a section
// ".rsrc" at the end of the image, which replaces the old resource section when that
// was the last one (otherwise the old one stays, unused). False, with `problem`, when
// the image's resources cannot be read or the image cannot take the section.
bool ReplaceResources(std::string& image, const std::vector<Resource>& added, std::string& problem);
