/*
 * Turns what the installer knows into the ordered values of the product's Uninstall entry and
 * hands each to a sink, either to be written or to be deleted. WriteUninstallValues routes every
 * value through one ValueWriter, which fills a single reused UninstallValue and passes it on, so
 * the sink gets the same object each time with new contents. The helpers build the uninstaller's
 * command lines, take major and minor numbers from a version text, and turn ProductFlags into text
 * and back.
 */
#include "records/UninstallValues.h"

namespace {

// kDeleteWhenEmpty marks the value for deletion when its text is empty or its number is 0; kAlways
// writes it whatever it holds.
enum Rule { kAlways, kDeleteWhenEmpty };

// One value object for the whole walk: each value reuses its buffers.
class ValueWriter {
public:
    explicit ValueWriter(UninstallValueSink& sink) : m_sink(sink) {}

    // A null text is an empty one.
    void Text(const char* name, const String* text, Rule rule = kAlways, int32_t type = UninstallValue::kText)
    {
        if (text)
            m_value.text = *text;
        else
            m_value.text.Clear();
        // The text buffer is overwritten or cleared on every call, so the previous value's text
        // never carries over.
        Write(name, type, rule == kDeleteWhenEmpty && m_value.text.IsEmpty());
    }

    void Number(const char* name, uint32_t number, Rule rule = kAlways)
    {
        m_value.number = number;
        Write(name, UninstallValue::kNumber, rule == kDeleteWhenEmpty && number == 0);
    }

    void Remove(const char* name) { Write(name, UninstallValue::kNumber, true); }

private:
    // Only name, type and the remove mark are set here; the caller has already set the text or
    // number, and the other field keeps what an earlier value left.
    void Write(const char* name, int32_t type, bool remove)
    {
        m_value.name = name;
        m_value.type = type;
        m_value.remove = remove;
        m_sink.Write(m_value);
    }

    UninstallValueSink& m_sink;
    UninstallValue m_value;
};

}

void WriteUninstallValues(const UninstallValuesInput& in, UninstallValueSink& sink)
{
    using namespace UninstallValueName;
    ValueWriter out(sink);
    const String none;
    // A null name gives an empty one, so the command lines end in /u:"".
    const String& uninstallName = in.uninstallName ? *in.uninstallName : none;
    // For path C:\Prog\Un.exe and name Foo this gives "C:\Prog\Un.exe" /u:"Foo", and the quiet
    // line gives "C:\Prog\Un.exe" /a /u:"Foo".
    String line = UninstallCommandLine(in.uninstallerPath, uninstallName, false);
    out.Text(kUninstallString, &line);
    line = UninstallCommandLine(in.uninstallerPath, uninstallName, true);
    out.Text(kQuietUninstallString, &line);
    out.Text(kDisplayName, in.displayName);
    out.Text(kInstallSource, in.installSource);
    out.Text(kDisplayVersion, in.displayVersion, kDeleteWhenEmpty);
    out.Text(kPublisher, in.publisher, kDeleteWhenEmpty);
    uint32_t major = 0;
    uint32_t minor = 0;
    // "2.15b" writes 2 and 15; "2", with no point, deletes both values.
    if (in.displayVersion && VersionNumbers(*in.displayVersion, major, minor)) {
        out.Number(kVersionMajor, major);
        out.Number(kVersionMinor, minor);
    } else {
        out.Remove(kVersionMajor);
        out.Remove(kVersionMinor);
    }
    out.Text(kProductRegistry, in.productRegistry, kDeleteWhenEmpty);
    // An empty created key is a fact too (the key was there before), so it is written
    // empty, not deleted.
    bool createdKeys = in.productRegistry && !in.productRegistry->IsEmpty() && in.knowsCreatedKeys;
    const char* const createdKeyNames[] = { kCreatedMachineKey, kCreatedUserKey };
    for (int root = 0; root < 2; ++root) {
        if (createdKeys)
            out.Text(createdKeyNames[root], in.createdKeys[root]);
        else
            out.Remove(createdKeyNames[root]);
    }
    out.Text(kProductStartMenu, in.productStartMenu, kDeleteWhenEmpty);
    out.Text(kSharedPath, in.sharedPath, kDeleteWhenEmpty);
    out.Text(kProductFonts, in.productFonts, kDeleteWhenEmpty);
    line = ProductFlagsText(in.productFlags);
    out.Text(kProductFlags, &line);
    out.Text(kUninstallBatch1, in.uninstallBatch1, kDeleteWhenEmpty);
    out.Text(kUninstallBatch2, in.uninstallBatch2, kDeleteWhenEmpty);
    out.Text(kSharedFiles, in.sharedFiles, kDeleteWhenEmpty);
    out.Text(kUninstallSubdir, in.uninstallSubdir, kDeleteWhenEmpty);
    // Any mode other than 1 becomes 0, and 0 deletes the value.
    out.Number(kShortcutMode, in.shortcutMode == 1 ? 1 : 0, kDeleteWhenEmpty);
    out.Text(kDisplayTitle, &in.displayTitle);
    out.Number(kTitleColor, static_cast<uint32_t>(in.titleColor));
    out.Number(kTopColor, static_cast<uint32_t>(in.topColor));
    // In mono mode BottomColor is deleted and MonoColor is written as 1; otherwise MonoColor is
    // written as 0.
    if (in.monoColor)
        out.Remove(kBottomColor);
    else
        out.Number(kBottomColor, static_cast<uint32_t>(in.bottomColor));
    out.Number(kMonoColor, in.monoColor ? 1 : 0);
    out.Number(kTitleShadow, static_cast<uint32_t>(in.titleShadow));
    out.Number(kTitlePosition, static_cast<uint32_t>(in.titlePosition));
    out.Number(kBitmapSize, static_cast<uint32_t>(in.bitmapSize));
    if (in.uninstallData) {
        // Each extra value is expanded through the sink first. Number types are parsed after
        // leading blanks, and 0 deletes them. Types other than kNumber and kExpandText are written
        // as plain text, and empty texts are deleted.
        for (const UninstallData& data : *in.uninstallData) {
            const char* name = data.name.Text();
            String value = sink.ExpandPathVariables(data.value);
            if (data.type == UninstallValue::kNumber)
                out.Number(name, static_cast<uint32_t>(String::ParseInt(value.Text(), String::kParseSkipLeadingSpace)),
                           kDeleteWhenEmpty);
            else if (data.type == UninstallValue::kExpandText)
                out.Text(name, &value, kDeleteWhenEmpty, UninstallValue::kExpandText);
            else
                out.Text(name, &value, kDeleteWhenEmpty);
        }
    }
    out.Text(kInstallLocation, in.installLocation);
    line = in.installDate.FormatFigures(DateTime::kDefaultPattern);
    out.Text(kInstallDate, &line);
}

String UninstallCommandLine(const String& uninstallerPath, const String& uninstallName, bool quiet)
{
    String line;
    line += '"';
    line += uninstallerPath;
    line += quiet ? "\" /a /u:\"" : "\" /u:\"";
    line += uninstallName;
    line += '"';
    return line;
}

bool VersionNumbers(const String& version, uint32_t& major, uint32_t& minor)
{
    // Both are zeroed first, so a false answer leaves them 0.
    major = minor = 0;
    int32_t point = version.FindChar('.');
    if (point < 0)
        return false;
    major = static_cast<uint32_t>(String::ParseInt(version.Text(), String::kParseNoSign));
    // The minor number is parsed from just past the first point, the major from the start of the
    // text.
    minor = static_cast<uint32_t>(String::ParseInt(version.Text() + point + 1, String::kParseNoSign));
    return true;
}

String ProductFlagsText(uint64_t flags)
{
    // The signed cast makes a word with the top bit set print as a negative number.
    return String(static_cast<int64_t>(flags));
}

uint64_t ParseProductFlags(const String& text)
{
    String trimmed(text);
    trimmed.Trim();
    // The text is read as a signed 64-bit number and cast back, so a negative text gives the same
    // bits that ProductFlagsText wrote.
    return static_cast<uint64_t>(String::ToInt64(trimmed.Text()));
}
