/*
 * Fills an UninstallEntry from an UninstallValueSource. Plain texts and numbers come through
 * tables of member pointers, each read in one loop step. The values with a caller-given default,
 * the flags and the paired key values are read one by one after the loops. A missing text becomes
 * empty and a missing number takes its fallback.
 */
#include "records/UninstallEntry.h"
#include "records/UninstallValues.h"

namespace {

// The values read as they are, in a table so that reading them is one loop.
struct TextField {
    const char* name;
    String UninstallEntry::*member;
};

const TextField kTextFields[] = {
    { UninstallValueName::kDisplayName, &UninstallEntry::displayName },
    { UninstallValueName::kInstallLocation, &UninstallEntry::installLocation },
    { UninstallValueName::kDisplayTitle, &UninstallEntry::displayTitle },
    { UninstallValueName::kUninstallSubdir, &UninstallEntry::uninstallSubdir },
    { UninstallValueName::kProductFonts, &UninstallEntry::productFonts },
    { UninstallValueName::kSharedPath, &UninstallEntry::sharedPath },
    { UninstallValueName::kUninstallBatch1, &UninstallEntry::uninstallBatch1 },
    { UninstallValueName::kProductStartMenu, &UninstallEntry::productStartMenu },
    { UninstallValueName::kSharedFiles, &UninstallEntry::sharedFiles },
    { UninstallValueName::kProductRegistry, &UninstallEntry::productRegistry },
    { UninstallValueName::kUninstallBatch2, &UninstallEntry::uninstallBatch2 },
    { UninstallValueName::kUninstallString, &UninstallEntry::uninstallString },
};

struct NumberField {
    const char* name;
    uint32_t UninstallEntry::*member;
    // The value used when the number is missing or not a number.
    uint32_t fallback;
};

const NumberField kNumberFields[] = {
    { UninstallValueName::kTitleShadow, &UninstallEntry::titleShadow, 1 },
    { UninstallValueName::kBottomColor, &UninstallEntry::bottomColor, 0 },
    { UninstallValueName::kBitmapSize, &UninstallEntry::bitmapSize, 0 },
    { UninstallValueName::kTitlePosition, &UninstallEntry::titlePosition, 0 },
    { UninstallValueName::kShortcutMode, &UninstallEntry::shortcutMode, 0 },
};

uint32_t NumberOf(UninstallValueSource& source, const char* name, uint32_t fallback)
{
    uint32_t number = fallback;
    // On a failed read the fallback is returned even if ReadNumber changed `number` first.
    return source.ReadNumber(name, number) ? number : fallback;
}

}

bool ReadUninstallEntry(UninstallValueSource& source, const String& uninstallName, uint32_t windowTextColor,
                        uint32_t windowColor, UninstallEntry& entry)
{
    for (const TextField& field : kTextFields) {
        String& text = entry.*field.member;
        // A failed read clears the text, so an entry read before keeps nothing of that value.
        if (!source.ReadText(field.name, text))
            text.Clear();
    }
    for (const NumberField& field : kNumberFields)
        entry.*field.member = NumberOf(source, field.name, field.fallback);
    // The test is IsBlank, not the read, so a present but blank DisplayName also takes the
    // uninstall name.
    if (IsBlank(entry.displayName))
        entry.displayName = uninstallName;
    String flags;
    // The read's result is not checked; `flags` is parsed either way.
    source.ReadText(UninstallValueName::kProductFlags, flags);
    entry.productFlags = ParseProductFlags(flags);
    entry.titleColor = NumberOf(source, UninstallValueName::kTitleColor, windowTextColor);
    entry.topColor = NumberOf(source, UninstallValueName::kTopColor, windowColor);
    // Any nonzero MonoColor means true; a missing one reads as 1, which is also true.
    entry.monoColor = NumberOf(source, UninstallValueName::kMonoColor, 1) != 0;
    // Both values or neither: one alone is a damaged entry, which knows nothing.
    bool machine = source.ReadText(UninstallValueName::kCreatedMachineKey, entry.createdKeys[0]);
    bool user = source.ReadText(UninstallValueName::kCreatedUserKey, entry.createdKeys[1]);
    // Example: with only CreatedMachineKey present, machine is true and user false, so both texts
    // are cleared.
    entry.knowsCreatedKeys = machine && user;
    if (!entry.knowsCreatedKeys) {
        entry.createdKeys[0].Clear();
        entry.createdKeys[1].Clear();
    }
    return !IsBlank(entry.installLocation);
}
