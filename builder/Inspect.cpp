/*
 * Turns a decoded Package into the nested Report that describes it. DescribePackage creates the
 * root group, then DescribeHeader, DescribeSettings (which calls DescribeRecords) and
 * DescribeFiles each add their named groups and lists to it, in that order. Every text taken from
 * the package goes through one Texts object, so all of them are converted from the same code page.
 * Numbers that hold bit sets, stamps or colours are first made readable by the small formatters at
 * the top, with names looked up in the NamedValues tables.
 */
#include "builder/Inspect.h"
#include "builder/ByteText.h"
#include "builder/NamedValues.h"
#include "builder/TextEncoding.h"
#include "payload/PayloadLayout.h"
#include <cstdio>

namespace {

// Formats six fields: year, month, day, hour, minute, second. A month of 0 leaves out the date and
// an hour below 0 leaves out the time. The stamp with neither, { 0, 0, 0, -1, 0, 0 }, therefore
// gives an empty text. A stamp with both gives "YYYY-MM-DD HH:MM:SS".
std::string Stamp(const int32_t* f)
{
    char buffer[64];
    std::string text;
    if (f[1] != 0) {
        snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", f[0], f[1], f[2]);
        text = buffer;
    }
    if (f[3] >= 0) {
        // The separating space is written only when a date came first, so a stamp with only a time
        // starts with its hour.
        snprintf(buffer, sizeof buffer, "%s%02d:%02d:%02d", text.empty() ? "" : " ", f[3], f[4], f[5]);
        text += buffer;
    }
    return text;
}

// The value is read as 0x00BBGGRR and its low byte is printed first. So 0x00FF8000 gives red 0x00,
// green 0x80 and blue 0xFF, which prints as "#0080FF".
std::string Color(int32_t colorref)
{
    char buffer[32];
    uint32_t c = static_cast<uint32_t>(colorref);
    snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
    return buffer;
}

// Falls back to `otherwise` when no entry of the table has this value; when several do,
// NameOfValue gives the first.
std::string NameOr(const std::vector<NamedValue>& table, uint64_t value, const char* otherwise)
{
    const char* name = NameOfValue(table, value);
    return name ? name : otherwise;
}

// The package's texts, in its code page, as UTF-8.
class Texts {
public:
    explicit Texts(int codePage) : m_codePage(codePage) {}
    // A std::string is taken as bytes in the package's code page. A String is first made into such
    // bytes with FromString, so both overloads end in the same conversion to UTF-8.
    Report operator()(const std::string& text) const { return Report::Text(FromCodePage(text, m_codePage)); }
    Report operator()(const String& text) const { return (*this)(FromString(text)); }

private:
    // One code page serves every text of a description; the Texts object is built once in
    // DescribePackage and passed down.
    int m_codePage;
};

// Reports a bit set as a group of two: the value in hexadecimal without leading zeros (26 gives
// "0x1A") and the names the caller has already derived from that value.
Report Bits(uint64_t value, const std::string& names)
{
    char hex[32];
    snprintf(hex, sizeof hex, "0x%llX", static_cast<unsigned long long>(value));
    Report group = Report::Group();
    group.Add("value", Report::Text(hex));
    group.Add("names", Report::Text(names));
    return group;
}

// Adds two groups to `out`: where the package's section lies in the program file, and the fields
// of the payload header. The file data offset, the placement, the bytes in the installer and the
// volume count come from the decoded package rather than from the header itself.
void DescribeHeader(const Package& package, Report& out)
{
    const PayloadHeader& h = package.header.header;
    Report& section = out.Add("section", Report::Group());
    // The section name is reported as this fixed text; it is not read from the package.
    section.Add("name", Report::Text(".quox"));
    section.Add("file offset", Report::Number(package.section.rawOffset));
    section.Add("bytes", Report::Number(package.section.rawSize));
    section.Add("virtual address", Report::Text(Hex32(package.section.virtualAddress)));
    section.Add("slot", Report::Number(package.section.slot));
    section.Add("sections", Report::Number(package.section.sectionCount));

    Report& header = out.Add("header", Report::Group());
    header.Add("magic", Report::Text(Hex32(h.magic)));
    header.Add("builder version", Report::Number(h.builderVersion));
    header.Add("settings block bytes", Report::Number(h.settingsLength));
    header.Add("settings key", Report::Text(Hex32(h.settingsKey)));
    header.Add("stub checksum", Report::Text(Hex32(h.stubChecksum)));
    Report& data = header.Add("file data", Report::Group());
    data.Add("stored bytes", Report::Number(h.fileDataLength));
    data.Add("checksum", Report::Text(Hex32(h.fileDataChecksum)));
    data.Add("offset", Report::Number(package.header.fileDataOffset));
    data.Add("end offset", Report::Number(h.fileDataEnd));
    // The placement follows the decoded settings flag, not a header field.
    data.Add("placement", Report::Text(package.settings.externalData ? "after the image" : "in the section"));
    data.Add("bytes in the installer", Report::Number(package.firstPartBytes));
    data.Add("volume files", Report::Number(package.volumeCount));
    header.Add("size table entries", Report::Number(h.sizeCount));
}

// Appends three lists to `out`: one group per deletion rule, per file association and per
// uninstall value, each in stored order. A kind with no records still gets its list, empty.
void DescribeRecords(const Settings& s, const Texts& text, Report& out)
{
    Report& deletions = out.Add("deletions", Report::List());
    for (int32_t i = 0; i < s.deletions.Count(); ++i) {
        const FileDeletion& d = s.deletions[i];
        Report& rule = deletions.Append(Report::Group());
        rule.Add("path", text(d.path));
        // A condition that the table does not name is shown as "always", while an unknown value
        // type below is shown as "?".
        rule.Add("when", Report::Text(NameOr(DeletionConditionNames(), d.condition, "always")));
        rule.Add("value", text(d.value));
        rule.Add("at restart", Report::Truth(d.flags & kDeletionAtRestart));
    }
    Report& associations = out.Add("associations", Report::List());
    for (int32_t i = 0; i < s.associations.Count(); ++i) {
        const FileAssociation& a = s.associations[i];
        Report& association = associations.Append(Report::Group());
        association.Add("extension", text(a.extension));
        association.Add("type", text(a.typeName));
        association.Add("description", text(a.description));
        association.Add("verb", text(a.verb));
        association.Add("caption", text(a.verbCaption));
        association.Add("command", text(a.command));
        association.Add("language", text(a.language));
        association.Add("icon", text(a.icon));
        association.Add("default verb", Report::Truth(a.flags & kAssociationDefaultVerb));
    }
    Report& values = out.Add("uninstall values", Report::List());
    for (int32_t i = 0; i < s.uninstallData.Count(); ++i) {
        const UninstallData& u = s.uninstallData[i];
        Report& value = values.Append(Report::Group());
        value.Add("name", text(u.name));
        value.Add("type", Report::Text(NameOr(UninstallValueTypeNames(), u.type, "?")));
        value.Add("value", text(u.value));
    }
}

// Adds the "settings" group: the scalar settings and texts, the look, the scripts, the three
// record lists, and the languages. The full string table is added only when `strings` is true.
// Licence, readme, picture and patch contents are reported only by their lengths.
void DescribeSettings(const Package& package, bool strings, const Texts& text, Report& out)
{
    const Settings& s = package.settings;
    Report& settings = out.Add("settings", Report::Group());
    // This is the length of the decoded settings stream as read, not a size derived from the
    // Settings structure.
    settings.Add("decoded bytes", Report::Number(static_cast<int64_t>(package.settingsStream.size())));
    settings.Add("product flags", Bits(s.productFlags, NamesOfProductFlags(s.productFlags)));
    settings.Add("step delay", Report::Number(s.stepDelay));
    settings.Add("shortcuts for all users", Report::Truth(s.shortcutMode == 1));
    settings.Add("uninstaller date", Report::Text(Stamp(s.uninstallerStamp)));
    settings.Add("publisher", text(s.publisher));
    settings.Add("product name", text(s.productName));
    settings.Add("version", text(s.displayVersion));
    settings.Add("uninstall name", text(s.uninstallName));
    settings.Add("registry key", text(s.productRegistry));
    // The master product is listed only when its flag is set, and the uninstaller patch group
    // below only with uninstall support. Without those flags the keys are absent rather than
    // empty.
    if (s.Has(kFlagRequiresMaster))
        settings.Add("master product", text(s.masterName));
    settings.Add("default directory", text(s.defaultDirectory));
    settings.Add("shared directory", text(s.sharedDir));
    settings.Add("start menu folder", text(s.productStartMenu));
    settings.Add("desktop folder", text(s.desktopFolder));
    settings.Add("uninstall subdirectory", text(s.uninstallSubdir));
    settings.Add("uninstaller file name", text(s.uninstallerFileName));
    if (s.Has(kFlagUninstallSupport)) {
        Report& patch = settings.Add("uninstaller patch", Report::Group());
        patch.Add("offset", Report::Number(s.patchOffset));
        patch.Add("bytes", Report::Number(s.patch.Length()));
    }
    settings.Add("volume base name", text(s.volumeBaseName));
    settings.Add("volume tag", Report::Text(Hex32(static_cast<uint32_t>(s.volumeTag))));
    settings.Add("excluded windows", Bits(static_cast<uint32_t>(s.excludedVersions),
                                          NamesOfBits(WindowsVersionNames(), static_cast<uint32_t>(s.excludedVersions))));
    // Each licence and readme text is reported as one number, its length, in stored order.
    Report& licences = settings.Add("licence bytes", Report::List());
    for (int32_t i = 0; i < s.licenseTexts.Count(); ++i)
        licences.Append(Report::Number(s.licenseTexts[i].Length()));
    Report& readmes = settings.Add("readme bytes", Report::List());
    for (int32_t i = 0; i < s.readmeTexts.Count(); ++i)
        readmes.Append(Report::Number(s.readmeTexts[i].Length()));

    Report& look = settings.Add("look", Report::Group());
    look.Add("title colour", Report::Text(Color(s.titleColor)));
    look.Add("title shadow", Report::Number(s.titleShadow));
    look.Add("title position", Report::Text(NameOr(TitlePositionNames(), s.titlePosition, "?")));
    look.Add("top colour", Report::Text(Color(s.topColor)));
    look.Add("bottom colour", Report::Text(Color(s.bottomColor)));
    look.Add("one colour", Report::Truth(s.monoColor));
    look.Add("picture bytes", Report::Number(s.backgroundPicture.Length()));
    look.Add("picture size", Report::Number(s.bitmapSize));

    Report& scripts = settings.Add("scripts", Report::Group());
    scripts.Add("pre install", text(s.preInstallScript));
    scripts.Add("post install", text(s.postInstallScript));
    scripts.Add("closing", text(s.closingScript));
    scripts.Add("uninstall first", text(s.uninstallBatch1));
    scripts.Add("uninstall last", text(s.uninstallBatch2));

    DescribeRecords(s, text, settings);

    Report& languages = settings.Add("languages", Report::List());
    for (int32_t i = 0; i < s.languages.Count(); ++i)
        languages.Append(text(s.languages[i]));
    // The stored language index is zero-based and is shown one-based, so a stored 0 prints as 1.
    settings.Add("starts in language", Report::Number(s.englishLanguage + 1));
    settings.Add("string rows", Report::Number(s.stringRows));
    // Lists every non-empty cell, row by row and within a row in language order. Each entry has
    // its zero-based row number, the language's name and the text. Empty cells are skipped, so a
    // row may appear for only some languages.
    if (strings) {
        Report& table = settings.Add("strings", Report::List());
        for (int32_t row = 0; row < s.stringRows; ++row) {
            for (int32_t language = 0; language < s.languages.Count(); ++language) {
                String value = s.StringAt(row, language);
                if (value.IsEmpty())
                    continue;
                Report& entry = table.Append(Report::Group());
                entry.Add("number", Report::Number(row));
                entry.Add("language", text(s.languages[language]));
                entry.Add("text", text(value));
            }
        }
    }
}

// Adds the "files" group: the number of entries, the size of the decompressed file data, and one
// group per PackedFile in package order.
void DescribeFiles(const Package& package, const Texts& text, Report& out)
{
    Report& files = out.Add("files", Report::Group());
    files.Add("count", Report::Number(static_cast<int64_t>(package.files.size())));
    files.Add("decompressed bytes", Report::Number(static_cast<int64_t>(package.fileData.size())));
    Report& list = files.Add("entries", Report::List());
    for (const PackedFile& f : package.files) {
        Report& entry = list.Append(Report::Group());
        // The install condition shares the flags field. Its bits are masked off here so that the
        // flag names and any leftover hex cover only the other bits; the condition is looked up on
        // its own below.
        uint32_t flags = static_cast<uint32_t>(f.flags & ~kEntryConditionMask);
        entry.Add("name", text(f.name));
        // A destination the table does not name is shown as its number, so 12 prints as "12".
        entry.Add("destination", Report::Text(NameOr(DestinationNames(), static_cast<uint64_t>(f.destination),
                                                     std::to_string(f.destination).c_str())));
        entry.Add("flags", Bits(flags, NamesOfBits(FileFlagNames(), flags)));
        entry.Add("install if", Report::Text(NameOr(InstallConditionNames(),
                                                    static_cast<uint64_t>(f.flags & kEntryConditionMask), "?")));
        entry.Add("attributes", Report::Number(f.attributes));
        entry.Add("bytes", Report::Number(f.size));
        entry.Add("checksum", Report::Text(Hex32(f.checksum)));
        entry.Add("date", Report::Text(Stamp(f.date.data())));
        // The five optional texts appear only when non-empty, so entries in the list can differ in
        // their keys.
        if (!f.text1.empty())
            entry.Add("text", text(f.text1));
        if (!f.icon.empty())
            entry.Add("icon", text(f.icon));
        if (!f.arguments.empty())
            entry.Add("arguments", text(f.arguments));
        if (!f.target.empty())
            entry.Add("target", text(f.target));
        if (!f.workdir.empty())
            entry.Add("workdir", text(f.workdir));
    }
}

}

// The code page is the first key, so a reader of the report sees which conversion produced the
// texts below it.
Report DescribePackage(const Package& package, bool strings, int codePage)
{
    Texts text(codePage);
    Report out = Report::Group();
    out.Add("texts converted from code page", Report::Number(codePage));
    DescribeHeader(package, out);
    DescribeSettings(package, strings, text, out);
    DescribeFiles(package, text, out);
    return out;
}
