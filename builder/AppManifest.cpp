/*
 * Produces the installer's Windows application manifest as one UTF-8 string with CRLF line ends,
 * and reads such a string back into a ManifestSummary. ApplicationManifest writes, in order, the
 * requested execution level from LevelName, one supportedOS element per entry of kSupportedOs, DPI
 * awareness, and a dependency on version 6 of kCommonControls. SummariseManifest finds those same
 * four things by plain string search rather than an XML parser. It therefore expects double-quoted
 * attributes and the element layout that ApplicationManifest writes.
 */
#include "builder/AppManifest.h"

namespace {

// Vista, 7, 8, 8.1, and 10 (which 11 shares). A program that names 8.1 and 10 is told
// the Windows version it really runs on instead of 6.2.
constexpr const char* kSupportedOs[] = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
};

constexpr char kCommonControls[] = "Microsoft.Windows.Common-Controls";

const char* LevelName(ExecutionLevel level)
{
    // Admin, and any value the switch does not name, falls through to requireAdministrator.
    switch (level) {
    case ExecutionLevel::Highest: return "highestAvailable";
    case ExecutionLevel::User: return "asInvoker";
    case ExecutionLevel::Admin: break;
    }
    return "requireAdministrator";
}

// The value of attribute `name` in the first element `element` of `xml`.
std::string Attribute(const std::string& xml, const std::string& element, const std::string& name)
{
    size_t at = xml.find("<" + element);
    if (at == std::string::npos)
        return std::string();
    size_t end = xml.find('>', at);
    // The attribute is searched from the element's start and counts only when it begins before
    // that tag's first '>'. For <requestedExecutionLevel level="asInvoker" uiAccess="false"/> and
    // the name level, value lands just after level=" and the text up to the next quote, asInvoker,
    // is returned.
    size_t value = xml.find(name + "=\"", at);
    if (value == std::string::npos || value > end)
        return std::string();
    // Skips the =" that the search included.
    value += name.size() + 2;
    size_t close = xml.find('"', value);
    return close == std::string::npos ? std::string() : xml.substr(value, close - value);
}

}

std::string ApplicationManifest(ExecutionLevel level)
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
        "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\r\n"
        "    <security>\r\n"
        "      <requestedPrivileges>\r\n"
        "        <requestedExecutionLevel level=\"";
    xml += LevelName(level);
    xml += "\" uiAccess=\"false\"/>\r\n"
           "      </requestedPrivileges>\r\n"
           "    </security>\r\n"
           "  </trustInfo>\r\n"
           "  <compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">\r\n"
           "    <application>\r\n";
    // There are five ids, so SummariseManifest of this manifest counts supportedOs as 5.
    for (const char* id : kSupportedOs)
        xml += std::string("      <supportedOS Id=\"") + id + "\"/>\r\n";
    xml += "    </application>\r\n"
           "  </compatibility>\r\n"
           // Drawn at the system's DPI: the dialogs are laid out in dialog units and the
           // background scales its title and picture (measured at 96 and 144 DPI).
           "  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\">\r\n"
           "    <windowsSettings>\r\n"
           "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>\r\n"
           "    </windowsSettings>\r\n"
           "  </application>\r\n"
           "  <dependency>\r\n"
           "    <dependentAssembly>\r\n"
           "      <assemblyIdentity type=\"win32\" name=\"";
    // SummariseManifest matches this same constant, so the name written and the name checked
    // cannot drift apart.
    xml += kCommonControls;
    xml += "\" version=\"6.0.0.0\" processorArchitecture=\"x86\" publicKeyToken=\"6595b64144ccf1df\" "
           "language=\"*\"/>\r\n"
           "    </dependentAssembly>\r\n"
           "  </dependency>\r\n"
           "</assembly>\r\n";
    return xml;
}

ManifestSummary SummariseManifest(const std::string& xml)
{
    ManifestSummary summary;
    summary.executionLevel = Attribute(xml, "requestedExecutionLevel", "level");
    // Each occurrence counts; restarting one past the match moves the search on, and it ends at
    // npos.
    for (size_t at = xml.find("<supportedOS"); at != std::string::npos; at = xml.find("<supportedOS", at + 1))
        ++summary.supportedOs;
    size_t aware = xml.find("<dpiAware");
    // Only the four characters right after the tag's closing '>' are compared, so a true preceded
    // by whitespace reads as not DPI aware.
    summary.dpiAware = aware != std::string::npos && xml.compare(xml.find('>', aware) + 1, 4, "true") == 0;
    for (size_t at = xml.find("<assemblyIdentity"); at != std::string::npos; at = xml.find("<assemblyIdentity", at + 1)) {
        std::string element = xml.substr(at, xml.find('>', at) - at);
        // commonControls6 is set when any assemblyIdentity names the common controls with a
        // version beginning "6.".
        if (element.find(std::string("name=\"") + kCommonControls + "\"") != std::string::npos &&
            element.find("version=\"6.") != std::string::npos)
            summary.commonControls6 = true;
    }
    return summary;
}
