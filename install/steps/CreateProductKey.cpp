// The product's own registry key, made empty under Software\ of both the machine and the
// user, so that the product finds it in place. The uninstaller deletes what the
// installation created of it and nothing more: a vendor's key, or a product key that
// was there before, keeps what it held. So each root records the outermost key this
// installation created - or, over an earlier installation of the product, the one that
// installation created, as the key is there now only because of it.
#include "install/InstallerState.h"
#include "install/steps/InstallStep.h"
#include "records/InstallLog.h"
#include "records/ProductKey.h"
#include "system/RegistryKey.h"

namespace {

// The outermost key of `name` below Software that does not exist yet; empty when the
// whole path does.
String FirstMissingKey(const String& name, bool perUser)
{
    for (int32_t end = 0; end <= name.Length(); ++end) {
        if (end < name.Length() && name.CharAt(end) != '\\')
            continue;
        String key = name.Mid(0, end);
        if (!RegistryKey::KeyExists(key.Text(), perUser))
            return key;
    }
    return String();
}

}

StepResult CreateProductKey(InstallerState& state, InstallLog& log)
{
    String name = TrimmedProductKey(state.PackageSettings().productRegistry);
    if (name.IsEmpty())
        return StepResult::GoOn;
    InstallLists& lists = state.lists;
    const PreviousInstallation& previous = state.previous;
    // An entry that had the same key but did not know what it created (an older
    // installer's) leaves the uninstaller to do as it always did.
    bool sameKey = previous.found && TrimmedProductKey(previous.productRegistry).Compare(name, false) == 0;
    lists.knowsCreatedKeys = !sameKey || previous.knowsCreatedKeys;
    bool made = true;
    for (int perUser = 0; perUser < 2; ++perUser) {
        String& created = lists.createdKeys[perUser];
        created = FirstMissingKey(name, perUser != 0);
        if (created.IsEmpty() && sameKey && IsKeyOrParent(previous.createdKeys[perUser], name))
            created = previous.createdKeys[perUser];
        RegistryKey key;
        if (key.OpenProductKey(name.Text(), perUser != 0) == RegistryKey::kOpenFailed) {
            made = false;
            if (!RegistryKey::KeyExists(created.Text(), perUser != 0))
                created.Clear();
        }
        if (created.IsEmpty() && lists.knowsCreatedKeys)
            log.ProductKeyFound(perUser != 0, name);
    }
    if (!made)
        log.ProductKeyFailed(name);
    return StepResult::GoOn;
}
