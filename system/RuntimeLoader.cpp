#include "system/RuntimeLoader.h"
#include "core/Vector.h"
#include "system/Path.h"
#include "system/SystemPaths.h"
#include <cstdint>
#include <cstring>

// The libraries that provided a function, released by FreeLoadedLibraries. They are
// kept as plain handles (the vector of pointers is one the program has anyway) and go
// back into an owner to be freed.
static Vector<void*> s_loadedLibraries;

// Whether the search flags of LoadLibraryExA are known to this Windows: they came with
// SetDefaultDllDirectories, and were found with it.
static bool s_searchFlagsKnown = false;

static void KeepLoaded(LoadedModule& module)
{
    s_loadedLibraries.Append(module.Release());
}

static LoadedModule LoadSystemLibrary(const char* library)
{
    return LoadedModule(LoadLibraryA(JoinPath(SystemDirectory(), library).Text()));
}

bool LoadRuntimeFunction(const char* library, const char* name, void*& address)
{
    address = nullptr;
    if (!library || !name)
        return false;
    LoadedModule module = LoadSystemLibrary(library);
    if (!module)
        return false;
    address = reinterpret_cast<void*>(GetProcAddress(module.Get(), name));
    if (!address)
        return false;
    KeepLoaded(module);
    return true;
}

bool LoadRuntimeTable(const char* library, const RuntimeFunction* table)
{
    if (!library || !table)
        return false;
    LoadedModule module = LoadSystemLibrary(library);
    bool complete = true;
    for (const RuntimeFunction* entry = table; entry->name; ++entry) {
        void* address = module ? reinterpret_cast<void*>(GetProcAddress(module.Get(), entry->name)) : nullptr;
        if (entry->address)
            *entry->address = address;
        if (!address && !entry->optional)
            complete = false;
    }
    if (module)
        KeepLoaded(module);
    return complete;
}

void FreeLoadedLibraries()
{
    for (int32_t i = s_loadedLibraries.Count() - 1; i >= 0; --i)
        LoadedModule(static_cast<HMODULE>(s_loadedLibraries[i])).Reset();
    s_loadedLibraries.Clear();
}

// What Windows' own libraries load by bare name into this program, each after what it
// imports: the desktop composition (Vista on), the base cryptography (7 on) and the
// visual styles (XP on), which the common controls load at their first use (Wine's
// loader looks for such a delayed import in the program's folder first, whatever the
// restriction). A Windows without one skips it.
static const char kPreloaded[] = "dwmapi.dll\0cryptbase.dll\0uxtheme.dll\0";

static void PreloadSystemLibraries()
{
    for (const char* name = kPreloaded; *name; name += strlen(name) + 1) {
        LoadedModule module = LoadSystemLibrary(name);
        if (module)
            KeepLoaded(module);
    }
}

static bool RestrictSearchOrder()
{
    // kernel32 is in every process already: asking for its handle loads nothing.
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (!kernel)
        return false;
    using SetDefaultDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    using SetDirectoryFunction = BOOL(WINAPI*)(LPCSTR);
    auto setDefaultDirectories = reinterpret_cast<SetDefaultDirectoriesFunction>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (setDefaultDirectories && setDefaultDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        s_searchFlagsKnown = true;
        return true;
    }
    auto setDirectory =
        reinterpret_cast<SetDirectoryFunction>(reinterpret_cast<void*>(GetProcAddress(kernel, "SetDllDirectoryA")));
    return setDirectory && setDirectory("");
}

bool RestrictLibrarySearch()
{
    bool restricted = RestrictSearchOrder();
    PreloadSystemLibraries();
    return restricted;
}

LoadedModule LoadInstalledLibrary(const char* path)
{
    // Where the search is the system folder's alone, the library's own folder is added
    // for this load; elsewhere the altered order puts it first instead of the program's.
    DWORD flags = s_searchFlagsKnown ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32
                                     : LOAD_WITH_ALTERED_SEARCH_PATH;
    HMODULE module = LoadLibraryExA(path, nullptr, flags);
    // Handles up to 31 are the error codes of the oldest Windows.
    if (reinterpret_cast<uintptr_t>(module) <= 31)
        module = nullptr;
    return LoadedModule(module);
}
