#pragma once
#include "core/String.h"
#include "core/Vector.h"
#include "records/UninstallList.h"

// What the file installation collects for the steps that come after it, in one place:
// the shared counts and component registration read the shared, COM and type-library
// lists; the shortcuts step reads the requests; the uninstall record takes the
// uninstall file list and the fonts. Entries are in file-entry order.

// A shortcut that a file entry asks for; the shortcuts step makes it.
struct ShortcutRequest {
    String name;       // the entry's text1, else message 38 with the target's file name
    String target;     // the installed file
    String arguments;  // as packaged: path variables not yet expanded
    String workdir;    // likewise
    String icon;       // in the uninstall directory; empty for none
    bool desktop = false;
    bool startMenu = false;
    bool startup = false;
    bool permanent = false; // not to be listed for removal
};

struct InstallLists {
    // What the uninstaller removes (Uninstall.DAT); emptied once, after the deletion
    // rules, then it only grows.
    UninstallList uninstallFiles;
    // Destinations 1, 6, 7 and 8, whether written or not (an up-to-date file keeps its
    // count): the path with its marker byte appended, if any (records/SharedFileList.h).
    Vector<String> sharedFiles;
    // Those of them that were there before this installation wrote anything: without a
    // count, another program put them there, and they count that program once.
    Vector<String> sharedFilesBefore;
    // The product's SharedFiles value once the counts are raised (records/SharedFileList.h):
    // the Uninstall entry keeps it for the uninstaller, and a reinstall takes it back.
    String sharedFilesValue;
    Vector<String> comServers;     // destination 7: DllRegisterServer
    Vector<String> typeLibraries;  // destination 8
    Vector<ShortcutRequest> shortcuts;
    String fonts;                  // the ProductFonts text (records/FontList.h)
    // The association record of Uninstall.DAT (records/UninstallFile.h), filled by the
    // associations step.
    String associations;
    bool fontsChanged = false;     // a font was installed: Windows is told once
    // Every folder the installation made, outermost first where one call made several
    // (the publisher's folder above the install directory, a Start Menu group's
    // parents...), and those an earlier installation of the product had made: the
    // uninstall record lists them, so that the uninstaller removes them once empty.
    Vector<String> madeFolders;
    // The outermost key of "Software\<product key>" the installation created, under
    // HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER (empty: none); `knowsCreatedKeys` is false
    // when an earlier installation's entry could not say, and then neither is recorded.
    String createdKeys[2];
    bool knowsCreatedKeys = true;
    // A desktop shortcut was tried: the shell is told to refresh the desktop, once the
    // post-install script has had its go at it too.
    bool desktopShortcuts = false;
};
