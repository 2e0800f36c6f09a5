/*
 * Holds the tables that turn manifest words into stored values and stored values back into names.
 * Each table is built once, on first call, as a function-local static and returned by reference,
 * so pointers from the Find functions stay valid. Every lookup is linear and the first match wins
 * in either direction. NamesOfBits and NamesOfProductFlags turn a bit set into space-separated
 * names and append any bits no entry covers in hexadecimal.
 */
#include "builder/NamedValues.h"
#include "builder/AppManifest.h"
#include <cstdio>

const std::vector<ProductFlagName>& ProductFlagNames()
{
    // Each entry pairs a name with its kFlag bit and a third text. That text is null except for
    // CompressedFileData, RestartRequired, StandardExitCodes and Volumes. This order is also the
    // order in which NamesOfProductFlags prints names.
    static const std::vector<ProductFlagName> table = {
        { "RefuseReinstall", kFlagRefuseReinstall, nullptr },
        { "StartMenuUninstaller", kFlagStartMenuUninstaller, nullptr },
        { "UninstallSupport", kFlagUninstallSupport, nullptr },
        { "AskFontRemoval", kFlagAskFontRemoval, nullptr },
        { "CompressedFileData", kFlagCompressedFileData, "[package] compression" },
        { "AlwaysWriteLog", kFlagAlwaysWriteLog, nullptr },
        { "AskDirectory", kFlagAskDirectory, nullptr },
        { "ForceAutomatic", kFlagForceAutomatic, nullptr },
        { "AutomaticUninstall", kFlagAutomaticUninstall, nullptr },
        { "RemoveInstallDirTree", kFlagRemoveInstallDirTree, nullptr },
        { "ReplaceAtRestartAlways", kFlagReplaceAtRestartAlways, nullptr },
        { "AddToPath", kFlagAddToPath, nullptr },
        { "RestartRequired", kFlagRestartRequired, "the installer while it runs" },
        { "SaveBackgroundBitmap", kFlagSaveBackgroundBitmap, nullptr },
        { "RequiresMaster", kFlagRequiresMaster, nullptr },
        { "AskSharedRemoval", kFlagAskSharedRemoval, nullptr },
        { "VerifyWrites", kFlagVerifyWrites, nullptr },
        { "ClearAttributesOnRetry", kFlagClearAttributesOnRetry, nullptr },
        { "VerboseLog", kFlagVerboseLog, nullptr },
        { "NoCancel", kFlagNoCancel, nullptr },
        { "NoSuccessMessage", kFlagNoSuccessMessage, nullptr },
        { "HideBatchBefore", kFlagHideBatchBefore, nullptr },
        { "HideBatchAfter", kFlagHideBatchAfter, nullptr },
        { "HideBatchFinal", kFlagHideBatchFinal, nullptr },
        { "HideUninstallBatch1", kFlagHideUninstallBatch1, nullptr },
        { "HideUninstallBatch2", kFlagHideUninstallBatch2, nullptr },
        { "NoReinstallQuestion", kFlagNoReinstallQuestion, nullptr },
        { "NoBackground", kFlagNoBackground, nullptr },
        { "ConfirmDirectory", kFlagConfirmDirectory, nullptr },
        { "CheckStub", kFlagCheckStub, nullptr },
        { "DesktopUninstaller", kFlagDesktopUninstaller, nullptr },
        { "ShowErrorsInAutomatic", kFlagShowErrorsInAutomatic, nullptr },
        { "ShowVersionComparison", kFlagShowVersionComparison, nullptr },
        { "NoNetworkPaths", kFlagNoNetworkPaths, nullptr },
        { "SubdirUninstaller", kFlagSubdirUninstaller, nullptr },
        { "FullScreen", kFlagFullScreen, nullptr },
        { "AskRestartInAutomatic", kFlagAskRestartInAutomatic, nullptr },
        { "StandardExitCodes", kFlagStandardExitCodes, "[product] exit_codes" },
        { "Volumes", kFlagVolumes, "[package] volume_size" },
    };
    return table;
}

// The match is exact and case-sensitive; returns null when no flag has this name.
const ProductFlagName* FindProductFlag(const std::string& name)
{
    for (const ProductFlagName& flag : ProductFlagNames()) {
        if (name == flag.name)
            return &flag;
    }
    return nullptr;
}

const std::vector<NamedValue>& DestinationNames()
{
    static const std::vector<NamedValue> table = {
        { "install", kDestinationInstall },
        { "shared", kDestinationShared },
        { "target", kDestinationTarget },
        { "fonts", kDestinationFonts },
        { "startup", kDestinationStartup },
        { "system", kDestinationSystem },
        { "system-com", kDestinationSystemCom },
        { "system-typelib", kDestinationSystemTypeLibrary },
        { "install-versioned", kDestinationInstallVersioned },
    };
    return table;
}

const std::vector<NamedValue>& FileFlagNames()
{
    static const std::vector<NamedValue> table = {
        { "DesktopShortcut", kEntryDesktopShortcut },
        { "StartMenuShortcut", kEntryStartMenuShortcut },
        { "Permanent", kEntryPermanent },
        { "UninstallDirectory", kEntryUninstallDirectory },
    };
    return table;
}

// These values are the ones Inspect looks up after masking the file flags with
// kEntryConditionMask.
const std::vector<NamedValue>& InstallConditionNames()
{
    static const std::vector<NamedValue> table = {
        { "always", kInstallAlways },
        { "never", kInstallNever },
        { "exists", kInstallIfExists },
        { "missing", kInstallIfMissing },
    };
    return table;
}

const std::vector<NamedValue>& AttributeNames()
{
    // The installer keeps only these bits when it sets a file's attributes.
    static const std::vector<NamedValue> table = {
        { "ReadOnly", 0x1 },
        { "Hidden", 0x2 },
        { "System", 0x4 },
        { "Archive", 0x20 },
        { "Temporary", 0x100 },
        { "Offline", 0x1000 },
    };
    return table;
}

const std::vector<NamedValue>& DeletionConditionNames()
{
    static const std::vector<NamedValue> table = {
        { "always", kDeletionAlways },
        { "date-equal", kDeletionDateEqual },
        { "date-not-earlier", kDeletionDateNotEarlier },
        { "date-not-later", kDeletionDateNotLater },
        { "size-equal", kDeletionSizeEqual },
        { "size-at-least", kDeletionSizeAtLeast },
        { "size-at-most", kDeletionSizeAtMost },
    };
    return table;
}

const std::vector<NamedValue>& TitlePositionNames()
{
    // Positions run from 0 to 6. Inspect shows any other stored value as "?".
    static const std::vector<NamedValue> table = {
        { "none", 0 },
        { "top-left", 1 },
        { "top-center", 2 },
        { "top-right", 3 },
        { "bottom-left", 4 },
        { "bottom-center", 5 },
        { "bottom-right", 6 },
    };
    return table;
}

const std::vector<NamedValue>& WindowsVersionNames()
{
    // One bit per Windows version as the installer classifies the running system.
    static const std::vector<NamedValue> table = {
        { "Other", 1 },
        { "Win32s", 2 },
        { "Win95", 4 },
        { "Win98", 8 },
        { "WinME", 16 },
        { "NT3", 32 },
        { "NT4", 64 },
        { "Win2000", 128 },
        { "WinXP", 256 },
        { "Win2003", 512 },
    };
    return table;
}

const std::vector<NamedValue>& UninstallValueTypeNames()
{
    static const std::vector<NamedValue> table = {
        { "text", 1 },
        { "expand", 2 },
        { "number", 4 },
    };
    return table;
}

const std::vector<NamedValue>& CompressionNames()
{
    static const std::vector<NamedValue> table = {
        { "none", 0 },
        { "fast", 1 },
        { "best", 2 },
    };
    return table;
}

const std::vector<NamedValue>& ExitCodeNames()
{
    // "one" is 0, so choosing it sets no bit, while "standard" is the flag bit itself.
    static const std::vector<NamedValue> table = {
        { "one", 0 },
        { "standard", kFlagStandardExitCodes },
    };
    return table;
}

const std::vector<NamedValue>& DataPlacementNames()
{
    static const std::vector<NamedValue> table = {
        { "section", 0 },
        { "external", 1 },
    };
    return table;
}

const std::vector<NamedValue>& ExecutionLevelNames()
{
    static const std::vector<NamedValue> table = {
        { "admin", static_cast<uint64_t>(ExecutionLevel::Admin) },
        { "highest", static_cast<uint64_t>(ExecutionLevel::Highest) },
        { "user", static_cast<uint64_t>(ExecutionLevel::User) },
    };
    return table;
}

// The match is case-sensitive, and the first entry with the name wins; returns null when none
// matches.
const NamedValue* FindNamedValue(const std::vector<NamedValue>& table, const std::string& name)
{
    for (const NamedValue& entry : table) {
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}

// A value of 0 finds an entry whose value is 0, such as "none" among title positions or "one"
// among exit codes. Returns null when no entry matches.
const char* NameOfValue(const std::vector<NamedValue>& table, uint64_t value)
{
    for (const NamedValue& entry : table) {
        if (entry.value == value)
            return entry.name;
    }
    return nullptr;
}

// Gives the names in table order separated by ", ", so CompressionNames yields "none, fast, best".
// An empty table gives an empty text.
std::string JoinNames(const std::vector<NamedValue>& table)
{
    std::string text;
    for (const NamedValue& entry : table) {
        if (!text.empty())
            text += ", ";
        text += entry.name;
    }
    return text;
}

namespace {

// A zero rest leaves the text unchanged. Otherwise the rest is appended in hexadecimal, after a
// space when text precedes it: "Hidden" with rest 0x40 becomes "Hidden 0x40".
std::string AppendUnnamed(std::string text, uint64_t rest)
{
    if (rest) {
        char hex[32];
        snprintf(hex, sizeof hex, "0x%llX", static_cast<unsigned long long>(rest));
        text += text.empty() ? "" : " ";
        text += hex;
    }
    return text;
}

}

// An entry is named only when its value is non-zero, all its bits are set in `value`, and at least
// one of them is still unnamed. So zero-valued entries are never named, and a value of 0 gives
// empty text. For example, 0x406 names Win32s and Win95, leaves 0x400, and prints "Win32s Win95
// 0x400".
std::string NamesOfBits(const std::vector<NamedValue>& table, uint64_t value)
{
    std::string text;
    uint64_t rest = value;
    for (const NamedValue& entry : table) {
        if (entry.value && (value & entry.value) == entry.value && (rest & entry.value)) {
            text += text.empty() ? "" : " ";
            text += entry.name;
            rest &= ~entry.value;
        }
    }
    return AppendUnnamed(text, rest);
}

std::string NamesOfProductFlags(uint64_t flags)
{
    std::string text;
    uint64_t rest = flags;
    for (const ProductFlagName& flag : ProductFlagNames()) {
        // Unlike NamesOfBits, a flag is named when any of its bits is set, and all its bits are
        // then removed from the rest.
        if (flags & flag.bit) {
            text += text.empty() ? "" : " ";
            text += flag.name;
            rest &= ~flag.bit;
        }
    }
    return AppendUnnamed(text, rest);
}
