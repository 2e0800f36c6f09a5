#pragma once
#include "core/String.h"

// The product's own registry key, "Software\<key>" under HKEY_LOCAL_MACHINE and
// HKEY_CURRENT_USER (the package's registry_key, stored as ProductRegistry). The
// uninstaller deletes it with everything below it, so a name that reaches the system's
// keys or a whole vendor's would take other software's settings along: the builder
// refuses such a name, and the uninstaller leaves such a key alone.
//
// The installer also records, per root, the outermost key of that path it created
// (CreatedMachineKey, CreatedUserKey): the uninstaller deletes that key and nothing
// above it, so a vendor key or a product key that was there before the first
// installation keeps what it held.

// The key as the installer and the uninstaller use it: without blanks and backslashes
// at either end ("Vendor\Product\" is "Vendor\Product").
String TrimmedProductKey(const String& key);

// Why `key` (trimmed as above) cannot be a product's key, or null when it can. Refused:
// an empty key; an empty, "." or ".." part; a wildcard or control character; a first part that
// is one of the system's keys below Software (Classes, Microsoft, Policies,
// Wow6432Node, ...); a key of one part that is a well-known vendor's (Adobe, Google,
// ...), whose products all live below it.
const char* ProductKeyProblem(const String& key);

// Whether `outer` is `key` itself or one of its parents, part by part and without
// regard to case ("Vendor" is a parent of "Vendor\Product", not of "Vendors\Product").
bool IsKeyOrParent(const String& outer, const String& key);
