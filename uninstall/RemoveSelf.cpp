#include "system/FileOperations.h"
#include "system/Path.h"
#include "system/ProcessLauncher.h"
#include "system/SystemPaths.h"
#include "uninstall/Uninstall.h"

namespace {

// A fixed place every Windows has and the script can delete itself from.
constexpr const char* kScriptPath = "c:\\delunins.bat";

// The wait for the uninstaller copy to be deletable: tries counted by three counters of
// ten, as neither command interpreter of the 9x family can count or sleep otherwise. A
// program ends within a few of them; a copy that never goes (held by another program,
// on a read-only medium) ends the wait after a thousand.
constexpr const char* kCountTries = "set QUOXA=%QUOXA%x\r\nif not \"%QUOXA%\"==\"xxxxxxxxxx\" goto Repeat\r\nset QUOXA=\r\n"
                                    "set QUOXB=%QUOXB%x\r\nif not \"%QUOXB%\"==\"xxxxxxxxxx\" goto Repeat\r\nset QUOXB=\r\n"
                                    "set QUOXC=%QUOXC%x\r\nif not \"%QUOXC%\"==\"xxxxxxxxxx\" goto Repeat\r\n"
                                    ":Gone\r\n";

// A path as a batch line takes it: in double quotes, with its percent signs doubled so
// that the interpreter does not read them as variables.
String BatchPath(const String& path)
{
    String quoted(path);
    quoted.Replace("%", "%%");
    quoted.Quote();
    return quoted;
}

void AppendDeletion(String& script, const String& file)
{
    String quoted = BatchPath(file);
    script.AppendFormat(":Repeat\r\ndel %s\r\nif not exist %s goto Gone\r\n", quoted.Text(), quoted.Text());
    script += kCountTries;
}

}

bool RemoveSelf(const ProductPlace& place)
{
    String script;
    if (!place.uninstaller.IsEmpty()) {
        // A read-only attribute would keep every try from deleting it.
        (void)ClearAttributes(place.uninstaller.Text(),
                              FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        AppendDeletion(script, place.uninstaller);
    }
    // Innermost first: each folder holds the shorter ones. A folder named twice is
    // removed by the first "rd" and only fails the second.
    Vector<String> folders(place.folders);
    if (!place.uninstallDir.IsEmpty())
        folders.Append(place.uninstallDir);
    folders.Append(place.installDir);
    for (int32_t count = folders.Count(); count > 0; --count) {
        int32_t longest = 0;
        for (int32_t i = 1; i < count; ++i) {
            if (folders[i].Length() > folders[longest].Length())
                longest = i;
        }
        script.AppendFormat("rd %s\r\n", BatchPath(folders[longest]).Text());
        folders[longest] = folders[count - 1];
    }
    script.AppendFormat("del \"%s\"\r\n", kScriptPath);
    if (!WriteWholeFile(kScriptPath, script))
        return false;

    // The interpreter's path comes quoted already when it holds a blank.
    String commandLine(CommandInterpreter());
    if (commandLine.First() != '"')
        commandLine.Quote();
    commandLine += " /c ";
    commandLine += kScriptPath;
    // Started in the root: a current directory inside the product would keep the script
    // from removing it.
    return RunProgram(commandLine.Text(), kRunMinimized | kRunNewConsole, "c:\\") != kRunNotStarted;
}
