#pragma once
#include "core/String.h"

// What the uninstaller accepts from a record as a place to act on. The installer only
// ever writes full paths it has made itself, so anything else in Uninstall.DAT or the
// Uninstall entry is damage (or tampering), and the uninstaller leaves it alone rather
// than guess what it meant. The checks are on the text alone; which folders belong to
// the system is the uninstaller's to ask Windows.

// A full path longer than its root: "x:\..." or "\\server\share\...", its names
// separated by single backslashes (one trailing backslash allowed), none of them empty,
// "." or ".." once Windows has dropped their trailing dots and blanks, and no wildcard,
// forward slash, control character or character Windows refuses in names.
bool IsSoundRecordPath(const String& path);

// A drive's root, "x:\", which an install directory may be though nothing below it
// may be removed as such.
bool IsDriveRoot(const String& path);

// A folder below another one, as UninstallSubdir (below the install directory) and
// ProductStartMenu (below the Start Menu's programs) name it: names separated by single
// backslashes, each sound as above, and no drive, colon or leading backslash. The empty
// text is sound: no subfolder.
bool IsSoundSubfolder(const String& path);

// A file or folder name made of a product's name: the characters Windows refuses in
// names (and control characters) become "_", leading blanks and trailing dots and
// blanks go; "Uninstall" when nothing is left.
String FolderNameFor(const String& name);

// The program an Uninstall entry's UninstallString starts: the text in the leading
// double quotes, or up to the first blank when it does not start with one. Empty when
// there is none.
String UninstallerOfCommand(const String& command);
