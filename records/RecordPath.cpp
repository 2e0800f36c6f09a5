#include "records/RecordPath.h"

namespace {

// Characters no name may hold; a forward slash is also a separator to Windows, which
// would let ".." hide behind it.
constexpr const char* kRefused = "*?<>|\":/";

bool IsSoundByte(char c)
{
    if (static_cast<unsigned char>(c) < 0x20)
        return false;
    for (const char* refused = kRefused; *refused; ++refused) {
        if (c == *refused)
            return false;
    }
    return true;
}

// The names of `text` from `start` on, each sound. `end` excludes one trailing
// backslash when `trailingAllowed`.
bool SoundNames(const String& text, int32_t start, bool trailingAllowed)
{
    int32_t end = text.Length();
    if (trailingAllowed && end > start && text.CharAt(end - 1) == '\\')
        --end;
    if (start >= end)
        return false;
    int32_t nameStart = start;
    for (int32_t i = start; i <= end; ++i) {
        char c = i < end ? text.CharAt(i) : '\\';
        if (c != '\\') {
            if (!IsSoundByte(c))
                return false;
            continue;
        }
        // Windows drops a name's trailing dots and blanks: "..", ". " and "..." are all
        // "." or ".." or nothing to it.
        int32_t nameEnd = i;
        while (nameEnd > nameStart && (text.CharAt(nameEnd - 1) == '.' || text.CharAt(nameEnd - 1) == ' '))
            --nameEnd;
        if (nameEnd == nameStart)
            return false;
        nameStart = i + 1;
    }
    return true;
}

}

bool IsDriveRoot(const String& path)
{
    return path.Length() == 3 && IsLetter(path.CharAt(0)) && path.CharAt(1) == ':' && path.CharAt(2) == '\\';
}

bool IsSoundRecordPath(const String& path)
{
    if (path.Length() > 3 && IsLetter(path.CharAt(0)) && path.CharAt(1) == ':' && path.CharAt(2) == '\\')
        return SoundNames(path, 3, true);
    if (!path.StartsWith("\\\\"))
        return false;
    // "\\server\share" is the root of a network path: there must be a name below it.
    int32_t server = path.FindChar('\\', 2);
    int32_t share = server < 0 ? -1 : path.FindChar('\\', server + 1);
    if (share < 0 || share + 1 >= path.Length())
        return false;
    return SoundNames(path, 2, true);
}

bool IsSoundSubfolder(const String& path)
{
    if (path.IsEmpty())
        return true;
    return path.First() != '\\' && SoundNames(path, 0, true);
}

String FolderNameFor(const String& name)
{
    String folder(name);
    for (int32_t i = 0; i < folder.Length(); ++i) {
        if (!IsSoundByte(folder.CharAt(i)) || folder.CharAt(i) == '\\')
            folder.At(i) = '_';
    }
    folder.TrimLeft(" ");
    folder.TrimRight(". ");
    if (folder.IsEmpty())
        folder = "Uninstall";
    return folder;
}

String UninstallerOfCommand(const String& command)
{
    String text(command);
    text.TrimLeft(" \t");
    if (text.First() == '"') {
        int32_t close = text.FindChar('"', 1);
        return close < 0 ? String() : text.Mid(1, close - 1);
    }
    int32_t blank = text.FindChar(' ');
    return blank < 0 ? text : text.Mid(0, blank);
}
