// The product's hold on its shared files, at 87 percent: each file's reference count
// under SharedDLLs goes up by one, and the SharedFiles value of the Uninstall entry lists
// them with their markers, so that the uninstaller takes the counts back. A reinstall
// first takes back the counts of the installation it replaces, so that installing the
// same product twice leaves every count as one installation made it.
//
// A file that was there before this installation and has no count belongs to software
// that did not count it (Windows itself, an installer that keeps no counts): it counts
// that software once before it counts this product, so that removing the product
// leaves the file - and its registration - to those who still need it.
#include "install/InstallerState.h"
#include "install/steps/InstallStep.h"
#include "records/InstallLog.h"
#include "records/SharedFileList.h"
#include "system/RegistryKey.h"

namespace {

constexpr const char* kSharedCountsKey = "Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

void TakeBack(RegistryKey& counts, const String& previousList)
{
    String path;
    char marker;
    for (int32_t at = 0; NextSharedFile(previousList, at, path, marker);) {
        int32_t count = counts.ReadNumber(path.Text(), 0);
        if (count > 1)
            (void)counts.WriteNumber(path.Text(), static_cast<uint32_t>(count - 1));
        else
            (void)counts.DeleteValue(path.Text());
    }
}

bool Lists(const String& list, const String& path)
{
    String listed;
    char marker;
    for (int32_t at = 0; NextSharedFile(list, at, listed, marker);) {
        if (listed.Compare(path, false) == 0)
            return true;
    }
    return false;
}

// There before, and not because an earlier installation of this product put it there.
bool FoundThere(const InstallerState& state, const String& path)
{
    for (const String& found : state.lists.sharedFilesBefore) {
        if (found.Compare(path, false) == 0)
            return !state.previous.reinstall || !Lists(state.previous.sharedFiles, path);
    }
    return false;
}

}

StepResult UpdateSharedCounts(InstallerState& state, InstallLog& log)
{
    (void)state.progress.SetPosition(87);
    InstallLists& lists = state.lists;
    // Without the uninstaller nothing would ever take a count back.
    if (!state.Has(kFlagUninstallSupport))
        return StepResult::GoOn;
    RegistryKey counts;
    if (!counts.OpenProductKey(kSharedCountsKey, false)) {
        log.SharedCountsFailed();
        lists.sharedFilesValue = state.previous.sharedFiles;
        return StepResult::GoOn;
    }
    if (state.previous.reinstall)
        TakeBack(counts, state.previous.sharedFiles);
    for (const String& entry : lists.sharedFiles) {
        String path(entry);
        char marker = StripSharedMarker(path);
        uint32_t count = static_cast<uint32_t>(counts.ReadNumber(path.Text(), 0));
        if (!counts.ValueExists(path.Text()) && FoundThere(state, path)) {
            log.SharedFileFound(path);
            count = 1;
        }
        (void)counts.WriteNumber(path.Text(), count + 1);
        AppendSharedFile(lists.sharedFilesValue, path, marker);
    }
    return StepResult::GoOn;
}
