// The readers of the records an installation leaves, fed any bytes. The first byte
// chooses the reader, the rest is its text:
//   0: Uninstall.DAT   1: SharedFiles   2: ProductFonts   3: ProductFlags
//   4: the checks of a record's paths and the uninstaller's command
//   5: the checks of a product key
// Besides not crashing, hanging or reading out of bounds, each reader must give only
// what the uninstaller may act on, and what it gives must survive being written again
// by the writers and read back unchanged: that is how a partial uninstall stores what is
// left, and how a reinstall reads the lists of the installation before it.
#include "core/String.h"
#include "records/FontList.h"
#include "records/ProductKey.h"
#include "records/RecordPath.h"
#include "records/SharedFileList.h"
#include "records/UninstallFile.h"
#include "records/UninstallValues.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        abort();
}

bool HasLineBreakOrZero(const String& text)
{
    return text.FindFirstOf("\r\n") >= 0 || SafeLength(text.Text()) != text.Length();
}

void UninstallDat(const String& text)
{
    UninstallFile file;
    ReadUninstallFile(text, file);

    String list;
    for (const UninstallItem& item : file.items) {
        Check(IsSoundRecordPath(item.path) && !HasLineBreakOrZero(item.path));
        Check(item.percent >= 10 && item.percent < 90);
        list += item.path;
        list += "\r\n";
    }
    Check(file.refused.Count() <= kMaxRefusedLines);
    for (int32_t i = 0; i < file.directories.Count(); ++i) {
        const String& directory = file.directories[i];
        Check(IsSoundRecordPath(directory) && !HasLineBreakOrZero(directory));
        Check(i == 0 || file.directories[i - 1].Length() >= directory.Length());
        list += '~';
        list += directory;
        list += "\r\n";
    }
    String associations;
    for (const FileAssociation& a : file.associations) {
        Check(!a.extension.IsEmpty() && !a.typeName.IsEmpty() && !a.verb.IsEmpty());
        AppendAssociationLine(associations, a.extension, a.typeName, a.verb);
    }

    UninstallFile again;
    Check(ReadUninstallFile(BuildUninstallFile(list, file.messages, associations), again) == 0);
    Check(again.items.Count() == file.items.Count());
    for (int32_t i = 0; i < file.items.Count(); ++i)
        Check(again.items[i].path == file.items[i].path);
    Check(again.directories.Count() == file.directories.Count());
    for (int32_t i = 0; i < file.directories.Count(); ++i)
        Check(again.directories[i] == file.directories[i]);
    for (int32_t number : kUninstallMessageNumbers)
        Check(again.messages.Text(number) == file.messages.Text(number));
    Check(again.associations.Count() == file.associations.Count());
    for (int32_t i = 0; i < file.associations.Count(); ++i) {
        Check(again.associations[i].extension == file.associations[i].extension);
        Check(again.associations[i].typeName == file.associations[i].typeName);
        Check(again.associations[i].verb == file.associations[i].verb);
    }
}

// Reads a list and writes what it read again; every step must move forward.
String RebuildSharedFiles(const String& text)
{
    String rebuilt;
    String path;
    char marker = 0;
    for (int32_t position = 0, before = 0; NextSharedFile(text, position, path, marker); before = position) {
        Check(position > before && position <= text.Length() && !path.IsEmpty());
        AppendSharedFile(rebuilt, path, marker);
    }
    return rebuilt;
}

// A sound path has no part that Windows would read as "." or "..", so it names the same
// place whatever comes before it; a folder name made for a product is always a sound
// subfolder of one name.
void Places(const String& text)
{
    if (IsSoundRecordPath(text)) {
        Check(text.Length() > 3 && text.Find("\\..\\") < 0 && text.FindFirstOf("*?/") < 0);
        Check(SafeLength(text.Text()) == text.Length());
    }
    if (IsSoundSubfolder(text) && !text.IsEmpty())
        Check(text.First() != '\\' && text.FindChar(':') < 0 && !IsSoundRecordPath(text));
    String folder = FolderNameFor(text);
    Check(!folder.IsEmpty() && folder.FindChar('\\') < 0 && IsSoundSubfolder(folder));
    String program = UninstallerOfCommand(text);
    Check(program.Length() <= text.Length() && (text.First() != '"' || program.FindChar('"') < 0));
}

// A key the checks accept never starts in a key of the system; a key is its own parent,
// and a parent found so is never longer than the key.
void ProductKeys(const String& text)
{
    if (!ProductKeyProblem(text)) {
        String key = TrimmedProductKey(text);
        Check(!key.IsEmpty() && key.Compare("Microsoft", false) != 0 && !key.StartsWith("Microsoft\\") &&
              key.FindFirstOf("*?") < 0);
        Check(IsKeyOrParent(key, key));
    }
    int32_t slash = text.FindChar('\\');
    if (slash > 0 && IsKeyOrParent(text.Mid(0, slash), text))
        Check(TrimmedProductKey(text.Mid(0, slash)).Length() <= TrimmedProductKey(text).Length());
}

String RebuildFonts(const String& text)
{
    String rebuilt;
    String face, file;
    for (int32_t position = 0, before = 0; NextFont(text, position, face, file); before = position) {
        Check(position > before && position <= text.Length() && !face.IsEmpty());
        AppendFont(rebuilt, face, file);
    }
    return rebuilt;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 24))
        return 0;
    String text(data + 1, static_cast<int32_t>(size - 1));
    switch (data[0] % 6) {
    case 0:
        UninstallDat(text);
        break;
    case 1: {
        String rebuilt = RebuildSharedFiles(text);
        Check(RebuildSharedFiles(rebuilt) == rebuilt);
        break;
    }
    case 2: {
        String rebuilt = RebuildFonts(text);
        Check(RebuildFonts(rebuilt) == rebuilt);
        break;
    }
    case 3: {
        uint64_t flags = ParseProductFlags(text);
        Check(ParseProductFlags(ProductFlagsText(flags)) == flags);
        break;
    }
    case 4:
        Places(text);
        break;
    default:
        ProductKeys(text);
        break;
    }
    return 0;
}
