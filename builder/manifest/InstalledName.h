#pragma once
#include <string>

class TableReader;

// Whether a name the installer joins to one of its folders stays inside that folder and
// is one Windows can create: the installed names of files (after subdir and target),
// shortcut names with their groups, and the folders of the Start menu, the desktop and
// the uninstaller. A package that names "..\..\Windows" would otherwise write wherever
// the name leads.

enum class NameRules {
    Relative,      // a relative name, its parts separated by backslashes
    TargetPath,    // the same, or a path that starts with a %Variable%; may end in a backslash
};

// Empty when `name` (backslashes, or slashes taken as backslashes) may be installed;
// otherwise what is wrong with it, for a message that names the key before it.
std::string InstalledNameProblem(const std::string& name, NameRules rules);

// Reports `name`, the value of `key`, at the key's line when it may not be installed.
void CheckInstalledName(TableReader& table, const char* key, const std::string& name, NameRules rules);
