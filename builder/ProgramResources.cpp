#include "builder/ProgramResources.h"
#include "builder/AppManifest.h"
#include "builder/ByteText.h"
#include "builder/IconFile.h"
#include "builder/TextEncoding.h"
#include "builder/VersionResource.h"
#include "core/LittleEndian.h"
#include "payload/PayloadLayout.h"
#include "payload/PeImage.h"
#include <cstdio>

namespace {

Resource MakeResource(uint16_t type, std::string data)
{
    Resource resource;
    resource.type.id = type;
    resource.name.id = 1;
    resource.language = kResourceLanguage;
    resource.data = std::move(data);
    return resource;
}

std::string Narrow(const std::u16string& text)
{
    // For printing: UTF-16 to UTF-8.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Dotted(const std::array<uint16_t, 4>& v)
{
    char text[32];
    snprintf(text, sizeof text, "%u.%u.%u.%u", v[0], v[1], v[2], v[3]);
    return text;
}

const Resource* Find(const std::vector<Resource>& resources, uint16_t type)
{
    for (const Resource& r : resources) {
        if (!r.type.IsName() && r.type.id == type)
            return &r;
    }
    return nullptr;
}

}

bool ProgramResources(const Manifest& manifest, const std::string& fileName, std::vector<Resource>& resources,
                      std::string& problem)
{
    resources.clear();
    const ProgramIdentity& program = manifest.program;
    resources.push_back(MakeResource(kResourceTypeManifest, ApplicationManifest(program.executionLevel)));
    if (!program.icon.empty()) {
        std::vector<Resource> icons;
        if (!IconResources(program.icon, icons, problem))
            return false;
        resources.insert(resources.end(), icons.begin(), icons.end());
    }

    const Settings& s = manifest.settings;
    std::string version(s.displayVersion.Text(), static_cast<size_t>(s.displayVersion.Length()));
    std::string name(s.productName.Text(), static_cast<size_t>(s.productName.Length()));
    // In the order Windows' file properties list them; the file name alone is UTF-8, the
    // rest are texts of the package's code page.
    struct Text {
        const char16_t* key;
        std::string text;
        bool utf8;
    };
    const Text texts[] = {
        { u"CompanyName", std::string(s.publisher.Text(), static_cast<size_t>(s.publisher.Length())), false },
        { u"FileDescription", name + " Setup", false },
        { u"FileVersion", version, false },
        { u"LegalCopyright", program.copyright, false },
        { u"OriginalFilename", fileName, true },
        { u"ProductName", name, false },
        { u"ProductVersion", version, false },
    };
    VersionInfo info;
    info.fileVersion = info.productVersion = VersionNumbers(version);
    std::string codePage = "CP" + std::to_string(manifest.layout.codePage);
    for (const Text& each : texts) {
        if (each.text.empty())
            continue;
        std::optional<std::u16string> wide = ToUtf16(each.text, each.utf8 ? "UTF-8" : codePage.c_str());
        if (!wide) {
            problem = "the text \"" + each.text + "\" cannot be read in " + (each.utf8 ? std::string("UTF-8") : codePage);
            return false;
        }
        info.texts.emplace_back(each.key, *wide);
    }
    resources.push_back(MakeResource(kResourceTypeVersion, VersionResourceBytes(info)));
    return true;
}

std::string DescribeProgram(const std::string& image)
{
    std::string text;
    std::vector<Resource> resources;
    std::string problem;
    if (!ReadResources(image, resources, problem))
        return "resources: " + problem + "\n";
    if (const Resource* manifest = Find(resources, kResourceTypeManifest)) {
        ManifestSummary summary = SummariseManifest(manifest->data);
        text += "application manifest: " + std::to_string(manifest->data.size()) + " bytes, execution level " +
                (summary.executionLevel.empty() ? std::string("(none)") : summary.executionLevel) + ", " +
                std::to_string(summary.supportedOs) + " Windows versions named, " +
                (summary.dpiAware ? "DPI aware" : "not DPI aware") + ", common controls " +
                (summary.commonControls6 ? "6" : "5") + "\n";
    } else {
        text += "application manifest: none\n";
    }
    std::vector<std::string> icons = DescribeIconGroup(resources);
    if (icons.empty()) {
        text += "icon: none\n";
    } else {
        text += "icon: " + std::to_string(icons.size()) + " image(s):";
        for (const std::string& each : icons)
            text += " " + each + (&each == &icons.back() ? "" : ";");
        text += "\n";
    }
    VersionInfo info;
    const Resource* version = Find(resources, kResourceTypeVersion);
    if (version && ReadVersionResource(version->data, info)) {
        text += "version information: file " + Dotted(info.fileVersion) + ", product " + Dotted(info.productVersion) +
                "\n";
        for (const auto& [key, value] : info.texts)
            text += "  " + Narrow(key) + ": \"" + Narrow(value) + "\"\n";
    } else {
        text += version ? "version information: does not read\n" : "version information: none\n";
    }

    PayloadSection section;
    bool located = LocatePayloadSection(ReadAtInString, const_cast<std::string*>(&image), section) == 0;
    if (located && section.signatureOffset) {
        // WIN_CERTIFICATE: its length, revision and type (2: PKCS #7 signed data).
        char line[160];
        const auto* p = reinterpret_cast<const uint8_t*>(image.data());
        bool inside = static_cast<int64_t>(section.signatureOffset) + 8 <= static_cast<int64_t>(image.size());
        uint16_t type = inside ? LoadLittleEndian16(p + section.signatureOffset + 6) : 0;
        snprintf(line, sizeof line, "signature: %s, %u bytes at offset %lld (not verified here)\n",
                 !inside ? "a certificate table past the end of the file" : type == 2 ? "Authenticode (PKCS #7)"
                                                                                      : "a certificate table",
                 section.signatureSize, static_cast<long long>(section.signatureOffset));
        text += line;
    } else {
        text += "signature: none\n";
    }
    return text;
}
