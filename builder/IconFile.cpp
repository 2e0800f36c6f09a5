#include "builder/IconFile.h"
#include "builder/ByteText.h"
#include "core/LittleEndian.h"
#include <cstring>

// An icon file starts with a 6-byte header (0, type 1, count) and a 16-byte entry per
// image: width, height, colour count, a reserved byte, planes, bits per pixel, the
// image's size and its offset in the file. The icon group resource is the same header
// followed by 14-byte entries that end with the image's resource number instead of its
// offset.

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kFileEntrySize = 16;
constexpr size_t kGroupEntrySize = 14;
constexpr uint16_t kIconType = 1;
constexpr uint16_t kCursorType = 2;
constexpr uint16_t kGroupId = 1;
constexpr size_t kBitmapHeaderSize = 40;
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

const uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}

bool IsPng(const std::string& image)
{
    return image.size() >= 8 && memcmp(image.data(), kPngSignature, 8) == 0;
}

// A device-independent bitmap: a BITMAPINFOHEADER, or its version 4 or 5.
bool IsBitmap(const std::string& image)
{
    if (image.size() < kBitmapHeaderSize)
        return false;
    uint32_t header = LoadLittleEndian32(Bytes(image));
    return header == kBitmapHeaderSize || header == 108 || header == 124;
}

}

bool IconResources(const std::string& icon, std::vector<Resource>& resources, std::string& problem)
{
    resources.clear();
    const uint8_t* p = Bytes(icon);
    if (icon.size() < kHeaderSize || LoadLittleEndian16(p) != 0) {
        problem = "not an icon file (it does not start with an icon file's header)";
        return false;
    }
    uint16_t type = LoadLittleEndian16(p + 2);
    size_t count = LoadLittleEndian16(p + 4);
    if (type == kCursorType) {
        problem = "a cursor file, not an icon file";
        return false;
    }
    if (type != kIconType || count == 0) {
        problem = type != kIconType ? "not an icon file (type " + std::to_string(type) + ")" : "the icon file holds no image";
        return false;
    }
    if (icon.size() < kHeaderSize + count * kFileEntrySize) {
        problem = "the icon file is cut short: it lists " + std::to_string(count) + " images";
        return false;
    }

    std::string group;
    AppendLittleEndian16(group, 0);
    AppendLittleEndian16(group, kIconType);
    AppendLittleEndian16(group, static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = p + kHeaderSize + i * kFileEntrySize;
        uint32_t size = LoadLittleEndian32(entry + 8);
        uint32_t offset = LoadLittleEndian32(entry + 12);
        std::string number = "image " + std::to_string(i + 1);
        if (offset < kHeaderSize + count * kFileEntrySize || offset > icon.size() || size > icon.size() - offset) {
            problem = number + " lies outside the icon file";
            return false;
        }
        std::string image = icon.substr(offset, size);
        uint16_t planes = LoadLittleEndian16(entry + 4);
        uint16_t bits = LoadLittleEndian16(entry + 6);
        if (IsPng(image)) {
            // Windows Vista and later take PNG images; their entries often leave these 0.
            planes = planes ? planes : 1;
            bits = bits ? bits : 32;
        } else if (IsBitmap(image)) {
            // The bitmap header knows what some files leave 0 in their entries.
            planes = planes ? planes : LoadLittleEndian16(Bytes(image) + 12);
            bits = bits ? bits : LoadLittleEndian16(Bytes(image) + 14);
        } else {
            problem = number + " is neither a bitmap nor a PNG picture";
            return false;
        }
        group.append(reinterpret_cast<const char*>(entry), 4);   // width, height, colours, reserved
        AppendLittleEndian16(group, planes);
        AppendLittleEndian16(group, bits);
        AppendLittleEndian32(group, size);
        AppendLittleEndian16(group, static_cast<uint16_t>(i + 1));

        Resource resource;
        resource.type.id = kResourceTypeIcon;
        resource.name.id = static_cast<uint16_t>(i + 1);
        resource.language = kResourceLanguage;
        resource.data = std::move(image);
        resources.push_back(std::move(resource));
    }
    Resource groupResource;
    groupResource.type.id = kResourceTypeGroupIcon;
    groupResource.name.id = kGroupId;
    groupResource.language = kResourceLanguage;
    groupResource.data = std::move(group);
    resources.push_back(std::move(groupResource));
    return true;
}

std::vector<std::string> DescribeIconGroup(const std::vector<Resource>& resources)
{
    std::vector<std::string> images;
    for (const Resource& r : resources) {
        if (!(r.type.id == kResourceTypeGroupIcon && !r.type.IsName()))
            continue;
        const uint8_t* p = Bytes(r.data);
        if (r.data.size() < kHeaderSize)
            return images;
        size_t count = LoadLittleEndian16(p + 4);
        for (size_t i = 0; i < count && kHeaderSize + (i + 1) * kGroupEntrySize <= r.data.size(); ++i) {
            const uint8_t* entry = p + kHeaderSize + i * kGroupEntrySize;
            // A width or height of 0 stands for 256.
            int width = entry[0] ? entry[0] : 256;
            int height = entry[1] ? entry[1] : 256;
            images.push_back(std::to_string(width) + "x" + std::to_string(height) + ", " +
                             std::to_string(LoadLittleEndian16(entry + 6)) + " bits");
        }
        return images;
    }
    return images;
}
