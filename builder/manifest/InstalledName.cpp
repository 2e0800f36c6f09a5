/*
 * Decides whether a name the installer joins to one of its folders can be created there, and
 * reports it against a manifest key when it cannot. InstalledNameProblem turns slashes into
 * backslashes and rejects a drive or a leading backslash. Under TargetPath it skips a leading
 * %Variable%, then splits the rest at backslashes. Each part is tested for being empty, "." or
 * "..", a forbidden character or a device name. The first problem found is returned as text, and
 * CheckInstalledName puts the quoted name before it for the table's Error.
 */
#include "builder/manifest/InstalledName.h"
#include "builder/manifest/TableReader.h"
#include <cctype>
#include <cstdio>
#include <vector>

namespace {

// Names Windows gives to devices in every folder: a file so named cannot be made.
bool IsDeviceName(const std::string& part)
{
    // Only the text before the first dot counts, with trailing spaces dropped and letters
    // uppercased, so "nul.txt" and "Com3 .log" both match.
    std::string base = part.substr(0, part.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) && base[3] >= '1' &&
           base[3] <= '9';
}

std::string Character(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    char text[16];
    // Control characters are shown in hex, a tab as 0x09, because they would not print.
    if (u < 0x20)
        snprintf(text, sizeof text, "0x%02X", u);
    else
        snprintf(text, sizeof text, "'%c'", c);
    return text;
}

}

std::string InstalledNameProblem(const std::string& given, NameRules rules)
{
    std::string name = given;
    for (char& c : name) {
        if (c == '/')
            c = '\\';
    }
    // An empty name raises no problem here.
    if (name.empty())
        return std::string();
    if (name.size() >= 2 && isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
        return "names a drive (\"" + name.substr(0, 2) + "\"); " +
               (rules == NameRules::TargetPath ? "start the path with a %Variable% such as %WinDir%, or give it "
                                                 "relative to the install folder"
                                               : "give a name relative to its folder");
    if (name[0] == '\\')
        return "starts with a backslash, which leads to the root of the drive; give a name relative to its folder";
    size_t start = 0;
    // For "%WinDir%\Fonts" the closing % is at 7, so start moves past the backslash at 8 and only
    // "Fonts" is split. In "%%x" the close is at 1, so the whole text is treated as a plain name.
    if (rules == NameRules::TargetPath && name[0] == '%') {
        size_t close = name.find('%', 1);
        if (close != std::string::npos && close > 1) {
            // The variable stands for a whole folder (%WinDir%); what follows it is checked.
            start = close + 1;
            if (start < name.size() && name[start] != '\\')
                return "the folder variable " + name.substr(0, start) + " must be followed by a backslash";
            if (start < name.size())
                ++start;
        }
    }
    std::vector<std::string> parts;
    std::string part;
    // Running to i == size flushes the last part. So "bin\" yields "bin" plus an empty part, and
    // "%WinDir%" alone yields one empty part, which TargetPath accepts.
    for (size_t i = start; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '\\') {
            parts.push_back(part);
            part.clear();
        } else {
            part += name[i];
        }
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        bool last = i + 1 == parts.size();
        if (p.empty()) {
            if (last && rules == NameRules::TargetPath)
                continue; // "%WinDir%\" or "bin\": the file keeps its own name in that folder
            return "holds an empty folder name (two backslashes in a row, or one at the end)";
        }
        if (p == "..")
            return "holds a \"..\" part, which leads out of the folder the name belongs in";
        if (p == ".")
            return "holds a \".\" part; leave it out";
        for (char c : p) {
            // Bytes below 0x20 and the seven listed characters are refused. Bytes above 0x7F pass
            // this test.
            if (static_cast<unsigned char>(c) < 0x20 || (c && std::string("<>:\"|?*").find(c) != std::string::npos))
                return "holds the character " + Character(c) + ", which Windows does not allow in names";
        }
        if (IsDeviceName(p))
            return "holds \"" + p + "\", a device name in Windows that no file or folder can have";
    }
    return std::string();
}

void CheckInstalledName(TableReader& table, const char* key, const std::string& name, NameRules rules)
{
    std::string problem = InstalledNameProblem(name, rules);
    if (!problem.empty())
        table.Error(key, Quote(name) + " " + problem);
}
