#pragma once
#include "core/String.h"
#include "records/RunOutcome.h"
#include "core/Vector.h"
#include <cstdint>
#include <windows.h>

class AutomaticQuestions;

// Where the uninstalled product was, as its record said: what the self-removal script
// removes once this program has ended.
struct ProductPlace {
    String installDir;
    String uninstallDir; // the uninstaller's own subdirectory; empty when it has none
    // The uninstaller copy to delete: the one the record names, when it lies in the
    // uninstall directory or is this program; empty for none. An installer started with
    // /u: from elsewhere (a download folder) is never deleted.
    String uninstaller;
    // Folders the installation made that hold the uninstall directory, removed after it
    // when empty.
    Vector<String> folders;
};

// Removes the product installed under `name` (its key under the Windows Uninstall key),
// asking and telling through `questions`, which answer for automatic mode (/a; the
// product's AutomaticUninstall switches it on as well). Succeeded only when everything
// was removed: the product's records are then gone too, and `place` says what the caller
// leaves to RemoveSelf. Otherwise the records stay, listing what is left, for a later
// run: Declined when the person said no, Failed when the record could not be used or
// something could not be removed. The product's record also says how the program ends
// (ui/ProgramExit.h).
RunOutcome Uninstall(const String& name, AutomaticQuestions& questions, ProductPlace& place);

// Writes c:\delunins.bat, which deletes the uninstaller copy (waiting for this program
// to end when it is that copy, but not for ever: a copy that cannot be deleted is left
// after a bounded number of tries), removes the uninstaller's directory, the install
// directory and the folders made above them when they are empty, then deletes itself;
// starts it minimised in a console of its own without waiting. False when the script
// could not be written or started.
bool RemoveSelf(const ProductPlace& place);

// Deletes the key "Software\<key>" under `root` with everything in it, then each parent
// that is left empty, up to but not including "Software" (at most 20 keys in all). True
// when the key itself was deleted.
bool DeleteKeyAndEmptyParents(HKEY root, const String& key);
