/*
 * Builds the resources an installer carries, and reads a finished program's resources back into an
 * inspection report. ProgramResources puts together an application manifest, any icon resources
 * made from the manifest's icon, and a version resource. The version resource's texts are
 * converted to UTF-16 from the package's code page, or from UTF-8 for the file name.
 * DescribeProgram reads the image's resource directory and looks up the manifest and version
 * resources by numeric type. It also lists the icon group's images and describes any certificate
 * table found while locating the payload section.
 */
#include "builder/ProgramResources.h"
#include "builder/AppManifest.h"
#include "builder/ByteText.h"
#include "builder/IconFile.h"
#include "builder/Report.h"
#include "builder/TextEncoding.h"
#include "builder/VersionResource.h"
#include "core/LittleEndian.h"
#include "payload/PayloadLayout.h"
#include "payload/PeImage.h"
#include <cstdio>

namespace {

// Each resource made here gets the numeric name 1 and the shared kResourceLanguage, so two of the
// same type differ only in their data.
Resource MakeResource(uint16_t type, std::string data)
{
    Resource resource;
    resource.type.id = type;
    resource.name.id = 1;
    resource.language = kResourceLanguage;
    resource.data = std::move(data);
    return resource;
}

std::string Dotted(const std::array<uint16_t, 4>& v)
{
    char text[32];
    snprintf(text, sizeof text, "%u.%u.%u.%u", v[0], v[1], v[2], v[3]);
    return text;
}

// Answers the first resource whose type is the numeric id `type`, or null when none matches. A
// resource typed by a name is skipped even if its name reads like that number.
const Resource* Find(const std::vector<Resource>& resources, uint16_t type)
{
    for (const Resource& r : resources) {
        if (!r.type.IsName() && r.type.id == type)
            return &r;
    }
    return nullptr;
}

}

// `resources` is filled as it goes, so on failure it may already hold the manifest and icons.
// Callers must check the result before using the list.
bool ProgramResources(const Manifest& manifest, const std::string& fileName, std::vector<Resource>& resources,
                      std::string& problem)
{
    // Cleared first, so the list holds only what this call adds, whatever the caller passed in.
    resources.clear();
    const ProgramIdentity& program = manifest.program;
    resources.push_back(MakeResource(kResourceTypeManifest, ApplicationManifest(program.executionLevel)));
    // An empty icon path adds no icon resources. An icon that cannot be made stops the whole call,
    // with IconResources' problem text.
    if (!program.icon.empty()) {
        std::vector<Resource> icons;
        if (!IconResources(program.icon, icons, problem))
            return false;
        resources.insert(resources.end(), icons.begin(), icons.end());
    }

    const Settings& s = manifest.settings;
    // The display version and product name are copied by their explicit lengths, so they need no
    // terminator.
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
    // Both numeric versions come from the same display version text, so file and product versions
    // always agree.
    info.fileVersion = info.productVersion = VersionNumbers(version);
    // The code page is named as "CP" plus its number for ToUtf16, e.g. 1252 gives "CP1252".
    std::string codePage = "CP" + std::to_string(manifest.layout.codePage);
    for (const Text& each : texts) {
        if (each.text.empty())
            continue;
        // A text that does not convert ends the call, naming the text and the encoding tried. What
        // was already pushed stays in `resources`.
        std::optional<std::u16string> wide = ToUtf16(each.text, each.utf8 ? "UTF-8" : codePage.c_str());
        if (!wide) {
            problem = "the text \"" + each.text + "\" cannot be read in " + (each.utf8 ? std::string("UTF-8") : codePage);
            return false;
        }
        info.texts.emplace_back(each.key, *wide);
    }
    // The version resource goes in last, after the manifest and icons.
    resources.push_back(MakeResource(kResourceTypeVersion, VersionResourceBytes(info)));
    return true;
}

// Every outcome adds the "program" group. When the resources cannot be read, the group holds only
// the reader's problem text, with no manifest, icon, version or signature entries.
void DescribeProgram(const std::string& image, Report& out)
{
    Report& program = out.Add("program", Report::Group());
    std::vector<Resource> resources;
    std::string problem;
    if (!ReadResources(image, resources, problem)) {
        program.Add("resources", Report::Text(problem));
        return;
    }
    if (const Resource* manifest = Find(resources, kResourceTypeManifest)) {
        ManifestSummary summary = SummariseManifest(manifest->data);
        Report& group = program.Add("application manifest", Report::Group());
        group.Add("bytes", Report::Number(static_cast<int64_t>(manifest->data.size())));
        // An absent execution level shows as "(none)" rather than as an empty quoted text.
        group.Add("execution level", Report::Text(summary.executionLevel.empty() ? "(none)" : summary.executionLevel));
        group.Add("windows versions named", Report::Number(summary.supportedOs));
        group.Add("dpi aware", Report::Truth(summary.dpiAware));
        // Reported as 6 when the manifest asks for common controls version 6, otherwise as 5.
        group.Add("common controls", Report::Number(summary.commonControls6 ? 6 : 5));
    } else {
        program.Add("application manifest", Report::Text("none"));
    }
    // With no icon group the list stays empty, which the text output prints as "(none)".
    Report& icons = program.Add("icon images", Report::List());
    for (const std::string& each : DescribeIconGroup(resources))
        icons.Append(Report::Text(each));
    VersionInfo info;
    const Resource* version = Find(resources, kResourceTypeVersion);
    // A version resource that exists but fails to parse is reported as "does not read", which
    // keeps it apart from having none.
    if (version && ReadVersionResource(version->data, info)) {
        Report& group = program.Add("version information", Report::Group());
        group.Add("file version", Report::Text(Dotted(info.fileVersion)));
        group.Add("product version", Report::Text(Dotted(info.productVersion)));
        // Keyed by their names in the resource, as Windows' file properties know them.
        Report& texts = group.Add("texts", Report::Group());
        for (const auto& [key, value] : info.texts)
            texts.Add(FromUtf16(key), Report::Text(FromUtf16(value)));
    } else {
        program.Add("version information", Report::Text(version ? "does not read" : "none"));
    }

    PayloadSection section;
    // Located means LocatePayloadSection answered 0. A zero signature offset then means no
    // certificate table follows.
    bool located = LocatePayloadSection(ReadAtInString, const_cast<std::string*>(&image), section) == 0;
    if (located && section.signatureOffset) {
        // WIN_CERTIFICATE: its length, revision and type (2: PKCS #7 signed data).
        const auto* p = reinterpret_cast<const uint8_t*>(image.data());
        // The 8-byte header must fit in the image before the type at offset 6 is read. E.g. offset
        // 1000 in a 1005-byte image needs 1008 bytes, so it is reported as past the end and its
        // type is not read.
        bool inside = static_cast<int64_t>(section.signatureOffset) + 8 <= static_cast<int64_t>(image.size());
        uint16_t type = inside ? LoadLittleEndian16(p + section.signatureOffset + 6) : 0;
        Report& group = program.Add("signature", Report::Group());
        group.Add("kind", Report::Text(!inside    ? "a certificate table past the end of the file"
                                       : type == 2 ? "Authenticode (PKCS #7)"
                                                   : "a certificate table"));
        group.Add("bytes", Report::Number(section.signatureSize));
        group.Add("offset", Report::Number(static_cast<int64_t>(section.signatureOffset)));
        // Always false: the table is described, never checked.
        group.Add("verified", Report::Truth(false));
    } else {
        program.Add("signature", Report::Text("none"));
    }
}
