/*
 * Checks a product's registry key name before the uninstaller may delete it. TrimmedProductKey
 * gives the common form. ProductKeyProblem walks that form part by part against the system and
 * vendor lists. IsKeyOrParent compares two trimmed keys part by part. Each function trims its own
 * input, so callers may pass the raw text.
 */
#include "records/ProductKey.h"

namespace {

// Keys below Software that belong to Windows (or to Wine, which stands in for it) and
// hold every program's settings: no product's key may start with one of them.
constexpr const char* kSystemKeys[] = {
    "Classes", "Clients", "Description", "Microsoft", "ODBC", "Policies", "Program Groups",
    "RegisteredApplications", "Secure", "Wine", "Wow6432Node",
};

// Vendors whose one key holds many products: their name alone is never one product's.
constexpr const char* kVendorKeys[] = {
    "Adobe", "Apple", "Apple Computer, Inc.", "Borland", "Corel", "Google", "Hewlett-Packard", "IBM", "Intel",
    "JavaSoft", "Macromedia", "McAfee", "Mozilla", "mozilla.org", "Netscape", "Netscape Communications",
    "Novell", "Oracle", "RealNetworks", "Sun Microsystems", "Symantec",
};

// Case-insensitive linear search over the first `count` names.
bool IsOneOf(const String& name, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i) {
        if (name.Compare(names[i], false) == 0)
            return true;
    }
    return false;
}

}

String TrimmedProductKey(const String& key)
{
    String trimmed(key);
    trimmed.Trim();
    trimmed.TrimLeft("\\");
    trimmed.TrimRight("\\");
    return trimmed;
}

const char* ProductKeyProblem(const String& key)
{
    String path = TrimmedProductKey(key);
    if (path.IsEmpty())
        return "names no key";
    String first;
    int32_t parts = 0;
    int32_t start = 0;
    // The loop runs one past the end and treats that spot as a backslash, so the last part is
    // checked like the others: "Vendor\Product" splits at i=6 and i=14, giving parts == 2.
    for (int32_t i = 0; i <= path.Length(); ++i) {
        char c = i < path.Length() ? path.CharAt(i) : '\\';
        if (static_cast<unsigned char>(c) < 0x20 || c == '*' || c == '?')
            return "holds a wildcard or control character";
        if (c != '\\')
            continue;
        String part = path.Mid(start, i - start);
        // Trailing blanks go before the test, so a part of only blanks is empty and ".. " counts
        // as "..".
        part.TrimRight(" ");
        if (part.IsEmpty() || part == "." || part == "..")
            return "has an empty, \".\" or \"..\" part";
        // Only the first part is kept for the list tests; `parts` counts every part for the vendor
        // test.
        if (parts++ == 0)
            first = part;
        start = i + 1;
    }
    if (IsOneOf(first, kSystemKeys, sizeof kSystemKeys / sizeof kSystemKeys[0]))
        return "lies in a key of the system";
    // A vendor name is refused only on its own: "Adobe\Product" passes, "Adobe" does not.
    if (parts == 1 && IsOneOf(first, kVendorKeys, sizeof kVendorKeys / sizeof kVendorKeys[0]))
        return "is a whole vendor's key";
    return nullptr;
}

bool IsKeyOrParent(const String& outer, const String& key)
{
    String parent = TrimmedProductKey(outer);
    String path = TrimmedProductKey(key);
    if (parent.IsEmpty() || parent.Length() > path.Length() || path.Compare(parent, false, parent.Length()) != 0)
        return false;
    // The prefix must end at a part boundary: for "Vendor" against "Vendors\Product" the character
    // at 6 is 's', so the result is false.
    return path.Length() == parent.Length() || path.CharAt(parent.Length()) == '\\';
}
