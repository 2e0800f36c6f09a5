#pragma once
#include "system/OwnedHandle.h"

// Libraries loaded while the program runs. Windows looks for a library named without a
// folder in the program's own folder first, and an installer is usually started from a
// download folder, where a web page may have left a file of any name: every library is
// therefore loaded by its full path, a system library from the system folder and a
// library the package installed from where it was installed.

// Optional system functions, looked up at run time so that the program still starts on
// Windows versions that lack them. Every library that provided a function stays loaded
// until FreeLoadedLibraries, which the program's exit routine calls.

// One entry of a table of functions from one library; a table ends with an entry whose
// name is null.
struct RuntimeFunction {
    const char* name;
    void** address; // receives the address, or null when the function is missing
    bool optional;  // a missing optional function does not fail the table
};

// Loads the system library `library` (a file name in the system folder) and looks up
// `name`. When found, the library stays loaded and the answer is true; otherwise the
// library is freed and `address` is null.
[[nodiscard]] bool LoadRuntimeFunction(const char* library, const char* name, void*& address);

// Fills every entry's address (null when missing) from the system library `library` and
// keeps the library loaded; true when every function that is not optional was found.
[[nodiscard]] bool LoadRuntimeTable(const char* library, const RuntimeFunction* table);

// Releases every library the two loaders kept.
void FreeLoadedLibraries();

// Restricts where libraries named without a folder are looked for, for the rest of the
// process, by whoever loads them (Windows' own libraries included): the system folder
// alone where Windows offers it (SetDefaultDllDirectories: Windows 8 on, Vista and 7 with
// their update), else everything but the current folder (SetDllDirectoryA(""), from XP
// SP1; this one is passed on to the programs the process starts). Windows 9x, NT 4 and
// 2000 have neither and keep their order. Then it loads from the system folder the
// libraries that Windows' own libraries load by their bare names into a program that
// shows windows (the visual styles and what they use): once loaded, a library is taken
// by its name, so even where the program's folder is still searched first, a copy
// there is not. The program calls it first thing. True when the search was restricted.
bool RestrictLibrarySearch();

// Loads a library the package installed (a COM server) from its full path. The libraries
// it imports in turn are looked for in its own folder and the system folder, as the
// system's own registration tool does, never in the installer's folder. Empty when it
// cannot be loaded.
LoadedModule LoadInstalledLibrary(const char* path);
