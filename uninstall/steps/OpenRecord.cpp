// The product's record: its key under the Windows Uninstall key, the mode and look it
// asks for, and Uninstall.DAT. A record that cannot be used ends the uninstallation
// before anything is touched.
#include "records/RecordPath.h"
#include "records/UninstallValue.h"
#include "system/Directory.h"
#include "system/SystemPaths.h"
#include "system/FileOperations.h"
#include "system/File.h"
#include "system/Path.h"
#include "ui/BackgroundLook.h"
#include "ui/BackgroundWindow.h"
#include "ui/PictureFile.h"
#include "ui/ProgramExit.h"
#include "ui/ProgramWindows.h"
#include "uninstall/Uninstaller.h"

namespace {

// The background window paints from this while it lives, which is until the program's
// exit routine, after Uninstall has returned.
BackgroundLook s_look;

class KeyValues final : public UninstallValueSource {
public:
    explicit KeyValues(const RegistryKey& key) : m_key(key) {}

    bool ReadText(const char* name, String& text) override
    {
        Value value;
        if (!m_key.Read(name, value) || value.Storage() != Value::kStoreText)
            return false;
        text = value.ToText();
        return true;
    }

    bool ReadNumber(const char* name, uint32_t& number) override
    {
        Value value;
        if (!m_key.Read(name, value) || value.Storage() != Value::kStoreInteger)
            return false;
        number = value.ToUInt32();
        return true;
    }

private:
    const RegistryKey& m_key;
};

constexpr const char* kCorrupt =
    "The uninstall information for %s is corrupt.\r\n\r\nThe uninstallation cannot be performed.";

bool Refuse(Uninstaller& u, const char* format, const String& name, const String& detail = String())
{
    String text;
    text.Format(format, name.Text());
    text += detail;
    // The record's messages are not read yet, so its caption for errors is unknown.
    u.questions.ShowError(text, "Error");
    return false;
}

// Why the entry's places cannot be trusted, or empty when they can: the install
// directory and the uninstaller's folder below it are where everything else is found,
// so a ".." or a wildcard in them could point the removal anywhere.
String UnsoundPlace(const UninstallEntry& e)
{
    const char* name = nullptr;
    const String* value = &e.installLocation;
    if (!IsSoundRecordPath(*value) && !IsDriveRoot(*value))
        name = UninstallValueName::kInstallLocation;
    else if (!IsSoundSubfolder(*(value = &e.uninstallSubdir)))
        name = UninstallValueName::kUninstallSubdir;
    String detail;
    if (name)
        detail.Format("\r\n\r\n%s: %s", name, value->Text());
    return detail;
}

// The uninstaller copy the self-removal script may delete: the one the entry names, when
// it lies in the uninstall directory (where the installer puts it) or is this program.
// Anything else the entry names is not the product's to delete.
String RecordedUninstaller(const Uninstaller& u)
{
    // An entry without the command (one edited by hand) still has its uninstaller in the
    // uninstall directory: this program, when it runs from there.
    const String& command = u.entry.uninstallString;
    String path = IsBlank(command) ? ProgramFile() : UninstallerOfCommand(command);
    if (!IsSoundRecordPath(path))
        return String();
    String full = FullPathName(path);
    if (SameDirectory(DirectoryPart(full), FullPathName(u.uninstallDir)))
        return full;
    // The entry names this program: an uninstaller copied out of the product's folder.
    const String& self = ProgramFile();
    if (!IsBlank(command) && (SameDirectory(full, self) || SameDirectory(ShortName(full), ShortName(self))))
        return full;
    return String();
}

void ShowBackground(Uninstaller& u)
{
    const UninstallEntry& e = u.entry;
    s_look.displayTitle = e.displayTitle;
    s_look.titleColor = e.titleColor;
    s_look.titleShadow = static_cast<uint8_t>(e.titleShadow);
    s_look.titlePosition = static_cast<uint8_t>(e.titlePosition);
    s_look.topColor = e.topColor;
    s_look.bottomColor = e.bottomColor;
    s_look.monoColor = e.monoColor;
    s_look.bitmapSize = e.bitmapSize > 100 ? 100 : static_cast<int32_t>(e.bitmapSize);
    s_look.fullScreen = u.Has(kFlagFullScreen);
    if (u.Has(kFlagSaveBackgroundBitmap))
        (void)LoadPictureFile(s_look.picture, JoinPath(u.uninstallDir, kBackgroundBitmapFileName));
    if (!u.Has(kFlagNoBackground))
        TheProgramWindows().background = CreateBackgroundWindow(GetModuleHandleA(nullptr), s_look);
}

}

bool OpenRecord(Uninstaller& u)
{
    // A name with a backslash would reach another key than a product's own.
    String path(kUninstallKeyPath);
    path += '\\';
    path += u.name;
    if (u.name.FindChar('\\') >= 0 || !u.key.OpenProductKey(path.Text(), false, RegistryKey::kExistingOnly)) {
        if (u.name.FindChar('\\') >= 0 || GetLastError() == ERROR_FILE_NOT_FOUND)
            return Refuse(u, "No product named '%s' is installed.", u.name);
        return Refuse(u, "Unable to access the uninstall information for:\r\n%s\r\n\r\n"
                         "The uninstallation cannot be performed.", u.name);
    }

    KeyValues values(u.key);
    // A relative install directory would be taken against whatever the current
    // directory is; the installer always records a full path.
    bool sound = ReadUninstallEntry(values, u.name, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW), u.entry) &&
                 IsAbsolutePath(u.InstallDir().Text());
    String unsound = sound ? UnsoundPlace(u.entry) : String();
    if (!unsound.IsEmpty())
        return Refuse(u, kCorrupt, u.entry.displayName, unsound);
    u.questions.SetMode(u.Automatic() || u.Has(kFlagAutomaticUninstall),
                        AutomaticAnswers { u.Has(kFlagShowErrorsInAutomatic), false });
    // The installation stored how its uninstaller is to end, in the same flags.
    SetRunStyle(u.Automatic(), u.Has(kFlagStandardExitCodes));
    u.uninstallDir = JoinPath(u.InstallDir(), u.entry.uninstallSubdir);
    // A record that is there but cannot be read must not be taken for an empty one: the
    // uninstaller would rewrite it without the files it lists.
    String text;
    int read = sound ? ReadWholeFile(JoinPath(u.uninstallDir, kUninstallFileName).Text(), text) : File::kOpened;
    if (!sound || (read != File::kOpened && read != File::kNotFound && read != File::kNoDirectory))
        return Refuse(u, kCorrupt, u.entry.displayName);

    ShowBackground(u);
    (void)ReadUninstallFile(text, u.record);
    for (const String& line : u.record.refused)
        u.Note(line, "not a line the installer writes");
    u.uninstaller = RecordedUninstaller(u);
    return true;
}
