// The product's hold on its shared files: each count under SharedDLLs goes down by one,
// and a file no other product uses any more is unregistered and removed. A file whose
// count is missing cannot be shown to be unused (the installer always leaves one, and
// counts a file it found there once for its owner): it stays.
#include "records/RecordPath.h"
#include "records/SharedFileList.h"
#include "records/UninstallValue.h"
#include "system/Directory.h"
#include "system/FileAtRestart.h"
#include "system/FileOperations.h"
#include "system/Path.h"
#include "system/RuntimeLoader.h"
#include "system/TypeLibrary.h"
#include "uninstall/Uninstaller.h"

namespace {

constexpr const char* kSharedCountsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// Lets a COM server remove its own registration before its file goes. Its answer does
// not matter: the file goes either way.
void UnregisterServer(const String& path)
{
    LoadedModule library = LoadInstalledLibrary(path.Text());
    if (!library)
        return;
    using Entry = HRESULT(WINAPI*)();
    if (auto unregister = reinterpret_cast<Entry>(GetProcAddress(library.Get(), "DllUnregisterServer")))
        (void)unregister();
}

void Release(Uninstaller& u, RegistryKey& counts, const String& path, char marker)
{
    if (!IsSoundRecordPath(path)) {
        u.Note(path, "not a full path");
        return;
    }
    if (!counts.ValueExists(path.Text())) {
        if (marker != kSharedMarkerKeep && FileAttributes(path.Text()) != -1)
            u.Note(path, "no count: other programs may use it");
        return;
    }
    uint32_t count = static_cast<uint32_t>(counts.ReadNumber(path.Text(), 0));
    if (count > 1) {
        (void)counts.WriteNumber(path.Text(), count - 1);
        return;
    }
    // The last user.
    (void)counts.DeleteValue(path.Text());
    if (marker == kSharedMarkerKeep)
        return;
    if (marker == kSharedMarkerCom)
        UnregisterServer(path);
    else if (marker == kSharedMarkerTypeLib)
        (void)UnregisterTypeLibrary(path.Text());
    if (FileAttributes(path.Text()) == -1)
        return;
    if (u.Has(kFlagAskSharedRemoval) &&
        !u.questions.AskYesNo(FillInMessage(u.Message(59), path), u.Message(35), BoxIcon::Question,
                              QuestionKind::GoOn))
        return;
    // A file another program holds goes at the next start of Windows: its count is gone,
    // so nothing would ever remove it later.
    (void)DeleteOneFile(path.Text(), kDeleteAtRestartIfBusy);
}

}

bool ReleaseSharedFiles(Uninstaller& u)
{
    const String& list = u.entry.sharedFiles;
    if (IsBlank(list))
        return true;
    RegistryKey counts;
    if (!counts.Open(HKEY_LOCAL_MACHINE, kSharedCountsKey)) {
        u.errors += "REGISTRY ERROR:  Unable to adjust shared file reference counts.\r\n\r\n";
        return true;
    }
    String path;
    char marker;
    for (int32_t at = 0; NextSharedFile(list, at, path, marker);)
        Release(u, counts, path, marker);
    counts.Close();
    // Each count is taken back once: a second run after a partial uninstallation must not
    // take another product's share.
    (void)u.key.DeleteValue(UninstallValueName::kSharedFiles);
    const String& shared = u.entry.sharedPath;
    if (IsBlank(shared) || !IsSoundRecordPath(shared) || u.IsKeptDirectory(shared))
        return true;
    (void)RemoveEmptyDirectory(shared);
    // The folders the installation made above it, now that it may be gone (the record
    // lists them longest first).
    for (const String& directory : u.record.directories) {
        if (PathHolds(directory, shared) && !u.IsKeptDirectory(directory))
            (void)RemoveEmptyDirectory(directory);
    }
    return true;
}
